#pragma once

#include "shell/pages/WizardPage.h"

#include <array>

class ClickableLabel;
class INotifier;
class QButtonGroup;
class QLabel;
class QPushButton;

// "Cpi": the nine ways of choosing the internal pressure coefficient of a shed, with the
// pairs the record works out for them; the selected option's pair is the one in force.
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
    std::array<ClickableLabel*, 4> m_dominant{}; // the captions of options 2 to 5
    QLabel* m_result = nullptr;                  // the result line of option 7
    QPushButton* m_calculate = nullptr;          // butCalcular
};
