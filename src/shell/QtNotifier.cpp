/*
 * Shows notices and questions in modal boxes over the parent window, and can hold notices back
 * until that window is up. While m_holding is set, showMessage() only queues the text and its
 * icon; releaseMessages() clears the flag and sends the queue through showMessage() again. ask()
 * does not look at the flag, since it has to return an answer.
 */
#include "shell/QtNotifier.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value the switch does not name.
    return QMessageBox::NoIcon;
}

QString boxTitle(MessageIcon icon)
{
    return icon == MessageIcon::Error ? QStringLiteral("Erro") : QStringLiteral("QZ_Brisa");
}

} // namespace

void QtNotifier::showMessage(const std::string& text, MessageIcon icon)
{
    if (m_holding) {
        m_waiting.emplace_back(text, icon);
        return;
    }
    QMessageBox box(boxIcon(icon), boxTitle(icon), QString::fromStdString(text), QMessageBox::Ok,
                    m_parent);
    box.exec();
}

void QtNotifier::releaseMessages()
{
    // Cleared before the loop: with the flag still set, showMessage() would put each notice back
    // into m_waiting.
    m_holding = false;
    // A box's own event loop may bring more notices: those are shown at once.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto& [text, icon] : waiting)
        showMessage(text, icon);
}

Answer QtNotifier::ask(const std::string& text, QuestionButtons buttons)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("QZ_Brisa"), QString::fromStdString(text),
                    QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    QPushButton* cancel = nullptr;
    if (buttons == QuestionButtons::YesNoCancel)
        cancel = box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Esc (or closing the box) is the safe answer: Cancel when offered, else No.
    box.setEscapeButton(cancel ? static_cast<QAbstractButton*>(cancel) : no);
    box.exec();

    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == yes)
        return Answer::Yes;
    if (clicked == no)
        return Answer::No;
    // Neither Yes nor No was clicked. A caller that offered no Cancel never gets Answer::Cancel.
    return cancel ? Answer::Cancel : Answer::No;
}
