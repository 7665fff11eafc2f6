#include "app/failure.h"
#include "app/form1.h"
#include "files/ansitext.h"

#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace zelvo {

// A machine on disk is a pair of files with one base name: the program
// (".pro", the rule table followed by one CR LF) and the tape (".nas", 50
// lines of 200 cells each, cells 1..10000, every line ended by CR LF). Both
// are Windows-1252 text, so a pair moves freely between Linux and Windows.

namespace {

const QString dialogFilter = QStringLiteral("File programma (*.pro) ");
const QString dialogPattern = QStringLiteral("*.pro");
const QString programSuffix = QStringLiteral(".pro");
const QString tapeSuffix = QStringLiteral(".nas");
const QString crLf = QStringLiteral("\r\n");

const QString loadFailed = QStringLiteral("File non trovato");
const QString saveFailed = QStringLiteral("Salvataggio non riuscito");
const QString notStorable = QStringLiteral("Carattere non salvabile");

constexpr int tapeLines = 50;
constexpr int cellsPerLine = 200;

// Nothing that big is a machine: a larger file is refused unread, so a
// wrong choice in the dialog cannot freeze the window.
constexpr qint64 programLimit = 1 << 20;  // 1 MiB
constexpr qint64 tapeLimit = 4 << 20;     // 4 MiB

// The name shown in Text3: what follows the last separator (":", "\" or
// "/") found at or before the fourth character from the end, so that a
// short name without extension shows its folder too ("C:\lavori\ab" shows
// "lavori\ab"). A path with no such separator is shown whole.
QString nameBoxText(const QString &path)
{
    for (qsizetype i = path.size() - 5; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == u':' || c == u'\\' || c == u'/')
            return path.mid(i + 1);
    }
    return path;
}

// The tape file beside a program file: the ".pro" at the end of the name
// becomes ".nas", in the same folder. A name without that ending has no
// tape file.
std::optional<QString> tapeFileName(const QString &programPath)
{
    if (!programPath.endsWith(programSuffix, Qt::CaseSensitive))
        return std::nullopt;
    return programPath.chopped(programSuffix.size()) + tapeSuffix;
}

// The text of a machine file, or nothing when it cannot be read: missing,
// not a plain file (a folder, a device, a pipe), larger than limit bytes,
// or holding a NUL byte (not a text file at all).
std::optional<QString> readMachineFile(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > limit)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size may have changed since it was looked at: never read more
    // than the limit allows.
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > limit || bytes.contains('\0'))
        return std::nullopt;
    return decodeAnsi(bytes);
}

} // namespace

// LOAD: the program into Text2, the tape file into cells 1..10000, state
// "1", and the window refreshed where it stands. Whatever went right before
// a failure stays; the failure shows "File non trovato".
void Form1::Command4_Click()
{
    const QString path = ui().openFileName(dialogFilter, dialogPattern);
    if (path.isEmpty())
        return;
    dlgFileName = path;
    Text3 = nameBoxText(path);
    Text5.clear();
    Text6 = QStringLiteral("1");

    try {
        const std::optional<QString> program = readMachineFile(path, programLimit);
        if (!program)
            throw Failure("program file cannot be read");
        QString table;
        for (const QString &line : splitLines(*program))
            table += line + crLf;
        Text2 = table;

        const std::optional<QString> tapePath = tapeFileName(path);
        if (!tapePath)
            throw Failure("the program file's name does not end in .pro");
        const std::optional<QString> tapeText = readMachineFile(*tapePath, tapeLimit);
        if (!tapeText)
            throw Failure("tape file cannot be read");

        // Each line is one field, read whole: commas, quotes and leading
        // blanks are cells like any other character. Its j-th character
        // becomes cell j of the line's stretch; past its end the cells
        // become empty; characters after the 200th are not used.
        const QStringList lines = splitLines(*tapeText);
        int cell = 1;
        for (int n = 0; n < tapeLines; ++n) {
            if (n >= lines.size())
                throw Failure("tape file ends before its 50th line");
            const QString &line = lines.at(n);
            for (int j = 0; j < cellsPerLine; ++j, ++cell)
                tape[cell] = j < line.size() ? QString(line.at(j)) : QString();
        }

        RefreshTapeWindow();
    } catch (const Failure &) {
        Text5 = loadFailed;
    }
}

// SAVE: the pair under the chosen name, ".pro" added when the name lacks
// it so that the two files always go together. The window is committed
// first so that typed cells are saved too. Both files are encoded before
// anything is written and each replaces its old file only once both are
// fully written, so a failure keeps the old pair and tells so in Text5.
void Form1::Command5_Click()
{
    const QString chosen = ui().saveFileName(dialogFilter, dialogPattern);
    if (chosen.isEmpty())
        return;
    const QString programPath =
        chosen.endsWith(programSuffix, Qt::CaseSensitive) ? chosen : chosen + programSuffix;
    const QString tapePath = *tapeFileName(programPath);
    dlgFileName = programPath;
    Text3 = nameBoxText(programPath);

    // Only the boxes whose cells lie on the tape: after a failed RUN the
    // window may reach past its end.
    commitWindowOnTape();

    const QString programText = Text2 + crLf;
    QString tapeText;
    int cell = 1;
    for (int n = 0; n < tapeLines; ++n) {
        for (int j = 0; j < cellsPerLine; ++j, ++cell)
            tapeText += tape[cell];
        tapeText += crLf;
    }

    // Nothing is written unless both files can hold every character; a NUL
    // would make a file that LOAD refuses as not being text.
    const std::optional<QByteArray> programBytes = encodeAnsi(programText);
    const std::optional<QByteArray> tapeBytes = encodeAnsi(tapeText);
    if (!programBytes || !tapeBytes || programText.contains(QChar(0)) || tapeText.contains(QChar(0))) {
        Text5 = notStorable;
        return;
    }

    // Each QSaveFile writes a temporary file beside its target and renames
    // it over the target on commit; one not committed leaves the target as
    // it was. Both are written and flushed before either is committed, so a
    // full disk or a folder that cannot be written keeps the old pair.
    QSaveFile programFile(programPath);
    QSaveFile tapeFile(tapePath);
    const auto writeAll = [](QSaveFile &file, const QByteArray &bytes) {
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    };
    if (!writeAll(programFile, *programBytes) || !writeAll(tapeFile, *tapeBytes)
        || !programFile.commit() || !tapeFile.commit()) {
        Text5 = saveFailed;
        return;
    }
}

} // namespace zelvo
