// Importa... of machine files made to cost their reader all they can, each
// as large as the readers take (4 MiB, YAML 1 MiB): the time of the whole press (read,
// parse, translate, the window's boxes) and the process's peak memory.
// Each shape runs in a process of its own, so that its peak is its own.
//
//   bench_hostile            every shape, one line each
//   bench_hostile SHAPE      one shape (what the first form runs)
#include "app/form1.h"
#include "formats/translation.h"
#include "../tests/support/fakeui.h"
#include "../tests/support/hostilemachines.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <time.h>

using namespace zelvo;
using namespace zelvo::test;

namespace {

struct Shape {
    const char *name;
    const char *suffix;
    std::function<QByteArray(qsizetype)> make;
    qsizetype count;  // 0: as many as fit in the size limit
    qsizetype limit = formats::maximumFileBytes;  // the reader's size limit
};

const std::vector<Shape> &shapes()
{
    static const std::vector<Shape> all{
        {"jff-deep-type", "jff", [](qsizetype n) { return jffDeepElements("type", n); }, 0},
        {"jff-deep-from", "jff", [](qsizetype n) { return jffDeepElements("from", n); }, 0},
        {"jff-one-name", "jff", [](qsizetype n) { return jffStatesOfOneName(n, false); }, 0},
        {"jff-one-name-1020", "jff", [](qsizetype n) { return jffStatesOfOneName(n, false); },
         formats::maximumSourceStates},
        {"yaml-synonyms", "yaml", [](qsizetype n) { return yamlSynonyms(n); }, 0, formats::maximumYamlBytes},
        {"yaml-synonyms-4000", "yaml", [](qsizetype n) { return yamlSynonyms(n); }, 4000},
        {"yaml-long-input", "yaml", [](qsizetype n) { return yamlLongInput(n); }, 0, formats::maximumYamlBytes},
        {"morphett-long-input", "txt", [](qsizetype n) { return morphettLongInput(n); }, 0},
        {"morphett-distinct-states", "txt", [](qsizetype n) { return morphettDistinctStates(n); }, 0},
        {"morphett-one-rule", "txt", [](qsizetype n) { return morphettOneRuleRepeated(n); }, 0},
    };
    return all;
}

long peakKib()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double processorMs()
{
    struct timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

int runShape(const Shape &shape)
{
    const qsizetype count = shape.count > 0 ? shape.count : countForSize(shape.make, shape.limit);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("macchina.") + QLatin1String(shape.suffix));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(shape.make(count)) < 0)
            return 1;
    }
    const qint64 bytes = QFileInfo(path).size();
    FakeUi ui;
    Form1 form(ui);
    form.Form_Load();
    const long before = peakKib();
    // The clock, and the processor time, which the other work of a shared
    // machine disturbs less.
    std::vector<double> times, cpu;
    for (int i = 0; i < 5; ++i) {
        ui.openAnswers = {path};
        const double cpuStart = processorMs();
        const auto start = std::chrono::steady_clock::now();
        form.Importa_Click();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(processorMs() - cpuStart);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-26s %8lld bytes %8lld units  %7.1f ms (processor %7.1f ms, medians of 5)  peak %5.1f MiB (%.1f before)  %s\n",
                shape.name, static_cast<long long>(bytes), static_cast<long long>(count), times[2], cpu[2],
                peakKib() / 1024.0, before / 1024.0, qPrintable(form.Text5.left(90)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        for (const Shape &shape : shapes()) {
            if (qstrcmp(argv[1], shape.name) == 0)
                return runShape(shape);
        }
        std::fprintf(stderr, "unknown shape %s\n", argv[1]);
        return 64;
    }
    for (const Shape &shape : shapes()) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(shape.name)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return 1;
    }
    return 0;
}
