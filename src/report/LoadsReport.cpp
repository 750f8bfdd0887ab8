/*
 * Writes two parts of the report through a ReportWriter: the load cases by wind direction and Cpi,
 * and the wind forces per storey. The figures come from the core functions, called anew for each
 * section; what happens here is rounding, wording, table layout and colouring. The load cases
 * section starts with the local coefficients and then fills two tables through casesTable, one of
 * net coefficients and one of pressures. Both sections write a sentence and stop when their tables
 * can't be filled.
 */
#include "report/LoadsReport.h"

#include "core/LoadCases.h"
#include "core/LocalCoefficients.h"
#include "core/NumberFormat.h"
#include "core/PressureUnit.h"
#include "core/StoreyForces.h"
#include "core/WindAnalysis.h"
#include "diagrams/LoadDrawings.h"
#include "report/ReportWriter.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {
// Text styles of the style set: body, section labels, small text.
constexpr int kBody = 0;
constexpr int kLabel = 2;
constexpr int kSmall = 9;
constexpr int kLeft = 0;
constexpr int kCentre = 1;
// Given only to the header cell of the zone column; the other cells pass 0 as their width.
constexpr int kZoneColumnWidth = 130;

QString fixed(double value, int decimals)
{
    // At two decimals, -0.004 arrives as "-0,00" and leaves as "0,00", while "-0,04" contains a
    // digit other than zero and keeps its sign. The test accepts a point or a comma as the decimal
    // separator.
    std::string text = formatDisplay(value, decimals);
    // No "-0,00" for a value that rounds to zero.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.,") == std::string::npos)
        text.erase(0, 1);
    return QString::fromStdString(text);
}

// Heads a case's column: wind 90 with a Cpi of -0.3 reads "90° / Cpi -0,30".
QString caseHeader(const LoadCase& c)
{
    return QString::number(c.wind) + QStringLiteral("° / Cpi ") + fixed(c.cpi, 2);
}

void stripLines(ReportWriter& w, const WindAnalysis& a)
{
    // The walls always get their line; the roof gets either its list of strips or, for an arch,
    // the sentence that the standard gives no local values.
    const LocalCpe local = localCoefficients(a);
    w.addText(QStringLiteral("Coeficientes locais (cpe médio), nas faixas de borda:"), kBody, 0);
    w.addText(QStringLiteral("- paredes: cpe médio = ") + fixed(local.wall, 2) +
                  QStringLiteral(", na parte de barlavento das paredes paralelas ao vento, em "
                                 "um comprimento de ") +
                  fixed(local.wallStrip, 2) + QStringLiteral(" m (0,2·b ou h, o menor)"),
              kBody, 0);
    if (!local.hasRoofStrips) {
        w.addText(QStringLiteral("- telhado em arco: a norma não dá coeficientes locais."), kBody,
                  0);
        return;
    }
    QStringList values;
    for (const RoofStrip& s : local.roof) {
        // Gable roofs show the strip's name, the other kinds its key.
        const QString name = a.Kind == BuildingKind::Gable ? QString::fromStdString(s.name)
                                                           : QString::fromStdString(s.key);
        // A strip may have no coefficient at this angle. It stays in the list with a text in place
        // of the number, so that it isn't taken for zero.
        values << name + QStringLiteral(" ") +
                      (s.cpe ? fixed(*s.cpe, 2) : QStringLiteral("sem valor neste ângulo"));
    }
    w.addText(QStringLiteral("- telhado, em faixas de ") + fixed(local.roofStrip, 2) +
                  QStringLiteral(" m (h ou 0,15·b, o menor): ") + values.join(QStringLiteral("; ")),
              kBody, 0);
    // One note serves the whole list, however many strips carry a held value.
    if (std::any_of(local.roof.begin(), local.roof.end(),
                    [](const RoofStrip& s) { return s.held; }))
        w.addText(QStringLiteral("Entre uma coluna preenchida da tabela e uma vazia a norma nada "
                                 "diz: mantém-se o valor preenchido até a coluna vazia (a favor "
                                 "da segurança)."),
                  kBody, 0);
}

// One table: a row per zone, a column per case, and the extra columns at the end.
void casesTable(ReportWriter& w, const std::vector<LoadCase>& cases,
                const std::function<double(const ZoneLoad&)>& value, int decimals,
                const std::vector<GoverningLoad>* governing,
                const std::function<std::pair<double, double>(const GoverningLoad&)>& extremes)
{
    // The first case supplies the rows, so the list must not be empty, and every case must hold
    // the same zones in the same order, as cells are found by position. The governing list, when
    // given, is indexed by the same zone position.
    const std::vector<ZoneLoad>& zones = cases.front().zones;
    // With four cases and a governing list there are 1 + 4 + 2 = 7 columns, the extremes in
    // columns 5 and 6. Without the list both are dropped.
    const int extra = governing ? 2 : 0;
    const int columns = 1 + static_cast<int>(cases.size()) + extra;
    w.beginTable(static_cast<int>(zones.size()) + 1, columns, kReportPageWidth);
    w.applyFramedStyle();
    w.setCellText(0, 0, QStringLiteral("Zona"), kLabel, kLeft, kZoneColumnWidth);
    for (std::size_t c = 0; c < cases.size(); ++c)
        w.setCellText(0, 1 + static_cast<int>(c), caseHeader(cases[c]), kSmall, kCentre, 0);
    if (governing) {
        w.setCellText(0, columns - 2, QStringLiteral("Maior pressão"), kSmall, kCentre, 0);
        w.setCellText(0, columns - 1, QStringLiteral("Maior sucção"), kSmall, kCentre, 0);
    }
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const int row = static_cast<int>(z) + 1;
        w.setCellText(row, 0, QString::fromStdString(zoneDisplayName(zones[z].zone)), kSmall, kLeft,
                      0);
        for (std::size_t c = 0; c < cases.size(); ++c) {
            // The text shows the rounded number, but the colour is chosen from the unrounded one.
            const double v = value(cases[c].zones[z]);
            const int column = 1 + static_cast<int>(c);
            w.setCellText(row, column, fixed(v, decimals), kSmall, kCentre, 0);
            w.setCellBackground(row, column, pressureColour(v));
        }
        if (governing) {
            // The pair's first value goes under "Maior pressão" and the second under "Maior
            // sucção"; a callback that swapped them would mislabel both columns.
            const auto [max, min] = extremes((*governing)[z]);
            w.setCellText(row, columns - 2, fixed(max, decimals), kSmall, kCentre, 0);
            w.setCellBackground(row, columns - 2, pressureColour(max));
            w.setCellText(row, columns - 1, fixed(min, decimals), kSmall, kCentre, 0);
            w.setCellBackground(row, columns - 1, pressureColour(min));
        }
    }
    w.endTable();
}
} // namespace

void writeLoadCasesSection(ReportWriter& w, const WindAnalysis& a)
{
    w.addHeading(QStringLiteral("Casos de carregamento"), false, true, false, true);
    // Written before the cases are worked out, so the local coefficients appear even when the Cpi
    // is undefined.
    stripLines(w, a);
    w.addBlankLine();
    const std::vector<LoadCase> cases = loadCases(a);
    // Besides explaining the gap to the reader, this return keeps casesTable from taking the first
    // element of an empty list.
    if (cases.empty()) {
        w.addText(QStringLiteral("Casos de carregamento não calculados: o Cpi não está definido."),
                  kBody, 0);
        return;
    }
    // The same unit governs q, the title of the pressure table and the number of decimals.
    const PressureUnit unit = pressureUnit(a);
    const QString unitText = QString::fromUtf8(pressureUnitText(unit));
    w.addText(QStringLiteral("Para cada direção do vento e cada valor de Cpi: o coeficiente "
                             "líquido Ce − Cpi e a pressão (Ce − Cpi)·q, com q = ") +
                  fixed(qInUnit(a), pressureDecimals(unit)) + QLatin1Char(' ') + unitText +
                  QStringLiteral(". Valores positivos são pressões (empurram a superfície para "
                                 "dentro); negativos, sucções (puxam para fora)."),
              kBody, 0);
    w.addBlankLine();
    w.addText(QStringLiteral("Coeficientes líquidos Ce − Cpi"), kLabel, 0);
    // Net coefficients have no unit and always show two decimals. With no governing list the last
    // argument is never called, so it can be empty.
    casesTable(w, cases, [](const ZoneLoad& z) { return z.net; }, 2, nullptr, {});
    w.addBlankLine();
    w.addText(QStringLiteral("Pressões (") + unitText + QStringLiteral(")"), kLabel, 0);
    // Made from the same cases as the table, so that its entries line up with the table's zones.
    const std::vector<GoverningLoad> governing = governingLoads(cases);
    // Pressures get one decimal more than q in the text above: if q shows two, they show three.
    casesTable(
        w, cases, [](const ZoneLoad& z) { return z.p; }, pressureDecimals(unit) + 1, &governing,
        [](const GoverningLoad& g) {
            return std::pair{g.max, g.min};
        });
}

void writeStoreyForcesSection(ReportWriter& w, const WindAnalysis& a)
{
    const StoreyForces f = storeyForces(a);
    // Written ahead of the check, so the storey height and the method are stated even when no
    // forces follow. The heading is left to the caller.
    w.addText(QStringLiteral("Altura do pavimento: ") + fixed(f.bandHeight, 2) +
                  QStringLiteral(" m. Em cada faixa, S1, S2 e q na cota do seu topo z; a força é "
                                 "Ca·q(z)·(largura exposta)·(altura da faixa)."),
              kBody, 0);
    // A missing Ca is reported first, even if there are no bands either; incomplete dimensions are
    // named only when Ca is there.
    if (!a.CaComputed || f.bands.empty()) {
        w.addText(QStringLiteral("Forças por pavimento não calculadas: ") +
                      (a.CaComputed ? QStringLiteral("dimensões incompletas.")
                                    : QStringLiteral("Ca não foi lido.")),
                  kBody, 0);
        return;
    }
    w.addBlankLine();
    // Drawn from the same result as the table below, so the two agree.
    w.addPicture(storeyProfileDrawing(f), 0, 0);
    w.addBlankLine();
    const QStringList header{QStringLiteral("Pavimento"), QStringLiteral("z (m)"),
                             QStringLiteral("S1"),        QStringLiteral("S2"),
                             QStringLiteral("q (kN/m²)"), QStringLiteral("F 0° (kN)"),
                             QStringLiteral("F 90° (kN)")};
    // One header row and two closing rows for shear and moment. Five bands give 8 rows: header 0,
    // bands 1 to 5, shear 6, moment 7.
    const int rows = static_cast<int>(f.bands.size()) + 3;
    w.beginTable(rows, static_cast<int>(header.size()), kReportPageWidth);
    w.applyFramedStyle();
    for (int c = 0; c < header.size(); ++c)
        w.setCellText(0, c, header[c], kSmall, kCentre, 0);
    for (std::size_t i = 0; i < f.bands.size(); ++i) {
        const StoreyBand& b = f.bands[i];
        const int row = static_cast<int>(i) + 1;
        // The order must follow the header's seven columns, since cells are placed by position.
        // Storeys are numbered from 1, in the order of the bands.
        const QStringList cells{QString::number(i + 1), fixed(b.zTop, 2), fixed(b.s1, 3),
                                fixed(b.s2, 3),         fixed(b.qKN, 3),  fixed(b.f0kN, 2),
                                fixed(b.f90kN, 2)};
        for (int c = 0; c < cells.size(); ++c)
            w.setCellText(row, c, cells[c], kSmall, kCentre, 0);
    }
    const int shear = rows - 2;
    w.setCellText(shear, 0, QStringLiteral("Força cortante na base (kN)"), kSmall, kLeft, 0);
    // Columns 5 and 6 are the 0° and 90° forces, so the base totals stand under the forces of
    // their own wind direction. Columns 1 to 4 get no text in the two closing rows.
    w.setCellText(shear, 5, fixed(f.v0kN, 2), kSmall, kCentre, 0);
    w.setCellText(shear, 6, fixed(f.v90kN, 2), kSmall, kCentre, 0);
    w.setCellText(rows - 1, 0, QStringLiteral("Momento na base (kN·m)"), kSmall, kLeft, 0);
    w.setCellText(rows - 1, 5, fixed(f.m0kNm, 2), kSmall, kCentre, 0);
    w.setCellText(rows - 1, 6, fixed(f.m90kNm, 2), kSmall, kCentre, 0);
    w.endTable();
}
