#pragma once

#include "report/RtfControlWords.h"
#include "report/RtfParagraph.h"

#include <QVector>

#include <array>

class QTextCursor;
class QTextTableCell;
struct RtfHeader;

// One cell of a row definition (\clxxx ... \cellx).
struct RtfCellDef
{
    int right = 0;                    // twips from the row's left edge
    int shading = 0;                  // colour table index
    std::array<int, 4> border{};      // left, top, right, bottom widths in twips; 0 none
    std::array<int, 4> borderColor{}; // colour table indexes
    int verticalMerge = 0;            // 1 first of merged cells, 2 merged into the one above
};

// A row definition: \trowd and what follows it.
struct RtfRowDef
{
    QVector<RtfCellDef> cells;
    RtfCellDef pending;
    int side = -1; // the cell border the next border words describe; -1 none
    int gap = 0;
    int padding = -1;
    int spacing = 0;
    bool centred = false;
    int preferredWidth = 0; // twips, 0 none
};

struct RtfTableCell
{
    QVector<RtfParagraph> paragraphs;
};

struct RtfTableRow
{
    QVector<RtfTableCell> cells;
    RtfRowDef def;
};

// The table being read: its rows are gathered until a paragraph outside the table ends it,
// then the table goes into the document whole. A row has at most maxColumns cells: a
// further cell begins a new row, as if the row had ended. A cell spans at most maxMergedRows
// rows. The cells of all tables together are counted against maxCells.
class RtfTableBuilder
{
public:
    RtfTableBuilder(int maxColumns, int maxMergedRows, int maxCells)
        : m_maxColumns(maxColumns), m_maxMergedRows(maxMergedRows), m_maxCells(maxCells)
    {
    }

    // A row definition word changes the definition of the rows that follow; false for any
    // other word.
    bool applyRowWord(const RtfWordInfo& info, int value);

    void addParagraph(RtfParagraph paragraph);
    bool cellOpen() const { return m_cellOpen; }
    bool rowOpen() const { return !m_rowCells.isEmpty(); }
    // Throws RtfReadError past maxCells.
    void closeCell();
    void closeRow();

    // Inserts the rows gathered as a table at the cursor and forgets them; false when
    // there were none.
    bool insert(QTextCursor& cursor, RtfParagraphWriter& writer, const RtfHeader& header);

private:
    int m_maxColumns;
    int m_maxMergedRows;
    int m_maxCells;
    int m_cells = 0;
    RtfRowDef m_rowDef;
    QVector<RtfTableRow> m_rows;
    QVector<RtfTableCell> m_rowCells; // the row being read, until \row
    RtfTableCell m_cell;
    bool m_cellOpen = false;
};
