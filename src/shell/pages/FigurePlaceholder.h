#pragma once

#include "core/CWindAnalysis.h"

#include <QFrame>

// The area of the 3D building figure on the dimensions page. It keeps the view last asked
// for and the wheel steps given to it; the figure itself is drawn here once it exists.
class FigurePlaceholder : public QFrame
{
    Q_OBJECT

public:
    explicit FigurePlaceholder(QWidget* parent = nullptr);

    void setView(BuildingKind kind, const ViewRequest& view);
    const ViewRequest& view() const { return m_view; }
    BuildingKind kind() const { return m_kind; }

    // The wheel zooms the figure, whether the wheel turned over it or over the rest of
    // the page (the window hands those on).
    void zoomByWheel(const QWheelEvent& event);
    int wheelSteps() const { return m_wheelSteps; }

    int paintCount() const { return m_paintCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    BuildingKind m_kind = BuildingKind::Gable;
    ViewRequest m_view;
    int m_wheelSteps = 0;
    int m_paintCount = 0;
};
