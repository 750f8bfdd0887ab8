#include "project/ProjectIni.h"

#include "core/AnalysisInputs.h"
#include "core/AsciiText.h"
#include "core/Geometry.h"
#include "core/InternalPressure.h"
#include "core/MapSpeed.h"
#include "core/NumberFormat.h"
#include "core/OptionGroups.h"
#include "core/WindAnalysis.h"
#include "project/AppInfo.h"
#include "project/IniDocument.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr std::array<const char*, 4> kKindKeys = {"GALPAO", "1AGUA", "ARCO", "PREDIO"};

constexpr const char* kSection = kProjectSection;

std::optional<BuildingKind> kindFromKey(const std::string& text)
{
    const std::string key = upperAscii(text);
    for (std::size_t i = 0; i < kKindKeys.size(); ++i) {
        if (key == kKindKeys[i])
            return static_cast<BuildingKind>(i);
    }
    return std::nullopt;
}

// How a key maps to the record.
enum class KeyKind
{
    FieldText,    // the text of an input field, set as typed (its handlers run)
    RoofChoice,   // "dim.theta.ck": the θ radio; "dim.h1.ck" gets the opposite on reading
    RoofText,     // θ or h1, read only for the radio that is checked
    OpeningAreas, // "<key><row>" for the sixteen rows of the opening-area grid
    Pin,          // a coordinate of the map's pin; the pointer goes there as well
    Options,      // the "<prefix><n>.ck" keys of an option group
    CaWind,       // the item of the Ca wind choice, 0 or 1
    CpiFaces,     // the permeable pair of the first Cpi option, "CD" or "AB"
    V0Source,     // where V0 came from, after its text
    Text,         // a text kept as it is
};

struct ProjectKey
{
    const char* key;
    KeyKind kind;
    Field field = Field::Helper;               // FieldText, RoofText
    int option = 0;                            // RoofChoice, RoofText: the roof radio's option
    OptionGroup group = OptionGroup::TopoCase; // Options
    std::string WindAnalysis::*text = nullptr; // Text
    int WindAnalysis::*pin = nullptr;          // Pin
    int WindAnalysis::*pointer = nullptr;      // Pin
    int (*clampPin)(int) = nullptr;            // Pin: brings a coordinate inside the map
    const char* fallback = "";                 // FieldText, Text: the value of a missing key
    // OpeningAreas: the sixteen rows' keys; Options: the keys of the options the file
    // keeps, from the first. Made once, as every load and save uses them.
    std::vector<std::string> keys = {};
};

ProjectKey fieldText(const char* key, Field field, const char* fallback = "")
{
    ProjectKey k{key, KeyKind::FieldText};
    k.field = field;
    k.fallback = fallback;
    return k;
}

ProjectKey roofChoice(const char* key, int option)
{
    ProjectKey k{key, KeyKind::RoofChoice};
    k.option = option;
    return k;
}

ProjectKey roofText(const char* key, Field field, int option)
{
    ProjectKey k{key, KeyKind::RoofText};
    k.field = field;
    k.option = option;
    return k;
}

ProjectKey pin(const char* key, int WindAnalysis::*marker, int WindAnalysis::*pointer,
               int (*clampPin)(int))
{
    ProjectKey k{key, KeyKind::Pin};
    k.pin = marker;
    k.pointer = pointer;
    k.clampPin = clampPin;
    return k;
}

ProjectKey openingAreas(const char* prefix)
{
    ProjectKey k{prefix, KeyKind::OpeningAreas};
    for (int row = 1; row <= kOpeningZoneCount; ++row)
        k.keys.push_back(prefix + std::to_string(row));
    return k;
}

ProjectKey options(OptionGroup group)
{
    const OptionGroupRow& row = optionGroup(group);
    ProjectKey k{row.iniPrefix, KeyKind::Options};
    k.group = group;
    for (int option = row.first; option < row.first + row.storedOptions; ++option)
        k.keys.push_back(optionKey(row, option));
    return k;
}

ProjectKey text(const char* key, std::string WindAnalysis::*member, const char* fallback = "")
{
    ProjectKey k{key, KeyKind::Text};
    k.text = member;
    k.fallback = fallback;
    return k;
}

constexpr int kByTheta = 1;
constexpr int kByH1 = 2;

// The keys after the header and the kind, in file order; they are read in the same order.
const std::vector<ProjectKey>& projectKeys()
{
    using C = WindAnalysis;
    static const std::vector<ProjectKey> keys = {
        fieldText("dim.a", Field::DimA),
        fieldText("dim.b", Field::DimB),
        fieldText("dim.h", Field::DimH),
        roofChoice("dim.theta.ck", kByTheta),
        roofChoice("dim.h1.ck", kByH1),
        roofText("dim.theta", Field::DimTeta, kByTheta),
        roofText("dim.h1", Field::DimH1, kByH1),
        fieldText("dim.p", Field::DimP),
        fieldText("dim.pav", Field::DimPav, "3"),
        openingAreas("dim.grid.row"),
        fieldText("v0", Field::V0, "45"),
        pin("v0.x", &C::MarkerX, &C::PointerX, clampMarkerX),
        pin("v0.y", &C::MarkerY, &C::PointerY, clampMarkerY),
        text("v0.lat", &C::SiteLatText),
        text("v0.lon", &C::SiteLonText),
        text("v0.capital", &C::SiteCapital),
        {"v0.fonte", KeyKind::V0Source},
        text("v0.isopletas", &C::V0IsoplethFile),
        options(OptionGroup::TopoCase),
        fieldText("s1.z", Field::S1Z),
        fieldText("s1.d", Field::S1D),
        fieldText("s1.theta", Field::S1Theta),
        options(OptionGroup::Roughness),
        options(OptionGroup::BuildingClass),
        fieldText("s2.z", Field::S2Z),
        options(OptionGroup::StatGroup),
        options(OptionGroup::Cpi),
        {"cpi.faces", KeyKind::CpiFaces},
        {"ca.vento", KeyKind::CaWind},
        text("cfg.trabalho", &C::Trabalho),
        text("cfg.cliente", &C::Cliente),
        text("cfg.obra", &C::Obra),
        text("cfg.responsavel", &C::Responsavel),
        text("cfg.registro", &C::Registro),
        text("cfg.contratante", &C::Contratante),
        text("cfg.uf", &C::ForceUnitText, "kgf"),
        text("cfg.uc", &C::LengthUnit, "m"),
    };
    return keys;
}

// The option states of a group, one key per option the file keeps.
void storeOptions(IniDocument& ini, const WindAnalysis& a, const ProjectKey& k)
{
    const OptionGroupRow& row = optionGroup(k.group);
    const int selected = row.selected(a);
    for (std::size_t i = 0; i < k.keys.size(); ++i)
        ini.writeBool(kSection, k.keys[i], selected == row.first + static_cast<int>(i));
}

// Each state is applied as the option's Checked property is set: true selects (and runs
// the group's handler), false unselects the selected one.
void applyOptions(const IniDocument& ini, WindAnalysis& a, const ProjectKey& k)
{
    const OptionGroupRow& row = optionGroup(k.group);
    for (std::size_t i = 0; i < k.keys.size(); ++i) {
        const int option = row.first + static_cast<int>(i);
        const bool checked = ini.readBool(kSection, k.keys[i], option == row.fileDefault);
        setOptionChecked(a, row.group, option, checked);
    }
}

void storeKey(IniDocument& ini, const WindAnalysis& a, const ProjectKey& k)
{
    switch (k.kind) {
    case KeyKind::FieldText:
    case KeyKind::RoofText:
        ini.writeString(kSection, k.key, a.text(k.field));
        break;
    case KeyKind::RoofChoice:
        ini.writeBool(kSection, k.key, selectedOption(a, OptionGroup::RoofInput) == k.option);
        break;
    case KeyKind::OpeningAreas:
        for (std::size_t row = 0; row < k.keys.size(); ++row)
            ini.writeString(kSection, k.keys[row], a.OpeningArea[row]);
        break;
    case KeyKind::Pin:
        ini.writeInteger(kSection, k.key, a.*k.pin);
        break;
    case KeyKind::Options:
        storeOptions(ini, a, k);
        break;
    case KeyKind::CaWind:
        ini.writeInteger(kSection, k.key, a.CaWind);
        break;
    case KeyKind::CpiFaces:
        ini.writeString(kSection, k.key, a.cpiFacesAre(PermeableFaces::LongSides) ? "AB" : "CD");
        break;
    case KeyKind::V0Source:
        ini.writeString(kSection, k.key, v0OriginKey(a.V0From));
        break;
    case KeyKind::Text:
        ini.writeString(kSection, k.key, a.*k.text);
        break;
    }
}

void applyKey(const IniDocument& ini, WindAnalysis& a, const ProjectKey& k)
{
    switch (k.kind) {
    case KeyKind::FieldText:
        setFieldText(a, k.field, ini.readString(kSection, k.key, k.fallback), EditOrigin::Program);
        break;
    case KeyKind::RoofChoice:
        // The h1 option gets the opposite of the θ option as it stands once θ's handler
        // has run (an arch forces h1); "dim.h1.ck" is written but never read.
        if (k.option == kByTheta)
            setOptionChecked(a, OptionGroup::RoofInput, kByTheta,
                             ini.readBool(kSection, k.key, true));
        else
            setOptionChecked(a, OptionGroup::RoofInput, k.option,
                             selectedOption(a, OptionGroup::RoofInput) != kByTheta);
        break;
    case KeyKind::RoofText:
        if (selectedOption(a, OptionGroup::RoofInput) == k.option)
            setFieldText(a, k.field, ini.readString(kSection, k.key, k.fallback),
                         EditOrigin::Program);
        break;
    case KeyKind::OpeningAreas: {
        const std::string zeroArea = formatDisplay(0.0, 2);
        for (std::size_t row = 0; row < k.keys.size(); ++row)
            setOpeningArea(a, static_cast<int>(row),
                           ini.readString(kSection, k.keys[row], zeroArea), EditOrigin::Program);
        break;
    }
    case KeyKind::Pin:
        // The pointer goes where the pin is, so the next visit of the map redraws it there.
        // A pin outside the picture is brought to its edge.
        a.*k.pin = k.clampPin(ini.readInteger(kSection, k.key, 0));
        a.*k.pointer = a.*k.pin;
        break;
    case KeyKind::Options:
        applyOptions(ini, a, k);
        break;
    case KeyKind::CaWind:
        // The Ca choice has two items; other numbers pick the nearer one.
        a.CaWind = ini.readInteger(kSection, k.key, 0) >= 1 ? 1 : 0;
        break;
    case KeyKind::CpiFaces: {
        // Files written before the choice existed took the gable ends: a missing or unknown
        // value reads as C and D.
        const bool sides = upperAscii(ini.readString(kSection, k.key, "CD")) == "AB";
        setOptionChecked(
            a, OptionGroup::CpiFaces,
            static_cast<int>(sides ? PermeableFaces::LongSides : PermeableFaces::GableEnds), true);
        break;
    }
    case KeyKind::V0Source:
        // Older files have no such key: their V0 is the user's.
        a.V0From = v0OriginFromKey(ini.readString(kSection, k.key, ""));
        break;
    case KeyKind::Text:
        a.*k.text = ini.readString(kSection, k.key, k.fallback);
        break;
    }
}
} // namespace

const char* buildingKindKey(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kKindKeys.size()))
        return kKindKeys[0];
    return kKindKeys[static_cast<std::size_t>(kind)];
}

void storeProject(const WindAnalysis& a, IniDocument& ini)
{
    ini.writeString(kSection, "file.app", kAppName);
    ini.writeString(kSection, "file.url", kMakerUrl);
    ini.writeInteger(kSection, "file.versao", kProjectFileVersion);
    ini.writeString(kSection, "edificacao.tipo", buildingKindKey(static_cast<int>(a.Kind)));
    for (const ProjectKey& k : projectKeys())
        storeKey(ini, a, k);
}

void applyProject(const IniDocument& ini, WindAnalysis& a)
{
    // An unknown kind keeps the current one; the change handler runs either way.
    const auto kind = kindFromKey(ini.readString(kSection, "edificacao.tipo", "GALPAO"));
    setBuildingKind(a, kind.value_or(a.Kind), EditOrigin::Program);

    for (const ProjectKey& k : projectKeys())
        applyKey(ini, a, k);
    // The Cpi pair in force is the loaded option's, also when no option is checked.
    applyCpiChoice(a);
    // The class read from the file belongs to these dimensions: only a later change of
    // them puts the building back into class A.
    a.DerivedFrom = dimensionsKey(a);
}
