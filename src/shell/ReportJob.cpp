#include "shell/ReportJob.h"

#include "report/ReportInputs.h"

#include <QTextDocument>
#include <QThread>

#include <exception>

#include <sys/resource.h>

ReportJob::ReportJob(const WindAnalysis& analysis, const DataFolder& data,
                     std::shared_ptr<const IsoplethMap> isopleths, QObject* parent)
    : QObject(parent), m_analysis(analysis), m_data(data), m_isopleths(std::move(isopleths))
{
    // A queued signal rather than a functor posted from the worker: the event is then made
    // inside Qt, and nothing the worker allocated is read before the join.
    connect(this, &ReportJob::built, this, &ReportJob::joinWorker, Qt::QueuedConnection);
}

void ReportJob::joinWorker()
{
    m_worker.join();
    emit finished();
}

ReportJob::~ReportJob()
{
    if (m_worker.joinable())
        m_worker.join();
}

void ReportJob::start()
{
    QThread* home = thread();
    // The clock is read here, on the window's thread.
    const QDateTime madeAt = reportClockNow();
    m_worker = std::thread([this, home, madeAt] {
        build(home, madeAt);
        emit built();
    });
}

std::unique_ptr<QTextDocument> ReportJob::takeDocument()
{
    return std::move(m_document);
}

void ReportJob::build(QThread* home, const QDateTime& madeAt)
{
    // The report is made ahead of need: the window's own thread goes first. On Linux the
    // nice value of the calling thread alone.
    setpriority(PRIO_PROCESS, 0, 5);
    try {
        ReportSources sources = reportSourcesFor(m_analysis, m_data, m_isopleths.get(), madeAt);
        auto document = std::make_unique<QTextDocument>();
        m_run = buildReport(*document, m_styles, sources);
        document->clearUndoRedoStacks();
        document->moveToThread(home);
        m_document = std::move(document);
    } catch (const std::exception& e) {
        m_failure = QString::fromUtf8(e.what());
    } catch (...) {
        m_failure = QStringLiteral("O relatório não pôde ser gerado.");
    }
}
