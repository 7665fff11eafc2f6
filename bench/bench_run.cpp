// Handler time of one RUN press, scratch file included: a 10-step press on a
// 255-rule table whose matching rule is the last one, and the press of the
// block-moving example. Prints the median over many presses.
#include "app/form1.h"
#include "base/numbers.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zelvo;

namespace {

// The boxes of a real run, with the real yield to pending events.
class BenchUi : public Ui {
public:
    Reply messageBox(const QString &prompt, const QString &, Buttons) override
    {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(prompt));
        ++boxes;
        return Reply::Ok;
    }
    QString inputBox(const QString &, const QString &, const QString &, int, int) override { return {}; }
    QString openFileName(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }
    void doEvents() override { QCoreApplication::processEvents(); }
    void quit() override {}
    int boxes = 0;
};

// Median microseconds of one press; prepare runs untimed before each press.
double medianPress(Form1 &form, const std::function<void()> &prepare, int presses)
{
    std::vector<double> times;
    times.reserve(std::size_t(presses));
    for (int i = 0; i < presses + presses / 10; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        form.Command1_Click();
        const auto end = std::chrono::steady_clock::now();
        if (i >= presses / 10)   // the first tenth warms up
            times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void placeHead(Form1 &form, int head)
{
    form.setHead(head);
    form.RefreshTapeWindow();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The scratch file "stati" goes into the current folder, as in use.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    constexpr int presses = 5000;

    BenchUi ui;
    Form1 form(ui);
    form.Form_Load();
    form.HScroll2_Change(10);

    // 254 rules for other states, then the self-loop that moves right.
    QStringList lines;
    for (int i = 1; i < 255; ++i)
        lines << QStringLiteral("q%1,0,0,d,q%1").arg(i);
    lines << QStringLiteral("1,0,0,d,1") << QStringLiteral("fine");
    form.Text2 = lines.join(QStringLiteral("\r\n"));
    const double lastRule = medianPress(form, [&] {
        form.Text6 = QStringLiteral("1");
        placeHead(form, 5000);
    }, presses);
    if (form.ruleTotal != 255 || form.Text4[1] != u"5010")
        std::fprintf(stderr, "255-rule press did not run its 10 steps\n");
    std::vector<double> parses;
    for (int i = 0; i < presses; ++i) {
        const auto start = std::chrono::steady_clock::now();
        form.ParseRuleTable();
        parses.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(parses.begin(), parses.end());
    const double parseOnly = parses[parses.size() / 2];

    form.Text2 = QStringList{"1,0,0,d,1", "1,1,0,d,2", "2,0,1,d,3", "2,1,1,d,2", "3,0,0,s,4",
                             "3,1,1,stop", "4,0,0,d,1", "4,1,1,s,4", "fine"}
                     .join(QStringLiteral("\r\n"));
    const double example = medianPress(form, [&] {
        form.Text6 = QStringLiteral("1");
        for (int cell = 5000; cell < 5004; ++cell)
            form.tape.set(cell, QStringLiteral("0"));
        form.tape.set(5000, QStringLiteral("1"));
        form.tape.set(5003, QStringLiteral("1"));
        placeHead(form, 5000);
    }, presses);
    if (form.Text5 != u"FINITO")
        std::fprintf(stderr, "example press did not finish\n");

    std::printf("RUN press, 10 steps, 255 rules, last rule matches: %.1f us (median of %d)\n", lastRule, presses);
    std::printf("  of which the parse of the 255 rules, scratch file included: %.1f us\n", parseOnly);
    std::printf("RUN press, 10 steps, block-moving example (8 steps): %.1f us (median of %d)\n", example, presses);
    return ui.boxes == 0 ? 0 : 1;
}
