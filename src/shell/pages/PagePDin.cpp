/*
 * Shows the record's calculation memo as read-only, unwrapped, fixed-pitch text. refreshFromModel
 * joins the memo's lines and replaces the text if it differs.
 */
#include "shell/pages/PagePDin.h"

#include "core/WindAnalysis.h"
#include "shell/pages/WidgetSync.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// The memo lines up its columns with tabs and spaces, so it needs a fixed-pitch font.
QFont memoFont(const QFont& base)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontDatabase::hasFamily(QStringLiteral("Courier New")))
        font.setFamily(QStringLiteral("Courier New"));
    // A font sized in pixels reports a point size of -1, so 10 is used then; otherwise a 9-point
    // base gives 10.
    font.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() + 1 : 10);
    return font;
}
} // namespace

PagePDin::PagePDin(WindAnalysis& analysis, QWidget* parent) : WizardPage(analysis, parent)
{
    setObjectName(QStringLiteral("tsPDin"));

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoCalc"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setFont(memoFont(font()));
    // Eight spaces per tab, measured after setFont because the width depends on the font.
    m_memo->setTabStopDistance(m_memo->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_memo);
}

void PagePDin::refreshFromModel()
{
    WizardPage::refreshFromModel();
    QStringList lines;
    lines.reserve(static_cast<int>(m_analysis.Memo.size()));
    for (const std::string& line : m_analysis.Memo)
        lines << toQ(line);
    const QString text = lines.join(QLatin1Char('\n'));
    // Setting the same text again would lose the reader's scroll position and selection.
    if (m_memo->toPlainText() != text)
        m_memo->setPlainText(text);
}
