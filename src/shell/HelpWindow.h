#pragma once

#include <QDialog>

class QTextBrowser;

// "Ajuda do QZ_Brisa": the help page of the data folder in a window of its own beside the
// main window, opened where it speaks of the page the user is on. Links to other parts of
// the page follow inside the window; links to the web open in the system's browser.
class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    // Beside the program, like the styles file.
    static constexpr const char* kHelpFileName = "ajuda.html";

    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the file at the anchor (none: its top). False, with nothing shown, when the file
    // cannot be read.
    bool showFile(const QString& path, const QString& anchor);

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};
