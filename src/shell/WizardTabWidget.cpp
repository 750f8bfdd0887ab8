#include "shell/WizardTabWidget.h"

#include "shell/WizardTabBar.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabBar>

WizardTabWidget::WizardTabWidget(QWidget* parent) : QTabWidget(parent)
{
    auto* bar = new WizardTabBar(this);
    setTabBar(bar);
    connect(bar, &WizardTabBar::tabRequested, this, &WizardTabWidget::pageRequested);
}

// A layout request asks the tab widget to place its tab bar and page area again, and the
// tab widget then repaints all of itself. Showing a page for the first time raises such
// requests all the way up and back (the page's layout, the page area, the window's
// layout), which painted the whole page a second time; when nothing the placement
// depends on has changed, the request is answered without that work.
bool WizardTabWidget::event(QEvent* event)
{
    if (event->type() != QEvent::LayoutRequest)
        return QTabWidget::event(event);
    if (m_laidOut && *m_laidOut == layoutInputs()) {
        event->accept();
        return true;
    }
    const bool handled = QTabWidget::event(event);
    m_laidOut = layoutInputs();
    return handled;
}

WizardTabWidget::LayoutInputs WizardTabWidget::layoutInputs() const
{
    LayoutInputs in;
    in.size = size();
    in.barHint = tabBar()->sizeHint();
    in.barMinimum = tabBar()->minimumSizeHint();
    in.bar = tabBar()->geometry();
    if (const QWidget* pages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        in.pagesHint = pages->sizeHint();
        in.pagesMinimum = pages->minimumSizeHint();
        in.pages = pages->geometry();
    }
    return in;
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
