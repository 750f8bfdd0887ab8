/*
 * Lets the user choose among nine ways of setting the internal pressure coefficient and shows the
 * values in force for wind at 0° and 90°. The constructor lays out one radio button and caption
 * per option, with extra controls under three of them, all in a scroll area. The record holds the
 * state: refreshFromModel copies its selection, worked captions and results into the widgets. The
 * button under the openings option runs calculateFromOpenings, which changes the record and emits
 * edited.
 */
#include "shell/pages/PageCpi.h"

#include "core/InternalPressure.h"
#include "core/Notifier.h"
#include "core/WindAnalysis.h"
#include "shell/pages/ClickableLabel.h"
#include "shell/pages/SelectableLabel.h"
#include "shell/pages/WidgetSync.h"
#include "shell/pages/WrappedLabel.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr OptionGroup kCpi = OptionGroup::Cpi;

// The captions of the nine options as the page shows them before it works anything out;
// options 2 to 5 get their pair once the page is entered.
const char* const kCaptions[9] = {
    "Duas faces opostas igualmente permeáveis; as outras faces impermeáveis:\n"
    "- vento perpendicular a uma face permeável: Cpi = +0,2\n"
    "- vento perpendicular a uma face impermeável: Cpi = -0,3",
    "Quatro faces igualmente permeáveis:\nCpi = -0,3 ou 0 (considerar o valor mais nocivo);",
    "Abertura dominante na face de barlavento:",
    "Abertura dominante na face de sotavento:",
    "Abertura dominante não situada em zona de alta sucção externa:",
    "Abertura dominante situada em zona de alta sucção externa:",
    "Edificações efetivamente estanques e com janelas fixas que tenham uma probabilidade "
    "desprezável de serem rompidas por acidente: Cpi = -0.2 ou 0",
    "Relação entre a área das aberturas e a área total da face:",
    "Valores definidos pelo usuário:",
};

// Options 2 to 5 have captions that the record can replace with worked pairs. Slot t of m_dominant
// and of CpiCaptions belongs to option kFirstDominant + t.
constexpr int kFirstDominant = 2;
// The constructor compares its loop index with these three, so the CpiChoice values must equal the
// options' positions in kCaptions.
constexpr int kOppositeFaces = static_cast<int>(CpiChoice::OppositeFaces);
constexpr int kFromOpenings = static_cast<int>(CpiChoice::FromOpenings);
constexpr int kUserValues = static_cast<int>(CpiChoice::UserValues);

// Turns each CR LF of the record's text into the plain LF that the captions above use.
QString lines(const std::string& text)
{
    QString q = toQ(text);
    q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return q;
}

// Makes a bold, wrapping label from UTF-8 text. The font is copied, changed and set again because
// a widget's font cannot be altered in place.
QLabel* heading(const char* text, QWidget* parent)
{
    auto* label = new WrappedLabel(QString::fromUtf8(text), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setWordWrap(true);
    return label;
}
} // namespace

PageCpi::PageCpi(WindAnalysis& analysis, INotifier& notifier, QWidget* parent)
    : WizardPage(analysis, parent), m_notifier(notifier)
{
    setObjectName(QStringLiteral("tsCpi"));

    // Built without a parent; adding it to innerLayout further down makes the inner panel its
    // owner.
    auto* box = new QGroupBox(QString::fromUtf8("Coeficiente de Pressão Interna"));
    box->setObjectName(QStringLiteral("GB_Cpi"));
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(10);
    m_options = new QButtonGroup(this);

    // What the selected option gives, where the page opens: the cases of each direction.
    m_cases = new SelectableLabel(box);
    m_cases->setObjectName(QStringLiteral("labCpiCasos"));
    m_cases->setFrameShape(QFrame::StyledPanel);
    m_cases->setMargin(6);
    // Counts grid rows, which run ahead of the option numbers because of headings and extra
    // controls. The cases take row 0, option 0 rows 1 and 2, option 1 row 3, the first heading row
    // 4, so option 2 lands on row 5.
    int row = 0;
    grid->addWidget(m_cases, row++, 0, 1, 2);
    for (int option = 0; option < 9; ++option) {
        // The two headings come before options 2 and 4 and split the dominant-opening options into
        // two pairs.
        if (option == 2) {
            grid->addWidget(heading("Abertura dominante em uma face; as outras faces de igual "
                                    "permeabilidade:",
                                    box),
                            row++, 0, 1, 2);
        } else if (option == 4) {
            grid->addWidget(heading("Abertura dominante em uma face paralela ao vento", box), row++,
                            0, 1, 2);
        }
        QRadioButton* button = addOption(m_options, kCpi, option);
        ClickableLabel* text = addTagLabel(QString::fromUtf8(kCaptions[option]), kCpi, option,
                                           QStringLiteral("labCpiOpcao%1").arg(option));
        // Keeps the four captions that refreshFromModel rewrites: option 4, for example, goes to
        // slot 4 - 2 = 2.
        if (option >= kFirstDominant && option < kFirstDominant + 4)
            m_dominant[static_cast<std::size_t>(option - kFirstDominant)] = text;

        QLabel* detail = nullptr;
        if (option == kOppositeFaces) {
            // Which pair is permeable decides which direction gets +0.2.
            m_facesRow = new QWidget(box);
            auto* faces = new QHBoxLayout(m_facesRow);
            faces->setContentsMargins(0, 0, 0, 0);
            // The pair needs a group of its own. A button group is exclusive, so inside m_options
            // a click on a pair of faces would deselect the option itself.
            m_faces = new QButtonGroup(this);
            QRadioButton* gableEnds = addOption(m_faces, OptionGroup::CpiFaces,
                                                static_cast<int>(PermeableFaces::GableEnds),
                                                QStringLiteral("radCpiFacesCD"));
            gableEnds->setText(QString::fromUtf8("C e D (oitões)"));
            QRadioButton* longSides = addOption(m_faces, OptionGroup::CpiFaces,
                                                static_cast<int>(PermeableFaces::LongSides),
                                                QStringLiteral("radCpiFacesAB"));
            longSides->setText(QString::fromUtf8("A e B (laterais)"));
            faces->addWidget(plainLabel(QString::fromUtf8("Faces permeáveis:"), m_facesRow));
            faces->addWidget(gableEnds);
            faces->addWidget(longSides);
            faces->addStretch(1);
            addOptionRow(grid, row++, button, text);
            // The choices get their own row in column 1, the column that stretches. The continue
            // then skips the general addOptionRow at the end of the loop, which would add this
            // option a second time.
            grid->addWidget(m_facesRow, row++, 1);
            continue;
        }
        if (option == kFromOpenings) {
            // The result line and the button under the option's caption.
            auto* under = new QWidget(box);
            auto* column = new QVBoxLayout(under);
            column->setContentsMargins(0, 0, 0, 0);
            m_result = new SelectableLabel(under);
            m_result->setObjectName(QStringLiteral("labCpiResultado"));
            m_calculate = new QPushButton(
                QString::fromUtf8("&Calcular Cpi de acordo com as áreas das aberturas"), under);
            m_calculate->setObjectName(QStringLiteral("butCalcular"));
            connect(m_calculate, &QPushButton::clicked, this, &PageCpi::calculateFromOpenings);
            column->addWidget(m_result);
            column->addWidget(m_calculate, 0, Qt::AlignLeft);
            addOptionRow(grid, row++, button, text);
            grid->addWidget(under, row++, 1);
            continue;
        }
        if (option == kUserValues) {
            auto* under = new QWidget(box);
            auto* fields = new QHBoxLayout(under);
            fields->setContentsMargins(0, 0, 0, 0);
            // The field numbers do not follow the angles: Cpi1 is the value for 0° and Cpi2 the
            // value for 90°.
            QLineEdit* cpi0 = addField(Field::Cpi1, QString::fromUtf8("Cpi para o vento a 0°"));
            QLineEdit* cpi90 = addField(Field::Cpi2, QString::fromUtf8("Cpi para o vento a 90°"));
            QLabel* label0 = plainLabel(QString::fromUtf8("Cpi 0°"), under);
            QLabel* label90 = plainLabel(QString::fromUtf8("Cpi 90°"), under);
            label0->setBuddy(cpi0);
            label90->setBuddy(cpi90);
            fields->addWidget(label0);
            fields->addWidget(cpi0);
            fields->addSpacing(16);
            fields->addWidget(label90);
            fields->addWidget(cpi90);
            fields->addStretch(1);
            addOptionRow(grid, row++, button, text);
            grid->addWidget(under, row++, 1);
            continue;
        }
        addOptionRow(grid, row++, button, text, detail);
    }

    // Nine options with their captions are taller than a small window: the page scrolls.
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("pnlCpi"));
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(10, 10, 10, 10);
    innerLayout->addWidget(box);
    innerLayout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrCpi"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area fit the inner panel to its viewport, so the wrapped captions follow the
    // window's width. With a fixed inner size they would not reflow.
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the panel here. The panel's layout has to be in place
    // before this call, or Qt would not show its contents.
    scroll->setWidget(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

// Brings the widgets in line with the record. The sections below can run in any order, since each
// reads the record and not another widget.
void PageCpi::refreshFromModel()
{
    WizardPage::refreshFromModel();
    syncSelection(m_options, selectedOption(m_analysis, kCpi));
    syncSelection(m_faces, selectedOption(m_analysis, OptionGroup::CpiFaces));
    // The choice of faces is open only while option 0 is the one in force.
    syncEnabled(m_facesRow, m_analysis.cpiChoiceIs(CpiChoice::OppositeFaces));
    for (std::size_t t = 0; t < m_dominant.size(); ++t) {
        // An empty caption means no pair has been worked out, so the opening text comes back: for
        // t = 1 that is kCaptions[3], the leeward opening.
        const std::string& worked = m_analysis.CpiCaptions[t];
        syncText(m_dominant[t],
                 worked.empty() ? QString::fromUtf8(kCaptions[kFirstDominant + t]) : lines(worked));
    }
    // Each direction has its own list of cases, because one option can give different values for
    // 0° and 90°. With option 0, the direction that meets a permeable face gets +0.2 and the other
    // -0.3.
    syncText(m_cases, QString::fromUtf8("Valores de Cpi a considerar (opção selecionada):\n"
                                        "- vento a 0°: ") +
                          toQ(cpiCasesText(m_analysis.CpiCases0)) +
                          QString::fromUtf8("\n- vento a 90°: ") +
                          toQ(cpiCasesText(m_analysis.CpiCases90)));
    // An empty result is shown as the fixed "not computed" text, so the line is not left blank.
    syncText(m_result, lines(m_analysis.CpiResultText.empty() ? std::string(kCpiNotComputed)
                                                              : m_analysis.CpiResultText));
}

void PageCpi::calculateFromOpenings()
{
    // Works on the record alone and tells through its return value whether a coefficient came out.
    const bool computed = computeCpiFromOpenings(m_analysis);
    // Emitted on failure as well, and ahead of the message, so slots connected directly have
    // already run when the warning is raised.
    emit edited();
    if (!computed)
        m_notifier.showMessage(kNoOpeningAreas, MessageIcon::Warning);
}
