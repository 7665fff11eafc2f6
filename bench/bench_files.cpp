// Handler time of LOAD and SAVE of a full machine: a 255-rule table and a
// tape of 10000 one-character cells, written to and read from a temporary
// folder; also the refusal of a tape file just over its 4 MiB limit.
// Prints the median over many presses.
#include "app/form1.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zelvo;

namespace {

// Answers every dialog with one path.
class BenchUi : public Ui {
public:
    Reply messageBox(const QString &, const QString &, Buttons) override { return Reply::Ok; }
    QString inputBox(const QString &, const QString &, const QString &, int, int) override { return {}; }
    QString openFileName(const QString &, const QString &) override { return path; }
    QString saveFileName(const QString &, const QString &) override { return path; }
    void doEvents() override {}
    void quit() override {}
    QString path;
};

// Median microseconds of one call of press.
double median(const std::function<void()> &press, int presses)
{
    std::vector<double> times;
    for (int i = 0; i < presses + presses / 10; ++i) {
        const auto start = std::chrono::steady_clock::now();
        press();
        const auto end = std::chrono::steady_clock::now();
        if (i >= presses / 10)   // the first tenth warms up
            times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    constexpr int presses = 500;

    BenchUi ui;
    Form1 form(ui);
    form.Form_Load();
    QStringList lines;
    for (int i = 1; i < 255; ++i)
        lines << QStringLiteral("q%1,0,0,d,q%1").arg(i);
    lines << QStringLiteral("1,0,0,d,1") << QStringLiteral("fine");
    form.Text2 = lines.join(QStringLiteral("\r\n"));
    const QString symbols = QStringLiteral("01#,\" ");
    for (int cell = 1; cell <= 10000; ++cell)
        form.tape.set(cell, symbols.at(cell % symbols.size()));
    form.RefreshTapeWindow();
    const QString table = form.Text2;
    const Tape tape = form.tape;

    ui.path = folder.filePath(QStringLiteral("macchina.pro"));
    const double save = median([&] { form.Command5_Click(); }, presses);
    const double load = median([&] {
        form.Text2 = table;   // LOAD adds nothing: the file holds the table plus one CR LF
        form.Command4_Click();
    }, presses);
    const bool same = form.Text5.isEmpty() && form.tape == tape;

    // A tape file just over the limit is refused without being read.
    QFile big(folder.filePath(QStringLiteral("grande.nas")));
    if (big.open(QIODevice::WriteOnly))
        big.write(QByteArray(4 * 1024 * 1024 + 1, '0'));
    big.close();
    QFile::copy(ui.path, folder.filePath(QStringLiteral("grande.pro")));
    ui.path = folder.filePath(QStringLiteral("grande.pro"));
    const double refuse = median([&] { form.Command4_Click(); }, presses);
    const bool refused = form.Text5 == u"File non trovato";

    std::printf("SAVE, 255 rules and 10000 cells: %.1f us (median of %d)\n", save, presses);
    std::printf("LOAD, 255 rules and 10000 cells: %.1f us (median of %d)\n", load, presses);
    std::printf("LOAD refusing a tape file over 4 MiB: %.1f us (median of %d)\n", refuse, presses);
    if (!same || !refused) {
        std::fprintf(stderr, "the machine did not come back as saved, or the big tape was read\n");
        return 1;
    }
    return 0;
}
