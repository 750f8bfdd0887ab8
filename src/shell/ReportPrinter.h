#pragma once

class QPrinter;
class QTextDocument;

// Lays a document out on a printer's pages and prints them. The margins are the print
// settings of the editor: 20 mm until a preview sets them to 10 mm, which then stays for
// later prints.
class ReportPrinter
{
public:
    static constexpr double kConfiguredMarginMm = 20;
    static constexpr double kPreviewMarginMm = 10;

    void setSource(const QTextDocument* document) { m_source = document; }
    const QTextDocument* source() const { return m_source; }

    void setMarginsMm(double mm) { m_marginMm = mm; }
    double marginsMm() const { return m_marginMm; }

    // Puts the margins on the printer.
    void applyTo(QPrinter& printer) const;

    // The number of pages the source takes on the printer (0 with no source).
    int pageCount(QPrinter& printer) const;

    // Paints every page on the printer; false when the printer cannot be painted on.
    bool paint(QPrinter& printer) const;

private:
    const QTextDocument* m_source = nullptr;
    double m_marginMm = kConfiguredMarginMm;
};
