#include "shell/pages/OpeningsGrid.h"

#include <QFocusEvent>

OpeningsGrid::OpeningsGrid(int rows, QWidget* parent) : QTableWidget(rows, 2, parent) {}

QModelIndex OpeningsGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    switch (cursorAction) {
    case MoveNext:
        // None after the last area: Tab then leaves the table.
        return row + 1 < rowCount() ? model()->index(row + 1, kAreaColumn) : QModelIndex();
    case MovePrevious:
        if (row < 0)
            return model()->index(rowCount() - 1, kAreaColumn);
        return row > 0 ? model()->index(row - 1, kAreaColumn) : QModelIndex();
    default:
        break;
    }
    const QModelIndex moved = QTableWidget::moveCursor(cursorAction, modifiers);
    if (moved.isValid() && moved.column() != kAreaColumn)
        return model()->index(moved.row(), kAreaColumn);
    return moved;
}

void OpeningsGrid::focusInEvent(QFocusEvent* event)
{
    // Coming back with Shift+Tab starts at the last area; with Tab, or the cursor left on a
    // zone name by a click, at an area of the table.
    if (event->reason() == Qt::BacktabFocusReason)
        setCurrentCell(rowCount() - 1, kAreaColumn);
    else if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason &&
             event->reason() != Qt::ActiveWindowFocusReason)
        setCurrentCell(event->reason() == Qt::TabFocusReason || currentRow() < 0 ? 0 : currentRow(),
                       kAreaColumn);
    QTableWidget::focusInEvent(event);
}
