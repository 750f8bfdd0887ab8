#pragma once

#include "core/Notifier.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QDialog;
class QPrinter;
class QWidget;

// The boxes and dialogs of the report editor and its preview, so that tests answer them
// instead of blocking on a modal window.
class IEditorDialogs
{
public:
    virtual ~IEditorDialogs() = default;

    // A question with Yes, No and Cancel and the question icon.
    virtual Answer ask(QWidget* parent, const QString& text, const QString& title) = 0;
    // A box with the given icon and an OK button.
    virtual void message(QWidget* parent, const QString& text, const QString& title,
                         MessageIcon icon) = 0;

    // RTF files; an empty optional means the user cancelled.
    virtual std::optional<QString> openFileName(QWidget* parent) = 0;
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& proposed) = 0;

    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;

    // Whether the system has any printer installed.
    virtual bool hasPrinters() = 0;
    // The print dialog on the printer; false when cancelled.
    virtual bool setupPrinter(QWidget* parent, QPrinter& printer) = 0;

    // Shows a window modally until it closes.
    virtual void showModal(QDialog& dialog) = 0;
};
