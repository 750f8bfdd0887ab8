/*
 * Shows a building as a 3D figure that the user tilts, turns, lifts and moves nearer or farther
 * with the mouse. The first paint fills the frame with sky and queues makePanel, which creates the
 * OpenGL window and routes its init, resize and paint callbacks and its input events back here.
 * Setters and mouse handlers just store the kind, highlight or view and ask for a repaint;
 * paintScene then builds the primitives from those values.
 */
#include "view3d/BuildingFigure.h"

#include "view3d/FigurePainter.h"
#include "view3d/GLPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The sky the figure is drawn on, also shown when there is no OpenGL.
const QColor kSky = QColor::fromRgbF(0.61f, 0.87f, 0.94f);
// Shared by all figures, so a second one does not repeat the message.
bool g_noGlReported = false;
} // namespace

BuildingFigure::BuildingFigure(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraFiguraDim"));
    setMinimumSize(240, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void BuildingFigure::makePanel()
{
    if (m_panel)
        return;
    if (!GLPanel::openGLAvailable()) {
        // Said once for the whole run; the figure stays empty.
        if (!g_noGlReported) {
            g_noGlReported = true;
            GLPanel::showMessage(QString::fromUtf8(GLPanel::kNoContextMessage));
        }
        // No frame will ever be swapped on this path, so settled is emitted here; otherwise the
        // panel's first swapped frame emits it.
        emit settled();
        return;
    }
    m_panel = new GLPanel(); // the container below takes it over
    m_panel->setObjectName(QStringLiteral("OpenGLPanel1"));
    m_panel->setPixelFormatFlags(PixelFormatFlag::DrawToWindow | PixelFormatFlag::SupportOpenGL |
                                 PixelFormatFlag::DoubleBuffer);
    // Smoothed edges: the letters and the thin lines of the figure are drawn small.
    m_panel->setSamples(kSamples);
    m_panel->font3DEnabled = true;
    m_panel->font3DExtrusion = 0.1f;
    m_panel->onInit = [this](GLPanel*) { initScene(); };
    m_panel->onResize = [this](GLPanel*) { resizeScene(); };
    m_panel->onPaint = [this](GLPanel*) { paintScene(); };
    // Mouse and wheel events go to the panel's own window, not to this frame, so they are picked
    // up by the filter.
    m_panel->installEventFilter(this);
    connect(m_panel, &QOpenGLWindow::frameSwapped, this, &BuildingFigure::settled,
            Qt::SingleShotConnection);
    // The panel is a native window of its own inside the frame; the window around it stays
    // as it is, with its surface and the keyboard.
    m_container = QWidget::createWindowContainer(m_panel, this);
    m_container->setObjectName(QStringLiteral("OpenGLPanel1Container"));
    m_container->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(m_container);
    m_container->show();
    emit panelMade();
}

BuildingFigure::~BuildingFigure()
{
    // Done in the destructor's body, while the container and its panel still exist; the base class
    // deletes the child widgets later.
    releaseLabelFonts();
}

void BuildingFigure::prepareFigure()
{
    m_labelFonts.clear();
    m_kind = BuildingKind::Gable;
}

void BuildingFigure::releaseLabelFonts()
{
    if (m_labelFonts.empty())
        return;
    // The fonts are destroyed with the panel's context current, as OpenGL objects can be freed
    // only in a current context. Without a context they are simply dropped.
    if (m_panel && m_panel->hasContext()) {
        m_panel->makeCurrent();
        m_labelFonts.clear();
        m_panel->doneCurrent();
    } else {
        m_labelFonts.clear();
    }
}

// Does not emit viewChangedByUser, which is kept for mouse input, so a listener of that signal can
// call this without starting a loop.
void BuildingFigure::applyViewState(const ViewState& view)
{
    m_view = view;
    repaintFigure();
}

void BuildingFigure::setHighlightCode(int code)
{
    if (code == m_highlight)
        return;
    m_highlight = code;
    repaintFigure();
}

void BuildingFigure::setBuildingKind(BuildingKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    repaintFigure();
}

// Built anew for each paint and not cached, so a changed kind, highlight or opacity needs no more
// than a repaint to show.
std::vector<ScenePrimitive> BuildingFigure::scene() const
{
    return buildBuildingScene({m_kind, m_highlight, m_view.opacity});
}

void BuildingFigure::repaintFigure()
{
    // Once the panel exists it covers the frame, so the repaint has to be asked of the panel;
    // before that the frame repaints its sky.
    if (m_panel)
        m_panel->update();
    else
        update();
}

void BuildingFigure::paintEvent(QPaintEvent* event)
{
    if (!m_panel) {
        ++m_paintCount;
        QPainter p(this);
        p.fillRect(rect(), kSky);
        // The panel, its context and the GL libraries come after the first paint: the
        // window shows at once, the figure's sky meanwhile.
        if (!m_panelAsked) {
            // Set before the timer fires, so further paints meanwhile do not queue a second call.
            // Nothing here resets it, so painting does not retry after OpenGL was found
            // unavailable.
            m_panelAsked = true;
            QTimer::singleShot(0, this, &BuildingFigure::makePanel);
        }
    }
    QFrame::paintEvent(event);
}

void BuildingFigure::initScene()
{
    // The projection takes device pixels while the panel's size is in logical ones: 300 × 200 at a
    // ratio of 1.5 gives 450 × 300.
    const qreal dpr = m_panel->devicePixelRatio();
    figure_gl::setProjection(int(m_panel->width() * dpr), int(m_panel->height() * dpr));
    figure_gl::setDrawingState();
}

void BuildingFigure::resizeScene()
{
    const qreal dpr = m_panel->devicePixelRatio();
    figure_gl::setProjection(int(m_panel->width() * dpr), int(m_panel->height() * dpr));
    // While there is no font, each later resize comes back here, but buildLabelFont stops trying
    // once its tries are used up.
    if (m_labelFonts.empty())
        buildLabelFont();
}

void BuildingFigure::buildLabelFont()
{
    // A few tries at once, never more over the frame's life; a font that cannot be built
    // now will not be built a moment later on the same display.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(50);
    while (m_labelFonts.empty() && m_fontTries < kLabelFontTries) {
        ++m_fontTries;
        if (auto font =
                buildOutlineFont(arial, 32, m_panel->font3DFormat(), 1.0f, kLabelDeviation, 192))
            m_labelFonts.push_back(std::move(font));
    }
    if (m_labelFonts.empty() && m_fontTries == kLabelFontTries) {
        // Moves the count past the limit, so neither the loop nor this equality test can succeed
        // on a later call.
        ++m_fontTries; // said once
        GLPanel::showMessage(QString::fromUtf8(kNoLabelFontMessage));
    }
    m_panel->update();
}

void BuildingFigure::paintScene()
{
    ++m_paintCount;
    // Until a font has been built the painter gets a null pointer for it.
    figure_gl::paint(scene(), m_view, m_labelFonts.empty() ? nullptr : m_labelFonts[0].get());
}

bool BuildingFigure::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            mousePressed(*static_cast<QMouseEvent*>(event));
            // Returning true ends the event here, so the panel does not handle it as well.
            return true;
        case QEvent::MouseMove:
            mouseMoved(*static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return true;
        case QEvent::Wheel:
            wheelTurned(*static_cast<QWheelEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void BuildingFigure::mousePressed(const QMouseEvent& event)
{
    m_anchor = event.position().toPoint();
    // A drag is measured from this saved view and the anchor, not from the previous move, so
    // returning the pointer to the anchor gives a zero offset and rounding does not add up.
    m_saved = m_view;
    m_dragging = true;
}

void BuildingFigure::mouseMoved(const QMouseEvent& event)
{
    const QPoint at = event.position().toPoint();
    const QSize area = m_panel ? m_panel->size() : size();
    // With both buttons held the left one wins, and the view tilts and turns without being lifted.
    if (event.buttons() & Qt::LeftButton) {
        m_view.tilt = view_nav::draggedTilt(m_saved.tilt, at.y() - m_anchor.y(), area.height());
        m_view.turn = view_nav::draggedTurn(m_saved.turn, at.x() - m_anchor.x(), area.width());
    } else if (event.buttons() & Qt::RightButton) {
        // The difference is reversed because y grows downwards: pressing at 200 and moving up to
        // 150 passes +50.
        m_view.lift = view_nav::draggedLift(m_saved.lift, m_anchor.y() - at.y());
    } else {
        return;
    }
    repaintFigure();
    emit viewChangedByUser();
}

void BuildingFigure::wheelTurned(QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    // A purely sideways turn leaves the distance as it is, yet the event is still accepted below
    // and does not travel on to the parent.
    if (delta != 0 || event.angleDelta().x() == 0) {
        m_view.distance = view_nav::wheelDistance(m_view.distance, delta);
        repaintFigure();
        emit viewChangedByUser();
    }
    event.accept();
}

// Handles turns that reach the frame itself, as when no panel covers it, in the same way as those
// over the panel.
void BuildingFigure::wheelEvent(QWheelEvent* event)
{
    wheelTurned(*event);
}
