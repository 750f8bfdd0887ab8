// fig01_QZB.bmp .. fig19_QZB.bmp: the formula pictures that open report lines, typeset
// from data/report_formulas.txt with real sub- and superscripts and stacked fractions.

#include "Bmp.h"
#include "Generators.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
constexpr double kBaseSize = 17; // pixels of a 96 ppi screen
// Device pixels per pixel: the report prints the formulas at 384 ppi.
constexpr int kPrintScale = 4;
constexpr double kScriptScale = 0.7;
const QColor kInk(0x1a, 0x1a, 0x2e);

// A piece of typeset formula. Constructors and add() settle the measures, so a parent can place
// its children before anything is drawn. Ascent and descent are distances above and below the
// baseline, and draw() takes the left end of that baseline.
struct Box
{
    double width = 0;
    double ascent = 0;
    double descent = 0;
    // Boxes are owned and deleted through pointers to this base.
    virtual ~Box() = default;
    virtual void draw(QPainter& p, double x, double baseline) const = 0;
};

QFont mathFont(double size, bool italic)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    // Whole pixels, at least 6: a script of the base size is 17 × 0.7 = 11.9, so 12, and a script
    // within it 8.
    f.setPixelSize(std::max(6, static_cast<int>(std::lround(size))));
    f.setItalic(italic);
    return f;
}

struct TextBox : Box
{
    QString text;
    QFont font;
    TextBox(const QString& t, const QFont& f) : text(t), font(f)
    {
        const QFontMetricsF m(f);
        width = m.horizontalAdvance(t);
        // Italic letters lean out of their advance.
        if (f.italic())
            width += f.pixelSize() * 0.08;
        // The font's full line height is trimmed so that stacked parts sit closer together.
        ascent = m.ascent() * 0.82;
        descent = m.descent() * 0.9;
    }
    void draw(QPainter& p, double x, double baseline) const override
    {
        p.setFont(font);
        p.drawText(QPointF(x, baseline), text);
    }
};

struct RowBox : Box
{
    std::vector<std::unique_ptr<Box>> items;
    std::vector<double> shift; // baseline shift of each item (positive: down)
    std::vector<double> back;  // how far an item starts left of the running position
    // stacked: drawn over the previous item (a superscript above a subscript).
    void add(std::unique_ptr<Box> b, double dy = 0, bool stacked = false)
    {
        // A shift down takes from the height above the baseline and adds to the depth below it; a
        // superscript's negative shift does the reverse.
        ascent = std::max(ascent, b->ascent - dy);
        descent = std::max(descent, b->descent + dy);
        double left = 0;
        // A stacked item starts where the previous one did and widens the row only by what sticks
        // out: 14 over 10 adds 4.
        if (stacked && !items.empty()) {
            left = items.back()->width;
            width += std::max(0.0, b->width - left);
        } else {
            width += b->width;
        }
        back.push_back(left);
        shift.push_back(dy);
        items.push_back(std::move(b));
    }
    void draw(QPainter& p, double x, double baseline) const override
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const double start = x - back[i];
            items[i]->draw(p, start, baseline + shift[i]);
            // Repeats the width reckoning of add(), so the next item starts after the wider of two
            // stacked ones.
            x = std::max(x, start + items[i]->width);
        }
    }
};

struct FractionBox : Box
{
    std::unique_ptr<Box> num, den;
    double axis; // height of the fraction bar above the baseline
    FractionBox(std::unique_ptr<Box> n, std::unique_ptr<Box> d, double size)
        : num(std::move(n)), den(std::move(d)), axis(size * 0.3)
    {
        // At size 17 the bar lies 5.1 above the baseline and reaches 5.1 in all beyond the wider
        // part. Each part keeps a gap of 2 from the bar; draw() uses the same gap, so both must
        // change together.
        width = std::max(num->width, den->width) + size * 0.3;
        ascent = axis + 2 + num->descent + num->ascent;
        // The axis is subtracted because the denominator hangs from the bar, which is above the
        // baseline.
        descent = -axis + 2 + den->ascent + den->descent;
    }
    void draw(QPainter& p, double x, double baseline) const override
    {
        const double bar = baseline - axis;
        num->draw(p, x + (width - num->width) / 2, bar - 2 - num->descent);
        den->draw(p, x + (width - den->width) / 2, bar + 2 + den->ascent);
        p.save();
        p.setPen(QPen(kInk, 1.1));
        p.drawLine(QPointF(x + 1.5, bar), QPointF(x + width - 1.5, bar));
        p.restore();
    }
};

// Parser of the markup; see data/report_formulas.txt.
class Parser
{
public:
    explicit Parser(const QString& s) : m_s(s) {}

    // Reads up to and including the closing brace of its group, or to the end of the text. The
    // caller has already consumed the opening brace. Nested calls share the position, so each goes
    // on where the inner one stopped.
    std::unique_ptr<Box> parse(double size, bool forceItalic = false, bool upright = false)
    {
        auto row = std::make_unique<RowBox>();
        QString plain;
        bool lastWasSubscript = false;
        // Turns the gathered text into boxes, cutting it where letters and other characters meet:
        // "x+tg" becomes an italic "x" and upright "+" and "tg". It has to run before any other
        // box joins the row, or the text would land after it.
        auto flush = [&] {
            // Single letters are variables (italic); words and symbols are upright.
            qsizetype i = 0;
            while (i < plain.size()) {
                qsizetype j = i;
                const bool letter = plain[i].isLetter();
                while (j < plain.size() && plain[j].isLetter() == letter)
                    ++j;
                const QString piece = plain.mid(i, j - i);
                bool italic = forceItalic;
                if (!upright && letter && piece.size() == 1)
                    italic = true;
                // Keeps the tangent upright even in a group forced to italic.
                if (!upright && letter && piece == QLatin1String("tg"))
                    italic = false;
                row->add(std::make_unique<TextBox>(piece, mathFont(size, italic)));
                i = j;
            }
            plain.clear();
        };
        while (m_pos < m_s.size()) {
            const QChar c = m_s[m_pos];
            if (c == '}') {
                ++m_pos;
                break;
            }
            if (c == '_' || c == '^') {
                flush();
                ++m_pos;
                expect('{');
                // Scripts start with both flags off, so a surrounding italic or upright group does
                // not carry into them.
                auto script = parse(size * kScriptScale, false, false);
                const double dy = c == '_' ? size * 0.22 : -size * 0.42;
                // Only a superscript directly after a subscript is stacked; in the opposite order,
                // or with a space between, the two stand side by side.
                row->add(std::move(script), dy, c == '^' && lastWasSubscript);
                lastWasSubscript = c == '_';
                continue;
            }
            // A backslash at the very end has no command after it and is kept as ordinary text.
            if (c == '\\' && m_pos + 1 < m_s.size()) {
                lastWasSubscript = false;
                const QChar cmd = m_s[m_pos + 1];
                m_pos += 2;
                flush();
                if (cmd == 'f') {
                    expect('{');
                    // Two separate statements, because both calls advance the shared position and
                    // the numerator comes first in the text.
                    auto n = parse(size * 0.85);
                    expect('{');
                    auto d = parse(size * 0.85);
                    row->add(std::make_unique<FractionBox>(std::move(n), std::move(d), size));
                } else if (cmd == 'i') {
                    expect('{');
                    row->add(parse(size, true, false));
                } else if (cmd == 'r') {
                    expect('{');
                    row->add(parse(size, false, true));
                } else {
                    throw std::runtime_error("unknown markup \\" + QString(cmd).toStdString());
                }
                continue;
            }
            plain += c;
            lastWasSubscript = false;
            ++m_pos;
        }
        flush();
        return row;
    }

private:
    void expect(QChar c)
    {
        if (m_pos >= m_s.size() || m_s[m_pos] != c)
            throw std::runtime_error("formula markup: expected " + QString(c).toStdString() +
                                     " in " + m_s.toStdString());
        ++m_pos;
    }

    QString m_s;
    qsizetype m_pos = 0;
};

QImage typeset(const QString& formula)
{
    Parser parser(formula);
    const std::unique_ptr<Box> box = parser.parse(kBaseSize);
    const double pad = 4;
    // Measured in 96 ppi pixels, with 4 extra on the right. A box 50 wide gives 62, hence 248
    // device pixels.
    const int w = static_cast<int>(std::ceil(box->width + 2 * pad + 4));
    const int h = static_cast<int>(std::ceil(box->ascent + box->descent + 2 * pad));
    QImage image(w * kPrintScale, h * kPrintScale, QImage::Format_RGB32);
    // Set before the painter is created, so that drawing goes on in 96 ppi pixels while the glyphs
    // are rendered at four times the detail.
    image.setDevicePixelRatio(kPrintScale);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(kInk);
    box->draw(p, pad, pad + box->ascent);
    return image;
}
} // namespace

void generateFormulaPictures(const GeneratorContext& c)
{
    QFile file(c.dataDir + "/report_formulas.txt");
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read report_formulas.txt");
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    int made = 0;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The marker is five characters long: the name keeps the first four and the formula starts
        // after the colon. Trimming the line beforehand also removes a carriage return.
        const qsizetype colon = line.indexOf(QLatin1String(".bmp:"));
        if (colon < 0)
            throw std::runtime_error("report_formulas.txt: bad line " + line.toStdString());
        const QString name = line.left(colon + 4);
        const QString formula = line.mid(colon + 5).trimmed();
        // A formula ending in "=" leaves a space before the value that follows it.
        writeBmp24(typeset(formula.endsWith('=') ? formula + ' ' : formula), c.outDir + "/" + name);
        ++made;
    }
    // Counts lines, not different names, and comes after the loop, so the pictures are already
    // written when it throws.
    if (made != 19)
        throw std::runtime_error("report_formulas.txt must describe the 19 formula pictures");
}
