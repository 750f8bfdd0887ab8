#pragma once

#include "core/WindAnalysis.h"
#include "view3d/BuildingScene.h"
#include "view3d/OpenGLFonts.h"
#include "view3d/ViewGlider.h"
#include "view3d/ViewState.h"

#include <QFrame>

#include <memory>
#include <vector>

class QMouseEvent;
class QWheelEvent;
class GLPanel;

// The 3D figure of the building on the dimensions page: a schematic of the chosen kind
// that the user turns (left button), lifts (right button) and zooms (wheel), and that
// glides to a view of the element being edited. It never reads the dimensions.
//
// The GL panel (a native window of its own, held by a container widget) is made after the
// frame's first paint, so that a window holding the figure shows before the GL context
// exists; until the panel's first frame the frame shows the sky. Without OpenGL (no
// context can be made) the frame says so once and stays the sky; the rest of the program
// is not affected.
class BuildingFigure : public QFrame, public IFigureView
{
    Q_OBJECT

public:
    // Tries at building the label font before the figure goes on without text.
    static constexpr int kLabelFontTries = 3;
    // How far the letters' straight pieces may stray from their curves, in em: a "C" must
    // look round however near the view comes.
    static constexpr float kLabelDeviation = 0.004f;
    // Samples per pixel of the figure's picture, for smooth edges.
    static constexpr int kSamples = 4;
    static constexpr const char* kNoLabelFontMessage =
        "A fonte dos textos da figura 3D não pôde ser criada; a figura é mostrada sem textos.";

    explicit BuildingFigure(QWidget* parent = nullptr);
    ~BuildingFigure() override;

    void prepareFigure();
    void releaseLabelFonts();

    // IFigureView
    ViewState viewState() const override { return m_view; }
    void applyViewState(const ViewState& view) override;
    void setHighlightCode(int code) override;

    int highlightCode() const { return m_highlight; }
    BuildingKind buildingKind() const { return m_kind; }
    void setBuildingKind(BuildingKind kind);

    // Draws the figure again: the GL picture alone (the page behind it is not painted
    // again), or the frame without OpenGL.
    void repaintFigure();

    // What the figure draws now, as primitives.
    std::vector<ScenePrimitive> scene() const;

    // Null before the frame's first paint has been shown, and without OpenGL.
    GLPanel* panel() const { return m_panel; }
    // The widget that holds the panel's window; null when there is no panel.
    QWidget* panelContainer() const { return m_container; }
    bool hasLabelFont() const { return !m_labelFonts.empty(); }
    const OpenGLFont3D* labelFont() const
    {
        return m_labelFonts.empty() ? nullptr : m_labelFonts.front().get();
    }
    // True while the left or right button drags the view.
    bool isDragging() const { return m_dragging; }
    // Paints of the figure (drawn with OpenGL or, without it, the empty frame).
    int paintCount() const { return m_paintCount; }

    // The wheel over the figure or handed on by the window; accepts the event so that
    // it is not handed on twice.
    void wheelTurned(QWheelEvent& event);

    void mousePressed(const QMouseEvent& event);
    void mouseMoved(const QMouseEvent& event);

signals:
    void viewChangedByUser();
    // The GL panel exists (its context follows with its first paint).
    void panelMade();
    // The figure's first frame is on the screen, or there is no OpenGL and there will be
    // none: what the window does in idle time may begin.
    void settled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void makePanel();
    void initScene();
    void resizeScene();
    void paintScene();
    void buildLabelFont();

    GLPanel* m_panel = nullptr;
    QWidget* m_container = nullptr; // holds the panel's native window among the widgets
    std::vector<std::unique_ptr<OpenGLFont3D>> m_labelFonts;
    int m_fontTries = 0;
    bool m_panelAsked = false;

    ViewState m_view;
    int m_highlight = 0;
    BuildingKind m_kind = BuildingKind::Gable;

    QPoint m_anchor;
    ViewState m_saved;
    bool m_dragging = false;
    int m_paintCount = 0;
};
