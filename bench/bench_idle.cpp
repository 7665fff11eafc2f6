// CPU time of the program sitting idle, against an empty Qt window with an
// idle 100 ms timer. Usage: bench_idle [program|noprobe|strip|lamps|baseline] [seconds]
//   program   the whole main window, its 100 ms status strip tick included
//   noprobe   the same, with a connection probe that answers at once
//   strip     only the tick (Form1::Timer1_Timer, the real connection probe)
//             and the three auxiliary windows, without the main window
//   lamps     the floor under the tick's repaint: the empty window, whose
//             100 ms timer changes the colour of two opaque squares of the
//             lamps' size and place, so that exactly they are repainted
//   baseline  an empty window with a 100 ms timer that does nothing
// Prints the process's user + system CPU time over the run (getrusage).
#include "app/form1.h"
#include "auxwindows.h"
#include "mainwindow.h"
#include "twips.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A Ui for the strip mode: the tick never asks the user anything.
class NoUi : public zelvo::Ui {
public:
    Reply messageBox(const QString &, const QString &, Buttons) override { return Reply::Ok; }
    QString inputBox(const QString &, const QString &, const QString &, int, int) override { return {}; }
    QString openFileName(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }
    void doEvents() override {}
    void quit() override {}
};

// An opaque square of one colour: repainting it repaints nothing else.
class Square : public QWidget {
public:
    explicit Square(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QColor colour;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
};

// Counts the paint events each control receives (ZELVO_BENCH_PAINTS=1), to
// see which controls an idle second repaints.
class PaintCounter : public QObject {
public:
    QHash<QString, int> counts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QString name = watched->objectName();
            QObject *up = watched;
            while (name.isEmpty() && (up = up->parent()))
                name = up->objectName() + QStringLiteral(" > ") + QString::fromLatin1(watched->metaObject()->className());
            ++counts[name.isEmpty() ? QString::fromLatin1(watched->metaObject()->className()) : name];
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("program");
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 30;

    std::unique_ptr<QWidget> window;
    QTimer idle;
    NoUi noUi;
    std::unique_ptr<zelvo::Form1> form;
    std::unique_ptr<zelvo::AuxWindowWidget> auxiliary[3];

    if (mode == QStringLiteral("baseline")) {
        window = std::make_unique<QWidget>();
        window->resize(616, 494);
        QObject::connect(&idle, &QTimer::timeout, [] {});
        idle.start(100);
    } else if (mode == QStringLiteral("lamps")) {
        window = std::make_unique<QWidget>();
        window->resize(616, 494);
        std::vector<Square *> lamps;
        for (const QRect &place : {zelvo::twipsRect(3585, 6390, 195, 195), zelvo::twipsRect(5685, 6420, 150, 150)}) {
            lamps.push_back(new Square(window.get()));
            lamps.back()->setGeometry(place);
        }
        QObject::connect(&idle, &QTimer::timeout, [lamps, tick = 0]() mutable {
            ++tick;
            for (Square *lamp : lamps) {
                lamp->colour = QColor::fromHsv(tick * 6 % 360, 255, 200);
                lamp->update();
            }
        });
        idle.start(100);
    } else if (mode == QStringLiteral("strip")) {
        form = std::make_unique<zelvo::Form1>(noUi, zelvo::Environment::system());
        form->Form_Load();
        auxiliary[0] = std::make_unique<zelvo::SplashTag>(form->Form3);
        auxiliary[1] = std::make_unique<zelvo::ManualWindow>(form->form2);
        auxiliary[2] = std::make_unique<zelvo::AuthorWindow>(form->Autore);
        QObject::connect(&idle, &QTimer::timeout, [&] {
            form->Timer1_Timer();
            for (auto &w : auxiliary)
                w->syncFromModel();
        });
        idle.start(100);
    } else if (mode == QStringLiteral("program") || mode == QStringLiteral("noprobe")) {
        QApplication::setFont(zelvo::designedFont(false));   // as main() does
        auto main = std::make_unique<zelvo::MainWindow>();
        if (mode == QStringLiteral("noprobe"))
            main->form().environment().connectionProbe = [] { return false; };
        window = std::move(main);
    } else {
        std::fprintf(stderr, "usage: bench_idle [program|noprobe|strip|lamps|baseline] [seconds]\n");
        return 2;
    }
    if (window)
        window->show();

    PaintCounter paints;
    const bool countPaints = qEnvironmentVariableIntValue("ZELVO_BENCH_PAINTS") != 0;

    // Let start-up settle before measuring.
    QTimer::singleShot(1000, [&] {
        if (countPaints)
            app.installEventFilter(&paints);
        const double start = cpuSeconds();
        QTimer::singleShot(seconds * 1000, [&, start] {
            const double used = cpuSeconds() - start;
            std::printf("%-8s %6.3f s CPU in %d s = %.3f %% of one core\n", qPrintable(mode), used, seconds,
                        100.0 * used / seconds);
            std::fflush(stdout);
            for (auto it = paints.counts.cbegin(); it != paints.counts.cend(); ++it)
                std::fprintf(stderr, "%6d %s\n", it.value(), qPrintable(it.key()));
            QApplication::exit(0);
        });
    });
    return app.exec();
}
