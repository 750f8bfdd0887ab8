#pragma once

#include <QTabBar>

// Tabs that never change the page by themselves: a press on a tab is reported as a request.
// The wheel does not flip through them either; it goes on to the window.
class WizardTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit WizardTabBar(QWidget* parent = nullptr);

signals:
    void tabRequested(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
