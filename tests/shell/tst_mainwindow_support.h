#pragma once

#include "core/DataFolder.h"
#include "core/Notifier.h"
#include "shell/MainWindow.h"
#include "shell/pages/PageResultados.h"
#include "support/ActiveWindow.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The real main window, shown and active, with the fakes around it.
struct WindowHarness
{
    FakeNotifier notifier;
    FakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    bool open()
    {
        // A question left unanswered by the test is cancelled, as closing its box does.
        notifier.answer = Answer::Cancel;
        window = std::make_unique<MainWindow>(
            DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString()), notifier, dialogs);
        return showActive(window.get());
    }

    template <class T = QWidget> T* find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }

    // Replaces a field's text as a user does: select everything, type over it.
    void type(const char* name, const QString& text) const
    {
        QLineEdit* e = edit(name);
        e->setFocus();
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }

    // "Resultados" shows the report of the record as it is: the worker has made it and
    // "Atualizando…" is gone, as the user waits for it.
    bool reportReady() const
    {
        auto* page = find<PageResultados>("tsResultados");
        return page && QTest::qWaitFor([page] { return page->isReportCurrent(); });
    }

    QTabBar* pageTabs() const { return find<QTabWidget>("PageControl1")->tabBar(); }

    void clickTab(Page page) const
    {
        QTabBar* bar = pageTabs();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(page)).center());
    }

    void click(const char* name) const
    {
        QWidget* w = find<QWidget>(name);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    void next() const { click("butProximo"); }
    void back() const { click("BB_Anter"); }

    Page page() const { return window->flow().currentPage(); }
    int shownIndex() const { return find<QTabWidget>("PageControl1")->currentIndex(); }

    // The inputs of a valid gable shed: a = 40, b = 20, h = 6, θ = 10, p = 5.
    void fillTypicalShed() const
    {
        type("txtDimA", QStringLiteral("40"));
        type("txtDimB", QStringLiteral("20"));
        type("txtDimH", QStringLiteral("6"));
        type("txtDimTeta", QStringLiteral("10"));
        type("txtDimP", QStringLiteral("5"));
    }
};
