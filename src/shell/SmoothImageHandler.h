#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

// Draws a document's pictures made for paper (several device pixels per pixel of the
// screen) averaged down to the screen's pixels. Shown at their size by sampling, one
// device pixel in four of their thin lines and letters would be kept and the rest lost.
// Other pictures, and pictures drawn under a zoom, are left to Qt's own handler.
class SmoothImageHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // Puts the handler in front of the document layout's own picture handler. Installing
    // twice on one layout does nothing more.
    static void install(QTextDocument& document);

    QSizeF intrinsicSize(QTextDocument* document, int position,
                         const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document,
                    int position, const QTextFormat& format) override;

private:
    SmoothImageHandler(QTextObjectInterface* inner, QObject* parent);

    // The picture averaged down to `size` device pixels, made once per picture and size.
    QImage reduced(const QImage& picture, QSize size, qreal deviceRatio);

    QTextObjectInterface* m_inner; // Qt's own handler, owned by the layout like this one
    QCache<QString, QImage> m_reduced; // cost: bytes
};
