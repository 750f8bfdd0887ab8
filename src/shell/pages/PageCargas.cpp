/*
 * Shows the design loads from the analysis record in one of two stacked views, chosen by the
 * building kind. On entry the record is compared with the copy taken when the loads were last
 * worked out, and only a difference leads to new results. For a shed the load cases go into
 * m_cases, which the table, the case list and the drawing all index alike: a table column selects
 * a list entry, and the list entry selects the drawing. For a multi-storey building the storey
 * forces fill a table and a profile, and nothing is kept of them but what the widgets hold.
 */
#include "shell/pages/PageCargas.h"

#include "core/LocalCoefficients.h"
#include "core/NumberFormat.h"
#include "core/PressureUnit.h"
#include "core/RecordComparison.h"
#include "core/StoreyForces.h"
#include "core/WindAnalysis.h"
#include "diagrams/LoadDrawings.h"
#include "shell/pages/DiagramBox.h"
#include "shell/pages/WrappedLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kShedView = 0;
constexpr int kStoreyView = 1;

QString shown(double value, int decimals)
{
    // With two decimals, -0.004 may come back as "-0,00": everything after the sign is a zero or a
    // separator, so the sign is dropped. For "-0,01" the search finds the 1 and the sign stays.
    // The size test leaves a lone "-" as it is.
    std::string text = formatDisplay(value, decimals);
    // No "-0,00" for a value that rounds to zero.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.,") == std::string::npos)
        text.erase(0, 1);
    return QString::fromStdString(text);
}

// The caller passes the new item to setItem, which makes the table its owner. Without a valid
// colour the background is left to the table's style.
QTableWidgetItem* cell(const QString& text, const QColor& background = QColor())
{
    auto* item = new QTableWidgetItem(text);
    // Setting the flags outright leaves out Qt::ItemIsEditable, so the item itself refuses editing
    // as well as the table's edit triggers.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    if (background.isValid())
        item->setBackground(background);
    return item;
}

// The view and its headers lay their new rows out now rather than on their own timers,
// which would lay them out, and paint the page, a second time after its first paint.
void layOutNow(QTableWidget* table)
{
    // The headers come first because the table places its cells by their sections.
    table->horizontalHeader()->doItemsLayout();
    table->verticalHeader()->doItemsLayout();
    table->doItemsLayout();
}

QTableWidget* readOnlyTable(const QString& name, QWidget* parent)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setDefaultSectionSize(22);
    // Columns of one width from the start: fitting them to their contents would lay the
    // view out again, after the page's first paint.
    table->horizontalHeader()->setDefaultSectionSize(76);
    // Scroll bars that come and go with the rows and columns of a case would lay the page
    // out, and paint it, a second time on entry.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return table;
}
} // namespace

PageCargas::PageCargas(WindAnalysis& analysis, QWidget* parent) : WizardPage(analysis, parent)
{
    setObjectName(QStringLiteral("tsCargas"));
    m_views = new QStackedWidget(this);
    // The order of these two calls gives the views the indexes kShedView (0) and kStoreyView (1);
    // enterPage would show the wrong view if they were swapped.
    m_views->addWidget(buildShedView());
    m_views->addWidget(buildStoreyView());

    m_export = new QPushButton(QStringLiteral("E&xportar casos de carga…"), this);
    m_export->setObjectName(QStringLiteral("butExportarCasos"));
    connect(m_export, &QPushButton::clicked, this, &PageCargas::exportRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_export);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_views, 1);
    layout->addLayout(buttons);
}

QWidget* PageCargas::buildShedView()
{
    auto* view = new QWidget(this);
    m_strips = new WrappedLabel(view);
    m_strips->setObjectName(QStringLiteral("labCargasFaixas"));
    m_strips->setWordWrap(true);
    m_strips->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_table = readOnlyTable(QStringLiteral("tblCargas"), view);
    // A click on a case's column shows that case's drawing.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        // The table has two more columns than there are cases. With four cases, columns 0 to 3
        // choose a case, while 4 and 5 hold the governing values and leave the choice alone, as
        // does -1, when no cell is current. The case list is made after this connection, but the
        // lambda reads the member only when a cell changes.
        if (column >= 0 && column < static_cast<int>(m_cases.size()))
            m_caseBox->setCurrentIndex(column);
    });

    m_caseBox = new QComboBox(view);
    m_caseBox->setObjectName(QStringLiteral("cmbCaso"));
    connect(m_caseBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PageCargas::showCase);
    auto* caseLabel = new QLabel(QStringLiteral("Ca&so:"), view);
    caseLabel->setBuddy(m_caseBox);
    m_caseDrawing =
        new DiagramBox(QStringLiteral("Ce − Cpi do caso"), QStringLiteral("gbCaso"),
                       QStringLiteral("imgCaso"), QSize(kLoadCaseWidth, kLoadCaseHeight), view);

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(caseLabel);
    chooser->addWidget(m_caseBox, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(chooser);
    right->addWidget(m_caseDrawing);
    right->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(m_strips);
    left->addWidget(m_table, 1);

    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    return view;
}

QWidget* PageCargas::buildStoreyView()
{
    auto* view = new QWidget(this);
    m_storeyNote = new WrappedLabel(view);
    m_storeyNote->setObjectName(QStringLiteral("labPavimentos"));
    m_storeyNote->setWordWrap(true);
    m_storeys = readOnlyTable(QStringLiteral("tblPavimentos"), view);
    m_profile = new DiagramBox(QStringLiteral("Perfil das forças"), QStringLiteral("gbPerfil"),
                               QStringLiteral("imgPerfil"),
                               QSize(kStoreyProfileWidth, kStoreyProfileHeight), view);
    auto* left = new QVBoxLayout;
    left->addWidget(m_storeyNote);
    left->addWidget(m_storeys, 1);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addWidget(m_profile, 0, Qt::AlignTop);
    return view;
}

void PageCargas::enterPage()
{
    // A later visit with nothing changed keeps what shows, the chosen case too. The report
    // shows the loads, so what it reads is all the loads can read.
    if (m_shownFor && sameReportInputs(*m_shownFor, m_analysis))
        return;
    // This is a full copy, so edits made to the record afterwards show up as differences on the
    // next entry. It is empty before the first entry, which therefore works the loads out without
    // comparing.
    m_shownFor = m_analysis;
    if (m_analysis.Kind == BuildingKind::MultiStorey) {
        // The view is switched before it is filled, so the one being laid out is the one on
        // display.
        m_views->setCurrentIndex(kStoreyView);
        showStoreyForces();
    } else {
        m_views->setCurrentIndex(kShedView);
        showShedLoads();
    }
}

int PageCargas::selectedCase() const
{
    return m_caseBox->currentIndex();
}

// Rebuilds the whole shed view from the record: strip text, table, case list, then the drawing.
// The first case becomes the chosen one again, whichever was chosen before, because the old index
// may not mean the same case in the new list.
void PageCargas::showShedLoads()
{
    const WindAnalysis& a = m_analysis;
    const LocalCpe local = localCoefficients(a);
    QString strips = QStringLiteral("Faixas de borda (cpe médio): paredes ") +
                     shown(local.wall, 2) + QStringLiteral(" em ") + shown(local.wallStrip, 2) +
                     QStringLiteral(" m");
    if (local.hasRoofStrips)
        strips += QStringLiteral("; telhado em faixas de ") + shown(local.roofStrip, 2) +
                  QStringLiteral(" m.");
    else
        strips += QStringLiteral("; telhado em arco: a norma não dá coeficientes locais.");
    const PressureUnit unit = pressureUnit(a);
    const QString unitText = QString::fromUtf8(pressureUnitText(unit));
    strips += QStringLiteral(" Pressões em ") + unitText +
              QStringLiteral(": positivas empurram a superfície, negativas (sucções) puxam.");
    m_strips->setText(strips);

    // Replaced before the widgets are refilled, since the handlers of both the table and the case
    // list check their indexes against m_cases.
    m_cases = loadCases(a);
    const std::vector<GoverningLoad> governing = governingLoads(m_cases);
    // One decimal more than pressureDecimals gives for the unit: if that is 2, the cells show 3.
    const int decimals = pressureDecimals(unit) + 1;
    m_table->clear();
    const int caseCount = static_cast<int>(m_cases.size());
    // The first case supplies the row count and the zone names. The loop below reads zones[r] of
    // every case and governing[r] under that one name, so it relies on all cases listing the same
    // zones in the same order.
    const int rows = m_cases.empty() ? 0 : static_cast<int>(m_cases.front().zones.size());
    m_table->setRowCount(rows);
    // Four cases make six columns: 0 to 3 for the cases, 4 for the highest pressure and 5 for the
    // strongest suction. The labels set below follow that order, and columns must exist before
    // they can take labels.
    m_table->setColumnCount(m_cases.empty() ? 0 : caseCount + 2);
    QStringList headers;
    for (const LoadCase& c : m_cases)
        headers << QString::number(c.wind) + QStringLiteral("°\nCpi ") + shown(c.cpi, 2);
    if (!m_cases.empty())
        headers << QStringLiteral("Maior\npressão") << QStringLiteral("Maior\nsucção");
    m_table->setHorizontalHeaderLabels(headers);
    QStringList zones;
    for (int r = 0; r < rows; ++r) {
        zones << QString::fromStdString(zoneDisplayName(m_cases.front().zones[r].zone));
        for (int c = 0; c < caseCount; ++c) {
            const double p = m_cases[c].zones[r].p;
            m_table->setItem(r, c, cell(shown(p, decimals), pressureColour(p)));
        }
        const GoverningLoad& g = governing[r];
        // The governing values are coloured by their own sign and size like the case cells, so a
        // "highest pressure" that is still negative shows as suction.
        m_table->setItem(r, caseCount, cell(shown(g.max, decimals), pressureColour(g.max)));
        m_table->setItem(r, caseCount + 1, cell(shown(g.min, decimals), pressureColour(g.min)));
    }
    m_table->setVerticalHeaderLabels(zones);
    // Comes after the last change to rows, items and labels, as a later one would ask for another
    // layout.
    layOutNow(m_table);

    {
        // Clearing the list and adding its first item would each emit currentIndexChanged, and the
        // second would draw case 0 before the list is complete.
        const QSignalBlocker block(m_caseBox);
        m_caseBox->clear();
        for (const LoadCase& c : m_cases)
            m_caseBox->addItem(QString::fromStdString(loadCaseTitle(c)));
    }
    // The edge strip text and the emptied table stay in view with the reason appended. The null
    // image removes a drawing left from an earlier visit.
    if (m_cases.empty()) {
        m_strips->setText(m_strips->text() +
                          QStringLiteral("\nCasos de carregamento não calculados: defina o Cpi."));
        m_caseDrawing->setImage(QImage());
        return;
    }
    // Adding the first item has already made index 0 current, so this call changes nothing and
    // emits no signal. The drawing is therefore asked for directly on the next line.
    m_caseBox->setCurrentIndex(0);
    showCase(0);
}

void PageCargas::showCase(int index)
{
    // A combo box reports -1 when nothing is chosen. That index, or one past the cases, leaves the
    // present drawing standing.
    if (index < 0 || index >= static_cast<int>(m_cases.size()))
        return;
    m_caseDrawing->setImage(loadCaseDrawing(m_cases[static_cast<std::size_t>(index)]));
}

void PageCargas::showStoreyForces()
{
    const WindAnalysis& a = m_analysis;
    const StoreyForces f = storeyForces(a);
    // Clearing removes the header texts too, though not the rows and columns, so the headings are
    // set again on each call. The column count goes before them because labels are given only to
    // existing columns.
    m_storeys->clear();
    const QStringList headers{QStringLiteral("z (m)"),     QStringLiteral("S1"),
                              QStringLiteral("S2"),        QStringLiteral("q (kN/m²)"),
                              QStringLiteral("F 0° (kN)"), QStringLiteral("F 90° (kN)")};
    m_storeys->setColumnCount(static_cast<int>(headers.size()));
    m_storeys->setHorizontalHeaderLabels(headers);
    // Checked after the headings are in place, so the table keeps them even without rows. If Ca is
    // missing and the bands are empty as well, the message names Ca, the first thing the user has
    // to supply.
    if (!a.CaComputed || f.bands.empty()) {
        m_storeyNote->setText(QStringLiteral("Forças por pavimento não calculadas: ") +
                              (a.CaComputed ? QStringLiteral("dimensões incompletas.")
                                            : QStringLiteral("Ca não foi lido (página Ca).")));
        m_storeys->setRowCount(0);
        m_profile->setImage(QImage());
        return;
    }
    m_storeyNote->setText(QStringLiteral("Altura do pavimento: ") + shown(f.bandHeight, 2) +
                          QStringLiteral(" m. S1, S2 e q na cota do topo de cada faixa; força = "
                                         "Ca·q(z)·largura·altura da faixa. Cortante na base: ") +
                          shown(f.v0kN, 2) + QStringLiteral(" kN (0°) e ") + shown(f.v90kN, 2) +
                          QStringLiteral(" kN (90°); momento na base: ") + shown(f.m0kNm, 2) +
                          QStringLiteral(" e ") + shown(f.m90kNm, 2) + QStringLiteral(" kN·m."));
    const int rows = static_cast<int>(f.bands.size());
    m_storeys->setRowCount(rows);
    QStringList names;
    // The top storey first, as the building stands.
    for (int r = 0; r < rows; ++r) {
        // With five bands, row 0 takes band 4 and is named "5", and row 4 takes band 0 and is
        // named "1". The name follows the band, not the row.
        const int i = rows - 1 - r;
        const StoreyBand& b = f.bands[static_cast<std::size_t>(i)];
        names << QString::number(i + 1);
        // The order has to match the headings above. Height and forces get two decimals, the
        // factors and q three.
        const QStringList values{shown(b.zTop, 2), shown(b.s1, 3),   shown(b.s2, 3),
                                 shown(b.qKN, 3),  shown(b.f0kN, 2), shown(b.f90kN, 2)};
        for (int c = 0; c < values.size(); ++c)
            m_storeys->setItem(r, c, cell(values[c]));
    }
    m_storeys->setVerticalHeaderLabels(names);
    layOutNow(m_storeys);
    // The profile is drawn from the same result as the table, so the two agree.
    m_profile->setImage(storeyProfileDrawing(f));
}
