/*
 * Asks for the name of a file to open, save or export to, with names held as the system's bytes
 * outside and as QString inside the dialogs. Each request decodes the proposed name, sets up a
 * fresh dialog through prepareOpen() or prepareSave(), both of which end in prepareCommon(), and
 * leaves run() to show it. A cancelled dialog gives an empty optional.
 */
#include "shell/QtFileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

void prepareCommon(QFileDialog& dlg, const QString& proposed)
{
    dlg.setNameFilter(QStringLiteral("Arquivos do QZ_Brisa (*.qzb)"));
    dlg.setDefaultSuffix(QStringLiteral("qzb"));
    if (proposed.isEmpty())
        return;
    const QFileInfo info(proposed);
    // A folder that is gone is not set, so the dialog keeps its own starting folder and only the
    // file name is proposed. A bare name such as "a.qzb" resolves to the current folder.
    if (info.dir().exists())
        dlg.setDirectory(info.absolutePath());
    dlg.selectFile(info.fileName());
}

std::optional<std::string> run(QFileDialog& dlg)
{
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    // The system's bytes for the name, whatever its encoding.
    return QFile::encodeName(dlg.selectedFiles().constFirst()).toStdString();
}

} // namespace

void QtFileDialogs::prepareOpen(QFileDialog& dlg, const QString& proposed)
{
    dlg.setWindowTitle(QStringLiteral("Abrir"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    prepareCommon(dlg, proposed);
}

void QtFileDialogs::prepareSave(QFileDialog& dlg, const QString& proposed)
{
    dlg.setWindowTitle(QStringLiteral("Salvar como"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile in an existing folder; Qt asks before overwriting unless told not to.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    prepareCommon(dlg, proposed);
}

std::optional<std::string> QtFileDialogs::askOpenFileName(const std::string& proposed)
{
    QFileDialog dlg(m_parent);
    prepareOpen(dlg, QFile::decodeName(QByteArray::fromStdString(proposed)));
    return run(dlg);
}

std::optional<std::string> QtFileDialogs::askSaveFileName(const std::string& proposed)
{
    QFileDialog dlg(m_parent);
    prepareSave(dlg, QFile::decodeName(QByteArray::fromStdString(proposed)));
    return run(dlg);
}

std::optional<std::string> QtFileDialogs::askCsvFileName(const std::string& proposed)
{
    QFileDialog dlg(m_parent);
    prepareSave(dlg, QFile::decodeName(QByteArray::fromStdString(proposed)));
    // Set after prepareSave(), which puts the project title, filter and suffix there; the other
    // way round the export would offer *.qzb.
    dlg.setWindowTitle(QStringLiteral("Exportar casos de carga"));
    dlg.setNameFilter(QStringLiteral("Planilhas CSV (*.csv)"));
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    return run(dlg);
}
