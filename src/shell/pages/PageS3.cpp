/*
 * Offers the five statistical groups as radio buttons with a title and a description, built from
 * one table. The table holds no numbers: a group's place in it gives the value used for the
 * button, both labels and the record. After construction, refreshFromModel selects the button that
 * matches the record's group.
 */
#include "shell/pages/PageS3.h"

#include "core/WindAnalysis.h"
#include "shell/pages/ClickableLabel.h"
#include "shell/pages/WidgetSync.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
struct GroupText
{
    const char* titleName;
    const char* descriptionName;
    const char* title;
    const char* description;
};

// The order matters, since the first entry is group 1 and the last group 5. Moving or inserting an
// entry changes the value the later ones stand for, while their titles keep the number written in
// them.
const GroupText kGroups[] = {
    {"Label33", "Label39", "Grupo 1",
     "Edificações cuja ruína total ou parcial pode afetar a segurança ou a possibilidade de "
     "socorro a pessoas após uma tempestade destrutiva ( hospitais, quartéis de bombeiros e de "
     "forças de segurança, centrais de comunicação, etc. )"},
    {"Label35", "Label40", "Grupo 2",
     "Edificações para hotéis e residências. Edificações para comércio e indústria com alto "
     "fator de ocupação"},
    {"Label36", "Label41", "Grupo 3",
     "Edificações e instalações industriais com baixo fator de ocupação ( depósitos, silos, "
     "construções rurais etc. )"},
    {"Label37", "Label42", "Grupo 4", "Vedações ( telhas, vidros, painéis de vedação, etc. )"},
    {"Label38", "Label43", "Grupo 5",
     "Edificações temporárias. Estruturas dos Grupos 1 a 3 durante a construção"},
};
} // namespace

PageS3::PageS3(WindAnalysis& analysis, QWidget* parent) : WizardPage(analysis, parent)
{
    setObjectName(QStringLiteral("tsS3"));

    auto* box = new QGroupBox(QStringLiteral("Fator Estatístico S3"), this);
    box->setObjectName(QStringLiteral("GB_S3"));
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(12);
    m_groups = new QButtonGroup(this);
    // Starts at 1 to match the titles. Rows start at 0, so "Grupo 4" has value 4 and sits in row
    // 3.
    int group = 1;
    for (const GroupText& g : kGroups) {
        const OptionGroup stat = OptionGroup::StatGroup;
        QRadioButton* button = addOption(m_groups, stat, group);
        ClickableLabel* title =
            addTagLabel(QString::fromUtf8(g.title), stat, group, QString::fromLatin1(g.titleName));
        ClickableLabel* description = addTagLabel(caption(g.description), stat, group,
                                                  QString::fromLatin1(g.descriptionName));
        addOptionRow(grid, group - 1, button, title, description);
        // Must stay the last step, because the button, both labels and the row of one entry use
        // the same number.
        ++group;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(box);
    // Takes the spare height, so the box stays at the top of the page.
    layout->addStretch(1);
}

void PageS3::refreshFromModel()
{
    WizardPage::refreshFromModel();
    // Runs after the base refresh and reads the group from the record, so a value changed
    // elsewhere also reaches the buttons.
    syncSelection(m_groups, selectedOption(m_analysis, OptionGroup::StatGroup));
}
