#pragma once

#include <QString>

#include <string>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QWidget;

// Small helpers that put the record's state into widgets without firing their signals.

inline QString toQ(const std::string& text)
{
    return QString::fromStdString(text);
}

inline std::string toStd(const QString& text)
{
    return text.toStdString();
}

// The label captions keep "|" where a line break belongs.
QString caption(const char* storedCaption);

// Sets the text only when it differs, so the cursor of a field being typed in stays put.
void syncText(QLineEdit* edit, const std::string& text);
void syncText(QLabel* label, const QString& text);

// Checks the button of the given id and unchecks the others; an id of no button leaves
// the group with none checked, which an exclusive group does not allow by itself.
void syncSelection(QButtonGroup* group, int id);

void syncEnabled(QWidget* widget, bool enabled);

// An input field shown either in the window colour (editable) or in the button-face
// colour (disabled, read-only or derived).
void setFieldFace(QLineEdit* edit, bool windowColour);

// Makes a field take one line of text: line breaks, tabs and other control characters
// (U+0080-U+009F among them) that are typed or pasted are dropped before the text reaches
// the field (and the record).
void keepSingleLine(QLineEdit* edit);

// The text without its control characters, as a single-line field keeps it.
QString singleLine(const QString& text);
