#pragma once

#include <QByteArray>

// The control words the reader acts on; every other word is Unknown and ignored.
enum class RtfWord
{
    Unknown,
    // destinations
    FontTable,
    ColorTable,
    SkipDest,
    Pict,
    BookmarkStart,
    ShpPict,
    Upr,
    Ud,
    // document
    DefaultFont,
    AnsiCodePage,
    Uc,
    U,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    FontSize,
    Font,
    FontCharset,
    Foreground,
    Background,
    Super,
    Sub,
    NoSuperSub,
    CharStyle,
    // paragraphs
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    ParaShading,
    InTable,
    PageBreakBefore,
    KeepWithNext,
    ParaStyleNumber,
    // breaks and special characters
    Par,
    Line,
    Tab,
    Page,
    Cell,
    Row,
    NestCell,
    Char,
    // tables
    RowDefault,
    CellX,
    CellShading,
    CellBorder,
    RowBorder,
    CellMergeFirst,
    CellMerged,
    RowGap,
    RowPadding,
    RowSpacing,
    RowCentred,
    RowWidth,
    BorderWidth,
    BorderColor,
    BorderStyle,
    BorderNone,
    // colour table
    Red,
    Green,
    Blue,
    // pictures
    PngBlip,
    JpegBlip,
    DiBitmap,
    OtherPicture,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
};

struct RtfWordInfo
{
    RtfWord word;
    char16_t ch = 0; // RtfWord::Char; the side of RtfWord::CellBorder
};

// What a control word (without its backslash and parameter) means to the reader.
RtfWordInfo rtfControlWord(const QByteArray& name);
