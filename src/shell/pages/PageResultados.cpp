#include "shell/pages/PageResultados.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

PageResultados::PageResultados(CWindAnalysis& analysis, QWidget* parent)
    : WizardPage(analysis, parent)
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

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_generating, 0, 0, Qt::AlignCenter);
}
