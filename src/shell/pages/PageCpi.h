#pragma once

#include "shell/pages/WizardPage.h"

#include <array>

class ClickableLabel;
class INotifier;
class QButtonGroup;
class QLabel;
class QPushButton;

// "Cpi": the nine ways of choosing the internal pressure coefficient of a shed, with the
// pairs the record works out for them; the selected option's pair is the one in force, and
// the page shows the values each wind direction is to be worked with.
class PageCpi : public WizardPage
{
    Q_OBJECT

public:
    PageCpi(WindAnalysis& analysis, INotifier& notifier, QWidget* parent = nullptr);

    void refreshFromModel() override;

private:
    // "Calcular Cpi de acordo com as áreas das aberturas".
    void calculateFromOpenings();

    INotifier& m_notifier;
    QButtonGroup* m_options = nullptr;
    QButtonGroup* m_faces = nullptr;             // the permeable pair of option 0
    QWidget* m_facesRow = nullptr;               // its two choices, open with option 0 only
    QLabel* m_cases = nullptr;                   // the values in force for 0° and 90°
    std::array<ClickableLabel*, 4> m_dominant{}; // the captions of options 2 to 5
    QLabel* m_result = nullptr;                  // the result line of option 7
    QPushButton* m_calculate = nullptr;          // butCalcular
};
