#pragma once

#include "core/DataFolder.h"
#include "report/StyleSet.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class QTextDocument;
class QTextCursor;

// The writer through which the report appends a structured document to a rich-text view:
// numbered headings on three levels (chapters in a blue box), a job header, formula lines
// (a picture followed on its line by value, unit and description), text, pictures, tables,
// a rule and a footer. Fonts and colours come from the view's style set by number; the
// writer sets no look of its own but kReportBlue for table frames and chapter boxes.
//
// Paragraph style numbers: -1 continues the current paragraph, 0 or more starts a new one.
// Picture vertical alignment: 0 baseline, 1 middle of the line.
//
// The writer does not own the document or the style set. With no view bound every
// operation does nothing.
class ReportWriter
{
public:
    ReportWriter();
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Binds the document and the style set it is written with (both outlive the writer).
    void bindDocument(QTextDocument* document, const StyleSet* styles);
    // Where addFormulaLine finds its pictures (the folder holding "Imagens").
    void setDataFolder(const DataFolder& data) { m_data = data; }

    QString nextNumber(bool isChapter, bool isSection, bool isSubsection);
    void addHeading(const QString& title, bool isChapter, bool isSection, bool isSubsection,
                    bool withCheckpoint);
    void addJobHeader(const QString& jobTitle, const QString& client, const QString& site,
                      const QString& personInCharge);
    void addFormulaLine(const QString& imageName, const QString& value, const QString& unit,
                        const QString& description, int verticalAlignment);
    void addText(const QString& text, int textStyle, int paraStyle);
    void addBlankLine();
    void addPicture(const QImage& picture, int paraStyle, int verticalAlignment);
    void addRule();
    void addFooter(const QString& text);
    // Keeps the last paragraph on the page of what follows it (a caption, a heading).
    void keepLastWithNext();

    void beginTable(int rows, int columns, int preferredWidth);
    void applyFramedStyle();
    void setCellBackground(int row, int column, const QColor& color);
    void setCellText(int row, int column, const QString& text, int textStyle, int paraStyle,
                     int preferredCellWidth);
    void endTable();

    // The rich-text component's own appends, used by the operations above.
    void appendParagraph(const QString& text, int textStyle, int paraStyle);
    void addNamedCheckpoint(const QString& name);

private:
    struct Table;

    QTextCursor endCursor() const;
    // Moves to a new paragraph of the style, or reuses the empty one the document starts
    // with (or that follows a table).
    void startParagraph(QTextCursor& cursor, int paraStyle);
    QTextCharFormat takeFormat(int textStyle);

    QTextDocument* m_document = nullptr;
    const StyleSet* m_styles = nullptr;
    DataFolder m_data{std::string()};
    std::unique_ptr<Table> m_table;
    int m_chapter = 0;
    int m_section = 0;
    int m_subsection = 0;
    bool m_freshParagraph = true; // the last paragraph is empty and not yet used
    QString m_pendingCheckpoint;
};

// Upper case of a Portuguese text: ASCII letters, then the 23 accented letters of the
// Windows-1252 table ã õ á é í ó ú â ê î ô û ä ë ï ö ü à è ì ò ù ç. Other letters stay.
QString upperCaseAccented(const QString& text);

// A picture of the data folder by its relative name ("Imagens/fig01_QZB.bmp"): the picture,
// or a white 10 × 10 placeholder when the file is missing or unreadable (no message). A
// picture of 2 to 8 times 96 ppi gets that device pixel ratio, so it keeps its size on
// the page.
QImage loadImageFile(const DataFolder& data, const QString& relativeName);

// The pictures of a document are kept as resources under names with this scheme.
inline constexpr const char* kReportImageScheme = "qzb-image";

// Preferred widths of tables and cells are pixels of a 600-pixel wide text area; tables
// keep them in these properties of their formats (0 = none) for the RTF writer.
constexpr int kReportPageWidth = 600;
constexpr int kTablePreferredWidthProperty = 0x100000 + 1403; // QTextFormat::UserProperty + n
constexpr int kCellPreferredWidthProperty = 0x100000 + 1404;
