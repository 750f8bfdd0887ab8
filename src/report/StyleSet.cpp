/*
 * Keeps the numbered text and paragraph styles of a report: a built-in table, conversion between
 * numbers and Qt formats, and reading and writing a set as a section of an INI file. A style's
 * number is its position in textStyles or paraStyles; charFormat and blockFormat store it in the
 * format, and textStyleOf and paraStyleOf get it back. loadStyleSet starts from the built-in set
 * and lays the file's values over it, so a missing file still gives usable styles, with a notice.
 * styleSetIniText writes the keys that loadStyleSet reads.
 */
#include "report/StyleSet.h"

#include "project/Cp1252.h"
#include "project/IniDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTextFormat>

namespace {
// The flags are letters in any order, B, I, U and S for bold, italic, underline and strike-out:
// "BI" gives bold italic and "" a plain style. They must be upper case here, while loadStyleSet
// accepts both cases.
TextStyle text(const char* name, double size, const char* flags, QColor color = Qt::black,
               QColor back = QColor(), const char* font = "Arial")
{
    TextStyle s;
    s.name = QString::fromUtf8(name);
    s.fontName = QString::fromUtf8(font);
    s.sizePt = size;
    const QByteArray f(flags);
    s.bold = f.contains('B');
    s.italic = f.contains('I');
    s.underline = f.contains('U');
    s.strikeOut = f.contains('S');
    s.color = color;
    s.backColor = back;
    return s;
}

ParaStyle para(const char* name, ParaAlignment alignment, int before = 0, int after = 0,
               int left = 0)
{
    ParaStyle s;
    s.name = QString::fromUtf8(name);
    s.alignment = alignment;
    s.spaceBefore = before;
    s.spaceAfter = after;
    s.leftIndent = left;
    return s;
}

// Two missing colours are equal, and a missing one differs from a set one, black included. Set
// colours are compared by 8-bit red, green and blue, leaving out the alpha and the colour model,
// which QColor's own operator would also compare.
bool sameColor(const QColor& a, const QColor& b)
{
    return a.isValid() == b.isValid() && (!a.isValid() || a.rgb() == b.rgb());
}

QString colorText(const QColor& c)
{
    return c.isValid() ? c.name(QColor::HexRgb).toUpper() : QString();
}

// "#RRGGBB", or empty for none; anything else leaves the fallback.
QColor readColor(const IniDocument& ini, const std::string& section, const std::string& key,
                 const QColor& fallback, bool& bad)
{
    // A missing key is no error and gives the fallback, while a blank value means no colour on
    // purpose. `bad` is set here but not cleared, so one flag can gather the outcome of many
    // reads.
    const auto v = ini.value(section, key);
    if (!v)
        return fallback;
    const QString s = QString::fromStdString(*v).trimmed();
    if (s.isEmpty())
        return QColor();
    // The length is tested because Qt also reads colour names and other hex forms: "#FF0000" is
    // accepted, "red" and "#F00" are refused.
    if (s.size() == 7 && s.startsWith('#')) {
        const QColor c = QColor::fromString(s);
        if (c.isValid())
            return c;
    }
    bad = true;
    return fallback;
}

int readInt(const IniDocument& ini, const std::string& section, const std::string& key,
            int fallback, int lo, int hi, bool& bad)
{
    const auto v = ini.value(section, key);
    if (!v)
        return fallback;
    bool ok = false;
    const int n = QString::fromStdString(*v).trimmed().toInt(&ok);
    // A value out of range is replaced by the fallback, not moved to the nearest limit: for 0 to
    // 500, "600" and "12.5" give the fallback and set `bad`, while 500 itself is accepted.
    if (!ok || n < lo || n > hi) {
        bad = true;
        return fallback;
    }
    return n;
}

const char* alignmentName(ParaAlignment a)
{
    // loadStyleSet matches these spellings, so a change here needs the same change there.
    switch (a) {
    case ParaAlignment::Left:
        return "Left";
    case ParaAlignment::Center:
        return "Center";
    case ParaAlignment::Right:
        return "Right";
    case ParaAlignment::Justify:
        return "Justify";
    }
    return "Left";
}

Qt::Alignment qtAlignment(ParaAlignment a)
{
    switch (a) {
    case ParaAlignment::Left:
        return Qt::AlignLeft;
    case ParaAlignment::Center:
        return Qt::AlignHCenter;
    case ParaAlignment::Right:
        return Qt::AlignRight;
    case ParaAlignment::Justify:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

std::string key(const char* kind, int n, const char* field)
{
    return std::string(kind) + std::to_string(n) + "." + field;
}
} // namespace

bool TextStyle::operator==(const TextStyle& o) const
{
    // The name takes part, so styles that look alike under different names are unequal; sameLook
    // evens out the names before it calls this. A property added here also has to go into lookKey
    // in StyleAdoption.cpp, or the document-wide search would treat styles that differ in it as
    // one.
    return name == o.name && fontName == o.fontName && sizePt == o.sizePt && bold == o.bold &&
           italic == o.italic && underline == o.underline && strikeOut == o.strikeOut &&
           sameColor(color, o.color) && sameColor(backColor, o.backColor);
}

bool ParaStyle::operator==(const ParaStyle& o) const
{
    return name == o.name && alignment == o.alignment && spaceBefore == o.spaceBefore &&
           spaceAfter == o.spaceAfter && leftIndent == o.leftIndent &&
           rightIndent == o.rightIndent && firstIndent == o.firstIndent &&
           sameColor(background, o.background);
}

bool StyleSet::operator==(const StyleSet& o) const
{
    // Order counts, because a style's number is its position.
    return textStyles == o.textStyles && paraStyles == o.paraStyles &&
           sameColor(documentColor, o.documentColor);
}

StyleSet StyleSet::builtIn()
{
    const QColor grey(0x60, 0x60, 0x60);
    StyleSet s;
    // Formats and INI keys refer to these styles by position, so a new one belongs at the end:
    // inserted at 3, it would make the old number 3 mean another style and shift those after it.
    s.textStyles = {
        text("Texto normal", 10, ""),                                     // 0 body, values
        text("Caixa de capítulo", 7.5, "B", Qt::white, kReportBlue),      // 1 chapter box, rule
        text("Título de seção", 10, "B", kReportBlue),                    // 2 sections, labels
        text("Título de subseção", 10, "BI"),                             // 3 subsections
        text("Ênfase", 10, "I"),                                          // 4
        text("Destaque", 10, "B"),                                        // 5
        text("Sinal menor ou igual", 10, "U"),                            // 6 "<" of "<="
        text("Rodapé", 8, "I", grey),                                     // 7 footer
        text("Hiperlink", 10, "U", QColor(0, 0, 0xcc)),                   // 8
        text("Texto pequeno", 8, ""),                                     // 9
        text("Texto grande", 12, ""),                                     // 10
        text("Monoespaçado", 10, "", Qt::black, QColor(), "Courier New"), // 11
        text("Nota", 9, "I", grey),                                       // 12
        text("Alerta", 10, "B", QColor(0xb0, 0x1c, 0x1c)),                // 13
        text("Valor em destaque", 10, "B", kReportBlue),                  // 14
        text("Título 1", 16, "B"),                                        // 15
        text("Título 2", 13, "B"),                                        // 16
        text("Título do trabalho", 14, "B", kReportBlue),                 // 17 job title
    };
    // Styles 0, 2 and 6 look the same and differ in name. Their separate numbers let a style file
    // change one of them without the others.
    s.paraStyles = {
        para("Normal", ParaAlignment::Left),          // 0
        para("Centralizado", ParaAlignment::Center),  // 1
        para("Caixa", ParaAlignment::Left),           // 2 chapter box, rule
        para("Cabeçalho", ParaAlignment::Left, 0, 2), // 3 job title and values
        para("À direita", ParaAlignment::Right),      // 4
        para("Justificado", ParaAlignment::Justify),  // 5
        para("Rótulo", ParaAlignment::Left),          // 6 job header labels
    };
    return s;
}

const TextStyle& StyleSet::textStyle(int number) const
{
    // A number outside the set, such as the -1 of textStyleOf, gives style 0, and an empty set
    // gives the first built-in style. The reference usually points into the vector, so it must not
    // be used after an append, which may move the elements.
    if (number >= 0 && number < static_cast<int>(textStyles.size()))
        return textStyles[static_cast<std::size_t>(number)];
    static const TextStyle fallback = builtIn().textStyles.front();
    return textStyles.empty() ? fallback : textStyles.front();
}

const ParaStyle& StyleSet::paraStyle(int number) const
{
    if (number >= 0 && number < static_cast<int>(paraStyles.size()))
        return paraStyles[static_cast<std::size_t>(number)];
    static const ParaStyle fallback = builtIn().paraStyles.front();
    return paraStyles.empty() ? fallback : paraStyles.front();
}

QTextCharFormat StyleSet::charFormat(int number) const
{
    const TextStyle& s = textStyle(number);
    QTextCharFormat f;
    f.setFontFamilies({s.fontName});
    f.setFontPointSize(s.sizePt);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strikeOut);
    f.setForeground(s.color);
    // Without a background the property is left out instead of being set to an invalid colour, so
    // code that tests for BackgroundBrush, such as textStyleFromFormat, finds none.
    if (s.backColor.isValid())
        f.setBackground(s.backColor);
    // The number is stored as passed, not as looked up: for 50 in a set of 18 styles, the format
    // has the look of style 0 but carries 50.
    f.setProperty(kTextStyleProperty, number);
    return f;
}

QTextBlockFormat StyleSet::blockFormat(int number) const
{
    const ParaStyle& s = paraStyle(number);
    QTextBlockFormat f;
    f.setAlignment(qtAlignment(s.alignment));
    f.setTopMargin(s.spaceBefore);
    f.setBottomMargin(s.spaceAfter);
    f.setLeftMargin(s.leftIndent);
    f.setRightMargin(s.rightIndent);
    // Counted from the left margin: -20 with a left indent of 20 starts the first line at 0 and
    // hangs the others.
    f.setTextIndent(s.firstIndent);
    if (s.background.isValid())
        f.setBackground(s.background);
    f.setProperty(kParaStyleProperty, number);
    return f;
}

int textStyleOf(const QTextFormat& format)
{
    // A format without a number gives -1, because 0 is a real style and a missing integer property
    // would also read as 0.
    return format.hasProperty(kTextStyleProperty) ? format.intProperty(kTextStyleProperty) : -1;
}

int paraStyleOf(const QTextFormat& format)
{
    return format.hasProperty(kParaStyleProperty) ? format.intProperty(kParaStyleProperty) : -1;
}

StyleSetLoad loadStyleSet(const QString& path, const QString& section)
{
    StyleSetLoad result;
    const StyleSet builtIn = StyleSet::builtIn();
    // Set before anything can fail, so the early returns below hand back the complete built-in set
    // along with their notice.
    result.styles = builtIn;
    const QString fileName = QFileInfo(path).fileName();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.notice = QStringLiteral("O arquivo de estilos \"%1\" não foi encontrado; o "
                                       "relatório usa os estilos internos do programa.")
                            .arg(fileName);
        return result;
    }
    const QByteArray bytes = file.readAll();
    const IniDocument ini = IniDocument::parse(std::string_view(bytes.constData(), bytes.size()));
    const std::string sec = section.toStdString();
    if (!ini.hasSection(sec)) {
        result.notice = QStringLiteral("O arquivo de estilos \"%1\" não tem a seção \"%2\"; o "
                                       "relatório usa os estilos internos do programa.")
                            .arg(fileName, section);
        return result;
    }

    bool bad = false;
    bool missing = false;
    StyleSet& s = result.styles;
    s.documentColor = readColor(ini, sec, "Color", builtIn.documentColor, bad);
    if (!s.documentColor.isValid())
        s.documentColor = Qt::white;

    const int textCount = readInt(ini, sec, "TextStyleCount", 0, 0, 1000, bad);
    const int paraCount = readInt(ini, sec, "ParaStyleCount", 0, 0, 1000, bad);
    missing = textCount < StyleSet::kTextStyleCount || paraCount < StyleSet::kParaStyleCount;
    // When the file declares fewer styles than the fixed count, the remaining places keep their
    // built-in styles. When it declares more, the vector grows and the loop below fills the added
    // places.
    s.textStyles.resize(static_cast<std::size_t>(std::max(textCount, StyleSet::kTextStyleCount)));
    s.paraStyles.resize(static_cast<std::size_t>(std::max(paraCount, StyleSet::kParaStyleCount)));

    for (int n = 0; n < textCount; ++n) {
        // A style beyond the built-in ones starts from style 0: number 20 has the font and size of
        // "Texto normal" unless the file gives others.
        const TextStyle base = n < static_cast<int>(builtIn.textStyles.size())
                                   ? builtIn.textStyles[static_cast<std::size_t>(n)]
                                   : builtIn.textStyles.front();
        TextStyle t = base;
        t.name = QString::fromStdString(
            ini.readString(sec, key("TextStyle", n, "Name"), base.name.toStdString()));
        const std::string font = ini.readString(sec, key("TextStyle", n, "FontName"), "");
        if (!font.empty())
            t.fontName = QString::fromStdString(font);
        const auto size = ini.value(sec, key("TextStyle", n, "Size"));
        if (size) {
            bool ok = false;
            const double v = QString::fromStdString(*size).trimmed().toDouble(&ok);
            if (ok && v >= 1 && v <= 400)
                t.sizePt = v;
            else
                bad = true;
        }
        // An absent key keeps the base's flags, but a present one replaces all four: an empty
        // value turns off the bold of built-in style 5, and "bi" gives bold italic. Other letters
        // are ignored without setting `bad`.
        if (const auto flags = ini.value(sec, key("TextStyle", n, "Style"))) {
            const QString f = QString::fromStdString(*flags).toUpper();
            t.bold = f.contains('B');
            t.italic = f.contains('I');
            t.underline = f.contains('U');
            t.strikeOut = f.contains('S');
        }
        t.color = readColor(ini, sec, key("TextStyle", n, "Color"), base.color, bad);
        // Text needs a colour, so a blank Color becomes black, while a blank BackColor below stays
        // as no background.
        if (!t.color.isValid())
            t.color = Qt::black;
        t.backColor = readColor(ini, sec, key("TextStyle", n, "BackColor"), base.backColor, bad);
        s.textStyles[static_cast<std::size_t>(n)] = t;
    }
    for (int n = 0; n < paraCount; ++n) {
        const ParaStyle base = n < static_cast<int>(builtIn.paraStyles.size())
                                   ? builtIn.paraStyles[static_cast<std::size_t>(n)]
                                   : builtIn.paraStyles.front();
        ParaStyle p = base;
        p.name = QString::fromStdString(
            ini.readString(sec, key("ParaStyle", n, "Name"), base.name.toStdString()));
        // Case and surrounding blanks do not matter. Other text, an empty value included, keeps
        // the base's alignment and sets `bad`.
        if (const auto a = ini.value(sec, key("ParaStyle", n, "Alignment"))) {
            const QString v = QString::fromStdString(*a).trimmed();
            if (v.compare("Left", Qt::CaseInsensitive) == 0)
                p.alignment = ParaAlignment::Left;
            else if (v.compare("Center", Qt::CaseInsensitive) == 0)
                p.alignment = ParaAlignment::Center;
            else if (v.compare("Right", Qt::CaseInsensitive) == 0)
                p.alignment = ParaAlignment::Right;
            else if (v.compare("Justify", Qt::CaseInsensitive) == 0)
                p.alignment = ParaAlignment::Justify;
            else
                bad = true;
        }
        p.spaceBefore =
            readInt(ini, sec, key("ParaStyle", n, "SpaceBefore"), base.spaceBefore, 0, 500, bad);
        p.spaceAfter =
            readInt(ini, sec, key("ParaStyle", n, "SpaceAfter"), base.spaceAfter, 0, 500, bad);
        p.leftIndent =
            readInt(ini, sec, key("ParaStyle", n, "LeftIndent"), base.leftIndent, 0, 2000, bad);
        p.rightIndent =
            readInt(ini, sec, key("ParaStyle", n, "RightIndent"), base.rightIndent, 0, 2000, bad);
        // Of the distances, the first-line indent alone may be negative, which allows a hanging
        // indent.
        p.firstIndent = readInt(ini, sec, key("ParaStyle", n, "FirstIndent"), base.firstIndent,
                                -2000, 2000, bad);
        p.background = readColor(ini, sec, key("ParaStyle", n, "Background"), base.background, bad);
        s.paraStyles[static_cast<std::size_t>(n)] = p;
    }

    // At most one notice is given, and missing styles go before invalid values: a TextStyleCount
    // of 2000 is refused and read as 0, so it is reported as missing styles.
    if (missing) {
        result.notice = QStringLiteral("O arquivo de estilos \"%1\" não define todos os estilos "
                                       "do relatório; os que faltam vêm dos estilos internos "
                                       "do programa.")
                            .arg(fileName);
    } else if (bad) {
        result.notice = QStringLiteral("O arquivo de estilos \"%1\" tem valores inválidos; "
                                       "eles foram trocados pelos dos estilos internos do "
                                       "programa.")
                            .arg(fileName);
    }
    return result;
}

QString styleSetIniText(const StyleSet& styles, const QString& section)
{
    // Properties are written even when empty or zero, since loadStyleSet fills in a missing key
    // from the built-in style of the same number.
    QString out;
    out += '[' + section + "]\r\n";
    out += "Color=" + colorText(styles.documentColor) + "\r\n";
    out += QStringLiteral("TextStyleCount=%1\r\n").arg(styles.textStyles.size());
    for (std::size_t i = 0; i < styles.textStyles.size(); ++i) {
        const TextStyle& t = styles.textStyles[i];
        const QString p = QStringLiteral("TextStyle%1.").arg(i);
        QString flags;
        if (t.bold)
            flags += 'B';
        if (t.italic)
            flags += 'I';
        if (t.underline)
            flags += 'U';
        if (t.strikeOut)
            flags += 'S';
        out += p + "Name=" + t.name + "\r\n";
        out += p + "FontName=" + t.fontName + "\r\n";
        out += p + "Size=" + QString::number(t.sizePt) + "\r\n";
        // For a plain style this is "Style=" with nothing after it. Without the line, a plain
        // style at number 1 would read back with that built-in style's bold.
        out += p + "Style=" + flags + "\r\n";
        out += p + "Color=" + colorText(t.color) + "\r\n";
        out += p + "BackColor=" + colorText(t.backColor) + "\r\n";
    }
    out += QStringLiteral("ParaStyleCount=%1\r\n").arg(styles.paraStyles.size());
    for (std::size_t i = 0; i < styles.paraStyles.size(); ++i) {
        const ParaStyle& s = styles.paraStyles[i];
        const QString p = QStringLiteral("ParaStyle%1.").arg(i);
        out += p + "Name=" + s.name + "\r\n";
        out += p + "Alignment=" + alignmentName(s.alignment) + "\r\n";
        out += p + "SpaceBefore=" + QString::number(s.spaceBefore) + "\r\n";
        out += p + "SpaceAfter=" + QString::number(s.spaceAfter) + "\r\n";
        out += p + "LeftIndent=" + QString::number(s.leftIndent) + "\r\n";
        out += p + "RightIndent=" + QString::number(s.rightIndent) + "\r\n";
        out += p + "FirstIndent=" + QString::number(s.firstIndent) + "\r\n";
        // No background is written as an empty value, which readColor takes as no colour.
        out += p + "Background=" + colorText(s.background) + "\r\n";
    }
    return out;
}
