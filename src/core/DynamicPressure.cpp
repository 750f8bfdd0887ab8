/*
 * Works out the dynamic pressure from the wind speed and the factors S1, S2 and S3 already stored
 * in a WindAnalysis, and writes the calculation memo. enterPdin is the whole sequence: check the
 * entries, compute, then write the memo from the computed fields. It does not derive S3 itself;
 * storeStatGroup must have put it in the record before.
 */
#include "core/DynamicPressure.h"

#include "core/AsciiText.h"
#include "core/FieldValue.h"
#include "core/NumberFormat.h"
#include "core/TopoFactor.h"
#include "core/WindAnalysis.h"

namespace {
constexpr double kS3[5] = {1.10, 1.00, 0.95, 0.88, 0.83};
constexpr double kKgfFactor = 0.0625; // 1/16: (m/s)² to kgf/m²
constexpr double kNFactor = 0.613;    // (m/s)² to N/m²
constexpr double kThousandth = 0.001;

std::string overline(std::size_t count)
{
    // U+00AF is one character but two bytes in UTF-8, so count means characters.
    std::string line;
    for (std::size_t i = 0; i < count; ++i)
        line += "\u00AF";
    return line;
}

const char* categoryText(int option)
{
    switch (option) {
    case 1:
        return " Rugosidade I, ";
    case 2:
        return " Rugosidade II, ";
    case 3:
        return " Rugosidade III, ";
    case 4:
        return " Rugosidade IV, ";
    case 5:
        return " Rugosidade V, ";
    default:
        return " Rugosidade não selecionada, ";
    }
}

const char* classText(int option)
{
    switch (option) {
    case 1:
        return "A";
    case 2:
        return "B";
    case 3:
        return "C";
    default:
        return "não selecionada";
    }
}

std::string pressureText(const WindAnalysis& a)
{
    const std::string unit = upperAscii(a.ForceUnitText);
    if (unit == "KGF")
        return formatFixed(a.QKgf, 0) + " kgf/m²";
    if (unit == "TF")
        return formatFixed(a.QTf, 3) + " tf/m²";
    if (unit == "KN")
        return formatFixed(a.QKN, 2) + " kN/m²";
    // Any other unit text ends here, in N/m², converted back from the stored kN/m².
    return formatFixed(a.QKN * 1000, 2) + " N/m²";
}
} // namespace

double s3ForGroup(int group)
{
    // Groups count from 1 and the table from 0: group 4 reads kS3[3] = 0.88. A number outside 1 to
    // 5 gives the factor of group 2.
    return (group >= 1 && group <= 5) ? kS3[group - 1] : 1.00;
}

void storeStatGroup(WindAnalysis& a)
{
    const int option = a.StatGroupOption;
    // Option 2 and anything unknown become group 2; StatGroupOption keeps what was chosen, and the
    // memo prints that.
    const int group = (option == 1 || option == 3 || option == 4 || option == 5) ? option : 2;
    a.StatGroup = group;
    a.S3 = s3ForGroup(group);
}

PdinCheck checkPdinEntry(const WindAnalysis& a)
{
    if (s1IsMissing(a))
        return {PdinProblem::S1Missing, "Faltam dados para calcular o fator estatístico S1"};
    // The fallback -1 makes a height that cannot be read fail the test below, while 0 is accepted.
    const double z = readOr(a, Field::S2Z, -1);
    if (!(z >= 0))
        return {PdinProblem::HeightMissing, "A altura sobre o terreno precisa ser declarada"};
    return {};
}

double dynamicPressureKN(double vk)
{
    return (vk * vk * kNFactor) * kThousandth;
}

void computePressure(WindAnalysis& a)
{
    // With V0 = 40 and all factors 1, Vk is 40 and Vk² 1600: 100 kgf/m², 0.1 tf/m² and 0.9808
    // kN/m².
    a.Vk = a.V0 * a.S1 * a.S2 * a.S3;
    a.QKgf = a.Vk * a.Vk * kKgfFactor;
    a.QTf = a.QKgf * kThousandth;
    a.QKN = dynamicPressureKN(a.Vk);
}

void writeMemo(WindAnalysis& a)
{
    const std::string title = "Cálculo da pressão dinâmica";
    // title.size() would give 30, since á, ã and â take two bytes each, and the line would be too
    // long.
    const std::size_t titleChars = 27; // characters, not bytes, of the title
    std::vector<std::string> m;
    m.emplace_back();
    m.push_back("\t " + title + " ");
    m.push_back("\t " + overline(titleChars) + " ");
    m.push_back("\t Vo = " + a.V0Text + " m/s");
    m.push_back("\t S1 = " + formatFixedLeft(a.S1, 2, 10) + " Caso " +
                (a.TopoCase >= 1 && a.TopoCase <= 3 ? std::to_string(a.TopoCase) : "Nenhum"));
    m.push_back("\t S2 = " + formatFixedLeft(a.S2, 2, 10) + categoryText(a.RoughnessOption) +
                "Classe " + classText(a.ClassOption) + ", Z = " + a.S2ZText + "m");
    m.push_back("\t S3 = " + formatFixedLeft(a.S3, 2, 10) + " Grupo " +
                (a.StatGroupOption >= 1 && a.StatGroupOption <= 5
                     ? std::to_string(a.StatGroupOption)
                     : "não selecionado"));
    m.emplace_back();
    m.push_back("\t Vk = " + formatFixed(a.Vk, 2) + " m/s");
    m.push_back("\t Pdin = " + pressureText(a));
    // Replaces the former memo as a whole; nothing is appended to it.
    a.Memo = std::move(m);
}

PdinCheck enterPdin(WindAnalysis& a)
{
    PdinCheck check = checkPdinEntry(a);
    // Returns before anything is written, so the pressures and memo of an earlier calculation
    // remain in the record.
    if (check.problem != PdinProblem::None)
        return check;
    computePressure(a);
    writeMemo(a);
    return check;
}
