#pragma once

#include "shell/pages/WizardPage.h"

class QButtonGroup;
class QLabel;

// "S2": terrain roughness, building class and the height above the ground. Beside the
// classes the page says which one the building's size calls for; the choice stays the user's.
class PageS2 : public WizardPage
{
    Q_OBJECT

public:
    explicit PageS2(WindAnalysis& analysis, QWidget* parent = nullptr);

    void refreshFromModel() override;

private:
    QButtonGroup* m_roughness = nullptr;
    QButtonGroup* m_classes = nullptr;
    QLabel* m_suggestedClass = nullptr;
};
