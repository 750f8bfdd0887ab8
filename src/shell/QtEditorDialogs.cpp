/*
 * Puts the editor's questions, notices and choices to the user in modal Qt dialogs made anew for
 * each call, and hands back plain results. A cancelled file, font or colour choice comes back as
 * an empty optional, which callers test before using the value. No state is kept between calls;
 * saveFileName() takes its kinds of file from saveFilters(), which starts with rtfFilter().
 */
#include "shell/QtEditorDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>

QString QtEditorDialogs::rtfFilter()
{
    return QStringLiteral("Documento RTF (*.rtf)");
}

QStringList QtEditorDialogs::saveFilters()
{
    // RTF stays first: the save dialog starts on the first filter, and its default suffix starts
    // as "rtf" to match.
    return {rtfFilter(), QStringLiteral("Documento PDF (*.pdf)"),
            QStringLiteral("Texto ODF (*.odt)"), QStringLiteral("Página HTML (*.html *.htm)")};
}

Answer QtEditorDialogs::ask(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // Buttons with texts of their own have no standard button code, so the answer is read by
    // comparing clickedButton() with these pointers.
    QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Esc and the window's close button count as Cancel, so a dismissed question does not pass for
    // a Yes or a No.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}

void QtEditorDialogs::message(QWidget* parent, const QString& text, const QString& title,
                              MessageIcon icon)
{
    QMessageBox::Icon i = QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Information:
        i = QMessageBox::Information;
        break;
    case MessageIcon::Warning:
        i = QMessageBox::Warning;
        break;
    case MessageIcon::Error:
        i = QMessageBox::Critical;
        break;
    case MessageIcon::Question:
        i = QMessageBox::Question;
        break;
    }
    QMessageBox box(i, title, text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> QtEditorDialogs::openFileName(QWidget* parent)
{
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(rtfFilter());
    dlg.setDefaultSuffix(QStringLiteral("rtf"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

std::optional<QString> QtEditorDialogs::saveFileName(QWidget* parent, const QString& proposed)
{
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(saveFilters());
    // filterSelected reports a change of kind, not the kind the dialog starts with, so the first
    // suffix is set here.
    dlg.setDefaultSuffix(QStringLiteral("rtf"));
    // A name typed without an extension takes the one of the kind chosen in the list.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& filter) {
        // Takes the first extension in the filter: "Página HTML (*.html *.htm)" gives "html",
        // "Documento PDF (*.pdf)" gives "pdf".
        static const QRegularExpression extension(QStringLiteral("\\*\\.(\\w+)"));
        const QRegularExpressionMatch m = extension.match(filter);
        dlg.setDefaultSuffix(m.hasMatch() ? m.captured(1) : QStringLiteral("rtf"));
    });
    if (!proposed.isEmpty())
        dlg.selectFile(proposed);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

std::optional<QFont> QtEditorDialogs::chooseFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return f;
}

std::optional<QColor> QtEditorDialogs::chooseColor(QWidget* parent, const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial, parent);
    // A cancelled colour dialog returns an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool QtEditorDialogs::hasPrinters()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool QtEditorDialogs::setupPrinter(QWidget* parent, QPrinter& printer)
{
    // The dialog works on the caller's printer itself, so what the user accepts is set there; only
    // the acceptance is returned.
    QPrintDialog dlg(&printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

void QtEditorDialogs::showModal(QDialog& dialog)
{
    // The dialog's result code is dropped: the caller asks the dialog itself afterwards, as with
    // PrintPreview::printChosen().
    dialog.exec();
}
