#include "shell/WizardTabWidget.h"

#include "shell/WizardTabBar.h"

#include <QKeyEvent>

WizardTabWidget::WizardTabWidget(QWidget* parent) : QTabWidget(parent)
{
    auto* bar = new WizardTabBar(this);
    setTabBar(bar);
    connect(bar, &WizardTabBar::tabRequested, this, &WizardTabWidget::pageRequested);
}

void WizardTabWidget::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown)) {
        requestNeighbour(+1);
        event->accept();
        return;
    }
    if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp)) {
        requestNeighbour(-1);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WizardTabWidget::requestNeighbour(int step)
{
    for (int i = currentIndex() + step; i >= 0 && i < count(); i += step) {
        if (isTabVisible(i)) {
            emit pageRequested(i);
            return;
        }
    }
}
