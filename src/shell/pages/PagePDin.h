#pragma once

#include "shell/pages/WizardPage.h"

class QPlainTextEdit;

// "pdin": the calculation memo of the characteristic speed and the dynamic pressure.
class PagePDin : public WizardPage
{
    Q_OBJECT

public:
    explicit PagePDin(WindAnalysis& analysis, QWidget* parent = nullptr);

    void refreshFromModel() override;

private:
    QPlainTextEdit* m_memo = nullptr;
};
