/*
 * Cleans the text of a field with singleLine, then looks for a character outside Windows-1252 in
 * what remains.
 */
#include "shell/JobTextValidator.h"

#include "project/Cp1252.h"
#include "shell/pages/WidgetSync.h"

JobTextValidator::JobTextValidator(Refused refused, QObject* parent)
    : QValidator(parent), m_refused(std::move(refused))
{
}

QValidator::State JobTextValidator::validate(QString& input, int& pos) const
{
    const QString kept = singleLine(input);
    if (kept.size() != input.size()) {
        // The cursor keeps its place among the characters that stay.
        pos -= static_cast<int>(input.left(pos).size() - singleLine(input.left(pos)).size());
        input = kept;
    }
    if (const auto odd = firstCharOutsideCp1252(input.toStdString())) {
        if (m_refused)
            m_refused(QString::fromStdString(*odd));
        // Invalid, unlike Intermediate, makes a line edit reject the change and keep its previous
        // text.
        return Invalid;
    }
    return Acceptable;
}
