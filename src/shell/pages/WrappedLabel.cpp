/*
 * Remembers label heights by width. A change of text, wrapping, format, margin or indent is found
 * by comparing with m_asked at the next query, while font, style and similar changes arrive as
 * events that empty the store.
 */
#include "shell/pages/WrappedLabel.h"

#include <QEvent>

int WrappedLabel::heightForWidth(int width) const
{
    const Asked asked{text(), wordWrap(), textFormat(), margin(), indent()};
    if (!(asked == m_asked)) {
        m_heights.clear();
        m_asked = asked;
    }
    if (const auto known = m_heights.constFind(width); known != m_heights.cend())
        return *known;
    // The seventeenth different width drops the sixteen heights held.
    if (m_heights.size() >= kWidthsKept)
        m_heights.clear();
    const int height = QLabel::heightForWidth(width);
    m_heights.insert(width, height);
    return height;
}

bool WrappedLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::PolishRequest:
    case QEvent::Polish:
        m_heights.clear();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}
