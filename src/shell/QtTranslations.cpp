/*
 * Picks a Portuguese locale, loads Qt's catalogue for it from the given folder or Qt's own, and
 * installs the translator only once it has loaded.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString installQtTranslations(QCoreApplication& app, const QLocale& user, const QString& folder)
{
    const QString dir =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // "qt_<locale>" gathers the catalogues of Qt's modules (qtbase and the others).
    const QLocale portuguese = user.language() == QLocale::Portuguese
                                   ? user
                                   : QLocale(QLocale::Portuguese, QLocale::Brazil);
    auto* translator = new QTranslator(&app);
    if (!translator->load(portuguese, QStringLiteral("qt"), QStringLiteral("_"), dir)) {
        // Parented to the application, a translator that loaded nothing would otherwise stay until
        // the application ends.
        delete translator;
        return QString();
    }
    QCoreApplication::installTranslator(translator);
    return translator->language();
}
