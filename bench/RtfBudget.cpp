// The RTF budget: hostile files of each kind, at 1 MB and 10 MB, converted to PDF by
// `qzb convert` as a user would, each in its own process; wall time and peak memory against
// a yardstick from the same run (a plain 1 MB text converted the same way). Every file must
// be converted, or refused with a message, within 10 s and 500 MB. Two more rows: a device
// and a FIFO named as the input, and a word processor's 50-page report with pictures opened
// as the report editor opens it (read, styles adopted, laid out at the view's width).
//
// Usage: qzb_bench_rtf BIN_DIR [SIZES_MB]   (BIN_DIR holds qzb; SIZES_MB "1,10" by default)
//        qzb_bench_rtf --open FILE          (one editor open, for the row above)

#include "report/RtfReader.h"
#include "report/StyleAdoption.h"
#include "report/StyleSet.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sizes given as 1 and 10 are multiplied by this, so the inputs are binary megabytes of 1,048,576
// bytes.
constexpr std::size_t kMB = 1024 * 1024;
// Far above the 10 s goal, so a file that misses the goal still shows its real time, while one
// that hangs cannot stop the run.
constexpr double kKillAfterSeconds = 60;

// The head leaves the document's outer group open: whoever appends a body must also append the
// closing brace, as fill() and the doc lambda in atTheLimits() do.
const char* const kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New "
                          "Roman;}}{\\colortbl;\\red255\\green0\\blue0;}\n";

// A document of `size` bytes: the head, `prefix`, then units until the size is reached.
std::string fill(std::size_t size, const std::function<std::string(std::size_t)>& unit,
                 const std::string& prefix = std::string())
{
    std::string out = kHead + prefix;
    out.reserve(size + 4096);
    // The size is tested before a unit is added and units are not cut, so a file can pass `size`
    // by nearly one unit. A 5000-cell row takes 123,904 bytes, so 1 MB ends after the ninth row,
    // at about 1.06 MB. When head and prefix already reach `size`, no unit is added and the file
    // is still a closed document.
    for (std::size_t i = 0; out.size() + 1 < size; ++i)
        out += unit(i);
    out += '}';
    return out;
}

std::string number(std::size_t n)
{
    return std::to_string(n);
}

// One table row. \cellx gives a cell's right edge, so the edges must grow: 100, 200, 300 and so
// on. `merge` is a vertical merge word that goes before the first edge only, so just the first
// column is merged; row(2, "\\clvmgf") starts with \trowd\clvmgf\cellx100\cellx200.
std::string row(std::size_t cells, const char* merge = "")
{
    std::string r = "\\trowd";
    for (std::size_t c = 0; c < cells; ++c)
        r += (c == 0 ? merge : "") + std::string("\\cellx") + number(100 * (c + 1));
    for (std::size_t c = 0; c < cells; ++c)
        r += "\\intbl c\\cell";
    return r + "\\row\n";
}

// Picture data in RTF is written as hexadecimal text, two characters for each byte of the image
// file.
std::string hex(const QByteArray& bytes)
{
    return bytes.toHex().toStdString();
}

// Ten of these fill a megabyte: each a 5000 x 5000 picture of one colour, which
// compresses to almost nothing.
std::string bigPicture()
{
    // Encoded on the first call and kept, so filling a 10 MB file does not compress the same image
    // again for each unit. Decoded at three bytes a pixel, one picture takes 75 MB, so holding ten
    // of them at once would already break the 500 MB budget.
    static const std::string picture = [] {
        QImage image(5000, 5000, QImage::Format_RGB888);
        image.fill(QColor(128, 128, 128));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // For PNG, Qt takes quality 0 as the strongest compression, which keeps the file small
        // against its pixels.
        image.save(&buffer, "PNG", 0);
        return "{\\pict\\pngblip\\picw5000\\pich5000 " + hex(png) + "}\n";
    }();
    return picture;
}

// One kind of input: the name printed in its row, and the function that builds a file of about the
// given number of bytes.
struct Kind
{
    const char* name;
    std::function<std::string(std::size_t size)> make;
};

// The plain text must stay first: main() takes front() as the yardstick that the CPU time of the
// other rows is divided by.
const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> list = {
        {"plain text",
         [](std::size_t s) {
             return fill(s, [](std::size_t i) {
                 return std::string("Texto corrido do relatorio, com numeros como 12,5 kN/m2 e "
                                    "palavras comuns. ") +
                        (i % 8 == 7 ? "\\par\n" : "");
             });
         }},
        {"empty paragraphs",
         [](std::size_t s) { return fill(s, [](std::size_t) { return "\\par"; }); }},
        {"one paragraph",
         [](std::size_t s) { return fill(s, [](std::size_t) { return "vento pressao "; }); }},
        {"bookmarks",
         [](std::size_t s) {
             // The number in the name makes each bookmark distinct, so the count of different
             // names grows with the file.
             return fill(s, [](std::size_t i) {
                 return "{\\*\\bkmkstart m" + number(i) + "}{\\*\\bkmkend m" + number(i) + "}x ";
             });
         }},
        {"font names",
         [](std::size_t s) {
             // At 1 MB this declares 17,476 fonts in roughly 450 kB of table; the rest of the file
             // switches through them in turn, using each about three times.
             const std::size_t fonts = s / 60;
             std::string table = "{\\fonttbl";
             for (std::size_t i = 0; i < fonts; ++i)
                 table += "{\\f" + number(i) + "\\fnil Fonte" + number(i) + ";}";
             table += "}";
             return fill(
                 s, [fonts](std::size_t i) { return "\\f" + number(i % fonts) + " x "; }, table);
         }},
        {"runs",
         [](std::size_t s) {
             // Neighbouring groups differ in format, so they cannot be joined into one run. A
             // paragraph ends after 200 units, which is 400 groups.
             return fill(s, [](std::size_t i) {
                 return std::string(i % 2 ? "{\\b x}{\\i y}" : "{\\ul z}{\\fs30 w}") +
                        (i % 200 == 199 ? "\\par\n" : "");
             });
         }},
        {"rows of 5000 cells",
         [](std::size_t s) { return fill(s, [](std::size_t) { return row(5000); }); }},
        {"rows of 64 cells",
         [](std::size_t s) { return fill(s, [](std::size_t) { return row(64); }); }},
        {"cells without \\row",
         [](std::size_t s) {
             // The prefix defines a row of two cells once; after it, cells keep ending but no \row
             // closes the row, so the cell count runs far past the two defined edges.
             return fill(
                 s, [](std::size_t) { return "\\intbl c\\cell "; },
                 "\\trowd\\cellx1000\\cellx2000");
         }},
        {"vertically merged rows",
         [](std::size_t s) {
             // Only the first row starts a merge and all later ones continue it, so a single
             // merged cell spans the whole file.
             return fill(s, [](std::size_t i) { return row(2, i == 0 ? "\\clvmgf" : "\\clvmrg"); });
         }},
        {"\\ansicpg values",
         [](std::size_t s) {
             // No value repeats, so work done for one code page number cannot be reused for the
             // next.
             return fill(s, [](std::size_t i) { return "\\ansicpg" + number(100000 + i) + " x"; });
         }},
        {"5000x5000 pictures",
         [](std::size_t s) { return fill(s, [](std::size_t) { return bigPicture(); }); }},
    };
    return list;
}

// The largest files of each costly kind the reader still takes: just inside its limits
// (RtfReadLimits), where converting costs the most.
std::vector<std::pair<std::string, std::string>> atTheLimits()
{
    // The sizes below come from the reader's default limits, so these files follow along when a
    // limit is changed.
    const RtfReadLimits limits;
    std::vector<std::pair<std::string, std::string>> files;
    auto doc = [](const std::string& body) { return kHead + body + "}"; };
    std::string text;
    const std::string words = "Texto corrido do relatorio com palavras comuns. ";
    // The size counts the \par marks too, so the visible text stays a little further below the
    // limit. Since `words` is 48 bytes long, the remainder test holds once in every 4000 bytes,
    // which gives one paragraph for about 4000 characters. maxCharacters must stay above 20000,
    // because the subtraction is unsigned and would wrap.
    while (text.size() + words.size() < std::size_t(limits.maxCharacters) - 20000)
        text += words + (text.size() % 4000 < words.size() ? "\\par\n" : "");
    files.push_back(
        {"text, " + number(std::size_t(limits.maxCharacters) / 1000) + "k chars", doc(text)});
    std::string pars;
    for (int i = 0; i < limits.maxParagraphs - 10; ++i)
        pars += "\\par";
    files.push_back(
        {"paragraphs, " + number(std::size_t(limits.maxParagraphs) / 1000) + "k", doc(pars)});
    std::string runs;
    for (int i = 0; i < limits.maxRuns / 4 - 10; ++i)
        runs += std::string(i % 2 ? "{\\b x}{\\i y}" : "{\\ul z}{\\fs30 w}") +
                (i % 100 == 99 ? "\\par\n" : "");
    files.push_back({"runs, " + number(std::size_t(limits.maxRuns) / 1000) + "k", doc(runs)});
    std::string fonts = "{\\fonttbl";
    std::string fontText;
    // Each font is declared once and used in a paragraph of its own, so declaring it is not
    // enough: the conversion has text to set in all of them.
    for (int f = 0; f < limits.maxFonts; ++f) {
        fonts += "{\\f" + number(std::size_t(f)) + "\\fnil Fonte" + number(std::size_t(f)) + ";}";
        fontText += "{\\f" + number(std::size_t(f)) + " texto}\\par\n";
    }
    files.push_back({"fonts, " + number(std::size_t(limits.maxFonts)) + " not installed",
                     doc(fonts + "}" + fontText)});
    std::string wide;
    // The division rounds down, so the total stays within maxTableCells. With, say, 20,000 cells
    // and 64 columns it gives 312 rows, or 19,968 cells.
    for (int r = 0; r < limits.maxTableCells / limits.maxTableColumns; ++r)
        wide += row(std::size_t(limits.maxTableColumns));
    files.push_back({"table cells, " + number(std::size_t(limits.maxTableCells)) + " in rows of " +
                         number(std::size_t(limits.maxTableColumns)),
                     doc(wide)});
    std::string merged;
    // Two cells a row make the cell count reach just under its limit. A new merge starts every
    // maxMergedRows rows, so a full merge is exactly as tall as the limit permits.
    for (int r = 0; r < limits.maxTableCells / 2 - 1; ++r)
        merged += row(2, r % limits.maxMergedRows == 0 ? "\\clvmgf" : "\\clvmrg");
    files.push_back(
        {"table cells, merged by " + number(std::size_t(limits.maxMergedRows)) + " rows",
         doc(merged)});
    return files;
}

// What a word processor writes for a 50-page report: a style sheet and a font table of
// a few dozen entries, headings, paragraphs of several runs, tables, and 12 photographs
// (1280 x 960 JPEG, shown 16 cm wide) each with its metafile stand-in.
std::string wordProcessorReport()
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    const char* const families[] = {"Times New Roman",  "Arial",       "Calibri", "Cambria",
                                    "Liberation Serif", "DejaVu Sans", "Symbol",  "Wingdings"};
    // Eight family names are spread over 32 entries, so each name is declared under four font
    // numbers.
    for (int i = 0; i < 32; ++i)
        out += "{\\f" + number(std::size_t(i)) + "\\fnil\\fcharset0 " + families[i % 8] + ";}";
    out += "}{\\colortbl;\\red0\\green0\\blue0;\\red46\\green48\\blue146;}{\\stylesheet";
    // \fs counts half points: the styles run from 10 to 13.5 points. The body text below uses
    // style 0 and the headings style 1.
    for (int i = 0; i < 40; ++i)
        out += "{\\s" + number(std::size_t(i)) + "\\fs" + number(std::size_t(20 + i % 8)) +
               " Estilo " + number(std::size_t(i)) + ";}";
    out += "}{\\info{\\title Relatorio}{\\author Engenheiro}}\n";

    QImage photo(1280, 960, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 960);
    sky.setColorAt(0, QColor(120, 160, 220));
    sky.setColorAt(1, QColor(60, 110, 60));
    // A new QImage has undefined pixels, so the gradient must cover the whole photo before the
    // rectangles are drawn over it.
    painter.fillRect(photo.rect(), sky);
    // The positions, sizes and colours come from the index alone: the photo has detail to
    // compress, yet is the same in every run.
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 97) % 1280, (i * 53) % 960, 20 + i % 40, 10 + i % 30,
                         QColor((i * 7) % 255, (i * 13) % 255, (i * 29) % 255));
    // Painting has to end before the image is saved.
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 85);
    const std::string picture = "{\\*\\shppict{\\pict\\jpegblip\\picw1280\\pich960"
                                "\\picwgoal9072\\pichgoal6804 " +
                                hex(jpeg) + "}}{\\nonshppict{\\pict\\wmetafile8 " +
                                std::string(20000, '0') + "}}";

    const std::string sentence = "O vento sobre a cobertura gera pressoes que dependem da "
                                 "geometria, do terreno e da velocidade basica. ";
    for (int page = 0; page < 50; ++page) {
        out += "\\pard\\s1\\sb240\\sa120\\b\\fs28 Capitulo " + number(std::size_t(page + 1)) +
               "\\b0\\fs24\\par\n";
        for (int p = 0; p < 5; ++p) {
            out += "\\pard\\s0\\qj\\fi360 ";
            for (int s = 0; s < 5; ++s)
                out += (s == 2 ? "{\\b " + sentence + "}" : sentence);
            out += "{\\i Vk = S1 S2 S3 V0.}\\par\n";
        }
        // Pages 1, 5, 9 up to 49, counted from zero, carry the picture: 13 copies of the same
        // data.
        if (page % 4 == 1)
            out += "\\pard\\qc " + picture + "\\par\n";
        // Ten pages (3, 8 up to 48) get a table of ten rows by four cells. An edge every 2268
        // twips makes the columns 4 cm wide, so a table is as wide as the picture.
        if (page % 5 == 3)
            for (int r = 0; r < 10; ++r) {
                out += "\\trowd\\trgaph70";
                for (int c = 0; c < 4; ++c)
                    out += "\\clbrdrt\\brdrs\\brdrw10\\cellx" + number(std::size_t(2268 * (c + 1)));
                for (int c = 0; c < 4; ++c)
                    out += "\\pard\\intbl " + number(std::size_t(r * 4 + c)) + ",50\\cell";
                out += "\\row\n";
            }
    }
    return out + "}";
}

// Opening truncates the file, so main() can reuse one path for inputs of any length without a tail
// of the previous one.
bool save(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

struct Outcome
{
    double seconds = 0;
    double cpuSeconds = 0; // user and system: the wall time on an idle machine
    double peakMB = 0;
    std::string result; // "converted", the refusal's message, or "killed after N s"
};

// Runs a program to its end, or kills it after kKillAfterSeconds; its stderr's last line
// is the message of a refusal.
Outcome run(const std::vector<std::string>& args, const std::string& errPath)
{
    Outcome o;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        // Truncated for each run, so the message of an earlier refusal is not taken for this
        // one's.
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the flushing of stdio
        // buffers, which belong to the parent. The parent sees a non-zero status and reports
        // "failed" if nothing was written to stderr.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    bool killed = false;
    // wait4 returns 0 while the child runs, then reaps it and fills in the usage of this child
    // alone, so one row's CPU time and peak do not mix with another's.
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        // After the kill the loop goes on until the child is reaped; the flag keeps the signal
        // from being sent twice and later selects the result text.
        if (clock.elapsed() > kKillAfterSeconds * 1000 && !killed) {
            kill(pid, SIGKILL);
            killed = true;
        }
        // Polling every 2 ms keeps the waiting cheap, and can add about that much to the wall
        // time.
        usleep(2000);
    }
    o.seconds = clock.nsecsElapsed() / 1e9;
    o.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec / 1e6;
    // Linux reports ru_maxrss in kibibytes.
    o.peakMB = usage.ru_maxrss / 1024.0;
    std::ifstream err(errPath);
    std::string line, last;
    // Blank lines and Qt's QStandardPaths warnings are passed over, so they do not hide the
    // refusal's message.
    while (std::getline(err, line))
        if (!line.empty() && line.rfind("QStandardPaths", 0) != 0)
            last = line;
    if (killed)
        o.result = "killed after " + number(std::size_t(kKillAfterSeconds)) + " s";
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        o.result = "converted";
    else
        o.result = last.empty() ? "failed" : last;
    return o;
}

void printRow(const std::string& input, const Outcome& o, const Outcome& yardstick)
{
    // The ratio uses CPU time, which other work on the machine disturbs less than wall time. A
    // yardstick of zero prints 0.0 instead of dividing by it.
    std::printf("%-46s %7.2f %7.2f %6.1f %9.1f  %s\n", input.c_str(), o.seconds, o.cpuSeconds,
                yardstick.cpuSeconds > 0 ? o.cpuSeconds / yardstick.cpuSeconds : 0.0, o.peakMB,
                o.result.c_str());
    // Shows each row as soon as its run ends, even when the output goes to a pipe or file.
    std::fflush(stdout);
}

// One editor open in this process: prints "seconds peak_kib".
int openOnce(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    try {
        std::unique_ptr<QTextDocument> doc = readRtfFile(path);
        StyleSet styles = StyleSet::builtIn();
        adoptDocumentStyles(*doc, styles);
        // Setting the width alone does not finish the layout; asking for the size right after it
        // does, so the measured time includes laying out the whole document.
        doc->setTextWidth(900);
        (void)doc->size();
    } catch (const RtfReadError& e) {
        // run() in the parent process reads this line back as the row's result.
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 2;
    }
    std::fprintf(stderr, "%.3f s\n", clock.nsecsElapsed() / 1e9);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is created. The child processes inherit it, so
    // neither they nor this program need a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return openOnce(QString::fromLocal8Bit(argv[2]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: qzb_bench_rtf BIN_DIR [SIZES_MB]\n");
        return 1;
    }
    const std::string qzb = std::string(argv[1]) + "/qzb";
    std::vector<std::size_t> sizes;
    // Text that is not a number becomes 0, which makes files of little more than the head.
    for (const QString& s : QString(argc > 2 ? argv[2] : "1,10").split(','))
        sizes.push_back(std::size_t(s.toUInt()));

    QTemporaryDir dir;
    const std::string work = dir.path().toStdString();
    const std::string out = work + "/out.pdf";
    const std::string err = work + "/err.txt";
    auto convert = [&](const std::string& in) {
        return run({qzb, "convert", in, "--out", out}, err);
    };

    const std::string yardstickFile = work + "/yardstick.rtf";
    save(yardstickFile, kinds().front().make(kMB));
    const Outcome yardstick = convert(yardstickFile);

    // Printed in the title so that wall times from a busy machine can be recognised.
    double load = 0;
    getloadavg(&load, 1);
    std::printf("\nRTF budget: qzb convert IN --out OUT.pdf, each in its own process "
                "(%ld CPUs, load %.2f)\n\n",
                sysconf(_SC_NPROCESSORS_ONLN), load);
    std::printf("%-46s %7s %7s %6s %9s  %s\n", "input", "wall s", "cpu s", "/ yard", "peak MB",
                "result");
    printRow("yardstick: plain text, 1 MB", yardstick, yardstick);
    for (const Kind& kind : kinds()) {
        for (std::size_t mb : sizes) {
            const std::string file = work + "/in.rtf";
            save(file, kind.make(mb * kMB));
            printRow(std::string(kind.name) + ", " + number(mb) + " MB", convert(file), yardstick);
        }
    }
    for (const auto& [name, bytes] : atTheLimits()) {
        const std::string file = work + "/in.rtf";
        save(file, bytes);
        printRow("at the limit: " + name, convert(file), yardstick);
    }
    // An endless input: a program that read it to the end would never finish.
    printRow("/dev/zero", convert("/dev/zero"), yardstick);
    const std::string fifo = work + "/fifo.rtf";
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here; a
    // program that waits is ended by the kill in run().
    mkfifo(fifo.c_str(), 0600);
    printRow("a FIFO without a writer", convert(fifo), yardstick);

    const std::string report = work + "/report.rtf";
    const std::string reportBytes = wordProcessorReport();
    save(report, reportBytes);
    const std::string label = "50-page report, " + number(reportBytes.size() / 1000) + " kB";
    printRow(label + ", to PDF", convert(report), yardstick);
    // The benchmark starts itself again with --open, so the time and peak are those of a fresh
    // process. execv does not search PATH, so argv[0] has to be a usable path. Success comes back
    // as "converted" and is renamed below.
    Outcome open = run({argv[0], "--open", report}, err);
    if (open.result == "converted")
        open.result = "opened";
    printRow(label + ", editor open", open, yardstick);
    std::printf("\ncpu s is user and system time, the wall time on an idle machine; / yard "
                "compares it with the yardstick's.\nGoal: every row within 10 s and 500 MB; "
                "the editor opens the report in about a second.\n");
    return 0;
}
