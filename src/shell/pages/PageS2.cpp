/*
 * Lays out the terrain roughness, building class and height choices from two text tables, then
 * keeps them in step with the wind record. Each table row becomes a radio button with a title and
 * a description, and its option number ties the button, the record's value and the grid row
 * together. refreshFromModel reads the selections back from the record and rewrites the suggested
 * class from the building's largest dimension. That suggestion is text only: nothing here writes
 * it to the record or selects a button with it.
 */
#include "shell/pages/PageS2.h"

#include "core/NumberFormat.h"
#include "core/TerrainFactor.h"
#include "core/WindAnalysis.h"
#include "shell/pages/ClickableLabel.h"
#include "shell/pages/WidgetSync.h"
#include "shell/pages/WrappedLabel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// One row of an option table, used for both the categories and the classes. The strings are
// literals, so the pointers stay valid for the whole run.
struct OptionText
{
    // Counted from 1 and without gaps, because the constructor uses option - 1 as the grid row. A
    // repeated number would put two options in the same row.
    int option;
    // The two names become Latin-1 strings, which suits plain ASCII identifiers. The title and
    // description go through UTF-8 because they hold accented letters.
    const char* titleName;
    const char* descriptionName;
    const char* title;
    const char* description;
};

// The categories and classes as NBR 6123 describes them (items 5.3.1 and 5.3.2); "|"
// starts the examples on a line of their own.
const OptionText kCategories[] = {
    {1, "Label10", "Label11", "Rugosidade I",
     "Superfícies lisas de grandes dimensões, com mais de 5 km de extensão, medida na "
     "direção e sentido do vento incidente.|Exemplos: mar calmo; lagos e rios; pântanos sem "
     "vegetação."},
    {2, "Label12", "Label13", "Rugosidade II",
     "Terrenos abertos em nível ou aproximadamente em nível, com poucos obstáculos isolados, "
     "tais como árvores e edificações baixas. A cota média do topo dos obstáculos é "
     "considerada inferior ou igual a 1,0 m.|Exemplos: zonas costeiras planas; pântanos com "
     "vegetação rala; campos de aviação; pradarias e charnecas; fazendas sem sebes ou "
     "muros."},
    {3, "Label14", "Label15", "Rugosidade III",
     "Terrenos planos ou ondulados com obstáculos, tais como sebes e muros, poucos "
     "quebra-ventos de árvores, edificações baixas e esparsas. A cota média do topo dos "
     "obstáculos é considerada igual a 3,0 m.|Exemplos: granjas e casas de campo, com "
     "exceção das partes com matos; fazendas com sebes e/ou muros; subúrbios a considerável "
     "distância do centro, com casas baixas e esparsas."},
    {4, "Label16", "Label17", "Rugosidade IV",
     "Terrenos cobertos por obstáculos numerosos e pouco espaçados, em zona florestal, "
     "industrial ou urbanizada. A cota média do topo dos obstáculos é considerada igual a "
     "10 m; inclui também zonas com obstáculos maiores que ainda não possam ser "
     "consideradas na categoria V.|Exemplos: zonas de parques e bosques com muitas árvores; "
     "cidades pequenas e seus arredores; subúrbios densamente construídos de grandes "
     "cidades; áreas industriais plena ou parcialmente desenvolvidas."},
    {5, "Label18", "Label19", "Rugosidade V",
     "Terrenos cobertos por obstáculos numerosos, grandes, altos e pouco espaçados. A cota "
     "média do topo dos obstáculos é considerada igual ou superior a 25 m.|Exemplos: "
     "florestas com árvores altas, de copas isoladas; centros de grandes cidades; complexos "
     "industriais bem desenvolvidos."},
};

// The three entries fill grid rows 0 to 2, and the suggested class is placed in row 3 by a fixed
// number. A fourth class would land on that row, so the label would have to move down with it.
const OptionText kClasses[] = {
    {1, "Label23", "Label26", "Classe A",
     "Todas as unidades de vedação, seus elementos de fixação e peças individuais de "
     "estruturas sem vedação. Toda edificação na qual a maior dimensão horizontal ou "
     "vertical não exceda 20 m."},
    {2, "Label24", "Label27", "Classe B",
     "Toda edificação ou parte de edificação para a qual a maior dimensão horizontal ou "
     "vertical da superfície frontal esteja entre 20 m e 50 m."},
    {3, "Label25", "Label28", "Classe C",
     "Toda edificação ou parte de edificação para a qual a maior dimensão horizontal ou "
     "vertical da superfície frontal exceda 50 m."},
};
} // namespace

PageS2::PageS2(WindAnalysis& analysis, QWidget* parent) : WizardPage(analysis, parent)
{
    setObjectName(QStringLiteral("tsS2"));

    auto* roughness = new QGroupBox(QStringLiteral("Rugosidade do Terreno"), this);
    roughness->setObjectName(QStringLiteral("GB_Rugosidade"));
    auto* roughGrid = new QGridLayout(roughness);
    roughGrid->setColumnStretch(1, 1);
    roughGrid->setVerticalSpacing(10);
    m_roughness = new QButtonGroup(this);
    // Title and description are both made with the group and option of their button, unlike the
    // class labels further down, which carry neither.
    for (const OptionText& c : kCategories) {
        const OptionGroup group = OptionGroup::Roughness;
        QRadioButton* button = addOption(m_roughness, group, c.option);
        ClickableLabel* title = addTagLabel(QString::fromUtf8(c.title), group, c.option,
                                            QString::fromLatin1(c.titleName));
        // Descriptions pass through caption because they may hold the "|" line mark. Titles have
        // none and are used as they are.
        ClickableLabel* description = addTagLabel(caption(c.description), group, c.option,
                                                  QString::fromLatin1(c.descriptionName));
        addOptionRow(roughGrid, c.option - 1, button, title, description);
    }

    // The class texts are no shortcut to the options: only the buttons select a class.
    auto* classes = new QGroupBox(QStringLiteral("Dimensões da Edificação"), this);
    classes->setObjectName(QStringLiteral("GB_Classe"));
    auto* classGrid = new QGridLayout(classes);
    classGrid->setColumnStretch(1, 1);
    classGrid->setVerticalSpacing(10);
    m_classes = new QButtonGroup(this);
    for (const OptionText& c : kClasses) {
        QRadioButton* button = addOption(m_classes, OptionGroup::BuildingClass, c.option);
        auto* title = new WrappedLabel(QString::fromUtf8(c.title), classes);
        // These labels are made directly and not by addTagLabel, so their object names are set by
        // hand.
        title->setObjectName(QString::fromLatin1(c.titleName));
        auto* description = new WrappedLabel(caption(c.description), classes);
        description->setObjectName(QString::fromLatin1(c.descriptionName));
        addOptionRow(classGrid, c.option - 1, button, title, description);
    }
    m_suggestedClass = new WrappedLabel(classes);
    m_suggestedClass->setObjectName(QStringLiteral("labClasseSugerida"));
    // The text is one or two long sentences and a note. Without wrapping, its longest line would
    // set the width of the whole column.
    m_suggestedClass->setWordWrap(true);
    m_suggestedClass->setFrameShape(QFrame::StyledPanel);
    m_suggestedClass->setMargin(6);
    // Row 3, across the button column and the text column, directly under the last class.
    classGrid->addWidget(m_suggestedClass, 3, 0, 1, 2);

    auto* height = new QGroupBox(QStringLiteral("Altura sobre o Terreno"), this);
    height->setObjectName(QStringLiteral("GB_Altura"));
    auto* heightRow = new QHBoxLayout(height);
    QLineEdit* z = addField(Field::S2Z, QString());
    QLabel* zCaption = plainLabel(QStringLiteral("Z ="), height);
    zCaption->setBuddy(z);
    heightRow->addWidget(zCaption);
    // Adding the field to this row makes it a child of the height box, like the labels on either
    // side that were given the box as parent.
    heightRow->addWidget(z);
    heightRow->addWidget(plainLabel(QStringLiteral("m"), height));
    // Takes up the spare width, so the caption, field and unit stay together at the left.
    heightRow->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(roughness);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(classes);
    right->addWidget(height);
    right->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    // The categories' descriptions are the longer texts: their column is the wider.
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
}

void PageS2::refreshFromModel()
{
    WizardPage::refreshFromModel();
    syncSelection(m_roughness, selectedOption(m_analysis, OptionGroup::Roughness));
    // The selected class comes from the record, even when it differs from the class suggested
    // below.
    syncSelection(m_classes, selectedOption(m_analysis, OptionGroup::BuildingClass));

    const double largest = largestBuildingDimension(m_analysis);
    // A result of 0 means that no class can be suggested. The text then asks for the dimensions
    // instead of showing a size and a letter.
    const int suggested = suggestedBuildingClass(largest);
    QString text = suggested == 0
                       ? QString::fromUtf8("Classe indicada pela maior dimensão da edificação: "
                                           "informe as dimensões na página Dimensões.")
                       : QString::fromUtf8("Classe indicada pela maior dimensão da edificação "
                                           "(%1 m): classe %2.")
                             .arg(toQ(formatDisplay(largest, 2)),
                                  QLatin1String(buildingClassLetter(suggested)));
    // Added in both cases, with or without dimensions: cladding and single pieces belong to class
    // A whatever the size of the building, so the class given by the largest dimension does not
    // apply to them.
    text += QString::fromUtf8("\nUnidades de vedação, seus elementos de fixação e peças "
                              "individuais de estruturas sem vedação: classe A.");
    syncText(m_suggestedClass, text);
}
