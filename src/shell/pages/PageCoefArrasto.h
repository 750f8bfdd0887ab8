#pragma once

#include "core/DragCoefficient.h"
#include "diagrams/DragChartFiles.h"
#include "shell/pages/WizardPage.h"

#include <optional>

class DataFolder;
class INotifier;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;

// "Ca": the drag coefficients of a multi-storey building for wind at 0° and at 90°, read
// off the chart of the chosen kind of wind, which is shown with the two points marked.
class PageCoefArrasto : public WizardPage
{
    Q_OBJECT

public:
    PageCoefArrasto(WindAnalysis& analysis, const DataFolder& data, INotifier& notifier,
                    QWidget* parent = nullptr);

    // On entering the page, and when the wind kind is chosen: reads Ca0 and Ca90 and
    // shows the chart of the chosen kind with a fresh pair of markers.
    void showDragCoefficients();

    void refreshFromModel() override;

    // Where Ca0 and Ca90 are read from, also when another page brings the results up to date.
    IDragChartFiles& files() { return m_files; }

    // The charts as they stand (the report copies them); null before the page's first entry.
    QImage chart(Turbulence t) const { return m_pictures ? m_pictures->image(t) : QImage(); }

private:
    void windChosen(int item);
    void showChosenChart();

    INotifier& m_notifier;
    DragChartFiles m_files;
    // Made on the first entry: until then the charts' places are white and hold no pixels.
    std::optional<DragChartPictures> m_pictures;

    QGroupBox* m_wind = nullptr; // radCaVento
    QButtonGroup* m_windItems = nullptr;
    QLabel* m_ca0 = nullptr;
    QLabel* m_ca90 = nullptr;
    QLabel* m_lowChart = nullptr;  // imgCaVBT
    QLabel* m_highChart = nullptr; // imgCaVAT
    QFrame* m_bevel = nullptr;     // bevCa
};
