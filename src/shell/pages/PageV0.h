#pragma once

#include "core/Capitals.h"
#include "core/V0Map.h"
#include "diagrams/MapPicture.h"
#include "shell/IsoplethSetting.h"
#include "shell/pages/WizardPage.h"

#include <optional>
#include <vector>

class DataFolder;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "V0": the basic wind speed, typed or taken from the isopleth map. Moving the pointer
// over the map shows the speed under it; a click (the button's release) places the pin
// and puts the speed into txtV0. A place can also be given by its latitude and
// longitude or chosen among the state capitals: V0 is then read at the place itself.
// The map is the program's approximation or the isopleths of a file chosen in the
// settings, whose lines are drawn over it; the caption under the map says which.
class PageV0 : public WizardPage
{
    Q_OBJECT

public:
    // Reads the map, its mask and the pin; throws MapPictureError when one is missing.
    // Without the projection or the capitals file only the place entry is unavailable.
    PageV0(WindAnalysis& analysis, const DataFolder& data, QWidget* parent = nullptr);

    // On entering the page: the pin is drawn where the record has it. The typed V0 and
    // the pin stay as they are; only a click or a place entry changes them.
    void enterPage();

    // The map is drawn with its pin before the page is laid out: showing it changes nothing.
    void prepareWhileHidden() override;
    // txtV0 from the record when it differs (after New or Open), and the pin when the
    // record's marker moved.
    void refreshFromModel() override;

    // The map as shown, pin included.
    const QImage& shownMap() const { return m_shown; }

    // The isopleth map V0 is read from; problem says why a file of the settings could not
    // be used (the approximation is used instead).
    void setIsopleths(const IsoplethChoice& isopleths, const QString& problem);

protected:
    // The map is drawn when the page is first shown, not when the window is built.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerMoved(int x, int y);
    void placeAt(int x, int y);
    void placeByCoordinates();
    void capitalChosen(int index);
    void takeResult(const MarkerResult& result);
    void redrawPin();
    void showLabel(const QString& text);
    void siteTyped();
    void showSite();
    void showPinSpeed();

    MapPicture m_pictures;
    V0Map m_v0Map;
    IsoplethChoice m_isopleths;
    std::vector<Capital> m_capitals;

    QLineEdit* m_v0 = nullptr;
    QLabel* m_map = nullptr;
    QLabel* m_speed = nullptr;
    QLabel* m_source = nullptr;
    QLineEdit* m_latitude = nullptr;
    QLineEdit* m_longitude = nullptr;
    QPushButton* m_mark = nullptr;
    QComboBox* m_capitalList = nullptr;

    QImage m_shown;
    int m_drawnX = -1; // the marker the shown map has its pin at
    int m_drawnY = -1;
};
