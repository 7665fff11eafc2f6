// The pictures' speed goals, measured in pairs:
//
//   bench_pictures layout [rounds]
//       A: laying out a 50-state, 255-rule table with Graphviz (layOutTable)
//       B: the same and drawing all of it (paintDiagram into one image, as
//          an export does; the window paints only the part it shows)
//       and, apart, the layout and drawing of what the window shows at first
//       goal: under 200 ms. Besides the time on the clock, the process's
//       processor time is printed: on a loaded machine it shows what the
//       work itself costs. To compare two builds, run each with 1 round in
//       turns (see docs/benchmark.md).
//   bench_pictures storia ZELVO_RUN [rounds]
//       A: zelvo-run --storia OUT.png --passi 4000000 on BB(2,4), from the
//          command to the PNG
//       B: zelvo-run --max-steps 4000000 on the same machine, no picture
//       goal: A at most 3 s.
//
// A and B run in turns (A B A B ...) so that the shared machine's noise
// falls on both alike; the medians and their ratio are printed.

#include "median.h"
#include "diagrampainter.h"
#include "diagram/layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace zelvo;
using zelvo::bench::median;

namespace {


void report(const char *a, const std::vector<double> &ta, const char *b, const std::vector<double> &tb)
{
    const double ma = median(ta);
    const double mb = median(tb);
    std::printf("A %-44s median %9.1f ms  (min %.1f, max %.1f, %zu runs)\n", a, ma,
                *std::min_element(ta.begin(), ta.end()), *std::max_element(ta.begin(), ta.end()), ta.size());
    std::printf("B %-44s median %9.1f ms  (min %.1f, max %.1f, %zu runs)\n", b, mb,
                *std::min_element(tb.begin(), tb.end()), *std::max_element(tb.begin(), tb.end()), tb.size());
    std::printf("A/B %.3f\n", ma / mb);
}

// 50 states, 255 rules: every state reads the symbols 0 to 4 and goes on to
// states spread over the table, a few rules stop.
QString largeTable()
{
    QStringList lines;
    for (int k = 0; k < 255; ++k) {
        const int state = k / 5 + 1 <= 50 ? k / 5 + 1 : 50;
        const int symbol = k % 5 + (k >= 250 ? 5 : 0);
        if (k % 37 == 36) {
            lines.append(QStringLiteral("%1,%2,%3,stop").arg(state).arg(symbol).arg((symbol + 1) % 5));
            continue;
        }
        const int next = (state * 7 + symbol * 11) % 50 + 1;
        lines.append(QStringLiteral("%1,%2,%3,%4,%5")
                         .arg(state)
                         .arg(symbol)
                         .arg((symbol + 2) % 5)
                         .arg(k % 2 ? "d" : "s")
                         .arg(next));
    }
    lines.append(QStringLiteral("fine"));
    return lines.join(QStringLiteral("\r\n"));
}

int layout(int rounds)
{
    const QString table = largeTable();
    std::vector<double> onlyLayout;
    std::vector<double> withDrawing;
    std::vector<double> onlyLayoutCpu;
    std::vector<double> withDrawingCpu;
    std::vector<double> inView;
    std::vector<double> inViewCpu;
    auto cpuMs = [] { return double(std::clock()) * 1000 / CLOCKS_PER_SEC; };
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        double cpu = cpuMs();
        const LaidOutDiagram a = layOutTable(table);
        onlyLayout.push_back(clock.nsecsElapsed() / 1e6);
        onlyLayoutCpu.push_back(cpuMs() - cpu);
        if (a.status != LaidOutDiagram::Status::Drawn || a.states.size() != 50) {
            std::fprintf(stderr, "the table was not laid out\n");
            return 1;
        }

        clock.restart();
        cpu = cpuMs();
        const LaidOutDiagram b = layOutTable(table);
        QImage image((b.size / diagramTwipsPerPixel).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(1 / diagramTwipsPerPixel, 1 / diagramTwipsPerPixel);
        paintDiagram(painter, b.lit(QStringLiteral("1"), 1));
        painter.end();
        withDrawing.push_back(clock.nsecsElapsed() / 1e6);
        withDrawingCpu.push_back(cpuMs() - cpu);

        // What the Diagramma window paints at first: its view of about
        // 700 x 450 pixels at zoom 1, the drawing's top left corner.
        clock.restart();
        cpu = cpuMs();
        const LaidOutDiagram c = layOutTable(table);
        QImage view(700, 450, QImage::Format_RGB32);
        view.fill(Qt::white);
        QPainter viewPainter(&view);
        viewPainter.setClipRect(view.rect());
        viewPainter.scale(1 / diagramTwipsPerPixel, 1 / diagramTwipsPerPixel);
        paintDiagram(viewPainter, c.lit(QStringLiteral("1"), 1));
        viewPainter.end();
        inView.push_back(clock.nsecsElapsed() / 1e6);
        inViewCpu.push_back(cpuMs() - cpu);
        if (round == 0)
            std::printf("50 states, %d arrows, drawing %dx%d pixels\n", int(b.edges.size()), image.width(),
                        image.height());
    }
    report("layout of 50 states, 255 rules", onlyLayout, "layout and drawing", withDrawing);
    std::printf("processor time: A median %.1f ms, B median %.1f ms\n", median(onlyLayoutCpu), median(withDrawingCpu));
    std::printf("layout and drawing the window's first view (700 x 450): median %.1f ms, processor time %.1f ms\n",
                median(inView), median(inViewCpu));
    return 0;
}

// BB(2,4), 1RB2LA1RA1RA_1LB1LA3RB1RZ, as a rule table: A is state 1, B
// state 2; the halting transition writes 1 and stops.
const char *const bb24 = "1,0,1,d,2\r\n"
                         "1,1,2,s,1\r\n"
                         "1,2,1,d,1\r\n"
                         "1,3,1,d,1\r\n"
                         "2,0,1,s,2\r\n"
                         "2,1,1,s,1\r\n"
                         "2,2,3,d,2\r\n"
                         "2,3,1,stop\r\n"
                         "fine\r\n";

int storia(const QString &runner, int rounds)
{
    QTemporaryDir dir;
    QFile program(dir.filePath(QStringLiteral("bb24.pro")));
    QFile tape(dir.filePath(QStringLiteral("bb24.nas")));
    if (!program.open(QIODevice::WriteOnly) || !tape.open(QIODevice::WriteOnly))
        return 1;
    program.write(bb24);
    for (int line = 0; line < 50; ++line)
        tape.write(QByteArray(200, '0') + "\r\n");
    program.close();
    tape.close();

    auto timed = [&](const QStringList &arguments, QByteArray *output) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        QElapsedTimer clock;
        clock.start();
        process.start(runner, arguments);
        process.waitForFinished(-1);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (output)
            *output = process.readAllStandardOutput();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "zelvo-run failed: %s\n", process.readAllStandardError().constData());
            std::exit(1);
        }
        return ms;
    };
    std::vector<double> picture;
    std::vector<double> plain;
    const QString png = dir.filePath(QStringLiteral("storia.png"));
    for (int round = 0; round < rounds; ++round) {
        QByteArray line;
        QFile::remove(png);
        picture.push_back(timed({"--storia", png, "--passi", "4000000", "bb24.pro"}, &line));
        if (round == 0) {
            const QImage image(png);
            std::printf("%s", line.constData());
            std::printf("PNG %dx%d, %lld bytes\n", image.width(), image.height(),
                        static_cast<long long>(QFileInfo(png).size()));
        }
        plain.push_back(timed({"--max-steps", "4000000", "bb24.pro"}, nullptr));
    }
    report("zelvo-run --storia (BB(2,4), 3932964 steps)", picture, "zelvo-run without picture", plain);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("layout"))
        return layout(args.size() > 2 ? args[2].toInt() : 11);
    if (mode == QLatin1String("storia") && args.size() > 2)
        return storia(args[2], args.size() > 3 ? args[3].toInt() : 7);
    std::fprintf(stderr, "uso: bench_pictures layout [giri] | storia ZELVO_RUN [giri]\n");
    return 64;
}
