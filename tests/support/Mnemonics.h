#pragma once

#include <QAction>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

// The letter a text gives to Alt (the character after a single "&"), lower case; none
// when the text has no such letter.
inline QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('&'), i + 2)) {
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
    }
    return QChar();
}

// What is wrong with the letters of one window: the menus of its menu bar, its push
// buttons and the labels that lead to a field each need a letter, and no two the same;
// within each menu its items need one each, again all different. Empty when all is well.
inline QStringList mnemonicProblems(const QWidget& window)
{
    QStringList problems;
    auto check = [&problems](QMap<QChar, QString>& seen, const QString& text) {
        const QChar letter = mnemonicOf(text);
        if (letter.isNull())
            problems << QStringLiteral("\"%1\" has no letter").arg(text);
        else if (seen.contains(letter))
            problems
                << QStringLiteral("\"%1\" and \"%2\" share %3").arg(seen[letter], text, letter);
        else
            seen.insert(letter, text);
    };
    QMap<QChar, QString> windowLetters;
    if (auto* bar = window.findChild<QMenuBar*>()) {
        for (QAction* menu : bar->actions()) {
            check(windowLetters, menu->text());
            if (!menu->menu())
                continue;
            QMap<QChar, QString> items;
            for (QAction* item : menu->menu()->actions()) {
                if (!item->isSeparator())
                    check(items, item->text());
            }
        }
    }
    for (const QPushButton* b : window.findChildren<QPushButton*>()) {
        if (!b->text().isEmpty() && b->window() == &window)
            check(windowLetters, b->text());
    }
    for (const QLabel* l : window.findChildren<QLabel*>()) {
        if (l->buddy() && l->text().contains(QLatin1Char('&')) && l->window() == &window)
            check(windowLetters, l->text());
    }
    return problems;
}
