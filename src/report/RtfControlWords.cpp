/*
 * Turns the name of an RTF control word into a small tag to switch on, using one hash table that
 * is filled on the first lookup and only read afterwards. Many words share a tag where no finer
 * distinction is kept, and a second field carries a character or a border side for the few tags
 * that need one. Parameters play no part here, so the caller must look at the number after a word
 * itself.
 */
#include "report/RtfControlWords.h"

#include <QHash>

namespace {

// Destinations we do not read are skipped whole, starred or not.
const QHash<QByteArray, RtfWordInfo>& words()
{
    static const QHash<QByteArray, RtfWordInfo> table = [] {
        QHash<QByteArray, RtfWordInfo> t;
        // Inserting a name a second time replaces its first entry, so the order of the calls below
        // matters where a word is listed twice. Without a third argument ch is 0.
        auto add = [&](const char* w, RtfWord k, char16_t ch = 0) {
            t.insert(w, RtfWordInfo{k, ch});
        };
        add("fonttbl", RtfWord::FontTable);
        add("colortbl", RtfWord::ColorTable);
        // These groups hold data rather than body text, and listing them keeps their contents from
        // being taken for paragraphs. nonshppict is among them because it repeats, in another
        // format, the picture that shppict holds, which would otherwise come in twice.
        for (const char* w : {"stylesheet",
                              "info",
                              "header",
                              "headerl",
                              "headerr",
                              "headerf",
                              "footer",
                              "footerl",
                              "footerr",
                              "footerf",
                              "footnote",
                              "annotation",
                              "listtable",
                              "listoverridetable",
                              "revtbl",
                              "rsidtbl",
                              "generator",
                              "pntext",
                              "pntxta",
                              "pntxtb",
                              "pn",
                              "xmlnstbl",
                              "themedata",
                              "colorschememapping",
                              "latentstyles",
                              "datastore",
                              "filetbl",
                              "nonshppict",
                              "fldinst",
                              "bkmkstart",
                              "bkmkend",
                              "object",
                              "shp",
                              "shpinst",
                              "sp",
                              "template",
                              "docvar",
                              "userprops",
                              "pgdsctbl",
                              "mmathPr",
                              "atnid",
                              "atnauthor",
                              "xe",
                              "tc",
                              "txe",
                              "comment",
                              "title",
                              "subject",
                              "author",
                              "operator",
                              "keywords",
                              "doccomm",
                              "company",
                              "falt",
                              "panose",
                              "fontemb",
                              "fontfile",
                              "listtext",
                              "do",
                              "objdata",
                              "blipuid",
                              "picprop",
                              "tcn",
                              "private",
                              "pgptbl",
                              "wgrffmtfilter",
                              "fchars",
                              "lchars",
                              "ftnsep",
                              "ftnsepc",
                              "ftncn",
                              "aftnsep",
                              "aftnsepc",
                              "aftncn",
                              "background",
                              "passwordhash",
                              "protusertbl",
                              "oldcprops",
                              "oldpprops",
                              "oldtprops",
                              "oldsprops",
                              "mhtmltag",
                              "htmltag",
                              "ts",
                              "stylerestrictions",
                              "ls",
                              "factoidname",
                              "shptxt",
                              "nesttableprops",
                              "nonesttables"})
            add(w, RtfWord::SkipDest);
        add("pict", RtfWord::Pict);
        // This must stay after the list above, which also holds bkmkstart: the later insert wins,
        // so the word ends up as BookmarkStart while bkmkend stays SkipDest.
        add("bkmkstart", RtfWord::BookmarkStart);
        add("shppict", RtfWord::ShpPict);
        // An upr group holds the same text twice, in the code page and again in Unicode inside ud;
        // separate tags let the two be told apart.
        add("upr", RtfWord::Upr);
        add("ud", RtfWord::Ud);
        add("deff", RtfWord::DefaultFont);
        add("ansicpg", RtfWord::AnsiCodePage);
        add("uc", RtfWord::Uc);
        add("u", RtfWord::U);
        add("plain", RtfWord::Plain);
        // A toggle has one entry for both states: b and b0 both give Bold here, and the parameter
        // tells on from off.
        add("b", RtfWord::Bold);
        add("i", RtfWord::Italic);
        // Underline patterns fold into one tag, so a dotted or double line is not told from a
        // plain one.
        for (const char* w : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                              "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                              "ulthldash", "ululdbwave", "ulw", "ulwave"})
            add(w, RtfWord::Underline);
        add("ulnone", RtfWord::UnderlineNone);
        add("strike", RtfWord::Strike);
        add("striked", RtfWord::Strike);
        add("v", RtfWord::Hidden);
        add("fs", RtfWord::FontSize);
        add("f", RtfWord::Font);
        add("fcharset", RtfWord::FontCharset);
        add("cf", RtfWord::Foreground);
        // The three words that colour behind characters share a tag; paragraph and cell shading
        // have their own further down, because they colour a different area.
        add("cb", RtfWord::Background);
        add("chcbpat", RtfWord::Background);
        add("highlight", RtfWord::Background);
        add("super", RtfWord::Super);
        add("sub", RtfWord::Sub);
        add("nosupersub", RtfWord::NoSuperSub);
        add("pard", RtfWord::Pard);
        add("s", RtfWord::ParaStyleNumber);
        add("cs", RtfWord::CharStyle);
        add("ql", RtfWord::AlignLeft);
        add("qr", RtfWord::AlignRight);
        add("qc", RtfWord::AlignCenter);
        add("qj", RtfWord::AlignJustify);
        add("li", RtfWord::LeftIndent);
        add("lin", RtfWord::LeftIndent);
        add("ri", RtfWord::RightIndent);
        add("rin", RtfWord::RightIndent);
        add("fi", RtfWord::FirstIndent);
        add("sb", RtfWord::SpaceBefore);
        add("sa", RtfWord::SpaceAfter);
        add("cbpat", RtfWord::ParaShading);
        add("intbl", RtfWord::InTable);
        add("pagebb", RtfWord::PageBreakBefore);
        add("keepn", RtfWord::KeepWithNext);
        add("par", RtfWord::Par);
        add("line", RtfWord::Line);
        add("tab", RtfWord::Tab);
        add("page", RtfWord::Page);
        add("cell", RtfWord::Cell);
        add("row", RtfWord::Row);
        add("nestcell", RtfWord::NestCell);
        // The end of a nested row gives the same tag as the end of a nested cell, so the tag alone
        // does not tell which of the two was read.
        add("nestrow", RtfWord::NestCell);
        // From here ch holds the UTF-16 unit the word stands for: emdash gives Char with 0x2014.
        // One unit is enough, as each of these characters lies below 0x10000.
        add("emdash", RtfWord::Char, 0x2014);
        add("endash", RtfWord::Char, 0x2013);
        add("emspace", RtfWord::Char, 0x2003);
        add("enspace", RtfWord::Char, 0x2002);
        add("qmspace", RtfWord::Char, 0x2005);
        add("bullet", RtfWord::Char, 0x2022);
        add("lquote", RtfWord::Char, 0x2018);
        add("rquote", RtfWord::Char, 0x2019);
        add("ldblquote", RtfWord::Char, 0x201C);
        add("rdblquote", RtfWord::Char, 0x201D);
        add("zwj", RtfWord::Char, 0x200D);
        add("zwnj", RtfWord::Char, 0x200C);
        add("trowd", RtfWord::RowDefault);
        add("cellx", RtfWord::CellX);
        add("clcbpat", RtfWord::CellShading);
        // For cell borders ch is the side instead: 0 left, 1 top, 2 right, 3 bottom. Left shares
        // its 0 with the default, so ch means something only once the tag is known to be
        // CellBorder.
        add("clbrdrl", RtfWord::CellBorder, 0);
        add("clbrdrt", RtfWord::CellBorder, 1);
        add("clbrdrr", RtfWord::CellBorder, 2);
        add("clbrdrb", RtfWord::CellBorder, 3);
        // No side is kept for these, and paragraph borders such as brdrt and box land on the same
        // tag as the row's own.
        for (const char* w : {"trbrdrl", "trbrdrt", "trbrdrr", "trbrdrb", "trbrdrh", "trbrdrv",
                              "brdrt", "brdrb", "brdrl", "brdrr", "box"})
            add(w, RtfWord::RowBorder);
        add("clvmgf", RtfWord::CellMergeFirst);
        add("clvmrg", RtfWord::CellMerged);
        add("brdrnone", RtfWord::BorderNone);
        add("trpaddl", RtfWord::RowPadding);
        add("trgaph", RtfWord::RowGap);
        add("trspdl", RtfWord::RowSpacing);
        add("trqc", RtfWord::RowCentred);
        add("trwWidth", RtfWord::RowWidth);
        add("brdrw", RtfWord::BorderWidth);
        add("brdrcf", RtfWord::BorderColor);
        // Visible line kinds fold together; brdrnone above stays apart, since it means no line.
        for (const char* w : {"brdrs", "brdrth", "brdrdb", "brdrsh", "brdrdot", "brdrdash",
                              "brdrhair", "brdrinset", "brdroutset", "brdrtriple"})
            add(w, RtfWord::BorderStyle);
        add("red", RtfWord::Red);
        add("green", RtfWord::Green);
        add("blue", RtfWord::Blue);
        add("pngblip", RtfWord::PngBlip);
        add("jpegblip", RtfWord::JpegBlip);
        add("dibitmap", RtfWord::DiBitmap);
        // These formats share one tag, set apart from PNG, JPEG and DIB, so such a picture can be
        // recognised without knowing which kind it is.
        for (const char* w : {"wbitmap", "emfblip", "wmetafile", "macpict", "pmmetafile"})
            add(w, RtfWord::OtherPicture);
        add("picw", RtfWord::PicW);
        add("pich", RtfWord::PicH);
        add("picwgoal", RtfWord::PicWGoal);
        add("pichgoal", RtfWord::PicHGoal);
        add("picscalex", RtfWord::PicScaleX);
        add("picscaley", RtfWord::PicScaleY);
        return t;
    }();
    return table;
}

} // namespace

// The name must match exactly, case included, so trwWidth is found and trwwidth is not. The entry
// is returned by value, leaving the shared table untouched.
RtfWordInfo rtfControlWord(const QByteArray& name)
{
    const auto it = words().constFind(name);
    // An unlisted name ends up at constEnd, which must not be dereferenced; it gives Unknown with
    // ch 0.
    return it == words().constEnd() ? RtfWordInfo{RtfWord::Unknown} : it.value();
}
