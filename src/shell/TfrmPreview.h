#pragma once

#include <QDialog>

class IEditorDialogs;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class ReportPrinter;

// The print preview: the document's pages as the print settings lay them out, with page
// buttons and a zoom box. It pages and zooms; it does not print.
class TfrmPreview : public QDialog
{
    Q_OBJECT

public:
    // The printer must outlive the window; its margins are those of `print`.
    TfrmPreview(const ReportPrinter& print, QPrinter& printer, IEditorDialogs& dialogs,
                QWidget* parent = nullptr);
    ~TfrmPreview() override;

    // Shows the first page and the page label; called before the window is shown.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // Reads the zoom box (on a click in its list, on leaving it, and on Enter).
    void cmbExit();
    void rvppZoomChanged();

    QWidget* Panel1 = nullptr;
    QComboBox* cmb = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label1 = nullptr;
    QPrintPreviewWidget* rvpp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPageLabel();

    IEditorDialogs& m_dialogs;
    bool m_readingZoom = false;
};
