/*
 * Holds the place of the building figure: it stores the requested view, sums wheel steps and
 * paints a plain vertical gradient. Wheel turns over it and those handed on through zoomByWheel
 * add to the same total.
 */
#include "shell/pages/FigurePlaceholder.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWheelEvent>

FigurePlaceholder::FigurePlaceholder(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraFiguraDim"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(240, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FigurePlaceholder::setView(BuildingKind kind, const ViewRequest& view)
{
    m_kind = kind;
    m_view = view;
}

void FigurePlaceholder::zoomByWheel(const QWheelEvent& event)
{
    // One notch is 120 eighths of a degree; touch pads send fractions of it.
    m_wheelSteps += event.angleDelta().y() / 120;
}

void FigurePlaceholder::wheelEvent(QWheelEvent* event)
{
    zoomByWheel(*event);
    event->accept();
}

void FigurePlaceholder::paintEvent(QPaintEvent* event)
{
    ++m_paintCount;
    {
        // The inner block ends this painter before QFrame::paintEvent opens its own, since a
        // widget can have one active painter at a time.
        QPainter p(this);
        const QRect area = contentsRect();
        QLinearGradient sky(area.topLeft(), area.bottomLeft());
        sky.setColorAt(0.0, QColor(0xf4, 0xf7, 0xfb));
        sky.setColorAt(1.0, QColor(0xd9, 0xe2, 0xec));
        p.fillRect(area, sky);
    }
    QFrame::paintEvent(event);
}
