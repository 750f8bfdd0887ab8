/*
 * Stands in for the editor's dialogs so that tests run without a user. A test sets the answers
 * beforehand, the editor calls the interface, and the test then reads what was recorded. Answers
 * stay as set until the test changes them, and the question and message lists grow with each call.
 * An empty optional plays a cancelled dialog.
 */
#pragma once

#include "shell/EditorDialogs.h"

#include <QDialog>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>

#include <functional>
#include <vector>

// Answers the editor's boxes and dialogs as the test set them, and records what was shown.
class FakeEditorDialogs : public IEditorDialogs
{
public:
    struct Box
    {
        QString text;
        QString title;
        MessageIcon icon;
    };
    std::vector<Box> questions;
    std::vector<Box> messages;
    // Without further setup a question is answered with Cancel, and the file, font and colour
    // dialogs count as cancelled.
    Answer answer = Answer::Cancel;
    std::optional<QString> openName;
    std::optional<QString> saveName;
    QString saveProposed; // what the last save dialog proposed
    std::optional<QFont> font;
    std::optional<QColor> color;
    QColor colorOffered;
    bool printers = false;
    bool printerAccepted = false;
    int printerSetups = 0;
    QMarginsF printerMargins;
    // Runs while a modal window is "shown"; the window closes when it returns.
    std::function<void(QDialog&)> whileModal;
    int modalShown = 0;

    Answer ask(QWidget*, const QString& text, const QString& title) override
    {
        questions.push_back({text, title, MessageIcon::Question});
        return answer;
    }
    void message(QWidget*, const QString& text, const QString& title, MessageIcon icon) override
    {
        messages.push_back({text, title, icon});
    }
    std::optional<QString> openFileName(QWidget*) override { return openName; }
    std::optional<QString> saveFileName(QWidget*, const QString& proposed) override
    {
        saveProposed = proposed;
        return saveName;
    }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return font; }
    std::optional<QColor> chooseColor(QWidget*, const QColor& initial) override
    {
        colorOffered = initial;
        return color;
    }
    bool hasPrinters() override { return printers; }
    bool setupPrinter(QWidget*, QPrinter& printer) override
    {
        ++printerSetups;
        // The margins are copied in millimetres at the time of the call, because the printer
        // belongs to the caller.
        printerMargins = printer.pageLayout().margins(QPageLayout::Millimeter);
        return printerAccepted;
    }
    void showModal(QDialog& dialog) override
    {
        ++modalShown;
        // show() does not block as exec() would, so the callback does the user's part before the
        // window closes.
        dialog.show();
        if (whileModal)
            whileModal(dialog);
        dialog.close();
    }
};
