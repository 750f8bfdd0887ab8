#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

// For the benchmarks in bench/: with QZB_BENCH_T0 set to the launch time (nanoseconds of
// the system clock), the window's first paint prints the milliseconds since the launch and
// the peak memory (VmHWM, KiB), and the program ends. Without it, nothing happens. Header
// only, so the bare-window yardstick measures itself with the same code.
class StartupProbe : public QObject
{
public:
    static void install(QWidget& window)
    {
        const char* t0 = std::getenv("QZB_BENCH_T0");
        if (!t0 || !*t0)
            return;
        window.installEventFilter(new StartupProbe(std::strtoll(t0, nullptr, 10), &window));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the paint (and the flush to the screen) that this event starts.
            QTimer::singleShot(0, this, [this]() { report(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    StartupProbe(long long t0, QObject* parent) : QObject(parent), m_t0(t0) {}

    void report()
    {
        using namespace std::chrono;
        const long long now =
            duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
        std::printf("first_paint_ms=%.1f\npeak_kib=%ld\n", (now - m_t0) / 1e6, peakKib());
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
    bool m_seen = false;
};
