/*
 * Keeps one scale per thread, changed by a DiagramScale object and read whenever a picture is
 * made. Nested objects must end in reverse order of creation, on their own thread, for the earlier
 * scale to return.
 */
#include "diagrams/DiagramScale.h"

#include <algorithm>

namespace {
thread_local int t_scale = 1;
} // namespace

int diagramScale()
{
    return t_scale;
}

DiagramScale::DiagramScale(int scale) : m_previous(t_scale)
{
    // Values outside 1 to 8 are brought to the nearer limit, so 0 gives 1.
    t_scale = std::clamp(scale, 1, 8);
}

DiagramScale::~DiagramScale()
{
    t_scale = m_previous;
}

QImage atDiagramScale(const QImage& picture)
{
    const int scale = diagramScale();
    if (picture.isNull() || scale == 1)
        return picture;
    QImage scaled = picture.scaled(picture.width() * scale, picture.height() * scale,
                                   Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(scale);
    return scaled;
}
