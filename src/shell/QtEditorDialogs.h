#pragma once

#include "shell/EditorDialogs.h"

#include <QStringList>

// The editor's boxes and dialogs as Qt shows them: Portuguese buttons, the file filters,
// Qt's font, colour and print dialogs.
class QtEditorDialogs : public IEditorDialogs
{
public:
    Answer ask(QWidget* parent, const QString& text, const QString& title) override;
    void message(QWidget* parent, const QString& text, const QString& title,
                 MessageIcon icon) override;
    std::optional<QString> openFileName(QWidget* parent) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& proposed) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    bool hasPrinters() override;
    bool setupPrinter(QWidget* parent, QPrinter& printer) override;
    void showModal(QDialog& dialog) override;

    // The filter of the open dialog, first of the save dialog's.
    static QString rtfFilter();
    // The save dialog's filters: RTF, then the other formats a report can be saved in.
    static QStringList saveFilters();
};
