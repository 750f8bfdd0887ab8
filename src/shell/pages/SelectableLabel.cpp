#include "shell/pages/SelectableLabel.h"

#include <QEvent>

SelectableLabel::SelectableLabel(QWidget* parent) : WrappedLabel(parent)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void SelectableLabel::layOutText()
{
    // Measuring the text for the label's width lays it out for that width (the label's
    // own measure, not the remembered one).
    (void)QLabel::heightForWidth(width());
}

bool SelectableLabel::event(QEvent* event)
{
    const bool handled = WrappedLabel::event(event);
    if (event->type() == QEvent::Resize)
        layOutText();
    return handled;
}
