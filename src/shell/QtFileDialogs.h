#pragma once

#include "core/Notifier.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;

// Open and Save As dialogs for project files (*.qzb) over the main window.
class QtFileDialogs : public IFileDialogs
{
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParentWidget(QWidget* parent) { m_parent = parent; }

    std::optional<std::string> askOpenFileName(const std::string& proposed) override;
    std::optional<std::string> askSaveFileName(const std::string& proposed) override;
    std::optional<std::string> askCsvFileName(const std::string& proposed) override;

    // The settings both dialogs share: filter, default suffix, the proposed file.
    // Open asks for an existing file; save asks before overwriting one.
    static void prepareOpen(QFileDialog& dlg, const QString& proposed);
    static void prepareSave(QFileDialog& dlg, const QString& proposed);

private:
    QPointer<QWidget> m_parent;
};
