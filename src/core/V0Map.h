#pragma once

#include "core/IsoplethMap.h"
#include "core/MapProjection.h"
#include "core/MapSpeed.h"
#include "core/SpeedField.h"
#include "core/V0Origin.h"

#include <memory>
#include <optional>
#include <string>

class DataFolder;

// The map the V0 page and qzb read V0 from. By default it is the program's approximation:
// the speed field the map picture is drawn from (exact at each of its control points), or
// the mask's coding when the control point file is missing. Isopleths read from a file
// take its place once given. Either way the mask's coded area is where a place can be
// marked on the map, and every reading is to 0.1 m/s raised to the next tenth.
class V0Map
{
public:
    V0Map(MaskReader mask, std::optional<MapProjection> projection,
          std::optional<SpeedField> field);

    // The mask as given; the projection and the control points of the data folder when
    // they can be read (without them places are marked by pixel only, and the coding is
    // read).
    static V0Map load(const DataFolder& data, MaskReader mask);

    // Isopleths of a file, named by fileName in the report; nullptr goes back to the
    // approximation.
    void setIsopleths(std::shared_ptr<const IsoplethMap> isopleths, std::string fileName);

    V0Origin origin() const { return m_isopleths ? V0Origin::Isopleths : V0Origin::Approximation; }
    const IsoplethMap* isopleths() const { return m_isopleths.get(); }
    const std::string& isoplethFile() const { return m_isoplethFile; }
    const std::optional<MapProjection>& projection() const { return m_projection; }

    // Whether the mask carries a speed at the pixel: where a place can be marked.
    bool coded(int x, int y) const;

    // V0 at the centre of a pixel of the map; empty outside the coded area, or with
    // isopleths but no projection to tell where the pixel lies.
    std::optional<double> atPixel(int x, int y) const;

    // V0 at a place; empty when its pixel is outside the coded area or there is no
    // projection to find the pixel.
    std::optional<double> atPlace(double lat, double lon) const;

    // The pixel holding a place; empty without a projection or far outside the picture.
    std::optional<std::pair<int, int>> pixelOf(double lat, double lon) const;

private:
    std::optional<double> read(int x, int y, double lat, double lon) const;

    MaskReader m_mask;
    std::optional<MapProjection> m_projection;
    std::optional<SpeedField> m_field;
    std::shared_ptr<const IsoplethMap> m_isopleths;
    std::string m_isoplethFile;
};
