#pragma once

#include "shell/pages/WizardPage.h"

class DiagramBox;
class QLabel;

// "Ce Paredes": the external pressure coefficients of the walls, drawn for wind at 0° and
// at 90°, and the edge strips with their local coefficient. The record's coefficients are worked
// out by the page flow on entry; the page draws them then (enterPage) and keeps the drawings until
// the next entry.
class PageCpeParedes : public WizardPage
{
    Q_OBJECT

public:
    explicit PageCpeParedes(WindAnalysis& analysis, QWidget* parent = nullptr);

    void enterPage();

    const DiagramBox* diagram0() const { return m_diagram0; }
    const DiagramBox* diagram90() const { return m_diagram90; }
    const DiagramBox* strips() const { return m_strips; }

private:
    DiagramBox* m_diagram0 = nullptr;
    DiagramBox* m_diagram90 = nullptr;
    DiagramBox* m_strips = nullptr; // the edge strips (cpe médio)
    QLabel* m_note = nullptr;
};
