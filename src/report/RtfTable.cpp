/*
 * Gathers the cells and rows of an RTF table as they are read and builds one QTextTable from them
 * at the end. Row words change a running definition, paragraphs collect in the open cell, and
 * closing the cell and then its row files both, the row with a copy of the definition as it then
 * stands. Only closed rows are inserted, so an open cell and row have to be closed first.
 * Inserting drops the rows but keeps the running definition and the count of cells.
 */
#include "report/RtfTable.h"

#include "report/ReportWriter.h"
#include "report/RtfProperties.h"
#include "report/RtfReader.h"

#include <QTextCursor>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <algorithm>
#include <cmath>

namespace {

// After the cell's text: the cell's format lives in its first block's character format,
// which the first paragraph has just set.
void applyCellDef(QTextTableCell& cell, const RtfCellDef& cd, int left, const RtfHeader& header)
{
    QTextTableCellFormat cf = cell.format().toTableCellFormat();
    // The width is the distance from the previous cell's right edge: edges at 2000 and 5000 twips
    // make the second cell 3000 wide. An edge that lies no further right gives no width.
    if (cd.right > left)
        cf.setProperty(kCellPreferredWidthProperty,
                       int(std::lround(rtfTwipsToPixels(cd.right - left))));
    const QColor bg = header.color(cd.shading);
    if (bg.isValid())
        cf.setBackground(bg);
    bool anyBorder = false;
    for (int side = 0; side < 4; ++side) {
        // A border with a width gets at least one pixel, so that a hairline does not round to
        // nothing.
        const double width = cd.border[side] > 0
                                 ? std::max(1.0, std::round(rtfTwipsToPixels(cd.border[side])))
                                 : 0.0;
        const QColor bc = header.color(cd.borderColor[side]);
        const QBrush brush(bc.isValid() ? bc : QColor(Qt::black));
        anyBorder = anyBorder || width > 0;
        switch (side) {
        case 0:
            cf.setLeftBorder(width);
            cf.setLeftBorderBrush(brush);
            break;
        case 1:
            cf.setTopBorder(width);
            cf.setTopBorderBrush(brush);
            break;
        case 2:
            cf.setRightBorder(width);
            cf.setRightBorderBrush(brush);
            break;
        default:
            cf.setBottomBorder(width);
            cf.setBottomBorderBrush(brush);
            break;
        }
    }
    if (anyBorder)
        cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    cell.setFormat(cf);
}

} // namespace

bool RtfTableBuilder::applyRowWord(const RtfWordInfo& info, int value)
{
    RtfRowDef& def = m_rowDef;
    switch (info.word) {
    case RtfWord::RowDefault:
        def = RtfRowDef();
        return true;
    case RtfWord::CellX:
        // A cell past m_maxColumns is dropped, yet pending and side are reset all the same, so
        // that its shading and borders do not pass to the next cell.
        if (def.cells.size() < m_maxColumns) {
            def.pending.right = std::clamp(value, 0, 31680 * 4);
            def.cells.push_back(def.pending);
        }
        def.pending = RtfCellDef();
        def.side = -1;
        return true;
    case RtfWord::CellShading:
        def.pending.shading = value;
        return true;
    case RtfWord::CellBorder:
        // Used as the index into border and borderColor, so it has to be 0 to 3 in their order.
        def.side = info.ch;
        return true;
    case RtfWord::RowBorder:
        // The border words that follow describe the row; with no side chosen they leave the
        // pending cell alone.
        def.side = -1;
        return true;
    case RtfWord::CellMergeFirst:
        def.pending.verticalMerge = 1;
        return true;
    case RtfWord::CellMerged:
        def.pending.verticalMerge = 2;
        return true;
    case RtfWord::RowGap:
        def.gap = std::clamp(value, 0, 31680);
        return true;
    case RtfWord::RowPadding:
        def.padding = std::clamp(value, 0, 31680);
        return true;
    case RtfWord::RowSpacing:
        def.spacing = std::clamp(value, 0, 31680);
        return true;
    case RtfWord::RowCentred:
        def.centred = true;
        return true;
    case RtfWord::RowWidth:
        def.preferredWidth = std::clamp(value, 0, 31680 * 4);
        return true;
    case RtfWord::BorderWidth:
        if (def.side >= 0)
            def.pending.border[def.side] = std::clamp(value, 1, 1440);
        return true;
    case RtfWord::BorderColor:
        if (def.side >= 0)
            def.pending.borderColor[def.side] = value;
        return true;
    case RtfWord::BorderStyle:
        // The default width only fills a gap: a width of 30 read before the style stays, and one
        // read after it replaces the 15.
        if (def.side >= 0 && def.pending.border[def.side] == 0)
            def.pending.border[def.side] = 15;
        return true;
    case RtfWord::BorderNone:
        if (def.side >= 0)
            def.pending.border[def.side] = 0;
        return true;
    default:
        return false;
    }
}

void RtfTableBuilder::addParagraph(RtfParagraph paragraph)
{
    m_cell.paragraphs.push_back(std::move(paragraph));
    m_cellOpen = true;
}

void RtfTableBuilder::closeCell()
{
    // Counted before the cell is filed: with a limit of 5000 the 5001st cell throws.
    if (++m_cells > m_maxCells)
        throw rtfLimitError(m_maxCells, QStringLiteral("células de tabela"));
    // More cells than a row may have (a file that never ends its rows, or rows of
    // thousands of cells): the row ends here.
    if (m_rowCells.size() >= m_maxColumns)
        closeRow();
    m_rowCells.push_back(std::move(m_cell));
    m_cell = RtfTableCell();
    m_cellOpen = false;
}

void RtfTableBuilder::closeRow()
{
    if (m_rowCells.isEmpty())
        return;
    // The definition is copied, not moved, because a following row without one of its own uses it
    // again.
    m_rows.push_back(RtfTableRow{std::move(m_rowCells), m_rowDef});
    m_rowCells.clear();
}

bool RtfTableBuilder::insert(QTextCursor& cursor, RtfParagraphWriter& writer,
                             const RtfHeader& header)
{
    if (m_rows.isEmpty())
        return false;
    int columns = 1;
    const RtfRowDef* widest = &m_rows.front().def;
    for (const RtfTableRow& r : m_rows) {
        columns = std::max(columns, int(r.cells.size()));
        // The definition with the most cells supplies the column widths; among equals the earliest
        // row's is kept.
        if (r.def.cells.size() > widest->cells.size())
            widest = &r.def;
    }
    columns = std::min(columns, m_maxColumns);

    const RtfRowDef& def = m_rows.front().def;
    QTextTableFormat tf;
    tf.setBorder(0);
    // A padding of -1 means that none was given and the gap stands in; a given 0 is kept.
    tf.setCellPadding(rtfTwipsToPixels(def.padding >= 0 ? def.padding : def.gap));
    // The spacing belongs to each cell's side, so two neighbours lie twice that far apart.
    tf.setCellSpacing(2 * rtfTwipsToPixels(def.spacing));
    if (def.centred)
        tf.setAlignment(Qt::AlignHCenter);
    if (def.preferredWidth > 0) {
        tf.setWidth(QTextLength(QTextLength::FixedLength, rtfTwipsToPixels(def.preferredWidth)));
        tf.setProperty(kTablePreferredWidthProperty,
                       int(std::lround(rtfTwipsToPixels(def.preferredWidth))));
    }
    // Widths are set only when there is one for each column and the edges rise: 2000, 5000 gives
    // 2000 and 3000, while 2000, 2000 drops them all and leaves the widths to the layout.
    if (widest->cells.size() == columns) {
        QVector<QTextLength> widths;
        int left = 0;
        for (const RtfCellDef& cd : widest->cells) {
            if (cd.right <= left) {
                widths.clear();
                break;
            }
            widths.push_back(
                QTextLength(QTextLength::FixedLength, rtfTwipsToPixels(cd.right - left)));
            left = cd.right;
        }
        if (!widths.isEmpty())
            tf.setColumnWidthConstraints(widths);
    }

    QTextTable* table = cursor.insertTable(int(m_rows.size()), columns, tf);
    for (int r = 0; r < m_rows.size(); ++r) {
        const RtfTableRow& row = m_rows[r];
        for (int c = 0; c < row.cells.size() && c < columns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cc = cell.firstCursorPosition();
            bool fresh = true;
            for (const RtfParagraph& p : row.cells[c].paragraphs)
                writer.write(cc, p, fresh);
            if (c < row.def.cells.size())
                applyCellDef(cell, row.def.cells[c], c > 0 ? row.def.cells[c - 1].right : 0,
                             header);
        }
    }
    // Cells merged downwards.
    for (int c = 0; c < columns; ++c) {
        const auto merge = [&](int row) {
            const QVector<RtfCellDef>& cells = m_rows[row].def.cells;
            return c < cells.size() ? cells[c].verticalMerge : 0;
        };
        // Merging waits until the cells are filled, since cellAt gives the merged cell for every
        // position it covers. Marks 1, 2, 2, 0 merge three rows and go on at the fourth. A 2 with
        // no 1 above it, or past m_maxMergedRows, stays a cell of its own.
        for (int r = 0; r < m_rows.size(); ++r) {
            if (merge(r) != 1)
                continue;
            int span = 1;
            while (r + span < m_rows.size() && span < m_maxMergedRows && merge(r + span) == 2)
                ++span;
            if (span > 1)
                table->mergeCells(r, c, span, 1);
            r += span - 1;
        }
    }
    m_rows.clear();
    return true;
}
