#pragma once

#include "core/Notifier.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QMessageBox;

// Message and question boxes over the main window. Notices carry the program's name as
// title; questions answer with the Portuguese buttons "Sim", "Não" and "Cancelar".
class QtNotifier : public INotifier
{
public:
    explicit QtNotifier(QWidget* parent = nullptr) : m_parent(parent) {}

    // The main window is made after the notifier it is given.
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    void showMessage(const std::string& text, MessageIcon icon) override;
    Answer ask(const std::string& text, QuestionButtons buttons) override;

    // While the main window is not on the screen yet: notices wait, and releaseMessages
    // shows them in their order once it is. Questions are still asked at once.
    void holdMessages() { m_holding = true; }
    void releaseMessages();

private:
    QPointer<QWidget> m_parent;
    bool m_holding = false;
    std::vector<std::pair<std::string, MessageIcon>> m_waiting;
};
