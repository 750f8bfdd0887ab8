#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// Qt's own windows and buttons (file and print dialogs, the standard buttons of message
// boxes, the context menus of text fields) in Portuguese, like every text of the program:
// the Portuguese of the user's locale when it is a Portuguese one, Brazilian Portuguese
// otherwise.
//
// Installs the translator on the application, which owns it. Returns the name of the
// locale whose translations were loaded ("pt_BR"), empty when Qt's translations are not
// installed in `folder` (then Qt's windows stay in English).
QString installQtTranslations(QCoreApplication& app, const QLocale& user = QLocale::system(),
                              const QString& folder = QString());
