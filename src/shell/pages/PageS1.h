#pragma once

#include "shell/pages/WizardPage.h"

class DataFolder;
class QButtonGroup;
class QGroupBox;
class QLabel;
class S1Picture;

// "S1": the topography case, the slope fields of the slopes-and-hills case with the
// factor worked out from them, and the picture whose regions select the cases.
class PageS1 : public WizardPage
{
    Q_OBJECT

public:
    PageS1(WindAnalysis& analysis, const DataFolder& data, QWidget* parent = nullptr);

    void refreshFromModel() override;

private:
    QButtonGroup* m_cases = nullptr;
    QGroupBox* m_slopes = nullptr;
    QLabel* m_status = nullptr;
    S1Picture* m_picture = nullptr;
};
