#pragma once

#include "core/AnalysisInputs.h"
#include "core/Fields.h"

#include <QWidget>

#include <utility>
#include <vector>

class WindAnalysis;
class ClickableLabel;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// One page of the wizard. Its widgets write into the record through the core's input
// operations and say so with edited(); the window then has every page show the record
// again (refreshFromModel), since one edit can change what other pages show.
class WizardPage : public QWidget
{
    Q_OBJECT

public:
    WizardPage(WindAnalysis& analysis, QWidget* parent = nullptr);

    // Sets every widget from the record with its signals blocked.
    virtual void refreshFromModel();

    // The edit of a field on this page, or nullptr.
    QLineEdit* fieldEdit(Field field) const;

    // A hidden page styled and laid out at the size of the area it is shown in, so that
    // showing it finds its styles, layouts and the sizes of its texts ready. Nothing for a
    // shown page.
    virtual void prepareWhileHidden();

    // Gives the hidden widgets under `widget` the sizes they were given, as showing them
    // would: a hidden widget keeps a new size to itself until it is shown.
    static void tellPendingSizes(QWidget* widget);

signals:
    void edited();
    // Enter was pressed in one of the page's fields.
    void fieldConfirmed();

protected:
    // An input field bound to the record: typing runs the field's change handler.
    QLineEdit* addField(Field field, const QString& hint);

    // An option button bound to its group: a click runs the group's handler. Without an
    // object name the button is named after its tag ("RadioButton<tag>").
    QRadioButton* addOption(QButtonGroup* buttons, OptionGroup group, int option,
                            const QString& objectName = QString());

    // An explanatory text that selects its option when clicked (by the option's tag).
    ClickableLabel* addTagLabel(const QString& text, OptionGroup group, int option,
                                const QString& objectName);

    // A small label of a unit ("m", "°") or a caption beside a field.
    static QLabel* plainLabel(const QString& text, QWidget* parent);

    // Lays out one option: its button, its bold title and the description under it.
    static void addOptionRow(QGridLayout* grid, int row, QRadioButton* button, QLabel* title,
                             QLabel* description = nullptr);

    WindAnalysis& m_analysis;

private:
    struct BoundField
    {
        Field field;
        QLineEdit* edit;
    };
    std::vector<BoundField> m_fields;
};
