/*
 * Gathers what a wind report shows and writes it into a text document. reportSourcesFor draws the
 * pictures and collects the coefficients and captions from an analysis; buildReport clears the
 * document, loads the styles and runs a ReportBuilder over those sources. The builder writes job
 * data, inputs and the dynamic pressure for each building kind, then either the shed's
 * coefficients and load cases or the drag coefficients and storey forces, and ends with signature
 * and footer. The sources point to the analysis, which must outlive the build. The internal
 * pressure figures are drawn while the report is written.
 */
#include "report/ReportContent.h"

#include "core/FieldValue.h"
#include "core/InternalPressure.h"
#include "core/MapSpeed.h"
#include "core/NumberFormat.h"
#include "core/TerrainFactor.h"
#include "diagrams/CoefficientDrawings.h"
#include "diagrams/DiagramPrimitives.h"
#include "diagrams/DragChartFiles.h"
#include "diagrams/IsoplethDrawing.h"
#include "diagrams/DiagramScale.h"
#include "diagrams/MapPicture.h"
#include "project/AppInfo.h"
#include "project/AppVersion.h"
#include "report/LoadsReport.h"
#include "report/ReportInputs.h"
#include "report/ReportWriter.h"

#include <QFile>
#include <QPainter>
#include <QTextDocument>

#include <cmath>
#include <functional>

namespace {
// Trimming makes a field of spaces count as empty, which the signature and the site line rely on
// when they test for a missing value.
QString qs(const std::string& s)
{
    return QString::fromStdString(s).trimmed();
}

QString fixed(double v, int decimals)
{
    return QString::fromStdString(formatDisplay(v, decimals));
}

// A picture the report takes from a page; a page that drew nothing gives a blank.
QImage orBlank(const QImage& picture)
{
    if (!picture.isNull())
        return picture;
    // A small white picture instead of a null one keeps the picture's place in the report, under
    // its caption.
    QImage blank(10, 10, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

// Writes the report. One object per run, like the writer it drives.
class ReportBuilder
{
public:
    // Takes the analysis out of the sources without a test, so the pointer must be set:
    // buildReport returns before this when it is null. Document and styles are bound before
    // anything is written.
    ReportBuilder(QTextDocument& doc, const StyleSet& styles, const ReportSources& s)
        : m_s(s), m_a(*s.analysis)
    {
        m_w.bindDocument(&doc, &styles);
        m_w.setDataFolder(s.data);
    }

    // Writes the whole report from top to bottom; each helper appends at the end, so the order of
    // the calls is the order on paper. The three shed kinds share one part and differ inside it.
    void build()
    {
        m_w.addJobHeader(qs(m_a.Trabalho), qs(m_a.Cliente), qs(m_a.Obra), qs(m_a.Responsavel));
        blank();
        rowsTable(QStringLiteral("Dados do cálculo"),
                  calculationDataRows(m_a, m_s.madeAt.isValid() ? m_s.madeAt : reportClockNow()));
        blank();
        rowsTable(QStringLiteral("Dados de entrada"), inputRows(m_a));
        chapterOne();
        switch (m_a.Kind) {
        case BuildingKind::Gable:
        case BuildingKind::MonoPitch:
        case BuildingKind::Arch:
            shedPart();
            break;
        case BuildingKind::MultiStorey:
            dragPart();
            break;
        }
        signatureBlock();
        m_w.addFooter(reportFooterText());
    }

private:
    void text(const QString& t) { m_w.addText(t, 0, 0); }
    // The mark goes on the paragraph written last, so it has to follow the caption's text at once.
    // PageLayout and the ODF repair read it to hold the caption on the page of its table or
    // picture.
    void caption(const QString& t)
    {
        m_w.addText(t, 2, 0);
        m_w.keepLastWithNext();
    }
    void blank() { m_w.addBlankLine(); }
    void formula(const char* image, const QString& value, const QString& unit,
                 const QString& description)
    {
        m_w.addFormulaLine(QString::fromLatin1(image), value, unit, description, 1);
    }
    // The three heading levels differ in which of the first three flags is set; the last flag is
    // set for all of them.
    void chapter(const QString& t) { m_w.addHeading(t, true, false, false, true); }
    void section(const QString& t) { m_w.addHeading(t, false, true, false, true); }
    void subsection(const QString& t) { m_w.addHeading(t, false, false, true, true); }
    // A picture of the image folder that closes the line before it.
    void closingPicture(const char* image)
    {
        // The scratch picture is overwritten by the next closing picture or internal pressure
        // figure, so it is added to the report before anything else is loaded or drawn.
        m_scratch = loadImageFile(m_s.data, QStringLiteral("Imagens/") + QLatin1String(image));
        m_w.addPicture(m_scratch, -1, 1);
    }

    // A titled table of two columns, the labels in the first.
    void rowsTable(const QString& title, const QList<ReportRow>& rows)
    {
        caption(title);
        m_w.beginTable(int(rows.size()), 2, kReportPageWidth);
        m_w.applyFramedStyle();
        for (int r = 0; r < int(rows.size()); ++r) {
            m_w.setCellText(r, 0, rows[r].label, 2, 6, r == 0 ? 260 : 0);
            m_w.setCellText(r, 1, rows[r].value, 0, 3, 0);
        }
        m_w.endTable();
    }

    // Who answers for the calculation signs here: name and registration from the job data.
    void signatureBlock()
    {
        // The block is one piece with the report's closing line: none of it starts a page
        // alone.
        auto kept = [this](const QString& line) {
            text(line);
            m_w.keepLastWithNext();
        };
        // The empty lines inside the block carry no mark of their own. They need none: the page
        // layout and the ODF repair both carry a mark over empty paragraphs to the next one with
        // content, so the last kept line reaches the footer that build writes after this.
        blank();
        m_w.addText(QStringLiteral("Responsável técnico"), 2, 0);
        m_w.keepLastWithNext();
        blank();
        blank();
        kept(QString(48, QLatin1Char('_')));
        // Without a name the label stays, so that it can be filled in by hand; with one, the name
        // stands alone under the line.
        const QString name = qs(m_a.Responsavel);
        kept(name.isEmpty() ? QStringLiteral("Nome: ") : name);
        kept(QStringLiteral("Registro profissional (CREA/CAU): ") + qs(m_a.Registro));
        blank();
    }

    // Follows the calculation: the basic speed V0, the factors S1, S2 and S3 that multiply it,
    // then the characteristic speed Vk and the pressure q that comes from it. It is written for
    // sheds and multi-storey buildings alike.
    void chapterOne()
    {
        chapter(QStringLiteral("Ação do vento na edificação"));
        section(QStringLiteral("Determinação da pressão dinâmica do vento"));
        subsection(QStringLiteral("Velocidade básica do vento"));
        m_w.addPicture(orBlank(m_s.pictures.map), 0, 1);
        text(QStringLiteral("Vo = ") + qs(m_a.V0Text) + QStringLiteral(" m/s"));
        text(v0OriginLine());
        siteLine();
        blank();

        subsection(QStringLiteral("Fator topográfico S1"));
        blank();
        s1Block();
        blank();

        subsection(QStringLiteral(
            "Fator que relaciona rugosidade, dimensões da edificação e altura sobre o terreno S2"));
        blank();
        const int r = m_a.RoughnessOption;
        text(QStringLiteral("Rugosidade do terreno: categoria ") +
             QLatin1String(roughnessCategoryNumeral(r)));
        const int c = m_a.ClassOption;
        text(QStringLiteral("Dimensões da edificação: classe ") +
             QLatin1String(buildingClassLetter(c)));
        text(QStringLiteral("Z = ") + qs(m_a.S2ZText) + QStringLiteral(" m") + QString(11, ' ') +
             QStringLiteral("Altura acima do terreno"));
        formula("fig13_QZB.bmp", fixed(m_a.S2, 2), QString(), QString());
        text(s2SubstitutedLine(m_a));
        blank();

        subsection(QStringLiteral("Fator estatístico S3"));
        blank();
        // A group outside 1 to 5 leaves the number out and the line still appears.
        const int g = m_a.StatGroupOption;
        text(QStringLiteral("Edificação Grupo ") +
             (g >= 1 && g <= 5 ? QString::number(g) : QString()));
        formula("fig14_QZB.bmp", fixed(m_a.S3, 2), QString(), QString());

        subsection(QStringLiteral("Pressão dinâmica"));
        text(QStringLiteral("Vo = ") + qs(m_a.V0Text) + QStringLiteral(" m/s") + QString(7, ' ') +
             QStringLiteral("Velocidade básica do vento"));
        formula("fig15_QZB.bmp", fixed(m_a.Vk, 2), QStringLiteral("m/s"),
                QStringLiteral("Velocidade característica do vento"));
        pressureLine();
    }

    // Where V0 came from; the place the pin marks when the project names no site (one
    // saved before sites were kept), as siteLine names it otherwise.
    QString v0OriginLine() const
    {
        QString line =
            QStringLiteral("Origem de Vo: ") + qs(v0OriginText(m_a.V0From, m_a.V0IsoplethFile));
        // One filled field is enough, since siteLine then prints the place and a second pair of
        // coordinates here would repeat it. The marked place can also be absent, when the map
        // projection did not load.
        const bool siteNamed =
            !m_a.SiteLatText.empty() || !m_a.SiteLonText.empty() || !m_a.SiteCapital.empty();
        if (m_s.site && !siteNamed)
            line += QStringLiteral("; local: latitude ") + fixed(m_s.site->lat, 2) +
                    QStringLiteral("°, longitude ") + fixed(m_s.site->lon, 2) + QStringLiteral("°");
        return line + QLatin1Char('.');
    }

    // The lines that the two slope ranges with a formula of their own have in common; they differ
    // in the picture that stands for the angle.
    void slopeLines(const char* angleImage)
    {
        const QString twelve(12, ' ');
        text(
            QStringLiteral("z = ") + qs(m_a.S1ZText) + QStringLiteral(" m") + twelve +
            QStringLiteral("Altura medida a partir da superfície do terreno no ponto considerado"));
        text(QStringLiteral("d = ") + qs(m_a.S1DText) + QStringLiteral(" m") + twelve +
             QStringLiteral("Diferença de nível entre a base e o topo do talude ou morro"));
        formula(angleImage, qs(m_a.S1ThetaText), QStringLiteral("°"),
                QStringLiteral("      Inclinação média do talude ou encosta do morro"));
    }

    // Case 1 is flat ground and case 3 a deep valley, each done with one line. Case 2, a slope or
    // hill, goes on to choose by the angle, and another value writes nothing.
    void s1Block()
    {
        const QString s1 = fixed(m_a.S1, 2);
        const QString byHeight = QStringLiteral("Em função da altura com ");
        const QString interpolated = QStringLiteral("Obtido por interpolação linear com ");
        switch (m_a.TopoCase) {
        case 1:
            formula("fig01_QZB.bmp", QString(), QString(),
                    QStringLiteral("Terreno plano ou fracamente acidentado"));
            return;
        case 3:
            formula("fig12_QZB.bmp", s1, QString(),
                    QStringLiteral("Vales profundos, protegidos de ventos de qualquer direção"));
            return;
        case 2:
            break;
        default:
            return;
        }
        // An empty or malformed angle reads as 0.
        const double theta = readOr(m_a, Field::S1Theta, 0);
        // The limits 3°, 6°, 17° and 45° belong to the ranges read by height, and the open
        // intervals between them are interpolated. An angle of 10° writes the slope lines, then S1
        // with fig04 and fig05; 30° writes S1 with fig09 and fig11, without slope lines. Up to 3°
        // the line carries no S1 value.
        if (theta <= 3) {
            formula("fig01_QZB.bmp", QString(), QString(), byHeight);
            closingPicture("fig02_QZB.bmp");
        } else if (theta < 6) {
            formula("fig09_QZB.bmp", s1, QString(), interpolated);
            closingPicture("fig10_QZB.bmp");
        } else if (theta <= 17) {
            slopeLines("fig03_QZB.bmp");
            formula("fig04_QZB.bmp", s1, QString(), byHeight);
            closingPicture("fig05_QZB.bmp");
        } else if (theta < 45) {
            formula("fig09_QZB.bmp", s1, QString(), interpolated);
            closingPicture("fig11_QZB.bmp");
        } else {
            slopeLines("fig06_QZB.bmp");
            formula("fig07_QZB.bmp", s1, QString(), byHeight);
            closingPicture("fig08_QZB.bmp");
        }
    }

    // q = 0,613·Vk² gives N/m²: that value first, then q in the project's unit.
    void pressureLine()
    {
        const std::string& force = m_a.ForceUnitText;
        const QString newtons = fixed(m_a.QKN * 1000, 2);
        QString inUnit;
        // With no length unit, or a force unit other than these three, the text stays empty and
        // the line shows N/m² alone. The tf value gets a third decimal because it is small: 550
        // N/m² is about 56 kgf/m² but 0.056 tf/m², which two decimals would round to 0.06.
        if (!m_a.LengthUnit.empty() && !force.empty()) {
            const QString unit = QString::fromStdString(force) + QStringLiteral("/m²");
            if (force == "kgf")
                inUnit = fixed(m_a.QKgf, 2) + QStringLiteral(" ") + unit;
            else if (force == "tf")
                inUnit = fixed(m_a.QTf, 3) + QStringLiteral(" ") + unit;
            else if (force == "kN")
                inUnit = fixed(m_a.QKN, 2) + QStringLiteral(" ") + unit;
        }
        formula("fig16_QZB.bmp", newtons, QStringLiteral("N/m²"),
                inUnit.isEmpty() ? QString() : QStringLiteral("q = ") + inUnit);
    }

    // Where V0 was taken: the capital chosen, or the coordinates given or picked.
    void siteLine()
    {
        const QString lat = qs(m_a.SiteLatText);
        const QString lon = qs(m_a.SiteLonText);
        const QString capital = qs(m_a.SiteCapital);
        // A project without a site gets no line at all; v0OriginLine may then give the marked
        // place instead.
        if (lat.isEmpty() && lon.isEmpty() && capital.isEmpty())
            return;
        QString site = QStringLiteral("Localidade: ");
        if (!capital.isEmpty())
            site += capital + QStringLiteral(" — ");
        site += QStringLiteral("latitude ") + lat + QStringLiteral("°, longitude ") + lon +
                QStringLiteral("°");
        text(site);
    }

    // Repeated under each wind direction of the walls, and once more before the drag ratios, so
    // that each group of figures can be read on its own.
    void dimensionLines()
    {
        text(QStringLiteral("a = ") + qs(m_a.DimA) + QStringLiteral(" m") + QString(10, ' ') +
             QStringLiteral("Maior dimensão horizontal da edificação"));
        text(QStringLiteral("b = ") + qs(m_a.DimB) + QStringLiteral(" m") + QString(10, ' ') +
             QStringLiteral("Menor dimensão horizontal da edificação"));
        text(QStringLiteral("h = ") + qs(m_a.DimH) + QStringLiteral(" m") + QString(12, ' ') +
             QStringLiteral("Altura da edificação"));
    }

    // The external coefficients come first, walls before roof, then the internal pressure, and
    // last the load cases, which the loads section writes through the same writer.
    void shedPart()
    {
        const ReportPictures& pic = m_s.pictures;
        blank();
        section(QStringLiteral(
            "Coeficientes de forma externo para paredes de edificações de planta retangular"));
        blank();
        caption(QStringLiteral("Vento a 0º"));
        dimensionLines();
        formula("fig17_QZB.bmp", qs(m_a.DimA1), QStringLiteral("m"), QString());
        formula("fig18_QZB.bmp", qs(m_a.DimA2), QStringLiteral("m"), QString());
        m_w.addPicture(orBlank(pic.wall0), 0, 0);
        blank();
        caption(QStringLiteral("Vento a 90º"));
        dimensionLines();
        formula("fig19_QZB.bmp", qs(m_a.DimB1), QStringLiteral("m"), QString());
        m_w.addPicture(orBlank(pic.wall90), 0, 0);

        switch (m_a.Kind) {
        case BuildingKind::Gable:
            section(QStringLiteral("Coeficientes de forma externo para telhados com duas águas "
                                   "em edificações de planta retangular"));
            break;
        case BuildingKind::MonoPitch:
            section(QStringLiteral("Coeficientes de forma externo para telhados com uma água "
                                   "em edificações de planta retangular"));
            break;
        // The arch is what remains here, as build calls this part for the three shed kinds only.
        default:
            section(QStringLiteral("Coeficientes de forma externo para telhados de seção "
                                   "circular em edificações de planta retangular"));
            break;
        }
        caption(QStringLiteral("Vento a 0º"));
        m_w.addPicture(orBlank(pic.roof0), 0, 0);
        caption(QStringLiteral("Vento a 90º"));
        m_w.addPicture(orBlank(pic.roof90), 0, 0);
        // A single slope turns its low edge to the wind from one side and its high edge from the
        // other, so this kind has a third roof picture.
        if (m_a.Kind == BuildingKind::MonoPitch) {
            caption(QStringLiteral("Vento a -90º"));
            m_w.addPicture(orBlank(pic.roofMinus90), 0, 0);
        }

        section(QStringLiteral("Coeficientes de pressão interna"));
        // Works on a copy, because the line breaks are rewritten and the sources stay as they were
        // given.
        for (QString c : m_s.cpiCaptions) {
            // Each line of a caption is its own paragraph.
            c.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            // This has to come after the pairs were reduced to one character. Done first, it would
            // turn "a\r\nb" into "a\n\nb" and put an empty paragraph between the two lines.
            c.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            c.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            text(c);
        }
        for (const QString& c : m_s.cpiCases)
            text(c);
        blank();
        cpiFigures();
        writeLoadCasesSection(m_w, m_a);
    }

    // Draws a new figure into the scratch picture and adds it at once, since the next call draws
    // over it. When the pair is not known, the figure says so in place of a value.
    void cpiFigure(double value, int paraStyle)
    {
        if (m_s.cpiKnown)
            drawCpiFigure(m_a.Kind, m_scratch, value);
        else
            drawCpiFigureUnknown(m_a.Kind, m_scratch);
        m_w.addPicture(m_scratch, paraStyle, 0);
    }

    void cpiFigures()
    {
        // For these two choices the first value belongs to the wind at 0° and the second to the
        // wind at 90°, so each direction gets one figure. For the other choices the two values are
        // alternatives, and both are drawn under each direction.
        if (m_a.cpiChoiceIs(CpiChoice::FromOpenings) || m_a.cpiChoiceIs(CpiChoice::UserValues)) {
            caption(QStringLiteral("Vento a 0º"));
            cpiFigure(m_s.cpi0, 0);
            blank();
            caption(QStringLiteral("Vento a 90º"));
            cpiFigure(m_s.cpi90, 0);
            return;
        }
        caption(QStringLiteral("Vento a 0º"));
        cpiFigure(m_s.cpi0, 0);
        cpiFigure(m_s.cpi90, -1);
        blank();
        caption(QStringLiteral("Vento a 90º"));
        cpiFigure(m_s.cpi0, 0);
        cpiFigure(m_s.cpi90, -1);
    }

    // Ca as read, or a plain statement that it was not (a data file missing).
    QString caText(double ca) const
    {
        return m_a.CaComputed ? fixed(ca, 2) : QStringLiteral("não calculado");
    }

    // The headings here carry their number in the text and go through addText, not the heading
    // helpers, so each is marked by hand to stay with what follows.
    void dragPart()
    {
        blank();
        m_w.addText(QStringLiteral("2. Coeficientes de arrasto"), 1, 0);
        m_w.keepLastWithNext();
        blank();
        // The ratios the chart is read at, then the chart of the wind's turbulence.
        dimensionLines();
        for (const QString& line : dragRatioLines(m_a))
            text(line);
        blank();
        // Zero is the wind of low turbulence; another value is labelled as high turbulence.
        caption(m_a.CaWind == 0 ? QStringLiteral("Vento de baixa turbulência")
                                : QStringLiteral("Vento de alta turbulência"));
        m_w.addPicture(orBlank(m_s.pictures.dragChart), 0, 1);
        caption(QStringLiteral("Vento a 0º"));
        text(QStringLiteral("ca = ") + caText(m_s.ca0));
        blank();
        caption(QStringLiteral("Vento a 90º"));
        text(QStringLiteral("ca = ") + caText(m_s.ca90));
        blank();
        blank();
        // The loading is the third part of the report, after the drag coefficients.
        m_w.addText(QStringLiteral("3. Carregamento"), 1, 0);
        m_w.keepLastWithNext();
        blank();
        writeStoreyForcesSection(m_w, m_a);
    }

    // Both are references: the sources, and the analysis they point to, have to live as long as
    // the builder, which buildReport creates and drops in one statement.
    const ReportSources& m_s;
    const WindAnalysis& m_a;
    ReportWriter m_w;
    QImage m_scratch; // the run's scratch picture: S1 closing pictures, Cpi figures
};
} // namespace

// Collects everything the builder reads, so that the writing needs no map or projection. The
// result keeps a pointer to the analysis, not a copy. The isopleths may be null, and a projection
// or map picture that fails to load leaves its field unset instead of stopping the report.
ReportSources reportSourcesFor(const WindAnalysis& a, const DataFolder& data,
                               const IsoplethMap* isopleths, const QDateTime& madeAt)
{
    // Has to stay in scope until the function returns, over the map, the coefficient drawings and
    // the drag chart made below.
    const DiagramScale forPaper(DiagramScale::kPrint);
    ReportSources s;
    s.analysis = &a;
    s.data = data;
    // Read by the caller when it builds on a worker (see reportClockNow).
    s.madeAt = madeAt.isValid() ? madeAt : reportClockNow();
    std::optional<MapProjection> projection;
    try {
        projection = MapProjection::load(data);
        s.site = markedPlace(a, *projection);
    } catch (const MapProjectionError&) {
        // Without the projection the report names no coordinates, and draws no lines.
    }
    std::function<void(QImage&)> lines;
    // The curves are drawn if they are given, the projection loaded and V0 was taken from them.
    // Otherwise the function stays empty and the map is rendered without curves. It captures by
    // reference, which holds because it is called within this function.
    if (isopleths && projection && a.V0From == V0Origin::Isopleths)
        lines = [&](QImage& map) {
            drawIsopleths(map, *isopleths, *projection, QString::fromStdString(a.V0IsoplethFile));
        };
    try {
        s.pictures.map = MapPicture(data).render(a.MarkerX, a.MarkerY, lines);
    } catch (const MapPictureError&) {
        // The map page has said so already; the report shows a blank in its place.
    }
    // Pictures are assigned by name, so the order of the drawings does not matter. A name not
    // listed is passed over, and a picture that does not come stays null until orBlank replaces
    // it.
    for (const NamedDrawing& d : coefficientDrawings(a)) {
        if (d.name == QLatin1String("ce_paredes_0"))
            s.pictures.wall0 = d.image;
        else if (d.name == QLatin1String("ce_paredes_90"))
            s.pictures.wall90 = d.image;
        else if (d.name == QLatin1String("ce_telhado_0"))
            s.pictures.roof0 = d.image;
        else if (d.name == QLatin1String("ce_telhado_90"))
            s.pictures.roof90 = d.image;
        else if (d.name == QLatin1String("ce_telhado_-90"))
            s.pictures.roofMinus90 = d.image;
    }
    s.cpiCaptions = cpiOptionCaptions(a.CpiOption);
    // The pair in force, and the captions as the Cpi page shows them once it has worked
    // the pairs out: a dominant opening with its pair, the opening balance's result line.
    s.cpiKnown = a.CpiPairKnown;
    s.cpi0 = a.Cpi0;
    s.cpi90 = a.Cpi90;
    // Position of the option counted from the first dominant opening case: the option right after
    // it gives 1 and takes CpiCaptions[1]. Options before it give a negative number, those past
    // the list are too large, and both keep the fixed caption.
    const int dominant = a.CpiOption - static_cast<int>(CpiChoice::DominantWindward);
    if (dominant >= 0 && dominant < static_cast<int>(a.CpiCaptions.size()) &&
        !a.CpiCaptions[static_cast<std::size_t>(dominant)].empty() && s.cpiCaptions.size() == 2)
        s.cpiCaptions[1] =
            QString::fromStdString(a.CpiCaptions[static_cast<std::size_t>(dominant)]);
    // The second caption is replaced by the computed result. The size test matters because option
    // 6 has one caption and an unknown option none, so index 1 may not exist.
    if (a.cpiChoiceIs(CpiChoice::FromOpenings) && a.CpiFromOpeningsComputed &&
        s.cpiCaptions.size() == 2)
        s.cpiCaptions[1] = QString::fromStdString(a.CpiResultText);
    // Here the text is added as a third caption, and the fixed pair stays.
    if (a.cpiChoiceIs(CpiChoice::OppositeFaces))
        s.cpiCaptions << QString::fromStdString(permeableFacesText(a));
    s.cpiCases = QStringList{
        QStringLiteral("Valores de Cpi a considerar:"),
        QStringLiteral("- vento a 0°: ") + QString::fromStdString(cpiCasesText(a.CpiCases0)),
        QStringLiteral("- vento a 90°: ") + QString::fromStdString(cpiCasesText(a.CpiCases90)),
    };
    // Sheds leave the chart and both coefficients at their defaults, as their part of the report
    // does not read them.
    if (a.Kind == BuildingKind::MultiStorey) {
        s.pictures.dragChart = dragChartFor(a, data);
        s.ca0 = a.Ca0;
        s.ca90 = a.Ca90;
    }
    return s;
}

// Starts by emptying the document, so what it held is lost even when there is no analysis to
// report. Styles are loaded in any case and handed back through the reference, with a notice in
// the result if the loading gave one.
ReportRun buildReport(QTextDocument& document, StyleSet& styles, const ReportSources& sources)
{
    const DiagramScale forPaper(DiagramScale::kPrint); // the figures drawn while writing
    ReportRun run;
    document.clear();
    document.clearUndoRedoStacks();
    const StyleSetLoad load =
        loadStyleSet(QString::fromStdString(sources.data.filePath(StyleSet::kFileName)));
    // Assigned before the builder runs, because the writer is bound to this object and not to the
    // loaded one.
    styles = load.styles;
    if (!load.notice.isEmpty())
        run.notices << load.notice;
    if (!sources.analysis)
        return run;
    // Recording an undo step for each insertion would cost time and memory for a document made in
    // one go. The caller's setting is put back afterwards.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    ReportBuilder(document, styles, sources).build();
    document.setUndoRedoEnabled(undo);
    return run;
}

namespace {
// Size of the figure and its margin as a fraction of each side: 25 in from the left and right, 17
// from the top and bottom.
constexpr double kCpiW = 250;
constexpr double kCpiH = 170;
constexpr double kCpiMargin = 0.1;

// The building's cross-section by kind, x from the left and y from the top.
void drawCpiOutline(BuildingKind kind, QPainter& p)
{
    constexpr double W = kCpiW;
    constexpr double H = kCpiH;
    constexpr double m = kCpiMargin;
    auto pt = [](double x, double y) { return QPoint(int(x), int(y)); };

    switch (kind) {
    case BuildingKind::Gable:
        // From the foot of the left wall around to that of the right: about (25, 153), (25, 68),
        // the ridge at (125, 17), (225, 68) and (225, 153). The polygon closes itself along the
        // floor.
        p.drawPolygon(QPolygon{pt(W * m, H * (1 - m)), pt(W * m, 4 * H * m), pt(W / 2, H * m),
                               pt(W * (1 - m), 4 * H * m), pt(W * (1 - m), H * (1 - m))});
        break;
    case BuildingKind::MonoPitch:
        p.drawPolygon(QPolygon{pt(W * m, H * (1 - m)), pt(W * m, 4 * H * m), pt(W * (1 - m), H * m),
                               pt(W * (1 - m), H * (1 - m))});
        break;
    case BuildingKind::Arch: {
        // The arch is drawn in pieces: left wall, curve, right wall and floor. The corner of the
        // box is moved by one because QRect counts its bottom right point as inside, which gives a
        // width of 200 and a height of 102.
        drawLine(p, int(W * m), int(H * (1 - m)), int(W * m), int(4 * H * m));
        // Upper half of the ellipse in the box, counter-clockwise from the right end of
        // its axis to the point (W·m, 4.1·H·m) on the left.
        const QRect box(pt(W * m, H * m), pt(W * (1 - m), 7 * H * m) - QPoint(1, 1));
        const QPointF c = QRectF(box).center();
        // The vertical distance is turned to point up and stretched by width over height, which
        // makes the ellipse a circle, as the angles of drawArc require. With the centre at (125,
        // 68), the end point (25, 69.7) gives about -3.3 and -100, an angle of -178.1°.
        const double end =
            std::atan2(-(4.1 * H * m - c.y()) * box.width() / box.height(), W * m - c.x());
        // A negative angle would run the arc clockwise, through the lower half. Adding 360 turns
        // -178.1° into 181.9°, and drawArc counts in sixteenths of a degree, so the span is 2911.
        const double endDeg = end < 0 ? end * 180 / M_PI + 360 : end * 180 / M_PI;
        p.drawArc(box, 0, int(std::lround(endDeg * 16)));
        drawLine(p, int(W * (1 - m)), int(4 * H * m), int(W * (1 - m)), int(H * (1 - m)));
        drawLine(p, int(W * (1 - m)), int(H * (1 - m)), int(W * m), int(H * (1 - m)));
        break;
    }
    // This kind has no outline here; its report shows drag coefficients and no internal pressure
    // figure.
    case BuildingKind::MultiStorey:
        break;
    }
}
} // namespace

// Same size and outline as drawCpiFigure but without arrows, since the sign that would direct them
// is not known. The text stands where the value would.
void drawCpiFigureUnknown(BuildingKind kind, QImage& bitmap)
{
    bitmap = emptyDiagram(int(kCpiW), int(kCpiH));
    QPainter p(&bitmap);
    startDiagram(p);
    drawCpiOutline(kind, p);
    drawCentredText(p, int(kCpiW / 2), int(0.675 * kCpiH), QStringLiteral("não calculado"));
}

// Draws four arrows, one at each wall and one at each half of the roof, with the value in the
// middle. Whatever the bitmap held is replaced.
void drawCpiFigure(BuildingKind kind, QImage& bitmap, double cpi)
{
    constexpr double W = kCpiW;
    constexpr double H = kCpiH;
    constexpr double m = kCpiMargin;
    bitmap = emptyDiagram(int(W), int(H));
    QPainter p(&bitmap);
    startDiagram(p);
    drawCpiOutline(kind, p);

    // A negative coefficient is suction inside the building, so the arrows turn away from the
    // walls and roof. Zero counts as outward.
    const bool inward = cpi < 0;
    // The left half of the gable runs 100 across and rises 51, so (51, 100) is at right angles to
    // it. The factor k brings that to about (0.67, 1.32), which is longer than one; the 0.15 and
    // 0.05 below are fitted to this length.
    const double k = 1 / std::hypot(H / 4, W / 4);
    const double nx = 3 * H * m * k;
    const double ny = W * (0.5 - m) * k;
    drawArrowReversible(p, 3 * W * m, 0.675 * H, 1.5 * W * m, 0.675 * H, inward);
    // The base point (75, 42.5) is the middle of the left slope. Along the normal the arrow goes
    // from about (100, 92) inside to (83, 59) near the roof, and the next call mirrors it about
    // the centre line.
    drawArrowReversible(p, W / 2 * (0.5 + m) + 0.15 * W * nx, 2.5 * H * m + 0.15 * W * ny,
                        W / 2 * (0.5 + m) + 0.05 * W * nx, 2.5 * H * m + 0.05 * W * ny, inward);
    drawArrowReversible(p, W / 2 * (1.5 - m) - 0.15 * W * nx, 2.5 * H * m + 0.15 * W * ny,
                        W / 2 * (1.5 - m) - 0.05 * W * nx, 2.5 * H * m + 0.05 * W * ny, inward);
    drawArrowReversible(p, W * (1 - 3 * m), 0.675 * H, W * (1 - 1.5 * m), 0.675 * H, inward);
    drawCentredText(p, int(W / 2), int(0.675 * H), formatCoefficient(cpi));
}

// Gives the heading of the option and below it the detail, with "\r\n" where a detail has two
// lines. reportSourcesFor replaces the second entry for some choices, so the order within a pair
// matters.
QStringList cpiOptionCaptions(int option)
{
    static const QString l54 =
        QStringLiteral("Duas faces opostas igualmente permeáveis; as outras faces impermeáveis:");
    static const QString l55 = QStringLiteral(
        "- vento perpendicular a uma face permeável: Cpi = +0,2\r\n- vento perpendicular a "
        "uma face impermeável: Cpi = -0,3");
    static const QString l56 = QStringLiteral("Quatro faces igualmente permeáveis:");
    static const QString l57 = QStringLiteral("Cpi = -0,3 ou 0 (considerar o valor mais nocivo);");
    static const QString l59 =
        QStringLiteral("Abertura dominante em uma face; as outras faces de igual permeabilidade:");
    static const QString l58 = QStringLiteral("Abertura dominante na face de barlavento:");
    static const QString l60 = QStringLiteral("Abertura dominante na face de sotavento:");
    static const QString l61 = QStringLiteral("Abertura dominante em uma face paralela ao vento");
    static const QString l62 =
        QStringLiteral("Abertura dominante não situada em zona de alta sucção externa:");
    static const QString l63 =
        QStringLiteral("Abertura dominante situada em zona de alta sucção externa:");
    static const QString l64 = QStringLiteral(
        "Edificações efetivamente estanques e com janelas fixas que tenham uma probabilidade "
        "desprezável de serem rompidas por acidente: Cpi = -0.2 ou 0");
    static const QString l65 =
        QStringLiteral("Relação entre a área das aberturas e a área total da face:");
    static const QString l66 = QStringLiteral("- vento a 0°\r\n- vento a 90°");
    switch (option) {
    case 0:
        return {l54, l55};
    case 1:
        return {l56, l57};
    case 2:
        return {l59, l58};
    case 3:
        return {l59, l60};
    case 4:
        return {l61, l62};
    case 5:
        return {l61, l63};
    case 6:
        return {l64};
    case 7:
        return {l65, l66};
    // An unknown option gives an empty list, and the report then goes straight to the values to
    // consider.
    default:
        return {};
    }
}

QString reportFooterText()
{
    return QStringLiteral("Relatório gerado pelo %1 %2 – ação do vento em edificações segundo a "
                          "NBR 6123")
        .arg(QLatin1String(kAppName), QLatin1String(kAppVersion));
}
