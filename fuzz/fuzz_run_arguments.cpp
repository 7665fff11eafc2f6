// zelvo-run's command line. The input is a list of arguments separated by
// NUL bytes, given to zelvo-run's main in a folder holding the example
// machines. Every "/" is taken out, so that no file outside that folder is
// ever named, and every step limit above 100000 is lowered to it (a limit
// of 100000 also comes first), so that a looping machine ends soon.

#include "harness.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <fcntl.h>

using namespace zelvo;

int zelvoRunMain(int argc, char *argv[]);

namespace {

constexpr qint64 stepCap = 100000;

// The example machines, by file name, as the folder must hold them.
QMap<QString, QByteArray> &examples()
{
    static QMap<QString, QByteArray> files;
    return files;
}

// Puts the folder back as it was: the examples unchanged, nothing else.
void restoreFolder()
{
    const QDir here = QDir::current();
    for (const QString &name : here.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!examples().contains(name)) {
            if (!QFile::remove(name))
                QDir(name).removeRecursively();
        }
    }
    for (auto it = examples().cbegin(); it != examples().cend(); ++it) {
        QFile file(it.key());
        if (file.open(QIODevice::ReadOnly) && file.readAll() == it.value())
            continue;
        file.close();
        QFile::remove(it.key());
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
            fuzz::broken("the examples cannot be put back");
    }
}

bool isStepLimit(const QByteArray &argument)
{
    QByteArray name = argument;
    while (name.startsWith('-'))
        name.remove(0, 1);
    return argument.startsWith('-') && (name == "max-steps" || name == "passi");
}

// A step limit above the cap, as zelvo-run reads whole numbers, becomes the
// cap; any other text is left for zelvo-run to refuse.
QByteArray capped(const QByteArray &value)
{
    bool ok = false;
    const qint64 limit = QString::fromUtf8(value).trimmed().toLongLong(&ok, 10);
    return ok && limit > stepCap ? QByteArray::number(stepCap) : value;
}

// The folder with the examples, standard output sent nowhere.
void prepare()
{
    const QDir source(QStringLiteral(ZELVO_EXAMPLES_DIR));
    for (const QString &name : source.entryList(QDir::Files)) {
        QFile file(source.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            fuzz::broken("the examples cannot be read");
        examples().insert(name, file.readAll());
    }
    restoreFolder();
    // Results go nowhere; messages on standard error stay for the report.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0)
        fuzz::broken("standard output cannot go to /dev/null");
    ::close(null);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ScratchFolder folder;
    static const bool prepared = (prepare(), true);
    (void)prepared;
    QList<QByteArray> arguments{"zelvo-run", "--max-steps=" + QByteArray::number(stepCap)};
    if (size > 0) {
        QByteArray input = fuzz::bytesOf(data, size);
        input.replace('/', "");
        const QList<QByteArray> given = input.split('\0');
        if (given.size() > 64)
            return 0;
        arguments += given;
    }
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        QByteArray &argument = arguments[i];
        const qsizetype equals = argument.indexOf('=');
        if (equals > 0 && isStepLimit(argument.left(equals)))
            argument = argument.left(equals + 1) + capped(argument.mid(equals + 1));
        else if (isStepLimit(argument) && i + 1 < arguments.size())
            arguments[i + 1] = capped(arguments[i + 1]);
    }

    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = int(arguments.size());
    zelvoRunMain(argc, argv.data());
    std::fflush(stdout);
    restoreFolder();
    return 0;
}
