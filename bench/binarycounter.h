#pragma once

// The machine the speed benchmarks run: a binary counter of BITS cells that
// counts from 0 until it overflows, its head never leaving the cells from
// lsbCell - bits to lsbCell + 1; and zelvo-run timed on it as a program.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace zelvo::bench {

constexpr int lsbCell = 5000; // the counter's lowest bit; its highest is lsbCell - bits + 1

// State 1 carries leftwards, state 2 walks back to the right end marker B;
// carrying into the left marker is the overflow, and stops.
inline const char *const counterTable = "1,1,0,s,1\r\n"
                                        "1,0,1,d,2\r\n"
                                        "1,B,B,stop\r\n"
                                        "2,0,0,d,2\r\n"
                                        "2,1,1,d,2\r\n"
                                        "2,B,B,s,1\r\n"
                                        "fine";

// Writes the counter as the pair path.pro / path.nas: all bits 0, the
// markers B either side.
inline void writeCounter(const QString &path, int bits)
{
    QFile program(path + QStringLiteral(".pro"));
    if (!program.open(QIODevice::WriteOnly))
        std::exit(1);
    program.write(QByteArray(counterTable) + "\r\n");
    std::vector<char> cells(10001, '0');
    cells[std::size_t(lsbCell - bits)] = 'B';
    cells[std::size_t(lsbCell + 1)] = 'B';
    QFile tape(path + QStringLiteral(".nas"));
    if (!tape.open(QIODevice::WriteOnly))
        std::exit(1);
    for (int line = 0; line < 50; ++line)
        tape.write(QByteArray(&cells[std::size_t(line * 200 + 1)], 200) + "\r\n");
}

// One run of zelvo-run as a program (start, load, run, report) on the pair
// base.pro / base.nas in folder, at most maxSteps steps: how long it took
// and its JSON report; nothing when it did not run.
struct ProgramRun {
    qint64 nanoseconds = 0;
    QJsonObject report;
};

inline std::optional<ProgramRun> runProgram(const QString &runner, const QString &folder, const QString &base,
                                            qint64 maxSteps)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    process.start(runner, {QStringLiteral("--json"), QStringLiteral("--max-steps"), QString::number(maxSteps),
                           base + QStringLiteral(".pro")});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "zelvo-run did not run: %s\n", qPrintable(runner));
        return std::nullopt;
    }
    const qint64 took = clock.nsecsElapsed();
    return ProgramRun{took, QJsonDocument::fromJson(process.readAllStandardOutput()).object()};
}

} // namespace zelvo::bench
