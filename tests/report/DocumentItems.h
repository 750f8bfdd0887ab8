#pragma once

// The document as a flat list of what the report wrote: paragraphs of the body and
// tables, so tests compare outlines instead of pixels.

#include "report/StyleSet.h"

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

struct DocRun
{
    QString text; // an image shows as "[img]"
    int textStyle = -1;
    QTextCharFormat format;
};

struct DocItem
{
    bool isTable = false;
    QTextTable* table = nullptr;
    QString text; // a paragraph's text; for a table its cells' text joined by "|"
    int paraStyle = -1;
    QList<DocRun> runs;
};

inline DocItem paragraphItem(const QTextBlock& block)
{
    DocItem item;
    item.paraStyle = paraStyleOf(block.blockFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        DocRun run;
        run.format = f.charFormat();
        run.textStyle = textStyleOf(run.format);
        if (run.format.isImageFormat()) {
            run.text = QStringLiteral("[img]");
        } else {
            run.text = f.text();
        }
        item.text += run.text;
        item.runs << run;
    }
    return item;
}

inline QString cellText(const QTextTableCell& cell)
{
    QStringList lines;
    for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (!it.currentFrame())
            lines << it.currentBlock().text();
    return lines.join(QLatin1Char('/'));
}

inline QList<DocItem> documentItems(const QTextDocument& doc)
{
    QList<DocItem> items;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            DocItem item;
            item.isTable = true;
            item.table = qobject_cast<QTextTable*>(frame);
            if (item.table) {
                QStringList cells;
                for (int r = 0; r < item.table->rows(); ++r)
                    for (int c = 0; c < item.table->columns(); ++c)
                        cells << cellText(item.table->cellAt(r, c));
                item.text = cells.join(QLatin1Char('|'));
            }
            items << item;
            continue;
        }
        items << paragraphItem(it.currentBlock());
    }
    return items;
}

// The outline in one string per item: "P<style>:<text>" or "T:<cells>".
inline QStringList outline(const QTextDocument& doc)
{
    QStringList out;
    for (const DocItem& item : documentItems(doc))
        out << (item.isTable ? QStringLiteral("T:") + item.text
                             : QStringLiteral("P%1:").arg(item.paraStyle) + item.text);
    return out;
}
