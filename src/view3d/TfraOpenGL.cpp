/*
 * Shows the building in an OpenGL panel that fills this frame and lets the user turn, lift and
 * zoom it. The setters, the mouse and the wheel change stored state and then ask for a repaint;
 * the panel's paint callback builds the scene anew from that state. The init callback sets the
 * projection and drawing state, and the resize callback also builds the label font. Without OpenGL
 * m_panel stays null and the frame fills itself with the sky colour.
 */
#include "view3d/TfraOpenGL.h"

#include "view3d/FigurePainter.h"
#include "view3d/TOpenGLPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The sky the figure is drawn on, also shown when there is no OpenGL.
const QColor kSky = QColor::fromRgbF(0.61f, 0.87f, 0.94f);
bool g_noGlReported = false;
} // namespace

TfraOpenGL::TfraOpenGL(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraFiguraDim"));
    setMinimumSize(240, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    if (!TOpenGLPanel::openGLAvailable()) {
        // Said once for the whole run; the figure stays empty.
        if (!g_noGlReported) {
            g_noGlReported = true;
            TOpenGLPanel::showMessage(QStringLiteral("Open GL Context Create Failed"));
        }
        return;
    }
    m_panel = new TOpenGLPanel(this);
    m_panel->setObjectName(QStringLiteral("OpenGLPanel1"));
    m_panel->SetPFDFlags(TPFDFlag::f_PFD_DRAW_TO_WINDOW | TPFDFlag::f_PFD_SUPPORT_OPENGL |
                         TPFDFlag::f_PFD_DOUBLEBUFFER);
    m_panel->Font3D_Enabled = true;
    m_panel->Font3D_Extrustion = 0.1f;
    m_panel->OnInit = [this](TOpenGLPanel*) { OpenGLPanel1Init(); };
    m_panel->OnResize = [this](TOpenGLPanel*) { OpenGLPanel1Resize(); };
    m_panel->OnPaint = [this](TOpenGLPanel*) { OpenGLPanel1Paint(); };
    m_panel->installEventFilter(this);
    layout->addWidget(m_panel);
}

TfraOpenGL::~TfraOpenGL()
{
    // The panel is a child widget, deleted later by the QWidget destructor, so its context can
    // still be made current here.
    ReleaseLabelFonts();
}

void TfraOpenGL::PrepareFigure()
{
    m_labelFonts.clear();
    m_kind = BuildingKind::Gable;
}

void TfraOpenGL::ReleaseLabelFonts()
{
    if (m_labelFonts.empty())
        return;
    if (m_panel && m_panel->hasContext()) {
        m_panel->makeCurrent();
        m_labelFonts.clear();
        m_panel->doneCurrent();
    } else {
        m_labelFonts.clear();
    }
}

void TfraOpenGL::ApplyViewState(const ViewState& view)
{
    // The values are taken as given, without the view_nav limits, and viewChangedByUser is not
    // emitted: that signal is kept for the mouse and the wheel.
    m_view = view;
    repaintFigure();
}

void TfraOpenGL::setHighlightCode(int code)
{
    if (code == m_highlight)
        return;
    m_highlight = code;
    repaintFigure();
}

void TfraOpenGL::setBuildingKind(BuildingKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    repaintFigure();
}

std::vector<ScenePrimitive> TfraOpenGL::scene() const
{
    // Of the view only the opacity shapes the primitives; tilt, turn, distance and lift reach
    // figure_gl::paint through m_view.
    return buildBuildingScene({m_kind, m_highlight, m_view.opacity});
}

void TfraOpenGL::repaintFigure()
{
    if (m_panel)
        m_panel->update();
    else
        update();
}

void TfraOpenGL::paintEvent(QPaintEvent* event)
{
    if (!m_panel) {
        ++m_paintCount;
        QPainter p(this);
        p.fillRect(rect(), kSky);
    }
    QFrame::paintEvent(event);
}

void TfraOpenGL::OpenGLPanel1Init()
{
    // Only the lift survives initialisation; the other four values go back to the ViewState
    // defaults, whatever was applied before.
    m_view = ViewState{30, 45, -15, 1, m_view.lift};
    const qreal dpr = m_panel->devicePixelRatio();
    figure_gl::setProjection(int(m_panel->width() * dpr), int(m_panel->height() * dpr));
    figure_gl::setDrawingState();
}

void TfraOpenGL::OpenGLPanel1Resize()
{
    // Widget sizes are in logical pixels, so they are scaled first: at a ratio of 1.5, a panel 400
    // wide gives 600.
    const qreal dpr = m_panel->devicePixelRatio();
    figure_gl::setProjection(int(m_panel->width() * dpr), int(m_panel->height() * dpr));
    if (m_labelFonts.empty())
        buildLabelFont();
}

void TfraOpenGL::buildLabelFont()
{
    // A few tries at once, never more over the frame's life; a font that cannot be built
    // now will not be built a moment later on the same display.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(50);
    while (m_labelFonts.empty() && m_fontTries < kLabelFontTries) {
        ++m_fontTries;
        if (auto font = m_panel->Create3DFont(arial, 32, m_panel->Font3D_Format(), 1.0f, 1.0f, 192))
            m_labelFonts.push_back(std::move(font));
    }
    if (m_labelFonts.empty() && m_fontTries == kLabelFontTries) {
        // Moves the count past the limit, so the equality above cannot hold again at a later
        // resize.
        ++m_fontTries; // said once
        TOpenGLPanel::showMessage(QString::fromUtf8(kNoLabelFontMessage));
    }
    m_panel->update();
}

void TfraOpenGL::OpenGLPanel1Paint()
{
    ++m_paintCount;
    figure_gl::paint(scene(), m_view, m_labelFonts.empty() ? nullptr : m_labelFonts[0].get());
}

bool TfraOpenGL::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps these events from the panel's own handlers; everything else passes
    // through.
    if (watched == m_panel) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            OpenGLPanel1MouseDown(*static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            OpenGLPanel1MouseMove(*static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return true;
        case QEvent::Wheel:
            FrameMouseWheel(*static_cast<QWheelEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TfraOpenGL::OpenGLPanel1MouseDown(const QMouseEvent& event)
{
    m_anchor = event.position().toPoint();
    // Each move is worked out from the view at the press, not from the previous move, so clamping
    // does not add up. In a panel 360 high with tilt 30, dragging up 40 pixels gives -10, held at
    // 6; coming back to 20 pixels up gives 10.
    m_saved = m_view;
    m_dragging = true;
}

void TfraOpenGL::OpenGLPanel1MouseMove(const QMouseEvent& event)
{
    const QPoint at = event.position().toPoint();
    const QWidget* area = m_panel ? static_cast<QWidget*>(m_panel) : this;
    // The left button wins when both are held.
    if (event.buttons() & Qt::LeftButton) {
        m_view.tilt = view_nav::draggedTilt(m_saved.tilt, at.y() - m_anchor.y(), area->height());
        m_view.turn = view_nav::draggedTurn(m_saved.turn, at.x() - m_anchor.x(), area->width());
    } else if (event.buttons() & Qt::RightButton) {
        // Screen y grows downwards, so the anchor comes first: 15 pixels up adds 1.5 to the lift.
        m_view.lift = view_nav::draggedLift(m_saved.lift, m_anchor.y() - at.y());
    } else {
        return;
    }
    repaintFigure();
    emit viewChangedByUser();
}

void TfraOpenGL::FrameMouseWheel(QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    // A purely sideways scroll leaves the distance alone. An event with both deltas zero still
    // counts, and wheelDistance takes it as one step away.
    if (delta != 0 || event.angleDelta().x() == 0) {
        m_view.distance = view_nav::wheelDistance(m_view.distance, delta);
        repaintFigure();
        emit viewChangedByUser();
    }
    event.accept();
}

void TfraOpenGL::wheelEvent(QWheelEvent* event)
{
    FrameMouseWheel(*event);
}
