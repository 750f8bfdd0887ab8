/*
 * Builds the topography page once in the constructor and afterwards only brings its widgets into
 * line with the wind record. A click on the picture is turned into a case number, written to the
 * record and announced with edited(). The way back is refreshFromModel, which reads the record and
 * sets the selected case, the visibility of the slope box and the S1 text. The record is thus the
 * one state the two paths share, and the page keeps no copy of the chosen case.
 */
#include "shell/pages/PageS1.h"

#include "core/DataFolder.h"
#include "core/TopoFactor.h"
#include "core/WindAnalysis.h"
#include "shell/pages/ClickableLabel.h"
#include "shell/pages/S1Picture.h"
#include "shell/pages/WidgetSync.h"
#include "shell/pages/WrappedLabel.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The white column around the picture, painted white by its own paint. An auto-filled
// background would make Qt repaint the column on its own besides the page around it, so
// the column was painted twice when the page first showed.
class WhiteColumn : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before QFrame::paintEvent opens its own, since Qt
            // allows one active painter on a widget at a time. The white goes first so that the
            // frame's border is drawn over it.
            QPainter p(this);
            p.fillRect(rect(), Qt::white);
        }
        QFrame::paintEvent(event);
    }
};
} // namespace

PageS1::PageS1(WindAnalysis& analysis, const DataFolder& data, QWidget* parent)
    : WizardPage(analysis, parent)
{
    setObjectName(QStringLiteral("tsS1"));

    auto* topo = new QGroupBox(QStringLiteral("Fator Topográfico"), this);
    topo->setObjectName(QStringLiteral("GB_Topografia"));
    auto* topoGrid = new QGridLayout(topo);
    topoGrid->setColumnStretch(1, 1);
    topoGrid->setVerticalSpacing(10);
    m_cases = new QButtonGroup(this);
    struct Case
    {
        // Counted from 1. The number is both the value given to the option group and, less one,
        // the grid row.
        int option;
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {1, "Label2", "Terreno plano ou fracamente acidentado"},
        {2, "Label4", "Taludes e morros|(assinalar a posição de edificação)"},
        {3, "Label5", "Vale profundo protegido de ventos de qualquer direção"},
    };
    for (const Case& c : cases) {
        QRadioButton* button = addOption(m_cases, OptionGroup::TopoCase, c.option);
        ClickableLabel* label = addTagLabel(caption(c.text), OptionGroup::TopoCase, c.option,
                                            QString::fromLatin1(c.label));
        // Grid rows count from 0, so option 3 goes to row 2.
        addOptionRow(topoGrid, c.option - 1, button, label);
    }

    m_slopes = new QGroupBox(QStringLiteral("Taludes e morros"), this);
    m_slopes->setObjectName(QStringLiteral("GBx_Taludes"));
    auto* slopeGrid = new QGridLayout(m_slopes);
    slopeGrid->setColumnStretch(3, 1);
    struct SlopeField
    {
        const char* caption;
        Field field;
        const char* hint;
        const char* unit;
    };
    const SlopeField slopeFields[] = {
        {"Z:", Field::S1Z, "Altura medida a partir da superfície do terreno no ponto considerado",
         "m"},
        {"d:", Field::S1D, "diferença de nível entre a base e o topo do talude ou morro", "m"},
        {"θ:", Field::S1Theta, "inclinação média do talude ou encosta do morro", "°"},
    };
    int row = 0;
    for (const SlopeField& f : slopeFields) {
        // The field is created without naming a parent here. Adding it to the grid below makes it
        // a child of m_slopes, so it hides and shows with that box.
        QLineEdit* edit = addField(f.field, QString::fromUtf8(f.hint));
        QLabel* label = plainLabel(QString::fromUtf8(f.caption), m_slopes);
        label->setBuddy(edit);
        slopeGrid->addWidget(label, row, 0);
        slopeGrid->addWidget(edit, row, 1);
        slopeGrid->addWidget(plainLabel(QString::fromUtf8(f.unit), m_slopes), row, 2);
        ++row;
    }
    // After the loop row is 3, the first free row under the three slope fields. The status label
    // beside it spans columns 1 to 3, which includes the stretching one.
    slopeGrid->addWidget(plainLabel(QStringLiteral("S1:"), m_slopes), row, 0);
    m_status = new WrappedLabel(m_slopes);
    m_status->setObjectName(QStringLiteral("ST_S1"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setWordWrap(true);
    m_status->setMargin(3);
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    slopeGrid->addWidget(m_status, row, 1, 1, 3);

    auto* left = new QVBoxLayout;
    left->addWidget(topo);
    left->addWidget(m_slopes);
    left->addStretch(1);

    // The picture sits in the middle of a white column.
    auto* pictureColumn = new WhiteColumn(this);
    pictureColumn->setObjectName(QStringLiteral("pnlS1"));
    pictureColumn->setFrameShape(QFrame::StyledPanel);
    auto* pictureLayout = new QVBoxLayout(pictureColumn);
    pictureLayout->setContentsMargins(2, 2, 2, 2);
    m_picture = new S1Picture(pictureColumn);
    m_picture->load(QString::fromStdString(data.imagePath("fator_s1.bmp")));
    pictureLayout->addWidget(m_picture, 0, Qt::AlignCenter);
    // The handler changes the record alone and touches no button. The buttons follow when
    // refreshFromModel reads the case back.
    connect(m_picture, &S1Picture::clicked, this, [this](int x, int y) {
        clickOption(m_analysis, OptionGroup::TopoCase, s1CaseAtPoint(x, y));
        emit edited();
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    layout->addLayout(left, 1);
    layout->addWidget(pictureColumn);
}

void PageS1::refreshFromModel()
{
    // The base class refreshes first, then the parts that belong to this page.
    WizardPage::refreshFromModel();
    syncSelection(m_cases, selectedOption(m_analysis, OptionGroup::TopoCase));
    const bool slopes = slopeFieldsVisible(m_analysis);
    // isVisibleTo asks whether the box would show if the page did. Plain isVisible is false for
    // everything on a hidden page, so there the comparison would call for a change even when the
    // box is already set to show.
    if (m_slopes->isVisibleTo(this) != slopes)
        m_slopes->setVisible(slopes);
    syncText(m_status, toQ(s1StatusCaption(m_analysis)));
}
