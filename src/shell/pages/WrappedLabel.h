#pragma once

#include <QHash>
#include <QLabel>

// A label that remembers its heights for the widths it was asked about. A wrapped
// text is laid out again each time its height for a width is asked, and the page control
// asks every page's wrapped texts, shown or not, each time a page is shown or a text
// changes; on a page of option descriptions that was most of the time a page took to
// show. The height is worked out again when the text, the font, the style, the margins or
// the way of wrapping changes.
class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent)
    {
    }

    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    // What the heights depend on besides the width.
    struct Asked
    {
        QString text;
        bool wordWrap = false;
        Qt::TextFormat format = Qt::AutoText;
        int margin = 0;
        int indent = 0;
        bool operator==(const Asked& o) const
        {
            return wordWrap == o.wordWrap && format == o.format &&
                   margin == o.margin && indent == o.indent && text == o.text;
        }
    };
    // A layout asks about a few widths in turn; more than this many and they are forgotten.
    static constexpr int kWidthsKept = 16;
    mutable Asked m_asked;
    mutable QHash<int, int> m_heights; // by width
};
