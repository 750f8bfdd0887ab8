/*
 * Puts a filter in front of Qt's message handler that drops one warning, known by its opening
 * words, and passes on the rest.
 */
#include "cli/QuietQt.h"

#include <QString>
#include <QtGlobal>

namespace {
QtMessageHandler g_next = nullptr;

void filterSessionNotes(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg &&
        text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_next)
        g_next(type, context, text);
}
} // namespace

void quietQtSessionNotes()
{
    g_next = qInstallMessageHandler(filterSessionNotes);
}
