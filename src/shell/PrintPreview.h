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
// buttons and a zoom box. It pages and zooms; its print button closes it, and whoever
// opened it prints (printChosen()).
class PrintPreview : public QDialog
{
    Q_OBJECT

public:
    // The printer must outlive the window; its margins are those of `print`.
    PrintPreview(const ReportPrinter& print, QPrinter& printer, IEditorDialogs& dialogs,
                 QWidget* parent = nullptr);
    ~PrintPreview() override;

    // Shows the first page and the page label; called before the window is shown.
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Reads the zoom box (on a click in its list, on leaving it, and on Enter).
    void readZoomBox();
    void zoomChanged();
    // True once the window was closed by its print button.
    bool printChosen() const { return m_printChosen; }

    QWidget* Panel1 = nullptr;
    QComboBox* cmb = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* btnImprimir = nullptr;
    QLabel* Label1 = nullptr;
    QPrintPreviewWidget* rvpp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPageLabel();

    IEditorDialogs& m_dialogs;
    bool m_readingZoom = false;
    bool m_printChosen = false;
};
