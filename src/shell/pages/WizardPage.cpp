#include "shell/pages/WizardPage.h"

#include "core/WindAnalysis.h"
#include "shell/pages/ClickableLabel.h"
#include "shell/pages/WidgetSync.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

WizardPage::WizardPage(WindAnalysis& analysis, QWidget* parent)
    : QWidget(parent), m_analysis(analysis)
{
}

void WizardPage::refreshFromModel()
{
    for (const BoundField& b : m_fields) {
        syncText(b.edit, m_analysis.text(b.field));
        syncEnabled(b.edit, m_analysis.isFieldEnabled(b.field));
    }
}

QLineEdit* WizardPage::fieldEdit(Field field) const
{
    for (const BoundField& b : m_fields) {
        if (b.field == field)
            return b.edit;
    }
    return nullptr;
}

QLineEdit* WizardPage::addField(Field field, const QString& hint)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(fieldComponentName(field)));
    edit->setToolTip(hint);
    keepSingleLine(edit);
    // Room for a number of about ten digits; the layouts keep it from growing wide.
    const int width = edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12;
    edit->setMinimumWidth(width);
    edit->setMaximumWidth(width * 2);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        setFieldText(m_analysis, field, toStd(text));
        emit edited();
    });
    connect(edit, &QLineEdit::returnPressed, this, &WizardPage::fieldConfirmed);
    m_fields.push_back({field, edit});
    return edit;
}

QRadioButton* WizardPage::addOption(QButtonGroup* buttons, OptionGroup group, int option,
                                    const QString& objectName)
{
    auto* button = new QRadioButton(this);
    button->setObjectName(objectName.isEmpty() ? toQ(optionButtonName(group, option)) : objectName);
    buttons->addButton(button, option);
    connect(button, &QRadioButton::clicked, this, [this, group, option]() {
        clickOption(m_analysis, group, option);
        emit edited();
    });
    return button;
}

ClickableLabel* WizardPage::addTagLabel(const QString& text, OptionGroup group, int option,
                                        const QString& objectName)
{
    auto* label = new ClickableLabel(text, optionTag(group, option), this);
    label->setObjectName(objectName);
    connect(label, &ClickableLabel::clicked, this, [this](int clickedTag) {
        selectByLabel(m_analysis, clickedTag);
        emit edited();
    });
    return label;
}

QLabel* WizardPage::plainLabel(const QString& text, QWidget* parent)
{
    return new WrappedLabel(text, parent);
}

void WizardPage::addOptionRow(QGridLayout* grid, int row, QRadioButton* button, QLabel* title,
                              QLabel* description)
{
    // The option button has no text of its own: its title says what it is.
    button->setAccessibleName(title->text());
    QFont bold = title->font();
    if (description) {
        bold.setBold(true);
        title->setFont(bold);
    }
    title->setWordWrap(true);
    title->setBuddy(button);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    if (description) {
        description->setWordWrap(true);
        texts->addWidget(description);
    }
    grid->addWidget(button, row, 0, Qt::AlignTop | Qt::AlignHCenter);
    grid->addLayout(texts, row, 1);
}

void WizardPage::prepareWhileHidden()
{
    if (isVisible())
        return;
    // The pages area sizes only the page it shows; this one takes the size it will get.
    if (QWidget* area = parentWidget())
        resize(area->contentsRect().size());
    // Styled and laid out as showing it would: its texts are measured at their widths now.
    ensurePolished();
    if (layout())
        layout()->activate();
    // What each widget does with its size (a scrolled area sizing its contents, a text
    // view laying its text out) is done now too, not when the page is first shown.
    tellPendingSizes(this);
}

void WizardPage::tellPendingSizes(QWidget* widget)
{
    // Parents first: each one's layout places its children when it hears its own size.
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resized(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resized);
    }
    for (QObject* child : widget->children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            tellPendingSizes(static_cast<QWidget*>(child));
    }
}
