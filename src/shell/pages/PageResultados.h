#pragma once

#include "core/DataFolder.h"
#include "shell/IsoplethSetting.h"
#include "shell/pages/WizardPage.h"

#include <QSet>
#include <QStringList>

#include <memory>

class IEditorDialogs;
class INotifier;
class QFrame;
class QLabel;
class QTextDocument;
class QtEditorDialogs;
class StyleSet;
class ReportEditor;
class ReportJob;

// "Resultados": the report. It is made on a worker thread whenever what it reads has
// changed (see updateReport), so that entering the page shows it at once. Until the first
// one is ready the panel "Gerando Relatório..." shows; while a newer one is made the last
// one stays with a small "Atualizando…" and its commands wait. A report is shown only if it
// matches the record as it is when it is ready. The frame is read-only here, with three
// commands: save as (RTF, PDF, ODF text or HTML by the name's extension), print and print
// preview.
class PageResultados : public WizardPage
{
    Q_OBJECT

public:
    PageResultados(WindAnalysis& analysis, const DataFolder& data, INotifier& notifier,
                   QWidget* parent = nullptr);
    ~PageResultados() override;

    QFrame* generatingPanel() const { return m_generating; }
    QLabel* updatingLabel() const { return m_updating; }
    QWidget* reportView() const;
    ReportEditor* editor() const { return m_editor; }
    // The report as built: the frame's document and style set.
    QTextDocument* document() const;
    const StyleSet& styles() const;

    // The boxes and dialogs of the frame (Qt's by default); they must outlive the page.
    void setEditorDialogs(IEditorDialogs& dialogs);

    // The record may have changed: unless the report shown (or the one being made) is of
    // the record as it is, a new one is started.
    void updateReport();
    // Entering the page: the report brought up to date, and what its making had to say.
    void enterPage();
    // The report shown is of the record as it is now.
    bool isReportCurrent() const;

    // The isopleth map in use: the report's map shows its lines when V0 came from them.
    void setIsopleths(const IsoplethChoice& isopleths) { m_isopleths = isopleths; }

signals:
    // A new report is shown (or laid out, the page hidden): the results changed.
    void reportShown();

private:
    std::shared_ptr<const IsoplethMap> isoplethsForReport() const;
    bool matchesRecord(const WindAnalysis& analysis,
                       const std::shared_ptr<const IsoplethMap>& isopleths) const;
    void startJob();
    void jobFinished();
    void showReport(ReportJob& job);
    void showState();
    void sayNotices();
    void layOutReport();

    DataFolder m_data;
    IsoplethChoice m_isopleths;
    INotifier& m_notifier;
    std::unique_ptr<QtEditorDialogs> m_qtDialogs;
    QFrame* m_generating = nullptr;
    QLabel* m_updating = nullptr;
    ReportEditor* m_editor = nullptr;
    QSet<QString> m_shownNotices;
    QStringList m_pendingNotices;

    std::unique_ptr<ReportJob> m_job;
    // Asked for while a job for other inputs was running.
    bool m_anotherWanted = false;
    // What the report shown was made of; none before the first.
    std::unique_ptr<WindAnalysis> m_shownAnalysis;
    std::shared_ptr<const IsoplethMap> m_shownIsopleths;
    // The documents the frame shows, and the one before it: a print or preview started on
    // that one may still be reading it.
    QTextDocument* m_document = nullptr;
    QTextDocument* m_previousDocument = nullptr;
};
