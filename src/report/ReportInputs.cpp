/*
 * Turns the fields of a WindAnalysis into the Portuguese lines of the report, without changing the
 * record. Fields the user typed are shown as trimmed text, while areas and ratios are read as
 * numbers with readOr and printed through fixed. The helpers in the anonymous namespace put one
 * option or group of fields into words, and inputRows gathers them, choosing rows by the kind of
 * building. No state is kept between calls, so the functions can be called in any order; only the
 * time must come from outside, as reportClockNow gives it.
 */
#include "report/ReportInputs.h"

#include "core/FieldValue.h"
#include "core/InternalPressure.h"
#include "core/NumberFormat.h"
#include "core/TerrainFactor.h"
#include "core/V0Origin.h"
#include "core/WindAnalysis.h"
#include "project/AppInfo.h"
#include "project/AppVersion.h"

#include <QFileInfo>

#include <cmath>

namespace {
QString qs(const std::string& s)
{
    // Trimming here makes a field holding only spaces count as empty in the isEmpty tests below.
    return QString::fromStdString(s).trimmed();
}

QString fixed(double v, int decimals)
{
    // For numbers worked out or parsed here; typed fields skip it and keep the digits the user
    // wrote.
    return QString::fromStdString(formatDisplay(v, decimals));
}

// A typed length with its unit, or a dash for a field left empty.
QString metres(const std::string& text)
{
    const QString t = qs(text);
    // The text is not parsed: "12,5" becomes "12,5 m" with its decimals untouched.
    return t.isEmpty() ? QStringLiteral("–") : t + QStringLiteral(" m");
}

QString kindName(BuildingKind kind)
{
    switch (kind) {
    case BuildingKind::Gable:
        return QStringLiteral("Galpão com telhado de duas águas");
    case BuildingKind::MonoPitch:
        return QStringLiteral("Galpão com telhado de uma água");
    case BuildingKind::Arch:
        return QStringLiteral("Galpão com telhado em arco");
    case BuildingKind::MultiStorey:
        return QStringLiteral("Prédio com múltiplos pavimentos");
    }
    // Reached only by a value outside the four cases, which gives an empty cell in the table.
    return QString();
}

QString siteText(const WindAnalysis& a)
{
    const QString lat = qs(a.SiteLatText);
    const QString lon = qs(a.SiteLonText);
    const QString capital = qs(a.SiteCapital);
    // One filled field is enough to leave this answer and write the full line, with the capital
    // first when there is one.
    if (lat.isEmpty() && lon.isEmpty() && capital.isEmpty())
        return QStringLiteral("não informado");
    QString site;
    if (!capital.isEmpty())
        site = capital + QStringLiteral(" — ");
    return site + QStringLiteral("latitude ") + lat + QStringLiteral("°, longitude ") + lon +
           QStringLiteral("°");
}

QString topographyText(const WindAnalysis& a)
{
    // Only case 2 has typed inputs to show. A number other than 1, 2 or 3 reads as not chosen.
    switch (a.TopoCase) {
    case 1:
        return QStringLiteral("Terreno plano ou fracamente acidentado");
    case 2:
        // The angle does not go through metres(), which would give it a length unit, so its dash
        // for an empty field is written out here.
        return QStringLiteral("Taludes e morros: z = ") + metres(a.S1ZText) +
               QStringLiteral("; d = ") + metres(a.S1DText) + QStringLiteral("; θ = ") +
               (qs(a.S1ThetaText).isEmpty() ? QStringLiteral("–")
                                            : qs(a.S1ThetaText) + QStringLiteral("°"));
    case 3:
        return QStringLiteral("Vale profundo protegido de ventos de qualquer direção");
    default:
        return QStringLiteral("não escolhido");
    }
}

QString classText(const WindAnalysis& a)
{
    const QString chosen = QString::fromLatin1(buildingClassLetter(a.ClassOption));
    // Worked out from the dimensions, independently of the choice; 0 means there is nothing to
    // suggest. The suggestion is added even when no class is chosen or when both agree, for
    // example "B (a norma indica a classe C pela maior dimensão da edificação)".
    const int suggested = suggestedBuildingClass(largestBuildingDimension(a));
    QString text = chosen.isEmpty() ? QStringLiteral("não escolhida") : chosen;
    if (suggested != 0)
        text += QStringLiteral(" (a norma indica a classe ") +
                QLatin1String(buildingClassLetter(suggested)) +
                QStringLiteral(" pela maior dimensão da edificação)");
    return text;
}

QString cpiText(const WindAnalysis& a)
{
    // The option is stored as a plain number. One that matches no enumerator passes through the
    // switch and ends at the same text as None.
    switch (static_cast<CpiChoice>(a.CpiOption)) {
    case CpiChoice::OppositeFaces:
        return QStringLiteral("Duas faces opostas igualmente permeáveis; ") +
               qs(permeableFacesText(a));
    case CpiChoice::FourFaces:
        return QStringLiteral("Quatro faces igualmente permeáveis");
    case CpiChoice::DominantWindward:
        return QStringLiteral("Abertura dominante na face de barlavento");
    case CpiChoice::DominantLeeward:
        return QStringLiteral("Abertura dominante na face de sotavento");
    case CpiChoice::DominantParallel:
        return QStringLiteral(
            "Abertura dominante em face paralela ao vento, fora de zona de alta sucção externa");
    case CpiChoice::DominantHighSuction:
        return QStringLiteral(
            "Abertura dominante em face paralela ao vento, em zona de alta sucção externa");
    case CpiChoice::Sealed:
        return QStringLiteral("Edificação efetivamente estanque");
    case CpiChoice::FromOpenings:
        return QStringLiteral("Calculado pelas áreas das aberturas");
    case CpiChoice::UserValues:
        // Each value gets its own dash, so one typed value still shows beside an empty one.
        return QStringLiteral("Valores definidos pelo usuário: Cpi 0° = ") +
               (qs(a.CpiUser0Text).isEmpty() ? QStringLiteral("–") : qs(a.CpiUser0Text)) +
               QStringLiteral("; Cpi 90° = ") +
               (qs(a.CpiUser90Text).isEmpty() ? QStringLiteral("–") : qs(a.CpiUser90Text));
    case CpiChoice::None:
        break;
    }
    return QStringLiteral("não escolhido");
}

} // namespace

QDateTime reportClockNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The offset is taken from the very instant being converted, so the clock reading stays the
    // same: 14:30 at three hours behind UTC is still written 14:30.
    return now.toOffsetFromUtc(now.offsetFromUtc());
}

QList<ReportRow> calculationDataRows(const WindAnalysis& a, const QDateTime& madeAt)
{
    // Only the name is printed, without its folders. An empty path gives an empty name, which
    // selects "projeto não salvo" below.
    const QString file = QFileInfo(QString::fromStdString(a.FileName)).fileName();
    return {
        {QStringLiteral("Programa"),
         QStringLiteral("%1 versão %2").arg(QLatin1String(kAppName), QLatin1String(kAppVersion))},
        {QStringLiteral("Data do relatório"),
         madeAt.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm"))},
        {QStringLiteral("Norma"), QString::fromUtf8(kStandardTitle)},
        {QStringLiteral("Arquivo do projeto"),
         file.isEmpty() ? QStringLiteral("projeto não salvo") : file},
    };
}

QString openingAreasText(const WindAnalysis& a)
{
    QStringList areas;
    for (std::size_t i = 0; i < a.OpeningArea.size(); ++i) {
        // The fallback of 0 lets the test below drop zones without a readable area together with
        // those of zero or negative area.
        const double area = readOr(a.OpeningArea[i], Field::Helper, 0);
        if (area > 0)
            areas << QLatin1String(openingZoneName(int(i))) + QStringLiteral(" = ") +
                         fixed(area, 2) + QStringLiteral(" m²");
    }
    return areas.isEmpty() ? QStringLiteral("sem aberturas informadas")
                           : areas.join(QStringLiteral("; "));
}

QList<ReportRow> inputRows(const WindAnalysis& a)
{
    // Every kind except MultiStorey counts as a shed. The flag decides between floor height and
    // roof rows here, and between Cpi and turbulence near the end.
    const bool shed = a.Kind != BuildingKind::MultiStorey;
    QList<ReportRow> rows{
        {QStringLiteral("Tipo de edificação"), kindName(a.Kind)},
        {QStringLiteral("a (maior dimensão horizontal)"), metres(a.DimA)},
        {QStringLiteral("b (menor dimensão horizontal)"), metres(a.DimB)},
        {QStringLiteral("h (altura)"), metres(a.DimH)},
    };
    if (!shed)
        rows << ReportRow{QStringLiteral("Altura do pavimento"), metres(a.DimPav)};
    if (shed) {
        // Of θ and h1 one is typed and the other follows from it, so a single flag labels both in
        // opposite ways. With H1 chosen, the h1 row ends in "(informado)" and the θ row in
        // "(calculado)".
        const bool thetaTyped = a.RoofRadio != RoofInput::H1;
        const QString theta =
            qs(a.DimTheta).isEmpty() ? QStringLiteral("–") : qs(a.DimTheta) + QStringLiteral("°");
        const QString typed = QStringLiteral(" (informado)");
        const QString derived = QStringLiteral(" (calculado)");
        rows << ReportRow{QStringLiteral("θ (inclinação do telhado)"),
                          theta + (thetaTyped ? typed : derived)}
             << ReportRow{QStringLiteral("h1 (altura do telhado)"),
                          metres(a.DimH1) + (thetaTyped ? derived : typed)}
             << ReportRow{QStringLiteral("p (distância entre pórticos)"), metres(a.DimP)}
             << ReportRow{QStringLiteral("Aberturas (áreas por zona)"), openingAreasText(a)};
    }
    // An empty V0 still prints its unit and origin, as "– m/s — " and the origin text.
    const QString v0 = qs(a.V0Text);
    rows << ReportRow{QStringLiteral("Local"), siteText(a)}
         << ReportRow{QStringLiteral("V0"), (v0.isEmpty() ? QStringLiteral("–") : v0) +
                                                QStringLiteral(" m/s — ") +
                                                qs(v0OriginText(a.V0From, a.V0IsoplethFile))}
         << ReportRow{QStringLiteral("Topografia (S1)"), topographyText(a)};
    // The range is checked before the numeral is asked for, so roughnessCategoryNumeral only gets
    // 1 to 5.
    const int r = a.RoughnessOption;
    rows << ReportRow{QStringLiteral("Categoria de rugosidade (S2)"),
                      r >= 1 && r <= 5 ? QLatin1String(roughnessCategoryNumeral(r))
                                       : QStringLiteral("não escolhida")}
         << ReportRow{QStringLiteral("Classe da edificação (S2)"), classText(a)}
         << ReportRow{QStringLiteral("Altura z para S2"), metres(a.S2ZText)};
    const int g = a.StatGroupOption;
    rows << ReportRow{QStringLiteral("Grupo (S3)"),
                      g >= 1 && g <= 5 ? QString::number(g) : QStringLiteral("não escolhido")};
    if (shed)
        rows << ReportRow{QStringLiteral("Coeficiente de pressão interna"), cpiText(a)};
    else
        rows << ReportRow{QStringLiteral("Turbulência do vento"),
                          a.CaWind == 0 ? QStringLiteral("baixa") : QStringLiteral("alta")};
    // The record holds a unit of force; "/m²" makes it one of pressure, so "kN" is shown as
    // "kN/m²" and an empty field as "N/m²".
    const QString unit = qs(a.ForceUnitText);
    rows << ReportRow{QStringLiteral("Unidade de força"),
                      (unit.isEmpty() ? QStringLiteral("N") : unit) + QStringLiteral("/m²")};
    return rows;
}

QStringList dragRatioLines(const WindAnalysis& a)
{
    const double lenA = readOr(a, Field::DimA, 0);
    const double b = readOr(a, Field::DimB, 0);
    const double h = readOr(a, Field::DimH, 0);
    // Written as a negated "greater than zero" so that NaN fails as well. The product test rejects
    // infinities and also finite sizes too large to multiply: three sides of 1e200 overflow.
    if (!(lenA > 0 && b > 0 && h > 0) || !std::isfinite(lenA * b * h))
        return {};
    // Divides by l1 and l2 without a check of its own, relying on the test above. With a = 30, b =
    // 20 and h = 50, the 90° line has l1 = 30 and l2 = 20, so l1/l2 = 1.50 and h/l1 = 1.67.
    auto line = [&](const char* wind, const char* l1Name, double l1, const char* l2Name,
                    double l2) {
        return QStringLiteral("Vento a %1: l1 = %2 = %3 m; l2 = %4 = %5 m; l1/l2 = %6; h/l1 = %7")
            .arg(QString::fromUtf8(wind), QLatin1String(l1Name), fixed(l1, 2),
                 QLatin1String(l2Name), fixed(l2, 2), fixed(l1 / l2, 2), fixed(h / l1, 2));
    };
    // At 0° the wind meets the long side: the side facing it is b.
    return {line("0°", "b", b, "a", lenA), line("90°", "a", lenA, "b", b)};
}

QString s2SubstitutedLine(const WindAnalysis& a)
{
    // These are Roughness and BuildingClass, not the RoughnessOption and ClassOption that
    // inputRows prints.
    const int cat = a.Roughness;
    const int cls = a.BuildingClass;
    // The height passes through s2Height with the category, so it may differ from the typed text
    // shown by inputRows.
    const double z = s2Height(cat, readOr(a, Field::S2Z, 0));
    // The result is the stored S2, not the product of the printed factors. Those are rounded, so
    // redoing the sum by hand may differ in the last digit.
    return QStringLiteral("S2 = b·Fr·(z/10)^p = %1 × %2 × (%3/10)^%4 = %5")
        .arg(fixed(s2ParamB(cat, cls), 2), fixed(s2ParamFr(cls), 2), fixed(z, 2),
             fixed(s2ParamP(cat, cls), 3), fixed(a.S2, 2));
}
