#pragma once

#include <QWidget>
#include <QtTest>

// Shows a window and gives it the keyboard. Under Xvfb no window manager activates a new
// window; on the offscreen platform this changes nothing.
inline bool showActive(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
