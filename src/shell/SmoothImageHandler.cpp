/*
 * Stands between a document layout and the image handler it already had. install registers this
 * object in that handler's place and keeps the old one as m_inner. Sizes are passed through
 * unchanged, so the page layout stays the same; drawObject either hands the picture on or draws a
 * copy from reduced, which keeps its copies for later repaints.
 */
#include "shell/SmoothImageHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace {
// The screen copies of a long report's pictures: a few megabytes.
constexpr qsizetype kReducedBytes = 32 * 1024 * 1024;
} // namespace

SmoothImageHandler::SmoothImageHandler(QTextObjectInterface* inner, QObject* parent)
    : QObject(parent), m_inner(inner), m_reduced(kReducedBytes)
{
}

void SmoothImageHandler::install(QTextDocument& document)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    QTextObjectInterface* inner = layout->handlerForObject(QTextFormat::ImageObject);
    if (!inner || dynamic_cast<SmoothImageHandler*>(inner))
        return;
    // The layout becomes the parent and deletes the handler with itself.
    layout->registerHandler(QTextFormat::ImageObject, new SmoothImageHandler(inner, layout));
}

QSizeF SmoothImageHandler::intrinsicSize(QTextDocument* document, int position,
                                         const QTextFormat& format)
{
    return m_inner->intrinsicSize(document, position, format);
}

void SmoothImageHandler::drawObject(QPainter* painter, const QRectF& rect,
                                    QTextDocument* document, int position,
                                    const QTextFormat& format)
{
    const QVariant resource = document->resource(
        QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    const QImage picture =
        resource.typeId() == QMetaType::QImage ? resource.value<QImage>() : QImage();
    const qreal deviceRatio = painter->device() ? painter->device()->devicePixelRatio() : 1;
    // In device pixels: a 300 x 200 rect at ratio 2 gives 600 x 400. A 1200 x 800 picture is then
    // reduced, while a 600 x 400 one goes to the inner handler.
    const QSize target = (rect.size() * deviceRatio).toSize();
    const bool plainPlacement = painter->transform().type() <= QTransform::TxTranslate;
    if (picture.isNull() || !plainPlacement || target.isEmpty() ||
        (target.width() >= picture.width() && target.height() >= picture.height())) {
        m_inner->drawObject(painter, rect, document, position, format);
        return;
    }
    painter->drawImage(rect, reduced(picture, target, deviceRatio));
}

QImage SmoothImageHandler::reduced(const QImage& picture, QSize size, qreal deviceRatio)
{
    // cacheKey changes when the image's contents change, so an altered picture does not find its
    // old copy.
    const QString key = QStringLiteral("%1 %2 %3")
                            .arg(picture.cacheKey())
                            .arg(size.width())
                            .arg(size.height());
    if (const QImage* kept = m_reduced.object(key))
        return *kept;
    QImage small = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    small.setDevicePixelRatio(deviceRatio);
    const QImage result = small;
    // insert deletes the new object at once if its cost exceeds the cache's limit, so the caller
    // gets result, which shares the pixels, and the pointer is not used again.
    m_reduced.insert(key, new QImage(std::move(small)), qMax<qsizetype>(1, result.sizeInBytes()));
    return result;
}
