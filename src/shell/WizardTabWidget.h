#pragma once

#include <QTabWidget>

// The page control of the wizard. A click on a tab (or Ctrl+Tab) only asks for the page;
// the wizard decides, since leaving a page first checks its inputs, and then shows the
// page it settled on with setCurrentIndex.
class WizardTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit WizardTabWidget(QWidget* parent = nullptr);

signals:
    void pageRequested(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requestNeighbour(int step);
};
