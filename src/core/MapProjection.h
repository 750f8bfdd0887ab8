#pragma once

#include <stdexcept>
#include <string>

class DataFolder;

// A place in decimal degrees (south and west negative).
struct GeoPoint
{
    double lat = 0;
    double lon = 0;
};

// A position on the map picture, in pixels from its top-left corner. The pixel (i, j)
// covers [i, i+1) × [j, j+1).
struct PixelPoint
{
    double x = 0;
    double y = 0;
};

// Failure to read the projection file; the message names the file and the fault.
class MapProjectionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How the map picture was drawn: an equirectangular projection with the longitudes
// shortened by the cosine of a central latitude, so that Brazil keeps its shape. The
// parameters come from a small text file beside the pictures, so an engineer who
// replaces the map with one of their own replaces its projection with it.
class MapProjection
{
public:
    static constexpr const char* kFileName = "mapa_projecao.ini";

    MapProjection(double lonCentre, double latCentre, double xCentre, double yCentre,
                  double pixelsPerDegree);

    // Reads Imagens/mapa_projecao.ini of the data folder.
    static MapProjection load(const DataFolder& data);
    static MapProjection loadFile(const std::string& path);
    // sourceName names the text in error messages.
    static MapProjection parse(const std::string& text, const std::string& sourceName);

    PixelPoint toPixel(double lat, double lon) const;
    GeoPoint toLatLon(double x, double y) const;

    double lonCentre() const { return m_lonCentre; }
    double latCentre() const { return m_latCentre; }
    double xCentre() const { return m_xCentre; }
    double yCentre() const { return m_yCentre; }
    double pixelsPerDegree() const { return m_pixelsPerDegree; }

private:
    double m_lonCentre;
    double m_latCentre;
    double m_xCentre;
    double m_yCentre;
    double m_pixelsPerDegree;
    double m_xScale; // pixels per degree of longitude
};
