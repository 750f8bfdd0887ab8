#pragma once

#include "shell/pages/WizardPage.h"

class QFrame;

// "Resultados": the report. The panel "Gerando Relatório..." is what shows while the
// report is being built, that is while the report editor is hidden.
class PageResultados : public WizardPage
{
    Q_OBJECT

public:
    explicit PageResultados(CWindAnalysis& analysis, QWidget* parent = nullptr);

    QFrame* generatingPanel() const { return m_generating; }

private:
    QFrame* m_generating = nullptr;
};
