#include "project/ProjectIni.h"

#include "core/AnalysisInputs.h"
#include "core/CWindAnalysis.h"
#include "core/MapSpeed.h"
#include "core/NumberFormat.h"
#include "project/AppInfo.h"
#include "project/IniDocument.h"

#include <array>
#include <optional>
#include <string>

namespace {
constexpr std::array<const char*, 4> kKindKeys = {"GALPAO", "1AGUA", "ARCO", "PREDIO"};

constexpr const char* kSection = kProjectSection;

std::string numbered(const char* prefix, int n, const char* suffix = "")
{
    return prefix + std::to_string(n) + suffix;
}

std::string upperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::optional<BuildingKind> kindFromKey(const std::string& text)
{
    const std::string key = upperAscii(text);
    for (std::size_t i = 0; i < kKindKeys.size(); ++i) {
        if (key == kKindKeys[i])
            return static_cast<BuildingKind>(i);
    }
    return std::nullopt;
}

// The option states of a group, "prefix1.ck" to "prefixN.ck"; first..last are the group's
// option numbers in key order.
void storeOptions(IniDocument& ini, const CWindAnalysis& a, OptionGroup group, const char* prefix,
                  int first, int last)
{
    const int selected = SelectedOption(a, group);
    for (int option = first; option <= last; ++option)
        ini.writeBool(kSection, numbered(prefix, option - first + 1, ".ck"), selected == option);
}

// Each state is applied as the option's Checked property is set: true selects (and runs
// the group's handler), false unselects the selected one. `defaults` gives each key's
// default in order.
template <std::size_t N>
void applyOptions(const IniDocument& ini, CWindAnalysis& a, OptionGroup group, const char* prefix,
                  int first, const std::array<bool, N>& defaults)
{
    for (std::size_t i = 0; i < N; ++i) {
        const int n = static_cast<int>(i) + 1;
        const bool checked = ini.readBool(kSection, numbered(prefix, n, ".ck"), defaults[i]);
        SetOptionChecked(a, group, first + static_cast<int>(i), checked);
    }
}

void applyText(const IniDocument& ini, CWindAnalysis& a, const char* key, Field field,
               const std::string& defaultValue = {})
{
    SetFieldText(a, field, ini.readString(kSection, key, defaultValue), EditOrigin::Program);
}
} // namespace

const char* buildingKindKey(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kKindKeys.size()))
        return kKindKeys[0];
    return kKindKeys[static_cast<std::size_t>(kind)];
}

void storeProject(const CWindAnalysis& a, IniDocument& ini)
{
    ini.writeString(kSection, "file.app", kAppName);
    ini.writeString(kSection, "file.url", kMakerUrl);
    ini.writeInteger(kSection, "file.versao", kProjectFileVersion);
    ini.writeString(kSection, "edificacao.tipo", buildingKindKey(static_cast<int>(a.Kind)));
    ini.writeString(kSection, "dim.a", a.DimA);
    ini.writeString(kSection, "dim.b", a.DimB);
    ini.writeString(kSection, "dim.h", a.DimH);
    ini.writeBool(kSection, "dim.theta.ck", a.RoofRadio == RoofInput::Theta);
    ini.writeBool(kSection, "dim.h1.ck", a.RoofRadio == RoofInput::H1);
    ini.writeString(kSection, "dim.theta", a.DimTheta);
    ini.writeString(kSection, "dim.h1", a.DimH1);
    ini.writeString(kSection, "dim.p", a.DimP);
    for (int row = 1; row <= kOpeningZoneCount; ++row)
        ini.writeString(kSection, numbered("dim.grid.row", row),
                        a.OpeningArea[static_cast<std::size_t>(row - 1)]);
    ini.writeString(kSection, "v0", a.V0Text);
    ini.writeInteger(kSection, "v0.x", a.MarkerX);
    ini.writeInteger(kSection, "v0.y", a.MarkerY);
    storeOptions(ini, a, OptionGroup::TopoCase, "s1.topo", 1, 3);
    ini.writeString(kSection, "s1.z", a.S1ZText);
    ini.writeString(kSection, "s1.d", a.S1DText);
    ini.writeString(kSection, "s1.theta", a.S1ThetaText);
    storeOptions(ini, a, OptionGroup::Roughness, "s2.rug", 1, 5);
    storeOptions(ini, a, OptionGroup::BuildingClass, "s2.classe", 1, 3);
    ini.writeString(kSection, "s2.z", a.S2ZText);
    storeOptions(ini, a, OptionGroup::StatGroup, "s3.grupo", 1, 5);
    // Options 0 to 7 only: the user's own Cpi pair (option 8) is not kept in the file.
    storeOptions(ini, a, OptionGroup::Cpi, "cpi.op", 0, 7);
    ini.writeInteger(kSection, "ca.vento", a.CaWind);
    ini.writeString(kSection, "cfg.trabalho", a.Trabalho);
    ini.writeString(kSection, "cfg.cliente", a.Cliente);
    ini.writeString(kSection, "cfg.obra", a.Obra);
    ini.writeString(kSection, "cfg.responsavel", a.Responsavel);
    ini.writeString(kSection, "cfg.contratante", a.Contratante);
    ini.writeString(kSection, "cfg.uf", a.ForceUnitText);
    ini.writeString(kSection, "cfg.uc", a.LengthUnit);
}

void applyProject(const IniDocument& ini, CWindAnalysis& a)
{
    if (ini.readInteger(kSection, "file.versao", kProjectFileVersion) <= 0)
        return;

    // An unknown kind keeps the current one; the change handler runs either way.
    const auto kind = kindFromKey(ini.readString(kSection, "edificacao.tipo", "GALPAO"));
    SetBuildingKind(a, kind.value_or(a.Kind), EditOrigin::Program);

    applyText(ini, a, "dim.a", Field::DimA);
    applyText(ini, a, "dim.b", Field::DimB);
    applyText(ini, a, "dim.h", Field::DimH);
    // The h1 option gets the opposite of the θ option as it stands once θ's handler has
    // run (an arch forces h1); "dim.h1.ck" is written but never read.
    SetOptionChecked(a, OptionGroup::RoofInput, 1, ini.readBool(kSection, "dim.theta.ck", true));
    SetOptionChecked(a, OptionGroup::RoofInput, 2, SelectedOption(a, OptionGroup::RoofInput) != 1);
    if (SelectedOption(a, OptionGroup::RoofInput) == 1)
        applyText(ini, a, "dim.theta", Field::DimTeta);
    else
        applyText(ini, a, "dim.h1", Field::DimH1);
    applyText(ini, a, "dim.p", Field::DimP);

    const std::string zeroArea = formatDisplay(0.0, 2);
    for (int row = 1; row <= kOpeningZoneCount; ++row)
        SetOpeningArea(a, row - 1,
                       ini.readString(kSection, numbered("dim.grid.row", row), zeroArea),
                       EditOrigin::Program);

    applyText(ini, a, "v0", Field::V0, "45");
    // The pointer goes where the pin is, so the next visit of the map redraws it there.
    // A pin outside the picture is brought to its edge.
    a.MarkerX = clampMarkerX(ini.readInteger(kSection, "v0.x", 0));
    a.MarkerY = clampMarkerY(ini.readInteger(kSection, "v0.y", 0));
    a.PointerX = a.MarkerX;
    a.PointerY = a.MarkerY;

    applyOptions(ini, a, OptionGroup::TopoCase, "s1.topo", 1,
                 std::array<bool, 3>{true, false, false});
    applyText(ini, a, "s1.z", Field::S1Z);
    applyText(ini, a, "s1.d", Field::S1D);
    applyText(ini, a, "s1.theta", Field::S1Theta);

    applyOptions(ini, a, OptionGroup::Roughness, "s2.rug", 1,
                 std::array<bool, 5>{true, false, false, false, false});
    applyOptions(ini, a, OptionGroup::BuildingClass, "s2.classe", 1,
                 std::array<bool, 3>{true, false, false});
    applyText(ini, a, "s2.z", Field::S2Z);

    applyOptions(ini, a, OptionGroup::StatGroup, "s3.grupo", 1,
                 std::array<bool, 5>{false, true, false, false, false});
    applyOptions(ini, a, OptionGroup::Cpi, "cpi.op", 0,
                 std::array<bool, 8>{true, false, false, false, false, false, false, false});

    // The Ca choice has two items; other numbers pick the nearer one.
    a.CaWind = ini.readInteger(kSection, "ca.vento", 0) >= 1 ? 1 : 0;

    a.Trabalho = ini.readString(kSection, "cfg.trabalho", "");
    a.Cliente = ini.readString(kSection, "cfg.cliente", "");
    a.Obra = ini.readString(kSection, "cfg.obra", "");
    a.Responsavel = ini.readString(kSection, "cfg.responsavel", "");
    a.Contratante = ini.readString(kSection, "cfg.contratante", "");
    a.ForceUnitText = ini.readString(kSection, "cfg.uf", "kgf");
    a.LengthUnit = ini.readString(kSection, "cfg.uc", "m");
}
