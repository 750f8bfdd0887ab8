#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QOpenGLWindow>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

// For the benchmarks in bench/: with QZB_BENCH_T0 set to the launch time (nanoseconds of
// the system clock), the window's first paint prints the milliseconds since the launch and
// the peak memory (VmHWM, KiB), and the program ends. With QZB_BENCH_GL_FRAME=1 as well, it
// ends only after the first frame of an OpenGL window in the window (or of whatever is
// connected to glFrameShown), printing its time too (-1 when none comes within ten
// seconds). Without QZB_BENCH_T0, nothing happens. Header only, so the bare-window
// yardsticks measure themselves with the same code.
class StartupProbe : public QObject
{
public:
    // The probe, or null when no measure was asked for.
    static StartupProbe* install(QWidget& window)
    {
        const char* t0 = std::getenv("QZB_BENCH_T0");
        if (!t0 || !*t0)
            return nullptr;
        const char* glFrame = std::getenv("QZB_BENCH_GL_FRAME");
        auto* probe = new StartupProbe(std::strtoll(t0, nullptr, 10), glFrame && *glFrame == '1',
                                       &window);
        window.installEventFilter(probe);
        if (probe->m_waitForGl)
            QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }

    // A GL frame was shown on the screen (the first one counts).
    void glFrameShown()
    {
        m_glWatched = true;
        if (m_waitForGl)
            reportGlFrame(msSinceLaunch());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == parent() && !m_painted) {
            m_painted = true;
            // After the paint (and the flush to the screen) that this event starts.
            QTimer::singleShot(0, this, [this]() { reportFirstPaint(); });
        }
        // The frame counts once it is shown on the screen: a GL window's swapped.
        if (m_waitForGl && !m_glWatched) {
            if (auto* glWindow = qobject_cast<QOpenGLWindow*>(watched)) {
                m_glWatched = true;
                connect(glWindow, &QOpenGLWindow::frameSwapped, this,
                        &StartupProbe::glFrameShown);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    StartupProbe(long long t0, bool waitForGl, QObject* parent)
        : QObject(parent), m_t0(t0), m_waitForGl(waitForGl)
    {
    }

    double msSinceLaunch() const
    {
        using namespace std::chrono;
        const long long now =
            duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
        return (now - m_t0) / 1e6;
    }

    void reportFirstPaint()
    {
        std::printf("first_paint_ms=%.1f\npeak_kib=%ld\n", msSinceLaunch(), peakKib());
        std::fflush(stdout);
        m_firstReported = true;
        if (!m_waitForGl) {
            QCoreApplication::exit(0);
            return;
        }
        // A bare window's GL frame is shown with its first paint, before this report.
        if (m_glMs)
            reportGlFrame(*m_glMs);
        else
            QTimer::singleShot(10000, this, [this]() { reportGlFrame(-1); });
    }

    void reportGlFrame(double ms)
    {
        if (m_glMs && m_glReported)
            return;
        if (!m_glMs)
            m_glMs = ms;
        if (!m_firstReported)
            return;
        m_glReported = true;
        std::printf("gl_frame_ms=%.1f\n", *m_glMs);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    static long peakKib()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
        return -1;
    }

    long long m_t0;
    bool m_waitForGl = false;
    bool m_painted = false;
    bool m_glWatched = false;
    bool m_firstReported = false;
    bool m_glReported = false;
    std::optional<double> m_glMs;
};
