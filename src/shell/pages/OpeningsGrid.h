#pragma once

#include <QTableWidget>

// The table of opening areas: a fixed column of zone names and the column of areas typed.
// The keyboard moves through the areas only: Tab into the table lands on an area (the
// first, or the last with Shift+Tab), Tab and Shift+Tab go from area to area and leave the
// table after the last and before the first, and no key puts the cursor on a zone name.
// A click on a zone name still selects its row.
class OpeningsGrid : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int kNameColumn = 0;
    static constexpr int kAreaColumn = 1;

    OpeningsGrid(int rows, QWidget* parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
};
