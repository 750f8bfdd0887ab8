#pragma once

#include "shell/pages/WizardPage.h"

class QButtonGroup;

// "S3": the statistical group of the building.
class PageS3 : public WizardPage
{
    Q_OBJECT

public:
    explicit PageS3(WindAnalysis& analysis, QWidget* parent = nullptr);

    void refreshFromModel() override;

private:
    QButtonGroup* m_groups = nullptr;
};
