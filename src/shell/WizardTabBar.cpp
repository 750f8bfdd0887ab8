/*
 * Takes left presses on tabs away from QTabBar and emits a request for any tab but the current
 * one.
 */
#include "shell/WizardTabBar.h"

#include <QMouseEvent>
#include <QWheelEvent>

WizardTabBar::WizardTabBar(QWidget* parent) : QTabBar(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void WizardTabBar::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) {
        // Skipping QTabBar's handler here keeps the current tab unchanged.
        event->accept();
        if (index != currentIndex())
            emit tabRequested(index);
        return;
    }
    QTabBar::mousePressEvent(event);
}

void WizardTabBar::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
