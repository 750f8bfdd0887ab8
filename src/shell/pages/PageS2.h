#pragma once

#include "shell/pages/WizardPage.h"

class QButtonGroup;

// "S2": terrain roughness, building class and the height above the ground.
class PageS2 : public WizardPage
{
    Q_OBJECT

public:
    explicit PageS2(WindAnalysis& analysis, QWidget* parent = nullptr);

    void refreshFromModel() override;

private:
    QButtonGroup* m_roughness = nullptr;
    QButtonGroup* m_classes = nullptr;
};
