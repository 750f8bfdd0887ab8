/*
 * Edits the building kind, its dimensions and the opening areas, and turns the 3D figure towards
 * whatever is being edited. The constructor builds the kind tabs, the field panel, the grid and
 * the figure. User actions go to the record through setBuildingKind, setOpeningArea or
 * animateViewTo and are followed by edited; refreshFromModel brings the record back into the
 * widgets. That return path blocks the signals of the tabs and the grid, so a refresh is not taken
 * for an edit. The event filter handles focus, wheel and key events that have no signal of their
 * own here.
 */
#include "shell/pages/PageDimensoes.h"

#include "core/ViewRequests.h"
#include "core/WindAnalysis.h"
#include "shell/pages/OpeningsGrid.h"
#include "shell/pages/WidgetSync.h"
#include "view3d/BuildingFigure.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>

namespace {
// The tab index is cast straight to BuildingKind and back, so the captions must stay in the order
// of that enumeration.
constexpr std::array<const char*, 4> kKindCaptions = {
    "Galpão 2 Águas", "Galpão 1 Água", "Galpão Arco", "Prédio com Múltiplos Pavimentos"};

// Row r of the grid shows name r beside OpeningArea[r]. Changing the order here would put areas
// under the wrong face.
constexpr std::array<const char*, kOpeningZoneCount> kZoneNames = {
    "A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2", "D1", "D2", "E", "F", "G", "H", "I", "J"};

const char* const kHintA1A2 = "Parâmetro para cálculo do coeficiente externo para vento a 0°";
const char* const kHintB1 = "Parâmetro para cálculo do coeficiente externo para vento a 90°";

// Option numbers of the two roof radios, which decide whether the slope is entered as θ or as the
// rise h1.
constexpr int kRoofByTheta = 1;
constexpr int kRoofByH1 = 2;

// The fields whose entry turns the figure.
constexpr std::array<Field, 6> kViewFields = {Field::DimA,  Field::DimB,    Field::DimH,
                                              Field::DimH1, Field::DimTeta, Field::DimP};

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

PageDimensoes::PageDimensoes(WindAnalysis& analysis, QWidget* parent) : WizardPage(analysis, parent)
{
    setObjectName(QStringLiteral("tsDimensoes"));

    m_kindTabs = new QTabBar(this);
    m_kindTabs->setObjectName(QStringLiteral("tabTipoEdificacao"));
    m_kindTabs->setExpanding(false);
    m_kindTabs->setDrawBase(false);
    for (const char* kind : kKindCaptions)
        m_kindTabs->addTab(QString::fromUtf8(kind));
    m_kindTabs->installEventFilter(this);
    // Connected after the tabs are added: the first addTab makes tab 0 current and emits
    // currentChanged, which would otherwise set the record to the first kind while the page is
    // being built.
    connect(m_kindTabs, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports -1 when no tab is current, and that is no building kind.
        if (index < 0)
            return;
        setBuildingKind(m_analysis, static_cast<BuildingKind>(index));
        emit edited();
    });

    auto* body = new QFrame(this);
    body->setFrameShape(QFrame::StyledPanel);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(10, 10, 10, 10);
    bodyLayout->setSpacing(12);

    auto* left = new QVBoxLayout;
    left->addWidget(buildFields());
    left->addStretch(1);
    bodyLayout->addLayout(left);
    bodyLayout->addWidget(buildGrid(), 0, Qt::AlignTop);

    m_figure = new BuildingFigure(body);
    bodyLayout->addWidget(m_figure, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(m_kindTabs);
    layout->addWidget(body, 1);

    // Made last because focusMoved uses m_grid, which buildGrid sets. Naming the page as context
    // drops the connection when the page is destroyed, while the application object lives on.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now); });
}

// Builds the column of dimensions: typed fields above the separator, derived ones below. Both
// lambdas share the running row, so the order of the calls is the order on screen.
QWidget* PageDimensoes::buildFields()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);

    int row = 0;
    auto addRow = [&](QWidget* caption, Field field, const char* hint, const QString& unit) {
        QLineEdit* edit = addField(field, QString::fromUtf8(hint));
        QLabel* unitLabel = plainLabel(unit, panel);
        // A radio only as wide as its circle and caption: a click in the rest of the column
        // (wide for "Altura do pavimento") would not select it.
        if (qobject_cast<QRadioButton*>(caption))
            grid->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        else
            grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(unitLabel, row, 2);
        if (auto* label = qobject_cast<QLabel*>(caption))
            label->setBuddy(edit);
        // Each row's unit label is recorded with its field; refreshFromModel later picks from this
        // list the ones to enable or grey.
        m_fieldLabels.emplace_back(field, unitLabel);
        ++row;
        return edit;
    };
    const QString metres = QStringLiteral("m");

    addRow(plainLabel(QStringLiteral("a: "), panel), Field::DimA,
           "Maior dimensão horizontal da edificação", metres);
    addRow(plainLabel(QStringLiteral("b: "), panel), Field::DimB,
           "Menor dimensão horizontal da edificação", metres);
    addRow(plainLabel(QStringLiteral("h: "), panel), Field::DimH, "Altura da edificação", metres);

    // Both radios belong to one exclusive group, so just one of θ and h1 is the input at a time.
    m_roofRadios = new QButtonGroup(this);
    QRadioButton* radTheta =
        addOption(m_roofRadios, OptionGroup::RoofInput, kRoofByTheta, QStringLiteral("radDimTeta"));
    radTheta->setText(QStringLiteral("θ:"));
    QRadioButton* radH1 =
        addOption(m_roofRadios, OptionGroup::RoofInput, kRoofByH1, QStringLiteral("radDimH1"));
    radH1->setText(QStringLiteral("h1:"));
    addRow(radTheta, Field::DimTeta, "Ângulo de inclinação do telhado", QStringLiteral("°"));
    addRow(radH1, Field::DimH1, "Flecha do telhado", metres);
    addRow(plainLabel(QStringLiteral("p: "), panel), Field::DimP, "Distância entre pórticos",
           metres);
    // On two lines: the column of captions keeps the width of "a:" and "θ:".
    addRow(plainLabel(QStringLiteral("Altura do\npavimento: "), panel), Field::DimPav,
           "Altura de cada pavimento do prédio, para as forças por pavimento", metres);

    grid->addWidget(separator(panel), row++, 0, 1, 3);

    auto addDerived = [&](const char* name, Field field, const char* hint) {
        QLabel* label = plainLabel(QString::fromLatin1(name), panel);
        QLineEdit* edit = addRow(label, field, hint, metres);
        edit->setReadOnly(true);
        // Nothing to type here: Tab goes on to the grid (a click still allows copying).
        edit->setFocusPolicy(Qt::ClickFocus);
        // A derived field thus has two entries in the list, its unit from addRow and its caption
        // from here, and both are greyed together.
        m_fieldLabels.emplace_back(field, label);
    };
    addDerived("a1:", Field::DimA1, kHintA1A2);
    addDerived("a2:", Field::DimA2, kHintA1A2);
    addDerived("b1:", Field::DimB1, kHintB1);

    // Has to follow the rows above, which create the edits. The filter sees their FocusIn, and
    // eventFilter passes it to fieldEntered.
    for (Field f : kViewFields)
        fieldEdit(f)->installEventFilter(this);
    return panel;
}

QWidget* PageDimensoes::buildGrid()
{
    m_grid = new OpeningsGrid(kOpeningZoneCount, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setToolTip(QString::fromUtf8(kGridHint));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Face"), QStringLiteral("Áreas (m²)")});
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setColumnWidth(0, 40);
    m_grid->setColumnWidth(1, 100);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The names take the window's colour, so the first column looks like a heading beside the
    // white area cells.
    const QColor face = m_grid->palette().color(QPalette::Window);
    for (int r = 0; r < kOpeningZoneCount; ++r) {
        auto* name =
            new QTableWidgetItem(QString::fromLatin1(kZoneNames[static_cast<std::size_t>(r)]));
        // Without the editable flag the face name can be selected but not typed over.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setBackground(face);
        name->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(r, 0, name);
        auto* area = new QTableWidgetItem(toQ(m_analysis.OpeningArea[static_cast<std::size_t>(r)]));
        area->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 1, area);
    }

    // Compact rows, all sixteen in view: the grid is exactly as large as its cells.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * m_grid->frameWidth();
    // The 40 and 100 repeat the column widths set above and must change with them. Both scroll
    // bars are off, so a size too small would cut cells off.
    m_grid->setFixedSize(40 + 100 + frame, m_grid->horizontalHeader()->sizeHint().height() +
                                               m_grid->verticalHeader()->length() + frame);

    // Connected after the cells are filled: setItem on a connected table would send every initial
    // area through gridCellEdited as if it had been typed.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { gridRowSelected(row); });
    connect(m_grid, &QTableWidget::itemChanged, this, &PageDimensoes::gridCellEdited);
    m_grid->installEventFilter(this);
    return m_grid;
}

// Copies the record into the tabs, radios, fields and grid, and sets which of them are open for
// entry.
void PageDimensoes::refreshFromModel()
{
    WizardPage::refreshFromModel();
    const WindAnalysis& a = m_analysis;

    {
        // Without the blocker, a changed index would call setBuildingKind and emit edited in the
        // middle of a refresh.
        const QSignalBlocker block(m_kindTabs);
        m_kindTabs->setCurrentIndex(static_cast<int>(a.Kind));
    }

    syncSelection(m_roofRadios, selectedOption(a, OptionGroup::RoofInput));
    for (QAbstractButton* b : m_roofRadios->buttons())
        syncEnabled(b, a.RoofRadiosEnabled);

    auto edit = [this](Field f) { return fieldEdit(f); };
    for (Field f : {Field::DimA, Field::DimB, Field::DimH})
        setFieldFace(edit(f), true);
    // A roof field is open only if it is enabled and its radio is the chosen one. With θ chosen,
    // DimTeta gets true and DimH1 gets false.
    setFieldFace(edit(Field::DimTeta),
                 a.isFieldEnabled(Field::DimTeta) && a.RoofRadio == RoofInput::Theta);
    setFieldFace(edit(Field::DimH1),
                 a.isFieldEnabled(Field::DimH1) && a.RoofRadio == RoofInput::H1);
    setFieldFace(edit(Field::DimP), a.isFieldEnabled(Field::DimP));
    setFieldFace(edit(Field::DimPav), a.isFieldEnabled(Field::DimPav));
    for (Field f : {Field::DimA1, Field::DimA2, Field::DimB1})
        setFieldFace(edit(f), false);

    // Captions and units of the derived fields and of p follow their field.
    for (const auto& [field, label] : m_fieldLabels) {
        // The list also holds the units of a, b, h, θ and h1; those are passed over and keep their
        // look.
        if (field == Field::DimP || field == Field::DimPav || field == Field::DimA1 ||
            field == Field::DimA2 || field == Field::DimB1)
            syncEnabled(label, a.isFieldEnabled(field));
    }

    {
        // setText emits itemChanged, which would write the cell back to the record and emit
        // edited.
        const QSignalBlocker block(m_grid);
        for (int r = 0; r < kOpeningZoneCount; ++r) {
            QTableWidgetItem* item = m_grid->item(r, 1);
            const QString text = toQ(a.OpeningArea[static_cast<std::size_t>(r)]);
            if (item->text() != text)
                item->setText(text);
        }
    }
    syncEnabled(m_grid, a.GridEnabled);
}

// Returning true consumes an event and false lets the widget have it. Just the wheel over the tabs
// is consumed; key releases and focus changes still reach their widgets.
bool PageDimensoes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_kindTabs && event->type() == QEvent::Wheel) {
        // The wheel zooms the figure here; it must not flip the building kind.
        m_figure->wheelTurned(*static_cast<QWheelEvent*>(event));
        return true;
    }
    // Any key counts, so the view for the current row is asked for again even if the row did not
    // change.
    if (watched == m_grid && event->type() == QEvent::KeyRelease) {
        // Moving with the arrow keys turns the figure as a click on the cell does.
        gridRowSelected(m_grid->currentRow());
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        for (Field f : kViewFields) {
            if (watched == fieldEdit(f)) {
                fieldEntered(f);
                break;
            }
        }
    }
    return WizardPage::eventFilter(watched, event);
}

// Turns the figure towards the dimension being entered. Where the building kind has no view for
// the field, nothing changes and edited is not emitted.
void PageDimensoes::fieldEntered(Field field)
{
    if (auto view = viewForField(m_analysis.Kind, field)) {
        animateViewTo(m_analysis, *view);
        emit edited();
    }
}

void PageDimensoes::gridRowSelected(int tableRow)
{
    // The current row is -1 when the table has no current cell.
    if (tableRow < 0)
        return;
    // The table has no heading row of its own: its row 0 is the grid's row 1.
    if (auto view = viewForGridRow(m_analysis.Kind, tableRow + 1)) {
        // Table row 3, the face B1, has been looked up as grid row 4.
        animateViewTo(m_analysis, *view);
        emit edited();
    }
}

// Stores a typed area. The record's index is the table row itself, counted from 0, unlike the row
// number given to viewForGridRow.
void PageDimensoes::gridCellEdited(QTableWidgetItem* item)
{
    // itemChanged covers both columns, but column 0 holds the names and has no value in the
    // record.
    if (item->column() != 1)
        return;
    // A cell takes one line, as every field does.
    setOpeningArea(m_analysis, item->row(), toStd(singleLine(item->text())));
    emit edited();
}

// Runs at each focus change in the application. A null widget, as when the focus leaves the
// program, counts as outside. The grid is compared separately because isAncestorOf is false for
// the widget itself.
void PageDimensoes::focusMoved(QWidget* now)
{
    // The cell editor is a child of the grid: editing a cell is still being in the grid.
    const bool inside = now && (now == m_grid || m_grid->isAncestorOf(now));
    const QString hint = QString::fromUtf8(inside ? kGridHintInside : kGridHint);
    if (m_grid->toolTip() != hint)
        m_grid->setToolTip(hint);
}
