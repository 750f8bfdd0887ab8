#pragma once

#include "shell/pages/WizardPage.h"

class DiagramBox;
class QLabel;

// "Ce Telhado": the external pressure coefficients of the roof, drawn for wind at 0° and
// 90° and, for the mono-pitch roof, at -90°, beside the edge strips of the roof. The group boxes
// are arranged by roof kind on entry, when the page draws the coefficients the page flow has just
// worked out.
class PageCpeTelhado : public WizardPage
{
    Q_OBJECT

public:
    explicit PageCpeTelhado(WindAnalysis& analysis, QWidget* parent = nullptr);

    void enterPage();

    const DiagramBox* diagram(int index) const { return m_diagrams[index]; }
    const DiagramBox* strips() const { return m_strips; }

private:
    // GroupBox7 (0°), GroupBox8 (90°), GroupBox9 (-90°, mono-pitch roof only).
    DiagramBox* m_diagrams[3] = {};
    DiagramBox* m_strips = nullptr; // the edge strips (cpe médio), none on an arched roof
    QLabel* m_note = nullptr;
};
