#pragma once

// Shared by the start-up benchmarks: reports, once the window has been
// painted for the first time, how long the process took to get there and
// its peak memory, then ends the program.
//
// The time counts from ZELVO_BENCH_T0 (nanoseconds since the epoch, taken
// by bench/startup.sh just before it starts the program) or, without it,
// from the process's start as the kernel records it (10 ms resolution).

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zelvo::bench {

inline double nowNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// Milliseconds since the process (or the script's launch) started.
inline double msSinceStart()
{
    if (const char *t0 = std::getenv("ZELVO_BENCH_T0"))
        return (nowNs(CLOCK_REALTIME) - std::strtod(t0, nullptr)) / 1e6;
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    return (nowNs(CLOCK_BOOTTIME) / 1e9 - startTicks / ticksPerSecond) * 1e3;
}

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(QWidget *window) : window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Runs once the whole window has been painted and flushed.
            QTimer::singleShot(0, [] {
                const double ms = msSinceStart();
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const double cpuMs = (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                                      + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
                std::printf("shown_ms=%.1f maxrss_kb=%ld cpu_ms=%.1f\n", ms, usage.ru_maxrss, cpuMs);
                std::fflush(stdout);
                // ZELVO_BENCH_SMAPS=FILE: where the memory lies at that moment.
                if (const char *smaps = std::getenv("ZELVO_BENCH_SMAPS"); smaps && *smaps) {
                    QFile in(QStringLiteral("/proc/self/smaps"));
                    QFile out(QString::fromLocal8Bit(smaps));
                    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                        out.write(in.readAll());
                }
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget *window_;
    bool seen_ = false;
};

} // namespace zelvo::bench
