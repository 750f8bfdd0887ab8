/*
 * Draws a picture in the middle of a fixed white area and reports left clicks in the area's own
 * coordinates. Loading keeps just the path; a later paint reads the pixels into m_picture, and the
 * paints after it reuse them.
 */
#include "shell/pages/S1Picture.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

S1Picture::S1Picture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgS1"));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
}

bool S1Picture::load(const QString& path)
{
    m_picture = QImage();
    m_path = QImageReader(path).canRead() ? path : QString();
    update();
    return hasPicture();
}

void S1Picture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_picture.isNull() && hasPicture()) {
        m_picture = QImage(m_path);
        // Unreadable after all (a broken body behind a sound header): white, once.
        if (m_picture.isNull())
            m_path.clear();
    }
    if (m_picture.isNull())
        return;
    // A picture of 193 × 280 starts at (100, 100); one larger than the area gets a negative origin
    // and loses its edges.
    const QPoint origin((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
    p.drawImage(origin, m_picture);
}

void S1Picture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    emit clicked(at.x(), at.y());
    event->accept();
}
