#pragma once

#include "core/DataFolder.h"
#include "core/Notifier.h"
#include "shell/TFrm_PDin.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Records every message and question instead of showing a box; answers questions with
// whatever the test set.
class CapturingNotifier : public INotifier
{
public:
    struct Message
    {
        std::string text;
        MessageIcon icon;
    };
    std::vector<Message> messages;
    std::vector<std::string> questions;
    Answer answer = Answer::Cancel;

    void showMessage(const std::string& text, MessageIcon icon) override
    {
        messages.push_back({text, icon});
    }
    Answer ask(const std::string& text, QuestionButtons) override
    {
        questions.push_back(text);
        return answer;
    }
};

// File dialogs that answer with the names the test set (none: cancelled).
class FakeFileDialogs : public IFileDialogs
{
public:
    std::optional<std::string> openName;
    std::optional<std::string> saveName;
    int openAsked = 0;
    int saveAsked = 0;

    std::optional<std::string> askOpenFileName(const std::string&) override
    {
        ++openAsked;
        return openName;
    }
    std::optional<std::string> askSaveFileName(const std::string&) override
    {
        ++saveAsked;
        return saveName;
    }
};

// The real main window, shown and active, with the fakes around it.
struct WindowHarness
{
    CapturingNotifier notifier;
    FakeFileDialogs dialogs;
    std::unique_ptr<TFrm_PDin> window;

    bool open()
    {
        window = std::make_unique<TFrm_PDin>(
            DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString()), notifier, dialogs);
        window->show();
        return QTest::qWaitForWindowActive(window.get());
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
