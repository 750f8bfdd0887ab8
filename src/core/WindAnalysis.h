#pragma once

#include "core/ExternalCoefficients.h"
#include "core/Fields.h"
#include "core/V0Origin.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The four kinds of building; the value is the index of the kind tabs.
enum class BuildingKind
{
    Gable = 0,
    MonoPitch = 1,
    Arch = 2,
    MultiStorey = 3,
};

// Which of the two roof radios is checked. A multi-storey building has neither.
enum class RoofInput
{
    None,
    Theta,
    H1,
};

// The S1 cases (TopoCase).
enum class TopoCaseChoice
{
    None = 0,
    Flat = 1,           // flat or gently undulating terrain
    SlopesAndHills = 2, // S1 worked out from z, d and θ
    DeepValley = 3,
};

// The nine ways of finding Cpi, in the order of the page's options (CpiOption).
enum class CpiChoice
{
    None = -1,
    OppositeFaces = 0,       // two opposite faces equally permeable
    FourFaces = 1,           // four faces equally permeable
    DominantWindward = 2,    // dominant opening in the windward face
    DominantLeeward = 3,     // dominant opening in the leeward face
    DominantParallel = 4,    // dominant opening in a parallel face, outside high suction
    DominantHighSuction = 5, // dominant opening in a zone of high external suction
    Sealed = 6,              // effectively sealed building
    FromOpenings = 7,        // balance of the flow through the openings
    UserValues = 8,          // the pair the user types
};

// Which pair of opposite faces is permeable under the first Cpi option (CpiFaces). The
// wind at 0° is perpendicular to C and D, the wind at 90° to A and B.
enum class PermeableFaces
{
    None = 0,
    GableEnds = 1, // C and D, the gable ends (the default)
    LongSides = 2, // A and B
};

// Outcome of the last S1 calculation, shown in the status box of the S1 page.
enum class S1State
{
    NotComputed,   // "Não Calculado"
    MissingData,   // "Faltam dados para computar a resposta"
    NegativeTheta, // "Theta não pode ser negativo"
    Computed,      // the value, two decimals
    InvalidZ,      // "Z não é um valor numérico válido"
    InvalidD,      // "d não é um valor numérico válido"
    InvalidTheta,  // "Theta não é um valor numérico válido"
    NegativeZ,     // "Z não pode ser negativo"
    NonPositiveD,  // "d deve ser maior que zero"
};

constexpr int kOpeningZoneCount = 16;

// One view of the 3D figure and the element emphasised in it.
struct ViewRequest
{
    double tilt = 0;
    double turn = 0;
    double distance = 0;
    double opacity = 1;
    double lift = 0;
    int highlight = 0;

    bool operator==(const ViewRequest& o) const
    {
        return tilt == o.tilt && turn == o.turn && distance == o.distance && opacity == o.opacity &&
               lift == o.lift && highlight == o.highlight;
    }
};

// Every input of one analysis, as typed or chosen, and every result. Option groups hold
// the selected option (0 = none selected, except the Cpi options, where -1 is none).
// Besides the selected option, the roughness, class and statistical group keep the
// number their click handlers stored last: the two can differ until the handler runs.
class WindAnalysis
{
public:
    WindAnalysis();

    // Inputs
    BuildingKind Kind = BuildingKind::Gable;
    std::string DimA, DimB, DimH;
    RoofInput RoofRadio = RoofInput::Theta;
    std::string DimTheta, DimH1, DimP;
    std::string DimA1, DimA2, DimB1;
    // The storey height of the multi-storey building, the band of its storey forces.
    std::string DimPav = "3";
    std::array<std::string, kOpeningZoneCount> OpeningArea;

    std::string V0Text = "50";
    V0Origin V0From = V0Origin::Typed;
    std::string V0IsoplethFile; // the file's name when V0 came from its isopleths
    double MapSpeed = 50;
    int PointerX = 0, PointerY = 0;
    int MarkerX = 0, MarkerY = 0;
    // The site V0 was taken for, as typed or picked on the V0 page: latitude and longitude
    // in decimal degrees and the capital chosen from the list (empty when none).
    std::string SiteLatText, SiteLonText, SiteCapital;

    // The dimension inputs the derived dimensions were last worked out from (empty before
    // the first time): a change of them puts a shed back into class A, the same inputs
    // keep the class the user chose.
    std::string DerivedFrom;

    int TopoCase = 1; // selected S1 case 1..3, 0 none
    std::string S1ZText, S1DText, S1ThetaText;
    S1State S1Status = S1State::NotComputed;
    int S1Computed = 0; // the status box's tag: 1 after a successful calculation

    int RoughnessOption = 1; // selected category option 1..5, 0 none
    int Roughness = 1;       // number stored by the category handler
    int ClassOption = 1;     // selected class option 1..3, 0 none
    int BuildingClass = 1;   // number stored by the class handler
    std::string S2ZText = "0";
    int StatGroupOption = 2; // selected group option 1..5, 0 none
    int StatGroup = 2;       // number stored by the group handler

    int CpiOption = 0; // selected Cpi option 0..8, -1 none
    int CpiFaces = 1;  // permeable pair of the first Cpi option (PermeableFaces), 0 none
    std::string CpiUser0Text, CpiUser90Text;
    // The pair (0°, 90°) of each Cpi option, the pair in force, the opening balance's last
    // result, the dominant-opening captions (with the areas and ratios they used) and the
    // opening result line as shown.
    std::array<std::array<double, 2>, 9> CpiOptions{};
    double Cpi0 = 0, Cpi90 = 0;
    // The Cpi values to consider for each wind direction under the option in force: one
    // for most options, both for the four-faces and sealed ones ("o valor mais nocivo" is
    // found by trying each); none while the pair in force is not known.
    std::vector<double> CpiCases0, CpiCases90;
    double CpiFromOpenings0 = 0, CpiFromOpenings90 = 0;
    std::array<std::string, 4> CpiCaptions;
    std::string CpiResultText;
    // Whether the options' pairs were worked out (the page was entered), whether the
    // opening balance has a result, and so whether the pair in force is a known one.
    bool CpiOptionsComputed = false;
    bool CpiFromOpeningsComputed = false;
    bool CpiPairKnown = false;
    int CaWind = 0;

    std::string Trabalho, Cliente, Obra, Responsavel, Contratante;
    std::string Registro; // the person in charge's professional registration (CREA/CAU)
    std::string ForceUnitText = "kgf";
    std::string LengthUnit = "m";
    std::string FileName;
    bool Modified = false;

    // State of the controls that the calculations consult.
    std::optional<BuildingKind> ControlsKind; // the kind the controls were last set for
    std::array<bool, kFieldCount> FieldEnabled{};
    bool RoofRadiosEnabled = true;
    bool GridEnabled = true;

    // Results
    double V0 = 1.0;
    double S1 = 1.0;
    double S2 = 1.0;
    double S3 = 1.0;
    double Vk = 0;
    double QKgf = 1.0;
    double QKN = 1.0;
    double QTf = 1.0;
    std::vector<std::string> Memo;
    ::WallCpe WallCpe;
    ::RoofCpe RoofCpe;
    double Ca0 = 0;          // drag coefficient, wind at 0°
    double Ca90 = 0;         // wind at 90°
    bool CaComputed = false; // Ca0 and Ca90 were read for the dimensions and wind kind

    // Data files found missing and already named in a message: each is named once a run.
    std::set<std::string> MissingFilesReported;

    // The last view requested of the 3D figure.
    ViewRequest RequestedView;
    int ViewRequestCount = 0;

    bool topoCaseIs(TopoCaseChoice c) const { return TopoCase == static_cast<int>(c); }
    bool cpiChoiceIs(CpiChoice c) const { return CpiOption == static_cast<int>(c); }
    bool cpiFacesAre(PermeableFaces f) const { return CpiFaces == static_cast<int>(f); }

    bool isFieldEnabled(Field f) const { return FieldEnabled[static_cast<std::size_t>(f)]; }
    void setFieldEnabled(Field f, bool on) { FieldEnabled[static_cast<std::size_t>(f)] = on; }

    // The text of an input field (the derived fields included).
    const std::string& text(Field f) const;
    std::string& text(Field f);
};

// What the S1 status box says of slope data that cannot be used (empty for the other
// states): "Theta não pode ser negativo", "d deve ser maior que zero", ...
std::string s1RefusalText(S1State state);

// Caption of the S1 status box for the current state, with the given decimal separator.
std::string s1StatusCaption(const WindAnalysis& a);
