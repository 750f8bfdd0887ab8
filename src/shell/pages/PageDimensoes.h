#pragma once

#include "shell/pages/WizardPage.h"

class BuildingFigure;
class QButtonGroup;
class QTabBar;
class QTableWidget;
class QTableWidgetItem;

// "Dimensões": the building kind, its dimensions with those derived from them, the areas
// of the openings in each face, and the 3D figure that turns towards what is edited.
class PageDimensoes : public WizardPage
{
    Q_OBJECT

public:
    // Hints of the opening-area grid: while the grid has the focus, and otherwise.
    static constexpr const char* kGridHintInside = "Somatório das áreas das aberturas na face (m²)";
    static constexpr const char* kGridHint = "Somatório das áreas das aberturas (m²)";

    explicit PageDimensoes(WindAnalysis& analysis, QWidget* parent = nullptr);

    void refreshFromModel() override;

    BuildingFigure* figure() const { return m_figure; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFields();
    QWidget* buildGrid();
    void fieldEntered(Field field);
    void gridRowSelected(int tableRow);
    void gridCellEdited(QTableWidgetItem* item);
    void focusMoved(QWidget* now);

    QTabBar* m_kindTabs = nullptr;
    QButtonGroup* m_roofRadios = nullptr;
    QTableWidget* m_grid = nullptr;
    BuildingFigure* m_figure = nullptr;
    // Caption and unit labels that follow the enabled state of their field.
    std::vector<std::pair<Field, QWidget*>> m_fieldLabels;
};
