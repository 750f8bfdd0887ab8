// qzb_predio_carga.bmp: the wind load on a multi-storey building, at 0° and at 90°.
// The report writes three texts centred on fixed pixels of this picture: the load for
// 0° at (21, 92), the load for 90° at (253, 92) and the unit at (392, 179). Those places
// are left as white label boxes.

#include "Bmp.h"
#include "Generators.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <stdexcept>

namespace {
constexpr int kWidth = 440;
constexpr int kHeight = 230;

const QColor kText(0x1d, 0x35, 0x57);
const QColor kLoad(0x2e, 0x30, 0x92);
const QColor kLoadFill(0xdf, 0xe4, 0xf6);
const QColor kWall(0xa9, 0xb4, 0xc0);
const QColor kWallDark(0x7d, 0x8a, 0x98);
const QColor kLine(0x4a, 0x55, 0x60);
const QColor kGround(0x8a, 0x76, 0x4e);
const QColor kFrame(0xc9, 0xd3, 0xdd);

QFont font(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void arrowHead(QPainter& p, QPointF tip, double dx)
{
    QPolygonF head;
    head << tip << QPointF(tip.x() - dx * 6, tip.y() - 3.5)
         << QPointF(tip.x() - dx * 6, tip.y() + 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kLoad);
    p.drawPolygon(head);
}

// A building elevation with storeys, windows and the wind load on its left face: a band
// of arrows from loadLeft to the face, between top and the ground.
void building(QPainter& p, double left, double width, double top, double ground, int storeys,
              int bays, double loadLeft)
{
    const double face = left;
    // Load band.
    p.setPen(Qt::NoPen);
    p.setBrush(kLoadFill);
    p.drawRect(QRectF(loadLeft, top, face - loadLeft, ground - top));
    p.setPen(QPen(kLoad, 1.4));
    p.drawLine(QPointF(loadLeft, top), QPointF(loadLeft, ground));
    for (double y = top + 8; y < ground - 2; y += 16) {
        p.setPen(QPen(kLoad, 1.4));
        p.drawLine(QPointF(loadLeft, y), QPointF(face - 2, y));
        arrowHead(p, QPointF(face - 1, y), 1);
    }
    // Building.
    p.setPen(QPen(kLine, 1.2));
    p.setBrush(kWall);
    p.drawRect(QRectF(left, top, width, ground - top));
    const double storey = (ground - top) / storeys;
    const double bay = width / bays;
    p.setPen(QPen(kWallDark, 1));
    for (int s = 1; s < storeys; ++s)
        p.drawLine(QPointF(left, top + s * storey), QPointF(left + width, top + s * storey));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xee, 0xf4, 0xfa));
    for (int s = 0; s < storeys; ++s)
        for (int b = 0; b < bays; ++b)
            p.drawRect(QRectF(left + b * bay + bay * 0.25, top + s * storey + storey * 0.28,
                              bay * 0.5, storey * 0.45));
    // Ground.
    p.setPen(QPen(kGround, 2));
    p.drawLine(QPointF(loadLeft - 10, ground), QPointF(left + width + 10, ground));
    p.setPen(QPen(kGround, 1));
    for (double x = loadLeft - 8; x < left + width + 8; x += 7)
        p.drawLine(QPointF(x, ground + 1), QPointF(x - 5, ground + 6));
}

// A white box where the report writes a text centred on (cx, cy).
void labelBox(QPainter& p, double cx, double cy, double w)
{
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(cx - w / 2, cy - 10, w, 20), 4, 4);
}

void caption(QPainter& p, const QRectF& r, const QString& text)
{
    p.setPen(kText);
    p.setFont(font(12, true));
    p.drawText(r, Qt::AlignCenter, text);
}
} // namespace

void generateLoadPicture(const GeneratorContext& c)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double top = 30;
    const double ground = 205;
    // Wind at 0°: along the larger side a, against the face b (narrow).
    building(p, 80, 36, top, ground, 9, 1, 48);
    // Wind at 90°: against the face a (wide).
    building(p, 298, 58, top, ground, 9, 2, 272);
    caption(p, QRectF(0, 4, 200, 20), QStringLiteral("Vento a 0°"));
    caption(p, QRectF(226, 4, 214, 20), QStringLiteral("Vento a 90°"));
    p.setFont(font(10));
    p.setPen(kText);
    p.drawText(QRectF(0, 62, 44, 16), Qt::AlignCenter, QStringLiteral("q·ca"));
    p.drawText(QRectF(232, 62, 44, 16), Qt::AlignCenter, QStringLiteral("q·ca"));

    labelBox(p, 21, 92, 40);
    labelBox(p, 253, 92, 40);
    // The unit, right of the second building.
    labelBox(p, 392, 179, 60);
    p.end();
    writeBmp24(image, c.outDir + "/qzb_predio_carga.bmp");
}

void writeStyles(const GeneratorContext& c)
{
    // The styles file lies beside the program, one folder above Imagens/, in
    // Windows-1252 with CRLF line ends as the profile functions expect.
    QFile in(c.dataDir + "/qzb_styles.ini");
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read qzb_styles.ini");
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QByteArray bytes;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u > 0xff)
            throw std::runtime_error("qzb_styles.ini: a character outside Windows-1252");
        bytes += static_cast<char>(u);
    }
    QFile out(c.outDir + "/../qzb_styles.ini");
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write qzb_styles.ini");
}
