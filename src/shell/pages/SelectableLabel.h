#pragma once

#include "shell/pages/WrappedLabel.h"

// A result line the user can select with the mouse and copy. QLabel lays such text out
// lazily, inside its own paint, and the repaint that layout asks for can then only be
// posted for later: every new text or size would paint the line twice. This label lays
// its text out as soon as the text or the size changes, before anything is painted.
class SelectableLabel : public WrappedLabel
{
    Q_OBJECT

public:
    explicit SelectableLabel(QWidget* parent = nullptr);

    // After setText: lays the new text out now rather than in the next paint.
    void layOutText();

protected:
    bool event(QEvent* event) override;
};
