#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class WindAnalysis;
class INotifier;

// The drag coefficient Ca of a multi-storey building, read off the standard's charts for
// low- and high-turbulence wind. Each chart comes as two pictures of the data folder: the
// chart shown to the user and its value map, a picture of the same pixel grid whose red
// component holds 100 × Ca at the chart point of that pixel. Core never loads pictures:
// it reads the value map through a function and asks the window to show the chart.

enum class Turbulence
{
    Low,  // letter 'b', "Vento de Baixa Turbulência", chart qzb_vbt.bmp
    High, // letter 'a', "Vento de Alta Turbulência", chart qzb_vat.bmp
};

// Where a chart's axes lie in its pictures: x from l1/l2 (larger ratios to the left), y
// from h/l1 (larger ratios upwards), both on logarithmic scales.
struct DragChartGeometry
{
    double widthRatioMin; // l1/l2
    double widthRatioMax;
    double heightRatioMin; // h/l1
    double heightRatioMax;
    double rawX0, rawXPerDecade; // raw x = trunc(rawX0 − log10(l1/l2) · rawXPerDecade)
    double rawY0, rawYPerDecade; // raw y = trunc(rawY0 − log10(h/l1) · rawYPerDecade)
    double scale;                // pixel = trunc(raw · scale)
    int pictureWidth;            // size of the chart picture and its page image
    int pictureHeight;

    // Continuous positions of a ratio in the picture (drawing the chart) and back.
    double xOf(double widthRatio) const;
    double yOf(double heightRatio) const;
    double widthRatioAt(double x) const;
    double heightRatioAt(double y) const;
};

const DragChartGeometry& dragChartGeometry(Turbulence t);

// The letter of a turbulence ('b' low, 'a' high) and back; another letter gives nothing.
char turbulenceLetter(Turbulence t);
std::optional<Turbulence> turbulenceOfLetter(char letter);

// The letter of the wind kind chosen on the page (CaWind: 0 low, 1 high); any other
// number gives a letter readDragCoefficients refuses.
char caWindLetter(int caWind);

// "qzb_vbt.bmp" / "qzb_vat.bmp" and "qzb_vbtval.bmp" / "qzb_vatval.bmp".
std::string dragChartFileName(Turbulence t);
std::string dragValueMapFileName(Turbulence t);

// A point of a chart, in pixels from the picture's top-left corner.
struct ChartPoint
{
    int x = 0;
    int y = 0;

    bool operator==(const ChartPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const ChartPoint& o) const { return !(*this == o); }
};

// The pixel of the chart point of a building: h/l1 and l1/l2, each first moved into the
// chart's range (a ratio that is not a number counts as the range's lower end).
ChartPoint dragChartPoint(Turbulence t, double h, double l1, double l2);

// Reads the colour of a value map pixel (red in the lowest byte); empty outside the
// picture.
using PixelReader = std::function<std::optional<std::uint32_t>(int x, int y)>;

// Ca coded in a value map colour: the red byte as hundredths, rounded to the nearest
// tenth, halves upwards (125 gives 1.3, 124 gives 1.2).
double caFromColour(std::uint32_t colour);

// Ca at the chart point of a building, with that point. Empty when the value map has no
// pixel there (a picture smaller than the chart).
std::optional<double> lowTurbulenceCa(const PixelReader& valueMap, double h, double l1, double l2,
                                      int& x, int& y);
std::optional<double> highTurbulenceCa(const PixelReader& valueMap, double h, double l1, double l2,
                                       int& x, int& y);

// Where the value maps come from: the files of the data folder for the window and the
// command line, pictures of their own in tests.
class IDragChartFiles
{
public:
    virtual ~IDragChartFiles() = default;
    // The value map of a chart; an empty reader when there is none. A file that is there
    // but cannot be used throws DataFileError saying what is wrong with it.
    virtual PixelReader valueMap(Turbulence t) = 0;
    // The full paths, for messages.
    virtual std::string valueMapPath(Turbulence t) const = 0;
    virtual std::string chartPath(Turbulence t) const = 0;
};

// The two points of a reading: wind at 0° and at 90°.
struct DragMarkers
{
    ChartPoint at0;
    ChartPoint at90;
};

// The chart shown on the page.
class IDragChartPicture
{
public:
    virtual ~IDragChartPicture() = default;
    // Loads the chart afresh from its file, replacing what was shown, and draws the markers
    // on it (none when markers is null). False, with the picture as it was, when there is
    // no chart; DataFileError, with the picture as it was, when its file cannot be used.
    virtual bool showChart(Turbulence t, const DragMarkers* markers) = 0;
};

enum class DragReadResult
{
    Done,
    BadLetter,       // the warning was shown; nothing changed
    ValueMapMissing, // ca0 and ca90 unchanged
    ChartMissing,    // ca0 and ca90 written, the picture as it was
};

// Ca for wind at 0° (l1 = b, l2 = a) and at 90° (l1 = a, l2 = b) from the value map of the
// letter's chart; then, when a picture is given, the chart is shown with the two points
// marked. Both values are written only when both were read. A data file that cannot be
// used throws DataFileError: a value map's before anything is written, a chart's after.
DragReadResult readDragCoefficients(char letter, double h, double a, double b, double& ca0,
                                    double& ca90, IDragChartFiles& files, IDragChartPicture* chart,
                                    INotifier& notifier, DragMarkers* markers = nullptr);

// The wind kind was chosen, or the page "Ca" entered: Ca0 and Ca90 from the dimensions a,
// b and h (read silently) and the chosen chart. A missing value map leaves Ca0 and Ca90 as
// they were and marks them as not computed; a data file that is missing or cannot be used
// is named, with what is wrong with it, in a warning once per file for the whole run. Dimensions
// that are not all positive give no reading (the values are not computed) and the chart without
// markers.
void updateDragCoefficients(WindAnalysis& a, IDragChartFiles& files, IDragChartPicture* chart,
                            INotifier& notifier);

// The texts shown on the page and in messages.
extern const char* const kCaNotComputed; // "Não calculado"
std::string caMissingFileMessage(const std::string& path, bool valueMap);
// A data file's fault (a DataFileError's message) and what it left undone.
std::string caFileFaultMessage(const std::string& fault, bool valueMap);
