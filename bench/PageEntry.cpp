// Page entry, measured inside the program: the real main window with a typical shed, each
// page entered by a click on its tab, timed from the click to the end of the last paint
// of that page (or of anything inside it) that the click causes. The 3D figure counts
// with its first frame; the frames of its glide to the page's view that follow are the
// designed animation, not the page entry. Every page is entered twice (first visit, later
// visit); the clicks begin once the window's start-up work has ended. The yardstick: a
// bare window of plain tab pages of the same size, entered the same way. Prints,
// tab-separated, one line per page "caption first_ms later_ms paints" (paints: the most
// paints any widget of the page received on the first visit) and a last line
// "-bare- first later 1" (the medians over the bare pages).

#include "BenchFakes.h"
#include "core/DataFolder.h"
#include "core/WizardFlow.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QOpenGLWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {
// Notes when the paints of the watched page end, and the most paints one of its widgets
// received.
class PaintClock : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool paint = event->type() == QEvent::Paint && receiver->isWidgetType();
        // The figure is a GL window of its own inside the page: its first frame counts, the
        // frames of the glide that follow it do not.
        const bool glFrame =
            event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose;
        auto* glWindow = glFrame ? qobject_cast<QOpenGLWindow*>(receiver) : nullptr;
        const bool result = QApplication::notify(receiver, event);
        if (glWindow && watched && glWindow->isExposed() &&
            watched->findChild<QWidget*>(QStringLiteral("OpenGLPanel1Container")) &&
            figureFrames++ == 0) {
            lastPaintEnd = clock.nsecsElapsed();
            pagePaints = std::max(pagePaints, 1);
        }
        if (paint && watched) {
            auto* w = static_cast<QWidget*>(receiver);
            if (w == watched || watched->isAncestorOf(w)) {
                lastPaintEnd = clock.nsecsElapsed();
                pagePaints = std::max(pagePaints, ++paintsOf[w]);
            }
        }
        return result;
    }

    QElapsedTimer clock;
    QWidget* watched = nullptr;
    qint64 lastPaintEnd = 0;
    int pagePaints = 0;
    QHash<const QWidget*, int> paintsOf;
    int figureFrames = 0;
};

struct Entry
{
    double ms = 0;
    int paints = 0;
};

// Clicks the tab and lets the window settle: everything painted within the quiet time
// after the click counts.
Entry enter(PaintClock& app, QTabWidget* tabs, int index)
{
    app.watched = tabs->widget(index);
    app.pagePaints = 0;
    app.paintsOf.clear();
    app.figureFrames = 0;
    const qint64 start = app.clock.nsecsElapsed();
    app.lastPaintEnd = start;
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    // Longer than any timer the window uses to repaint. The program's own event loop, not
    // QTest::qWait, which sleeps between its rounds and so delays what was posted.
    QEventLoop settle;
    QTimer::singleShot(250, &settle, &QEventLoop::quit);
    settle.exec();
    Entry e{(app.lastPaintEnd - start) / 1e6, app.pagePaints};
    app.watched = nullptr;
    return e;
}
} // namespace

int main(int argc, char** argv)
{
    PaintClock app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: qzb_bench_pages PASTA_DE_DADOS PROJETO.qzb\n");
        return 1;
    }
    BenchNotifier notifier;
    BenchDialogs dialogs;
    MainWindow window(DataFolder(argv[1]), notifier, dialogs);
    window.loadProject(argv[2]);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The window's start-up work (the figure's first frame, then the pages warmed up in
    // idle time) ends before the first click, as it does before a user's.
    if (!QTest::qWaitFor([&window] { return window.isStartupWorkDone(); }, 10000))
        std::fprintf(stderr, "the window's start-up work did not end\n");
    QTest::qWait(300);
    app.clock.start();

    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    static Entry first[kPageCount];
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= kPageCount; ++i) {
            // Ends on "Dimensões" again, so its first entry is the return to it.
            const int index = i % kPageCount;
            if (!tabs->isTabVisible(index))
                continue;
            const Entry e = enter(app, tabs, index);
            if (tabs->currentIndex() != index) {
                std::fprintf(stderr, "the page %s refused to be entered\n",
                             pageCaption(static_cast<Page>(index)));
                return 1;
            }
            if (round == 0) {
                first[index] = e;
                continue;
            }
            std::printf("%s\t%.2f\t%.2f\t%d\n", pageCaption(static_cast<Page>(index)),
                        first[index].ms, e.ms, first[index].paints);
        }
    }
    const QSize size = window.size();
    window.hide();

    // The yardstick: the same number of plain pages in a bare window.
    QMainWindow bare;
    auto* bareTabs = new QTabWidget(&bare);
    for (int i = 0; i < kPageCount; ++i)
        bareTabs->addTab(new QLabel(QStringLiteral("Página %1").arg(i)), QString::number(i));
    bare.setCentralWidget(bareTabs);
    bare.resize(size);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        return 1;
    QTest::qWait(300);
    std::vector<double> bareFirst;
    std::vector<double> bareLater;
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= kPageCount; ++i)
            (round == 0 ? bareFirst : bareLater).push_back(enter(app, bareTabs, i % kPageCount).ms);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("-bare-\t%.2f\t%.2f\t1\n", median(bareFirst), median(bareLater));
    return 0;
}
