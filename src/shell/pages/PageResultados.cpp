#include "shell/pages/PageResultados.h"

#include "core/Notifier.h"
#include "core/WindAnalysis.h"
#include "report/ReportContent.h"
#include "shell/QtEditorDialogs.h"
#include "shell/ReportEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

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

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_generating, 0, 0, Qt::AlignCenter);
    layout->addWidget(m_editor, 0, 0);
}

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

void PageResultados::hideReport()
{
    m_editor->hide();
    m_generating->show();
}

void PageResultados::enterPage()
{
    hideReport();
    // The lines are drawn only when V0 came from this same file.
    const bool sameFile = m_isopleths.map && m_analysis.V0From == V0Origin::Isopleths &&
                          m_isopleths.fileName().toStdString() == m_analysis.V0IsoplethFile;
    const ReportSources sources =
        reportSourcesFor(m_analysis, m_data, sameFile ? m_isopleths.map.get() : nullptr);
    // The view is read-only, so the document is never modified and new asks nothing.
    m_editor->markUnmodified();
    m_editor->newDocument();
    QTextDocument* doc = m_editor->rve->document();
    ReportRun run;
    {
        // The toolbar follows the caret once, after the build, not at every insertion.
        const QSignalBlocker quiet(m_editor->rve);
        // Nor is the text laid out at every insertion: without a page size the document
        // is not laid out; given back, it is laid out once, whole.
        const QSizeF page = doc->pageSize();
        doc->setPageSize(QSizeF());
        run = buildReport(*doc, m_editor->rvs, sources);
        doc->setPageSize(page);
    }
    doc->clearUndoRedoStacks();
    // The set as the styles file gave it is the report's standard set.
    m_editor->setStyleSet(m_editor->rvs);
    m_editor->markUnmodified();
    m_editor->rve->moveCursor(QTextCursor::Start);
    const QString project = QString::fromStdString(m_analysis.FileName);
    m_editor->setProposedFileName(project.isEmpty() ? QStringLiteral("relatorio.rtf")
                                                    : QFileInfo(project).path() + QLatin1Char('/') +
                                                          QFileInfo(project).completeBaseName() +
                                                          QStringLiteral(".rtf"));
    m_generating->hide();
    m_editor->show();
    layOutShownReport();
    for (const QString& notice : run.notices) {
        // A missing styles file or picture is said once a session, not at every entry.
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
void PageResultados::layOutShownReport()
{
    if (!m_editor->isVisible())
        return;
    layout()->activate();
    if (m_editor->layout())
        m_editor->layout()->activate();
    QTextDocument* doc = m_editor->rve->document();
    // A scroll bar that appears narrows the view; the second pass lays the text out at the
    // narrower width.
    for (int pass = 0; pass < 2; ++pass)
        emit doc->documentLayout()->documentSizeChanged(doc->size());
}
