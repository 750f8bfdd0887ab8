/*
 * Turns a building's proportions into pixels of a chart and the colours there into Ca.
 * updateDragCoefficients drives it: it reads the dimensions, has readDragCoefficients look up both
 * wind directions in the value map, stores the outcome in the WindAnalysis and then shows the
 * chart. CaComputed tells whether Ca0 and Ca90 belong to the present building, since a failed
 * reading leaves the older numbers in place. The value map decides the result; a chart that cannot
 * be shown only causes a warning.
 */
#include "core/DragCoefficient.h"

#include "core/DataPicture.h"
#include "core/FieldValue.h"
#include "core/Notifier.h"
#include "core/WindAnalysis.h"

#include <cmath>

namespace {
// The two charts' pixel grids; the shown charts and the value maps are drawn on them.
const DragChartGeometry kLowTurbulence{0.2, 4, 0.5, 40, 309, 475, 528, 300, 0.6, 434, 401};
const DragChartGeometry kHighTurbulence{0.2, 4, 0.5, 6, 281, 396.97, 295, 342.12, 0.7, 426, 314};

// Ratios outside a chart are read at its nearer end. Not-a-number (a zero divided by a
// zero) is read at the lower end, so no conversion below ever sees it.
double moveIntoRange(double value, double lo, double hi)
{
    // Written as a negated comparison because every comparison with a NaN is false; value <= lo
    // would let it through to the logarithm and the conversion to int.
    if (!(value > lo))
        return lo;
    return value > hi ? hi : value;
}

std::optional<double> readCa(Turbulence t, const PixelReader& valueMap, double h, double l1,
                             double l2, int& x, int& y)
{
    const ChartPoint p = dragChartPoint(t, h, l1, l2);
    // The point is handed out before the map is consulted, so the caller gets it even when no
    // value can be read.
    x = p.x;
    y = p.y;
    // Calling an empty std::function would throw bad_function_call, so a missing map is caught
    // here.
    if (!valueMap)
        return std::nullopt;
    const std::optional<std::uint32_t> colour = valueMap(p.x, p.y);
    if (!colour)
        return std::nullopt;
    return caFromColour(*colour);
}

const char* const kBadLetter =
    "Uso incorreto da leitura do coeficiente de arrasto\nturbulência pode ser somente 'a' ou 'b'.";
} // namespace

const char* const kCaNotComputed = "Não calculado";

double DragChartGeometry::xOf(double widthRatio) const
{
    // log10(1) is 0, so a square plan lies at rawX0 · scale: 309 · 0.6 = 185.4 on the
    // low-turbulence chart. Unlike dragChartPoint, nothing is truncated or moved into range; a
    // ratio must be above 0.
    return (rawX0 - std::log10(widthRatio) * rawXPerDecade) * scale;
}

double DragChartGeometry::yOf(double heightRatio) const
{
    return (rawY0 - std::log10(heightRatio) * rawYPerDecade) * scale;
}

double DragChartGeometry::widthRatioAt(double x) const
{
    // Inverse of xOf; on the low-turbulence chart x = 185.4 gives 10^0 = 1.
    return std::pow(10.0, (rawX0 - x / scale) / rawXPerDecade);
}

double DragChartGeometry::heightRatioAt(double y) const
{
    return std::pow(10.0, (rawY0 - y / scale) / rawYPerDecade);
}

const DragChartGeometry& dragChartGeometry(Turbulence t)
{
    return t == Turbulence::Low ? kLowTurbulence : kHighTurbulence;
}

char turbulenceLetter(Turbulence t)
{
    return t == Turbulence::Low ? 'b' : 'a';
}

std::optional<Turbulence> turbulenceOfLetter(char letter)
{
    if (letter == 'b')
        return Turbulence::Low;
    if (letter == 'a')
        return Turbulence::High;
    return std::nullopt;
}

char caWindLetter(int caWind)
{
    if (caWind == 0)
        return 'b';
    if (caWind == 1)
        return 'a';
    // Any letter turbulenceOfLetter does not know would do here; the reading then ends in
    // BadLetter.
    return '?';
}

std::string dragChartFileName(Turbulence t)
{
    return std::string("qzb_v") + turbulenceLetter(t) + "t.bmp";
}

std::string dragValueMapFileName(Turbulence t)
{
    return std::string("qzb_v") + turbulenceLetter(t) + "tval.bmp";
}

ChartPoint dragChartPoint(Turbulence t, double h, double l1, double l2)
{
    const DragChartGeometry& g = dragChartGeometry(t);
    const double r = moveIntoRange(h / l1, g.heightRatioMin, g.heightRatioMax);
    const double s = moveIntoRange(l1 / l2, g.widthRatioMin, g.widthRatioMax);
    // Truncation happens twice, on the raw grid and again after scaling, and dropping the first
    // can move the point by a pixel. Low turbulence with h = 40 and l1 = l2 = 20: r = 2 and s = 1,
    // raw (309, 437) from 437.69, scaled (185.4, 262.2), pixel (185, 262).
    const int rawX = static_cast<int>(std::trunc(g.rawX0 - std::log10(s) * g.rawXPerDecade));
    const int rawY = static_cast<int>(std::trunc(g.rawY0 - std::log10(r) * g.rawYPerDecade));
    return {static_cast<int>(std::trunc(rawX * g.scale)),
            static_cast<int>(std::trunc(rawY * g.scale))};
}

double caFromColour(std::uint32_t colour)
{
    const int red = static_cast<int>(colour & 0xffu);
    // Integer division does the rounding: red 118 gives 123 / 10 = 12, hence 1.2. Green and blue
    // play no part.
    return ((red + 5) / 10) * 0.1;
}

std::optional<double> lowTurbulenceCa(const PixelReader& valueMap, double h, double l1, double l2,
                                      int& x, int& y)
{
    return readCa(Turbulence::Low, valueMap, h, l1, l2, x, y);
}

std::optional<double> highTurbulenceCa(const PixelReader& valueMap, double h, double l1, double l2,
                                       int& x, int& y)
{
    return readCa(Turbulence::High, valueMap, h, l1, l2, x, y);
}

DragReadResult readDragCoefficients(char letter, double h, double a, double b, double& ca0,
                                    double& ca90, IDragChartFiles& files, IDragChartPicture* chart,
                                    INotifier& notifier, DragMarkers* markers)
{
    const std::optional<Turbulence> t = turbulenceOfLetter(letter);
    if (!t) {
        notifier.showMessage(kBadLetter, MessageIcon::Warning);
        return DragReadResult::BadLetter;
    }
    // Fetched once for both directions; if it throws, ca0, ca90 and the markers are still
    // untouched.
    const PixelReader valueMap = files.valueMap(*t);
    const auto lookup = *t == Turbulence::High ? highTurbulenceCa : lowTurbulenceCa;
    DragMarkers points;
    // The sides swap between the two lookups. With h = 40, a = 20, b = 10 the ratios are h/l1 = 4
    // and l1/l2 = 0.5 at 0°, then 2 and 2 at 90°.
    const std::optional<double> at0 = lookup(valueMap, h, b, a, points.at0.x, points.at0.y);
    const std::optional<double> at90 = lookup(valueMap, h, a, b, points.at90.x, points.at90.y);
    if (!at0 || !at90)
        return DragReadResult::ValueMapMissing;
    // Reached only with both values in hand, so the caller never holds one new and one old
    // coefficient.
    ca0 = *at0;
    ca90 = *at90;
    if (markers)
        *markers = points;
    if (chart && !chart->showChart(*t, &points))
        return DragReadResult::ChartMissing;
    return DragReadResult::Done;
}

std::string caMissingFileMessage(const std::string& path, bool valueMap)
{
    return caFileFaultMessage(
        "O arquivo de dados \"" + path + "\" está faltando ou não pôde ser lido.", valueMap);
}

std::string caFileFaultMessage(const std::string& fault, bool valueMap)
{
    return fault + "\n" +
           (valueMap ? "Os coeficientes de arrasto não foram calculados."
                     : "O ábaco do coeficiente de arrasto não pôde ser mostrado.");
}

void updateDragCoefficients(WindAnalysis& a, IDragChartFiles& files, IDragChartPicture* chart,
                            INotifier& notifier)
{
    // The fallback 0 sends a dimension that cannot be read into the branch without a reading
    // below.
    const char letter = caWindLetter(a.CaWind);
    const double dimA = readOr(a, Field::DimA, 0);
    const double dimB = readOr(a, Field::DimB, 0);
    const double dimH = readOr(a, Field::DimH, 0);

    const auto reportOnce = [&](const std::string& path, const std::string& message) {
        // insert reports true only for a path not yet in the set, so later failures of the same
        // file stay silent. The set lives in the WindAnalysis, and a chart and its value map count
        // separately.
        if (a.MissingFilesReported.insert(path).second)
            notifier.showMessage(message, MessageIcon::Warning);
    };
    const auto showChart = [&](Turbulence t, const DragMarkers* markers) {
        if (!chart)
            return;
        const std::string path = files.chartPath(t);
        try {
            if (!chart->showChart(t, markers))
                reportOnce(path, caMissingFileMessage(path, false));
        } catch (const DataFileError& e) {
            reportOnce(path, caFileFaultMessage(e.what(), false));
        }
    };

    const std::optional<Turbulence> t = turbulenceOfLetter(letter);
    // A building without a plan or a height has no point on the charts (its ratios are
    // infinite or undefined): nothing is read, and the chart is shown unmarked.
    if (!(dimA > 0 && dimB > 0 && dimH > 0) || !std::isfinite(dimA * dimB * dimH)) {
        // The product test also stops finite dimensions that overflow together, such as 1e200,
        // 1e200 and 1.
        a.CaComputed = false;
        if (t)
            showChart(*t, nullptr);
        return;
    }

    DragMarkers markers;
    // Stays as it is when the reading throws, so an unusable map and an absent one share a case
    // below; fault tells them apart.
    DragReadResult result = DragReadResult::ValueMapMissing;
    std::string fault;
    try {
        // No chart is passed, so that showing it goes through showChart above, with its own
        // warnings.
        result = readDragCoefficients(letter, dimH, dimA, dimB, a.Ca0, a.Ca90, files, nullptr,
                                      notifier, &markers);
    } catch (const DataFileError& e) {
        fault = e.what();
    }
    switch (result) {
    case DragReadResult::Done:
        a.CaComputed = true;
        showChart(*t, &markers);
        break;
    case DragReadResult::BadLetter:
        a.CaComputed = false;
        break;
    case DragReadResult::ValueMapMissing: {
        // The values of the building before stay in the record, but they are not this
        // building's: shown and reported as not computed.
        a.CaComputed = false;
        // t holds a value here: a letter without a turbulence would have ended in BadLetter before
        // the map was asked for.
        const std::string path = files.valueMapPath(*t);
        reportOnce(path, fault.empty() ? caMissingFileMessage(path, true)
                                       : caFileFaultMessage(fault, true));
        // The chart is still worth showing, without markers.
        showChart(*t, nullptr);
        break;
    }
    case DragReadResult::ChartMissing:
        break; // no chart was given to the reading
    }
}
