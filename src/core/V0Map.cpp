#include "core/V0Map.h"

#include "core/DataFolder.h"

#include <algorithm>
#include <cmath>
#include <utility>

V0Map::V0Map(MaskReader mask, std::optional<MapProjection> projection,
             std::optional<SpeedField> field)
    : m_mask(std::move(mask)), m_projection(std::move(projection)), m_field(std::move(field))
{
}

V0Map V0Map::load(const DataFolder& data, MaskReader mask)
{
    std::optional<MapProjection> projection;
    std::optional<SpeedField> field;
    // Both are helps beyond the mask: a data folder of older pictures still reads V0.
    try {
        projection = MapProjection::load(data);
    } catch (const MapProjectionError&) {
    }
    try {
        field = SpeedField::load(data);
    } catch (const SpeedFieldError&) {
    }
    return V0Map(std::move(mask), std::move(projection), std::move(field));
}

void V0Map::setIsopleths(std::shared_ptr<const IsoplethMap> isopleths, std::string fileName)
{
    m_isopleths = std::move(isopleths);
    m_isoplethFile = m_isopleths ? std::move(fileName) : std::string();
}

bool V0Map::coded(int x, int y) const
{
    if (!m_mask)
        return false;
    const std::optional<std::uint32_t> colour = m_mask(x, y);
    return colour && maskSpeedTenths(*colour).has_value();
}

std::optional<double> V0Map::atPixel(int x, int y) const
{
    if (!m_projection)
        return read(x, y, 0, 0);
    const GeoPoint g = m_projection->toLatLon(x + 0.5, y + 0.5);
    return read(x, y, g.lat, g.lon);
}

std::optional<double> V0Map::atPlace(double lat, double lon) const
{
    const std::optional<std::pair<int, int>> pixel = pixelOf(lat, lon);
    if (!pixel)
        return std::nullopt;
    return read(pixel->first, pixel->second, lat, lon);
}

std::optional<std::pair<int, int>> V0Map::pixelOf(double lat, double lon) const
{
    if (!m_projection)
        return std::nullopt;
    const PixelPoint p = m_projection->toPixel(lat, lon);
    // Far outside the picture (or not a number): no pixel, and no int to hold it.
    if (!(std::abs(p.x) < 1e6) || !(std::abs(p.y) < 1e6))
        return std::nullopt;
    return std::make_pair(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

std::optional<double> V0Map::read(int x, int y, double lat, double lon) const
{
    if (!m_mask)
        return std::nullopt;
    const std::optional<std::uint32_t> colour = m_mask(x, y);
    const std::optional<double> coding = colour ? maskSpeedTenths(*colour) : std::nullopt;
    if (!coding)
        return std::nullopt;
    // Without a projection there is no place to read the lines or the field at; the
    // approximation then has its coding, the lines nothing.
    if (m_isopleths)
        return m_projection ? std::optional<double>(roundSpeedUp(m_isopleths->speedAt(lat, lon)))
                            : std::nullopt;
    if (m_field && m_projection)
        return roundSpeedUp(std::clamp(m_field->at(lon, lat), 30.0, 50.0));
    return *coding;
}
