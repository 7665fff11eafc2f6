// CALCOLA on large tables: the press (parse and display list) and the
// rendering of the list into an offscreen image, in milliseconds.
//
//   bench_diagram [repetitions]
//
// Goals: a 255-rule table over 255 states under 20 ms; the largest figure
// the press accepts (32767 state circles) under 200 ms.

#include "app/form1.h"
#include "diagram/statediagram.h"
#include "picturerenderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace zelvo;

namespace {

// Answers every box with OK and counts them: a benchmark press must show none.
class SilentUi : public Ui {
public:
    int boxes = 0;
    Reply messageBox(const QString &, const QString &, Buttons) override
    {
        ++boxes;
        return Reply::Ok;
    }
    QString inputBox(const QString &, const QString &, const QString &, int, int) override { return {}; }
    QString openFileName(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }
    void doEvents() override {}
    void quit() override {}
};

// 255 rules, state i from 1 to 255 (the last at topState): every fifth a
// stop, then a self-loop, a transition up and two transitions down, so all
// kinds of element are drawn.
QString table(int topState)
{
    QStringList lines;
    for (int i = 1; i <= 255; ++i) {
        const int state = i == 255 ? topState : i * topState / 255;
        const QString s = QString::number(state);
        switch (i % 5) {
        case 0:
            lines << s + QStringLiteral(",0,1,stop");
            break;
        case 1:
            lines << s + QStringLiteral(",1,1,d,") + s;
            break;
        case 2:
            lines << s + QStringLiteral(",0,1,d,") + QString::number(std::min(topState, state + 97));
            break;
        default:
            lines << s + QStringLiteral(",1,0,s,") + QString::number(std::max(1, state - 31 * (i % 5)));
            break;
        }
    }
    lines << QStringLiteral("fine");
    return lines.join(QStringLiteral("\r\n"));
}

// Processor time of this thread in ms: on a busy machine the wall clock
// also counts the other programs' turns.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Times {
    double press = 0;      // Command6_Click: parse and display list (wall clock)
    double render = 0;     // renderPicture into a 337 x 329 image (wall clock)
    double pressCpu = 0;   // the same in processor time
    double renderCpu = 0;
    qsizetype items = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Times measure(const QString &text, int repetitions, qreal ratio)
{
    SilentUi ui;
    Form1 form(ui);
    form.Text2 = text;
    std::vector<double> press, render, pressCpu, renderCpu;
    RenderCache cache;   // kept between presses, as the window keeps it
    Times t;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer clock;
        clock.start();
        double cpu = cpuMs();
        form.Command6_Click();
        press.push_back(clock.nsecsElapsed() / 1e6);
        pressCpu.push_back(cpuMs() - cpu);

        QImage image(int(337 * ratio), int(329 * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        clock.restart();
        cpu = cpuMs();
        QPainter painter(&image);
        renderPicture(painter, form.Picture1, cache);
        painter.end();
        render.push_back(clock.nsecsElapsed() / 1e6);
        renderCpu.push_back(cpuMs() - cpu);
    }
    if (ui.boxes != 0)
        std::fprintf(stderr, "unexpected error box\n");
    t.press = median(press);
    t.render = median(render);
    t.pressCpu = median(pressCpu);
    t.renderCpu = median(renderCpu);
    t.items = form.Picture1.items().size();
    return t;
}

void report(const char *name, const Times &t, double goal)
{
    const double total = t.press + t.render;
    const double totalCpu = t.pressCpu + t.renderCpu;
    std::printf("%s: %lld items (goal < %g ms)\n", name, static_cast<long long>(t.items), goal);
    std::printf("  wall clock: press %7.2f ms  render %7.2f ms  total %7.2f ms  %s\n", t.press,
                t.render, total, total < goal ? "ok" : "MISSED");
    std::printf("  processor:  press %7.2f ms  render %7.2f ms  total %7.2f ms  %s\n", t.pressCpu,
                t.renderCpu, totalCpu, totalCpu < goal ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    // The press writes its scratch file into the current folder.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    // The largest whole state number whose figure the press accepts.
    int largest = 1;
    for (int high = maxStateCircles; largest < high;) {
        const int middle = (largest + high + 1) / 2;
        if (stateCircleCount(6.28 / middle) <= maxStateCircles)
            largest = middle;
        else
            high = middle - 1;
    }
    std::printf("largest state number drawn: %d (%d circles)\n", largest,
                stateCircleCount(6.28 / largest));

    for (qreal ratio : {1.0, 2.0}) {
        std::printf("device pixel ratio %g\n", ratio);
        report("255 rules over 255 states", measure(table(255), repetitions, ratio), 20);
        report("255 rules, largest state accepted", measure(table(largest), repetitions, ratio), 200);
    }
    return 0;
}
