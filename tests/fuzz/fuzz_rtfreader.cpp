// A user's RTF file on its whole way through the program, with the program's own limits:
// read, styles adopted (the editor's open), laid out (the editor's view), exported to PDF
// (qzb convert) and written back as RTF (the editor's save). Every input must be refused
// with a message or go all the way, without a crash, a wait or an unbounded allocation;
// scripts/fuzz.sh reports an input slower than a second as a finding.
#include "report/DocumentExport.h"
#include "report/RtfReader.h"
#include "report/RtfWriter.h"
#include "report/StyleAdoption.h"
#include "report/StyleSet.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

namespace {

void wholePath(const QByteArray& rtf)
{
    QTextDocument doc;
    try {
        readRtf(rtf, doc);
    } catch (const RtfReadError&) {
        return;
    }
    StyleSet styles = StyleSet::builtIn();
    adoptDocumentStyles(doc, styles);
    doc.setTextWidth(600);
    (void)doc.size();
    (void)documentPdf(doc);
    (void)writeRtf(doc, styles);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts and pictures need a GUI application; no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    // The font database is built on the first layout; that once is not an input's time.
    wholePath("{\\rtf1 {\\b a}\\par b}");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wholePath(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    return 0;
}
