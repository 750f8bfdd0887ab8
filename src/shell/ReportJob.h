#pragma once

#include "core/DataFolder.h"
#include "core/WindAnalysis.h"
#include "report/ReportContent.h"
#include "report/StyleSet.h"

#include <QObject>
#include <QString>

#include <memory>
#include <thread>

class IsoplethMap;
class QTextDocument;
class QThread;

// One report written on a worker thread from a copy of the record, so that the window goes
// on while it is made. The worker makes the document, writes it and hands it to the thread
// that started the job; finished() is said there once the worker has ended.
class ReportJob : public QObject
{
    Q_OBJECT

public:
    ReportJob(const WindAnalysis& analysis, const DataFolder& data,
              std::shared_ptr<const IsoplethMap> isopleths, QObject* parent = nullptr);
    // Waits for the worker.
    ~ReportJob() override;

    void start();

    // What the report is made of.
    const WindAnalysis& analysis() const { return m_analysis; }
    const std::shared_ptr<const IsoplethMap>& isopleths() const { return m_isopleths; }

    // After finished(): the document (no parent, on the starting thread), the style set it
    // is written in, what the run had to say, and why it failed (empty when it did not).
    std::unique_ptr<QTextDocument> takeDocument();
    const StyleSet& styles() const { return m_styles; }
    const ReportRun& run() const { return m_run; }
    const QString& failure() const { return m_failure; }

signals:
    void finished();
    // Said by the worker as its last act; heard on the starting thread.
    void built();

private:
    void joinWorker();
    void build(QThread* home, const QDateTime& madeAt);

    const WindAnalysis m_analysis;
    const DataFolder m_data;
    const std::shared_ptr<const IsoplethMap> m_isopleths;
    // A std::thread: joining it is what orders the worker's writes before the reads, for
    // the program and for ThreadSanitizer alike.
    std::thread m_worker;

    // Written by the worker, read once it has been joined.
    std::unique_ptr<QTextDocument> m_document;
    StyleSet m_styles;
    ReportRun m_run;
    QString m_failure;
};
