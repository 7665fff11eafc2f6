// CPU time of the program sitting idle, against an empty Qt window with an
// idle 100 ms timer. Usage: bench_idle [program|strip|baseline] [seconds]
//   program   the whole main window, its 100 ms status strip tick included
//   strip     only the tick (Form1::Timer1_Timer, the real connection probe)
//             and the three auxiliary windows, without the main window
//   baseline  an empty window with a 100 ms timer that does nothing
// Prints the process's user + system CPU time over the run (getrusage).
#include "app/form1.h"
#include "auxwindows.h"
#include "mainwindow.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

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
        std::fprintf(stderr, "usage: bench_idle [program|noprobe|strip|baseline] [seconds]\n");
        return 2;
    }
    if (window)
        window->show();

    // Let start-up settle before measuring.
    QTimer::singleShot(1000, [&] {
        const double start = cpuSeconds();
        QTimer::singleShot(seconds * 1000, [&, start] {
            const double used = cpuSeconds() - start;
            std::printf("%-8s %6.3f s CPU in %d s = %.3f %% of one core\n", qPrintable(mode), used, seconds,
                        100.0 * used / seconds);
            std::fflush(stdout);
            QApplication::exit(0);
        });
    });
    return app.exec();
}
