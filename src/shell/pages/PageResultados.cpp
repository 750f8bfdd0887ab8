#include "shell/pages/PageResultados.h"

#include "core/Notifier.h"
#include "core/RecordComparison.h"
#include "core/WindAnalysis.h"
#include "report/ReportContent.h"
#include "shell/QtEditorDialogs.h"
#include "shell/ReportEditor.h"
#include "shell/ReportJob.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

PageResultados::PageResultados(WindAnalysis& analysis, const DataFolder& data, INotifier& notifier,
                               QWidget* parent)
    : WizardPage(analysis, parent), m_data(data), m_notifier(notifier),
      m_qtDialogs(std::make_unique<QtEditorDialogs>())
{
    setObjectName(QStringLiteral("tsResultados"));

    m_generating = new QFrame(this);
    m_generating->setObjectName(QStringLiteral("pnlGerandoRelatorio"));
    m_generating->setFrameShape(QFrame::StyledPanel);
    m_generating->setFrameShadow(QFrame::Raised);
    m_generating->setAutoFillBackground(true);
    auto* label = new QLabel(QStringLiteral("Gerando Relatório..."), m_generating);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto* panelLayout = new QVBoxLayout(m_generating);
    panelLayout->setContentsMargins(40, 18, 40, 18);
    panelLayout->addWidget(label);

    // The report editor frame fills the page and takes the panel's place once the report
    // is built.
    m_editor = new ReportEditor(*m_qtDialogs, this);
    m_editor->setObjectName(QStringLiteral("fraEditorRTF1"));
    m_editor->makeReportViewer();
    m_editor->initEditor();
    m_editor->hide();

    // Over the report's top right corner while a newer one is made.
    m_updating = new QLabel(QStringLiteral("Atualizando…"), this);
    m_updating->setObjectName(QStringLiteral("lblAtualizando"));
    m_updating->setAutoFillBackground(true);
    m_updating->setFrameShape(QFrame::StyledPanel);
    m_updating->setContentsMargins(8, 2, 8, 2);
    m_updating->hide();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_generating, 0, 0, Qt::AlignCenter);
    layout->addWidget(m_editor, 0, 0);
    layout->addWidget(m_updating, 0, 0, Qt::AlignTop | Qt::AlignRight);
}

// A job still running is waited for (its worker reads only its own copies).
PageResultados::~PageResultados() = default;

QWidget* PageResultados::reportView() const
{
    return m_editor;
}

QTextDocument* PageResultados::document() const
{
    return m_editor->rve->document();
}

const StyleSet& PageResultados::styles() const
{
    return m_editor->rvs;
}

void PageResultados::setEditorDialogs(IEditorDialogs& dialogs)
{
    m_editor->setDialogs(dialogs);
}

std::shared_ptr<const IsoplethMap> PageResultados::isoplethsForReport() const
{
    // The lines are drawn only when V0 came from this same file.
    const bool sameFile = m_isopleths.map && m_analysis.V0From == V0Origin::Isopleths &&
                          m_isopleths.fileName().toStdString() == m_analysis.V0IsoplethFile;
    return sameFile ? m_isopleths.map : nullptr;
}

bool PageResultados::matchesRecord(const WindAnalysis& analysis,
                                   const std::shared_ptr<const IsoplethMap>& isopleths) const
{
    return isopleths == isoplethsForReport() && sameReportInputs(analysis, m_analysis);
}

bool PageResultados::isReportCurrent() const
{
    return m_shownAnalysis && matchesRecord(*m_shownAnalysis, m_shownIsopleths);
}

void PageResultados::updateReport()
{
    if (isReportCurrent()) {
        m_anotherWanted = false;
    } else if (m_job) {
        // One job at a time; a new one follows it unless it turns out to match.
        m_anotherWanted = !matchesRecord(m_job->analysis(), m_job->isopleths());
    } else {
        startJob();
    }
    showState();
}

void PageResultados::enterPage()
{
    updateReport();
    // A report made while the page was hidden is laid out at the size the page now has.
    layOutReport();
    sayNotices();
}

void PageResultados::startJob()
{
    m_anotherWanted = false;
    m_job = std::make_unique<ReportJob>(m_analysis, m_data, isoplethsForReport());
    connect(m_job.get(), &ReportJob::finished, this, &PageResultados::jobFinished);
    m_job->start();
}

void PageResultados::jobFinished()
{
    // Deleted once its signal has returned.
    ReportJob* job = m_job.release();
    job->deleteLater();
    if (matchesRecord(job->analysis(), job->isopleths())) {
        if (job->failure().isEmpty())
            showReport(*job);
        else
            m_notifier.showMessage(job->failure().toStdString(), MessageIcon::Error);
    }
    if (m_anotherWanted && !isReportCurrent())
        startJob();
    m_anotherWanted = false;
    showState();
    if (isVisible())
        sayNotices();
}

void PageResultados::showReport(ReportJob& job)
{
    std::unique_ptr<QTextDocument> document = job.takeDocument();
    if (!document)
        return;
    // The page owns the documents: the editor would delete its own child on the next one.
    document->setParent(this);
    // The set as the styles file gave it is the report's standard set.
    m_editor->setStyleSet(job.styles());
    m_editor->showDocument(document.get());
    delete m_previousDocument;
    m_previousDocument = m_document;
    m_document = document.release();
    m_shownAnalysis = std::make_unique<WindAnalysis>(job.analysis());
    m_shownIsopleths = job.isopleths();

    const QString project = QString::fromStdString(job.analysis().FileName);
    m_editor->setProposedFileName(project.isEmpty() ? QStringLiteral("relatorio.rtf")
                                                    : QFileInfo(project).path() + QLatin1Char('/') +
                                                          QFileInfo(project).completeBaseName() +
                                                          QStringLiteral(".rtf"));
    m_pendingNotices = job.run().notices;
    m_generating->hide();
    m_editor->show();
    layOutReport();
    emit reportShown();
}

void PageResultados::showState()
{
    const bool shown = m_shownAnalysis != nullptr;
    const bool stale = shown && !isReportCurrent();
    m_generating->setVisible(!shown);
    m_editor->setVisible(shown);
    m_updating->setVisible(stale && m_job);
    if (m_updating->isVisibleTo(this))
        m_updating->raise();
    // Saved, printed or previewed is only the report of the record as it is.
    m_editor->ToolBar1->setEnabled(!stale);
}

void PageResultados::sayNotices()
{
    for (const QString& notice : std::exchange(m_pendingNotices, {})) {
        // A missing styles file or picture is said once a session, not at every report.
        if (m_shownNotices.contains(notice))
            continue;
        m_shownNotices.insert(notice);
        m_notifier.showMessage(notice.toStdString(), MessageIcon::Warning);
    }
}

// The view lays a long document out in steps after it is shown, and tells its scroll bar
// the final height only at the next turn of the event loop: the page was painted with a
// short scroll bar and again, later, with the right one. Laid out here, at the view's
// final width, and told at once, the view is painted once and complete.
//
// A report that arrives while the page is hidden is laid out then, at the size the page
// will be shown at, so that entering the page finds it ready. A hidden widget keeps the
// size it is given to itself until it is shown, and showing it would make the view lay
// the document out again; the view and its viewport are told their sizes here instead.
void PageResultados::layOutReport()
{
    const bool hidden = !isVisible();
    if (hidden) {
        if (!m_editor->isVisibleTo(this))
            return;
        prepareWhileHidden();
    } else if (!m_editor->isVisible()) {
        return;
    }
    layout()->activate();
    if (m_editor->layout())
        m_editor->layout()->activate();
    QTextDocument* doc = m_editor->rve->document();
    // A scroll bar that appears narrows the view; the second pass lays the text out at the
    // narrower width.
    for (int pass = 0; pass < 2; ++pass) {
        if (hidden)
            tellPendingSizes(this);
        emit doc->documentLayout()->documentSizeChanged(doc->size());
    }
}
