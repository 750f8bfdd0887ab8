#pragma once

#include <QApplication>

#include <functional>

// The application object. An exception that escapes an event handler is shown in a box
// titled "QZ_Brisa" and the program goes on, instead of ending.
class QzbApplication : public QApplication
{
    Q_OBJECT

public:
    using ExceptionReporter = std::function<void(const QString& message)>;

    QzbApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Replaces the message box (tests record the message instead).
    void setExceptionReporter(ExceptionReporter reporter) { m_report = std::move(reporter); }

    // The box the default reporter shows.
    static void showExceptionBox(const QString& message);

private:
    ExceptionReporter m_report;
};
