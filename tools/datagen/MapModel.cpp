/*
 * Prepares once, in the constructor, what the map and its mask share: the outlines, the speed at
 * each pixel centre and the pixels that carry a speed. Geographic points go through toPixel into
 * painter paths, while the speed grid runs the projection backwards from pixels. The projection
 * must be loaded before the constructor body runs, as both directions use it there.
 */
#include "MapModel.h"

#include <QPainter>

#include <cmath>

MapModel::MapModel(const QString& dataDir)
    : projection(MapProjection::loadFile((dataDir + "/mapa_projecao.ini").toStdString())),
      states(loadRegions(dataDir + "/brasil_estados.txt")),
      neighbours(loadRegions(dataDir + "/paises_vizinhos.txt")),
      field(SpeedField::loadFile((dataDir + "/v0_pontos.txt").toStdString()))
{
    // Where two outlines running the same way overlap, winding filling keeps the overlap; odd-even
    // filling would punch a hole there.
    brazil.setFillRule(Qt::WindingFill);
    for (const Region& r : states)
        brazil.addPath(path(r));

    speeds.width = kWidth;
    speeds.height = kHeight;
    speeds.values.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (int j = 0; j < kHeight; ++j)
        for (int i = 0; i < kWidth; ++i) {
            // The half pixel moves from the corner to the centre: pixel (0, 0) is sampled at (0.5,
            // 0.5).
            const GeoPoint g = projection.toLatLon(i + 0.5, j + 0.5);
            speeds.values[static_cast<std::size_t>(j) * kWidth + i] = field.at(g.lon, g.lat);
        }

    // The land as the raster engine fills it (pixel centres inside), then widened.
    QImage land(kWidth, kHeight, QImage::Format_Grayscale8);
    land.fill(0);
    {
        // The inner scope ends the painter before the image is copied and read.
        QPainter p(&land);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(brazil);
    }
    coded = land;
    // A margin of 2.0 gives a 5 × 5 search square, cut to a disc below: offset (1, 1) counts, as 2
    // <= 4, but (2, 1) does not, as 5 > 4.
    const int r = static_cast<int>(std::ceil(kCoastMargin));
    for (int j = 0; j < kHeight; ++j)
        for (int i = 0; i < kWidth; ++i) {
            // Reads come from land and writes go to coded, so a pixel just added cannot widen the
            // area further.
            if (land.constScanLine(j)[i])
                continue;
            bool near = false;
            for (int dj = -r; dj <= r && !near; ++dj)
                for (int di = -r; di <= r && !near; ++di) {
                    const int x = i + di, y = j + dj;
                    near = x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
                           di * di + dj * dj <= kCoastMargin * kCoastMargin &&
                           land.constScanLine(y)[x];
                }
            if (near)
                coded.scanLine(j)[i] = 255;
        }
}

QPointF MapModel::toPixel(const LonLat& p) const
{
    // The projection takes latitude first, whereas LonLat holds longitude first.
    const PixelPoint px = projection.toPixel(p.lat, p.lon);
    return {px.x, px.y};
}

QPainterPath MapModel::path(const Polygon& polygon) const
{
    QPainterPath result;
    result.setFillRule(Qt::OddEvenFill);
    for (const Ring& ring : polygon) {
        QPolygonF poly;
        for (const LonLat& p : ring)
            poly << toPixel(p);
        result.addPolygon(poly);
        result.closeSubpath();
    }
    return result;
}

QPainterPath MapModel::path(const Region& region) const
{
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for (const Polygon& polygon : region.parts)
        result.addPath(path(polygon));
    return result;
}
