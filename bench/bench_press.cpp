// What a user waits for when pressing RUN in the real window: a press of
// 10 steps, from the mouse button's release over RUN to the window brought
// up to date and painted. Compared, press by press in turns, with the same
// press on the core alone (Form1 with the same yield to pending events but
// no window), so the window's own share is known. Then RUN held down with
// Enter: key presses arrive at the keyboard's auto-repeat rate and the
// window should finish every press before the next one arrives.
//
//   bench_press [presses]        (default 41; run by bench/press.sh)
#include "app/form1.h"
#include "base/numbers.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zelvo;

namespace {

// The core's own boxes, with the real yield and no window.
class CoreUi : public Ui {
public:
    Reply messageBox(const QString &prompt, const QString &, Buttons) override
    {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(prompt));
        return Reply::Ok;
    }
    QString inputBox(const QString &, const QString &, const QString &, int, int) override { return {}; }
    QString openFileName(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }
    void doEvents() override { QCoreApplication::processEvents(); }
    void quit() override {}
};

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// 254 rules for other states, then the rule that moves right on a blank:
// every step runs through the whole table, and every step moves the window.
QString lastRuleTable()
{
    QStringList lines;
    for (int i = 1; i < 255; ++i)
        lines << QStringLiteral("q%1,0,0,d,q%1").arg(i);
    lines << QStringLiteral("1,0,0,d,1") << QStringLiteral("fine");
    return lines.join(QStringLiteral("\r\n"));
}

QString shortTable()
{
    return QStringLiteral("1,0,1,d,1\r\n1,1,0,d,1\r\nfine");
}

void startAt(Form1 &form, int head)
{
    form.Text6 = QStringLiteral("1");
    form.Text7 = QStringLiteral("0\r\n");
    form.Text4 = {plainNumber(head - 16), plainNumber(head), plainNumber(head + 16)};
    form.RefreshTapeWindow();
}

// Runs pending events until the widget counted has been painted again.
void waitForPaint(PaintCounter &counter, int before)
{
    QElapsedTimer guard;
    guard.start();
    while (counter.paints == before && guard.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

struct Press {
    std::vector<double> window;   // press to window painted, ms
    std::vector<double> core;     // the core's press alone, ms
};

Press measure(MainWindow &window, Form1 &core, const QString &table, int presses)
{
    Form1 &form = window.form();
    auto *run = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *head = window.findChild<QLineEdit *>(QStringLiteral("Text4(1)"));
    PaintCounter painted(head);
    form.Text2 = table;
    core.Text2 = table;
    Press result;
    const QPointF centre(run->width() / 2.0, run->height() / 2.0);
    for (int i = 0; i < presses + 2; ++i) {
        // The window: from the button's release to the new head painted.
        startAt(form, 5000);
        window.syncFromModel();
        waitForPaint(painted, painted.paints);
        QMouseEvent down(QEvent::MouseButtonPress, centre, run->mapToGlobal(centre), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, centre, run->mapToGlobal(centre), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(run, &down);
        QElapsedTimer clock;
        clock.start();
        QApplication::sendEvent(run, &up);
        const int before = painted.paints;
        waitForPaint(painted, before);
        const double windowMs = double(clock.nsecsElapsed()) / 1e6;
        if (form.Text4[1] != u"5010")
            std::fprintf(stderr, "the window's press did not run its 10 steps (head %s)\n", qPrintable(form.Text4[1]));

        // The core alone, the same press.
        startAt(core, 5000);
        clock.restart();
        core.Command1_Click();
        const double coreMs = double(clock.nsecsElapsed()) / 1e6;
        if (core.Text4[1] != u"5010")
            std::fprintf(stderr, "the core's press did not run its 10 steps\n");
        if (i >= 2) {   // the first two warm up
            result.window.push_back(windowMs);
            result.core.push_back(coreMs);
        }
    }
    return result;
}

void report(const char *name, const Press &p)
{
    std::printf("%-34s finestra: mediana %6.2f ms, 90%% %6.2f ms | nucleo da solo: mediana %6.2f ms | rapporto %.1f\n",
                name, median(p.window), percentile(p.window, 0.9), median(p.core),
                median(p.window) / std::max(1e-9, median(p.core)));
}

// Enter held down on RUN: key presses (auto-repeat) every interval ms. The
// window keeps up when no key press waits behind another when the next one
// arrives, and the last press ends within one interval of its key.
void heldEnter(MainWindow &window, const QString &table, int keys, int interval)
{
    Form1 &form = window.form();
    auto *run = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    form.Text2 = table;
    startAt(form, 4000);
    window.syncFromModel();
    window.activateWindow();
    run->setFocus();
    QCoreApplication::processEvents();

    int sent = 0;
    int worstBacklog = 0;
    QElapsedTimer clock;
    clock.start();
    double lastSentMs = 0;
    const auto completed = [&form] { return int(parseNumber(form.Text7)) / 10; };
    QTimer repeat;
    repeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&repeat, &QTimer::timeout, [&] {
        worstBacklog = std::max(worstBacklog, sent - completed());
        if (sent == keys) {
            repeat.stop();
            return;
        }
        QCoreApplication::postEvent(run, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                       QStringLiteral("\r"), sent > 0));
        ++sent;
        lastSentMs = double(clock.nsecsElapsed()) / 1e6;
    });
    repeat.start(interval);
    while (completed() < keys && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double lag = double(clock.nsecsElapsed()) / 1e6 - lastSentMs;
    std::printf("Invio tenuto premuto, %d pressioni ogni %d ms: pressioni finite %d, in attesa al massimo %d, "
                "ultima finita %.1f ms dopo il suo tasto: %s\n",
                keys, interval, completed(), std::max(0, worstBacklog - 1), lag,
                completed() == keys && worstBacklog <= 1 && lag < interval ? "tiene il passo" : "NON tiene il passo");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(designedFont(false));
    const int presses = argc > 1 ? std::max(3, atoi(argv[1])) : 41;
    // The scratch file "stati" goes into the current folder, as in use.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    MainWindow window;
    window.form().HScroll2_Change(10);
    window.syncFromModel();
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    CoreUi coreUi;
    Form1 core(coreUi);
    core.Form_Load();
    core.HScroll2_Change(10);

    std::printf("Pressione di RUN da 10 passi, %d pressioni a turno (finestra, nucleo, finestra, ...)\n", presses);
    report("255 regole, l'ultima e' quella giusta", measure(window, core, lastRuleTable(), presses));
    report("2 regole", measure(window, core, shortTable(), presses));
    // The keyboard's fastest usual auto-repeat: 30 presses a second.
    heldEnter(window, lastRuleTable(), 60, 33);
    return 0;
}
