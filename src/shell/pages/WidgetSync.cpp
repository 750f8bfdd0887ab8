/*
 * Brings widgets into line with given values, leaving them alone when nothing differs, so a
 * refresh can run after every edit. Field texts and button states are set with signals blocked,
 * which keeps a refresh from coming back as a new edit. The validator and singleLine share one
 * test for control characters, so both drop the same ones.
 */
#include "shell/pages/WidgetSync.h"

#include "core/Numeric.h"
#include "shell/pages/SelectableLabel.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

namespace {
// The control characters the project file refuses (core/ControlChars.h): C0, DEL and the
// C1 range U+0080-U+009F, which Windows-1252 would write as bytes of their own.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Accepts any text, once its control characters are gone; the cursor keeps its place
// among the characters that stay.
class SingleLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        if (std::none_of(input.cbegin(), input.cend(), isControl))
            return Acceptable;
        QString kept;
        kept.reserve(input.size());
        int newPos = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (isControl(input.at(i)))
                continue;
            kept.append(input.at(i));
            // Counts the kept characters before the cursor: with "a", a tab and "b" and the cursor
            // at 2, the text becomes "ab" and the cursor 1.
            if (i < pos)
                ++newPos;
        }
        input = kept;
        pos = newPos;
        return Acceptable;
    }
};
} // namespace

void keepSingleLine(QLineEdit* edit)
{
    // The field is the validator's parent and deletes it with itself.
    edit->setValidator(new SingleLineValidator(edit));
}

QString singleLine(const QString& text)
{
    QString kept = text;
    kept.removeIf(isControl);
    return kept;
}

QString caption(const char* storedCaption)
{
    return toQ(replaceChar(storedCaption, '|', "\n"));
}

void syncText(QLineEdit* edit, const std::string& text)
{
    const QString wanted = toQ(text);
    if (edit->text() == wanted)
        return;
    const QSignalBlocker block(edit);
    edit->setText(wanted);
}

void syncText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    if (auto* selectable = qobject_cast<SelectableLabel*>(label))
        selectable->layOutText();
}

void syncSelection(QButtonGroup* group, int id)
{
    QAbstractButton* wanted = group->button(id);
    // An id without a button never returns here: the loop below then matches no button and
    // unchecks them all.
    if (wanted && wanted->isChecked() && group->checkedButton() == wanted)
        return;
    const bool exclusive = group->exclusive();
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted during the
    // loop and put back afterwards.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) {
        const QSignalBlocker block(b);
        b->setChecked(b == wanted);
    }
    group->setExclusive(exclusive);
}

void syncEnabled(QWidget* widget, bool enabled)
{
    if (widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
}

void setFieldFace(QLineEdit* edit, bool windowColour)
{
    // The application's palette is the reference, because the field's own one may already carry a
    // face set by an earlier call.
    const QPalette standard = QApplication::palette(edit);
    QPalette p = edit->palette();
    const QColor face = windowColour ? standard.color(QPalette::Active, QPalette::Base)
                                     : standard.color(QPalette::Active, QPalette::Window);
    if (p.color(QPalette::Active, QPalette::Base) == face &&
        p.color(QPalette::Disabled, QPalette::Base) == face)
        return;
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, face);
    edit->setPalette(p);
}
