#pragma once

#include "shell/pages/WrappedLabel.h"

// An explanatory text beside an option button: clicking it stands for clicking the
// option. The tag says which option (the same tags the project's handlers use).
class ClickableLabel : public WrappedLabel
{
    Q_OBJECT

public:
    ClickableLabel(const QString& text, int tag, QWidget* parent = nullptr);

    int tag() const { return m_tag; }

signals:
    void clicked(int tag);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_tag;
    bool m_pressed = false;
};
