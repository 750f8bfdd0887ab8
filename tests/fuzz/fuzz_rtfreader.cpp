// The RTF reader on arbitrary bytes: it must read or refuse every input without a crash,
// a hang or an unbounded allocation.
#include "report/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts and pictures need a GUI application; no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RtfReadLimits limits;
    // Small enough that the limits themselves are reached within a run.
    limits.maxPictureBytes = 64 * 1024;
    limits.maxPicturesBytes = 256 * 1024;
    limits.maxPictureSide = 2048;
    QTextDocument doc;
    try {
        readRtf(QByteArray(reinterpret_cast<const char*>(data), int(size)), doc, limits);
        // What was read must be usable: lay it out as the editor would.
        doc.setTextWidth(600);
        (void)doc.size();
    } catch (const RtfReadError&) {
    }
    return 0;
}
