#include "shell/SplashScreen.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

const QColor kNavy(0x0b, 0x3d, 0x6e);
const QColor kBlue(0x15, 0x65, 0xa8);

QFont pixelFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A small shed with a two-slope roof, seen from a corner, standing on the ground line.
void drawShed(QPainter& p)
{
    const QPolygonF gable{{300, 236}, {300, 188}, {336, 160}, {372, 188}, {372, 236}};
    const QPolygonF side{{372, 236}, {372, 188}, {444, 178}, {444, 228}};
    const QPolygonF roof{{336, 160}, {408, 150}, {444, 178}, {372, 188}};

    p.setPen(QPen(kNavy, 1.5));
    p.setBrush(QColor(0xf4, 0xf6, 0xf8));
    p.drawPolygon(gable);
    p.setBrush(QColor(0xd9, 0xe1, 0xe8));
    p.drawPolygon(side);
    p.setBrush(QColor(0x9e, 0xb3, 0xc6));
    p.drawPolygon(roof);

    // A door on the gable and two windows along the side.
    p.setBrush(QColor(0x7d, 0x93, 0xa8));
    p.drawRect(QRectF(324, 206, 24, 30));
    p.setBrush(QColor(0xbf, 0xdc, 0xf2));
    p.drawPolygon(QPolygonF{{384, 198}, {404, 195.5}, {404, 207.5}, {384, 210}});
    p.drawPolygon(QPolygonF{{414, 194}, {434, 191.5}, {434, 203.5}, {414, 206}});
}

// Streamlines that meet the shed and lift over its roof, each ending in an arrowhead.
void drawWind(QPainter& p)
{
    for (int i = 0; i < 4; ++i) {
        const double y = 150 + i * 22;
        const double endY = 92 + i * 9;
        QPainterPath path(QPointF(176 + i * 10, y));
        path.cubicTo(QPointF(240 + i * 12, y), QPointF(258 + i * 10, endY + 4),
                     QPointF(330, endY + 2));
        path.cubicTo(QPointF(370, endY - 1), QPointF(410, endY), QPointF(448, endY + 6));

        QColor c = kBlue;
        c.setAlpha(230 - i * 35);
        p.setPen(QPen(c, 2.2 - i * 0.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);

        // The arrowhead follows the direction of the line at its end.
        const QPointF tip = path.pointAtPercent(1.0);
        const QPointF before = path.pointAtPercent(0.97);
        QLineF back(tip, before);
        back.setLength(8);
        QLineF left = back;
        left.setAngle(back.angle() + 25);
        QLineF right = back;
        right.setAngle(back.angle() - 25);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF{tip, left.p2(), right.p2()});
    }
}

QImage drawPicture()
{
    const int w = SplashScreen::kWidth;
    const int h = SplashScreen::kHeight;
    QImage pix(w, h, QImage::Format_RGB32);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A pale sky behind the shed; the top right stays white for the about box's labels.
    QLinearGradient sky(0, 60, 0, h);
    sky.setColorAt(0, Qt::white);
    sky.setColorAt(1, QColor(0xdc, 0xec, 0xf8));
    p.fillRect(QRect(0, 60, w, h - 60), sky);

    // Ground line.
    p.setPen(QPen(QColor(0x6d, 0x8a, 0x5a), 2));
    p.drawLine(QPointF(SplashScreen::kMakerWidth, 237), QPointF(w, 237));
    p.fillRect(QRectF(SplashScreen::kMakerWidth, 238, w - SplashScreen::kMakerWidth, h - 238),
               QColor(0xc9, 0xdc, 0xb8));

    drawWind(p);
    drawShed(p);

    // The program's name and what it does.
    p.setPen(kNavy);
    p.setFont(pixelFont(46, true));
    p.drawText(QPoint(22, 82), QStringLiteral("QZ_Brisa"));
    p.setPen(QPen(kBlue, 3));
    p.drawLine(QPointF(24, 94), QPointF(228, 94));
    p.setPen(QColor(0x33, 0x44, 0x55));
    p.setFont(pixelFont(13, false));
    p.drawText(QPoint(24, 116), QStringLiteral("Ação do vento em edificações"));
    p.setFont(pixelFont(13, true));
    p.drawText(QPoint(24, 134), QStringLiteral("NBR 6123"));

    // The maker's strip at the lower left.
    const QRect maker = SplashScreen::makerRect();
    QLinearGradient band(maker.topLeft(), maker.topRight());
    band.setColorAt(0, kNavy);
    band.setColorAt(1, kBlue);
    p.fillRect(maker, band);
    p.setPen(Qt::white);
    p.setFont(pixelFont(17, true));
    p.drawText(maker.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("QZ Engenharia"));

    // The window has no frame of its own.
    p.setPen(QColor(0x8a, 0x9b, 0xab));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(0, 0, w - 1, h - 1);
    return pix;
}

} // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("QZ_Brisa Splash"));
    setFixedSize(kWidth, kHeight);
    // Hidden after start-up for the whole run; the main window alone decides when the
    // program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    centreOnScreen(*this);
    m_timer.setSingleShot(true);
    // A coarse timer may come up to 5 % late: 25 ms more for everyone to wait.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kStartDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &SplashScreen::startRequested);
}

const QImage& SplashScreen::picture()
{
    // An image, not a pixmap: it may outlive the application object at exit.
    static const QImage pix = drawPicture();
    return pix;
}

void SplashScreen::centreOnScreen(QWidget& w)
{
    QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    w.move(area.center() - QPoint(w.width() / 2, w.height() / 2));
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    {
        QPainter p(this);
        p.drawImage(0, 0, picture());
    }
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

void SplashScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing it again later (it never is) must not open a second main window.
    if (m_started)
        return;
    m_started = true;
    m_timer.start();
}
