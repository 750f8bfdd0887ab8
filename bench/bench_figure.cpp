// Milliseconds per frame of the 3D figure at the main window's default size, against a
// yardstick drawn in the same GL context: a frame that only clears the panel.
//
// Run under an X server (Mesa's software renderer when there is no GPU):
//   LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bin/bench_figure
//   [frames]
//
// Two columns: wall-clock time, and the CPU time of this process. With LP_NUM_THREADS=0 Mesa
// rasterises on the calling thread, so the CPU column holds the whole cost of a frame and stays
// steady on a machine that other work keeps busy, where the wall clock does not.
// Last, the CPU the window takes while it sits idle (it should take none: the repaint timer
// runs only during a glide or a drag).

#include "BenchFakes.h"
#include "core/DataFolder.h"
#include "shell/MainWindow.h"
#include "view3d/BuildingFigure.h"
#include "view3d/FigurePainter.h"
#include "view3d/GLPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <GL/gl.h>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct FrameCost
{
    double wallMs = 0;
    double cpuMs = 0;
};

// Cost per frame of `draw`, each frame finished by the GL before the next.
FrameCost perFrame(int frames, const std::function<void(int)>& draw)
{
    for (int i = 0; i < 10; ++i) // warm-up: font lists, driver caches
        draw(i);
    glFinish();
    QElapsedTimer t;
    const double cpu0 = processCpuMs();
    t.start();
    for (int i = 0; i < frames; ++i) {
        draw(i);
        glFinish();
    }
    return {double(t.nsecsElapsed()) / 1e6 / frames, (processCpuMs() - cpu0) / frames};
}

void printRow(const char* name, const FrameCost& c, const FrameCost& yardstick)
{
    std::printf("%-40s %9.3f %9.3f %7.2f %7.2f\n", name, c.wallMs, c.cpuMs,
                c.wallMs / yardstick.wallMs, c.cpuMs / yardstick.cpuMs);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    BenchNotifier notifier;
    BenchDialogs dialogs;
    MainWindow window(DataFolder::locate(QCoreApplication::applicationDirPath().toStdString()),
                      notifier, dialogs);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    auto* figure = window.findChild<BuildingFigure*>(QStringLiteral("fraFiguraDim"));
    GLPanel* panel = figure ? figure->panel() : nullptr;
    if (!panel || !panel->hasContext()) {
        std::fprintf(stderr, "no OpenGL context: nothing to measure\n");
        return 1;
    }
    QTest::qWait(1000); // the start-up glides end
    panel->makeCurrent();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));

    const auto paintFigure = panel->onPaint;
    std::printf("QZ_Brisa figure benchmark: %d frames of %d x %d pixels, %s\n", frames,
                panel->width(), panel->height(), renderer ? renderer : "?");
    std::printf("%-40s %9s %9s %7s %7s\n", "frame", "wall ms", "cpu ms", "wall x", "cpu x");
    const FrameCost yardstick = perFrame(frames, [](int) {
        glClearColor(0.61f, 0.87f, 0.94f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    });
    printRow("yardstick: clear only", yardstick, yardstick);

    struct Case
    {
        const char* name;
        BuildingKind kind;
        ViewRequest view;
    };
    const Case cases[] = {
        {"gable shed, overview, turning", BuildingKind::Gable, {30, 45, -15, 1, 0, 22}},
        {"mono-pitch shed, roof zone F, turning",
         BuildingKind::MonoPitch,
         {73, 180, -10, 1, -0.9, 15}},
        {"arch shed, p (faded out), turning", BuildingKind::Arch, {40, 0, -10, 0, 0, 20}},
        {"multi-storey building, h, turning",
         BuildingKind::MultiStorey,
         {30, 90, -20.3, 1, -2.8, 12}},
    };
    FrameCost worst;
    for (const Case& c : cases) {
        figure->setBuildingKind(c.kind);
        figure->setHighlightCode(c.view.highlight);
        const FrameCost cost = perFrame(frames, [&](int i) {
            figure->applyViewState(
                {c.view.tilt, c.view.turn + i, c.view.distance, c.view.opacity, c.view.lift});
            paintFigure(panel);
        });
        worst.wallMs = std::max(worst.wallMs, cost.wallMs);
        worst.cpuMs = std::max(worst.cpuMs, cost.cpuMs);
        printRow(c.name, cost, yardstick);
    }

    // The same overview without its labels: what the text costs.
    figure->setBuildingKind(BuildingKind::Gable);
    figure->setHighlightCode(22);
    const auto scene = figure->scene();
    const FrameCost bare = perFrame(frames, [&](int i) {
        figure_gl::paint(scene, {30, 45.0 + i, -15, 1, 0}, nullptr);
    });
    printRow("gable shed, overview, no labels", bare, yardstick);
    printRow("slowest figure frame", worst, yardstick);
    panel->doneCurrent();

    // Idle: two seconds of the event loop with nothing to do.
    const double idle0 = processCpuMs();
    QEventLoop idle;
    QTimer::singleShot(2000, &idle, &QEventLoop::quit);
    idle.exec();
    std::printf("%-40s %9.1f ms of CPU in 2 s (figure repaint timer %s; the text caret "
                "still blinks)\n",
                "idle window", processCpuMs() - idle0,
                window.isFigureRepaintPending() ? "RUNNING" : "stopped");
    return 0;
}
