#include "shell/pages/SelectableLabel.h"

#include <QEvent>

SelectableLabel::SelectableLabel(QWidget* parent) : QLabel(parent)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void SelectableLabel::layOutText()
{
    // Measuring the text for the label's width lays it out for that width.
    (void)heightForWidth(width());
}

bool SelectableLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Resize)
        layOutText();
    return handled;
}
