#include "shell/pages/PageResultados.h"

#include "core/CWindAnalysis.h"
#include "core/Notifier.h"
#include "report/DocumentExport.h"
#include "report/ReportContent.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QString askReportFile(QWidget* parent, const QString& proposed)
{
    return QFileDialog::getSaveFileName(
        parent, QStringLiteral("Salvar relatório"), proposed,
        QStringLiteral("Documento RTF (*.rtf);;Documento PDF (*.pdf);;"
                       "Texto ODF (*.odt);;Página HTML (*.html *.htm)"));
}
} // namespace

PageResultados::PageResultados(CWindAnalysis& analysis, const DataFolder& data, INotifier& notifier,
                               QWidget* parent)
    : WizardPage(analysis, parent), m_data(data), m_notifier(notifier)
{
    setObjectName(QStringLiteral("tsResultados"));
    m_askFile = [this](const QString& proposed) { return askReportFile(this, proposed); };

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

    m_document = new QTextDocument(this);
    m_document->setUndoRedoEnabled(false);

    // The report view takes the panel's place once the report is built.
    m_reportBox = new QWidget(this);
    m_reportBox->setObjectName(QStringLiteral("fraEditorRTF1"));
    auto* boxLayout = new QVBoxLayout(m_reportBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("&Salvar relatório..."), m_reportBox);
    m_save->setObjectName(QStringLiteral("btnSalvarRelatorio"));
    m_save->setToolTip(QStringLiteral("Salva o relatório em RTF, PDF, ODT ou HTML"));
    connect(m_save, &QPushButton::clicked, this, &PageResultados::saveReport);
    bar->addStretch(1);
    bar->addWidget(m_save);
    boxLayout->addLayout(bar);
    m_view = new QTextEdit(m_reportBox);
    m_view->setObjectName(QStringLiteral("rve"));
    m_view->setReadOnly(true);
    m_view->setDocument(m_document);
    boxLayout->addWidget(m_view, 1);
    m_reportBox->hide();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_generating, 0, 0, Qt::AlignCenter);
    layout->addWidget(m_reportBox, 0, 0);
}

QWidget* PageResultados::reportView() const
{
    return m_reportBox;
}

void PageResultados::hideReport()
{
    m_reportBox->hide();
    m_generating->show();
}

void PageResultados::enterPage()
{
    hideReport();
    // The panel shows while the report is built, without waiting for the event loop.
    if (m_generating->isVisible())
        m_generating->repaint();
    const ReportSources sources = reportSourcesFor(m_analysis, m_data);
    const ReportRun run = BuildReport(*m_document, m_styles, sources);
    m_view->setDocument(m_document);
    m_view->moveCursor(QTextCursor::Start);
    m_generating->hide();
    m_reportBox->show();
    for (const QString& notice : run.notices) {
        // A missing styles file or picture is said once a session, not at every entry.
        if (m_shownNotices.contains(notice))
            continue;
        m_shownNotices.insert(notice);
        m_notifier.showMessage(notice.toStdString(), MessageIcon::Warning);
    }
}

void PageResultados::saveReport()
{
    QString proposed = QString::fromStdString(m_analysis.FileName);
    proposed = proposed.isEmpty()
                   ? QStringLiteral("relatorio.rtf")
                   : QFileInfo(proposed).path() + QLatin1Char('/') +
                         QFileInfo(proposed).completeBaseName() + QStringLiteral(".rtf");
    QString path = m_askFile(proposed);
    if (path.isEmpty())
        return;
    if (!documentFormatForPath(path))
        path += QStringLiteral(".rtf");
    try {
        exportDocument(*m_document, m_styles, path);
    } catch (const DocumentFileError& e) {
        m_notifier.showMessage(e.what(), MessageIcon::Error);
    }
}
