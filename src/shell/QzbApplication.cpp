#include "shell/QzbApplication.h"

#include <QMessageBox>

#include <exception>

QzbApplication::QzbApplication(int& argc, char** argv)
    : QApplication(argc, argv), m_report(&QzbApplication::showExceptionBox)
{
}

bool QzbApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        m_report(QString::fromUtf8(e.what()));
    } catch (...) {
        // Something that is not an exception carries no message; the box is shown all the same.
        m_report(QString());
    }
    return false;
}

void QzbApplication::showExceptionBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("QZ_Brisa"), message, QMessageBox::Ok,
                    activeWindow());
    box.exec();
}
