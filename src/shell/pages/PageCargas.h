#pragma once

#include "core/LoadCases.h"
#include "core/WindAnalysis.h"
#include "shell/pages/WizardPage.h"

#include <optional>
#include <vector>

class DiagramBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// "Cargas": what the structure is designed with. For a shed, the pressure on every zone and
// edge strip in each load case, a case per column and the governing values at the end,
// beside the drawing of the chosen case's net coefficients; for a multi-storey building,
// the force on each storey and their profile. Worked out from the record on entry, unless
// nothing the loads read has changed since they were last shown.
class PageCargas : public WizardPage
{
    Q_OBJECT

public:
    explicit PageCargas(WindAnalysis& analysis, QWidget* parent = nullptr);

    void enterPage();

    // The case whose drawing shows (its index in the cases, -1 for none).
    int selectedCase() const;
    const std::vector<LoadCase>& cases() const { return m_cases; }

signals:
    // "Exportar casos de carga…" was pressed.
    void exportRequested();

private:
    QWidget* buildShedView();
    QWidget* buildStoreyView();
    void showShedLoads();
    void showStoreyForces();
    void showCase(int index);

    QStackedWidget* m_views = nullptr;
    QLabel* m_strips = nullptr;
    QTableWidget* m_table = nullptr;
    QComboBox* m_caseBox = nullptr;
    DiagramBox* m_caseDrawing = nullptr;
    QLabel* m_storeyNote = nullptr;
    QTableWidget* m_storeys = nullptr;
    DiagramBox* m_profile = nullptr;
    QPushButton* m_export = nullptr;
    std::vector<LoadCase> m_cases;
    std::optional<WindAnalysis> m_shownFor; // the record as it was when last worked out
};
