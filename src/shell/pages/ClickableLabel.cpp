/*
 * Makes a text label act as a button: a left press arms it, and a release inside its rectangle
 * emits clicked with its tag.
 */
#include "shell/pages/ClickableLabel.h"

#include <QMouseEvent>

ClickableLabel::ClickableLabel(const QString& text, int tag, QWidget* parent)
    : WrappedLabel(text, parent), m_tag(tag)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        // Accepting the press makes Qt deliver the release here too, even with the pointer
        // outside.
        event->accept();
        return;
    }
    WrappedLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // A press dragged off the text is no click, as with a button.
        if (rect().contains(event->position().toPoint()))
            emit clicked(m_tag);
        return;
    }
    WrappedLabel::mouseReleaseEvent(event);
}
