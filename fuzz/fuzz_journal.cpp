// The recovery of a save cut short, from whatever a folder holds beside the
// pair: journals whole or cut, with wrong checksums, naming files of other
// pairs or of other folders, and any mix of new and old copies. Recovery may
// touch only the pair and its own scratch names: the other files of the
// folder stay as they were, a refused journal leaves every file as it was,
// and a recovery that goes through leaves no scratch name, the pair made of
// files that were there (never one file's bytes under the other's name),
// and nothing for a second recovery to do.
//
// The input is split at NUL bytes. The first part's first byte tells which
// of the eight names below are there (bit k for name k); the next parts are
// their bytes, in that order. In a journal, "$k" stands for the SHA-256 of
// what name k holds (of nothing when it is not there), so that journals
// that fit their files are as easy to reach as those that do not.

#include "files/filesystem.h"
#include "files/pairreplacement.h"
#include "harness.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>

#include <array>
#include <optional>

using namespace zelvo;

namespace {

const std::array<QString, 8> names{
    QStringLiteral("m.pro"),         QStringLiteral("m.nas"),          QStringLiteral("m.pro.nuovo"),
    QStringLiteral("m.nas.nuovo"),   QStringLiteral("m.pro.vecchio"),  QStringLiteral("m.nas.vecchio"),
    QStringLiteral("m.pro.giornale"), QStringLiteral("m.pro.annulla"),
};
constexpr int journalFirst = 6;  // names 6 and 7 are the journals

// Files of others beside the pair, and a pair of the same name in a folder
// below: a journal may name any of them, and none may change.
const QMap<QString, QByteArray> others{
    {QStringLiteral("altro.pro"), "1,0,1,stop\r\nfine\r\n"},
    {QStringLiteral("altro.nas"), "altro\r\n"},
    {QStringLiteral("altro.pro.nuovo"), "nuovo di un altro\r\n"},
    {QStringLiteral("altro.pro.vecchio"), "vecchio di un altro\r\n"},
    {QStringLiteral("sotto/m.pro"), "sotto\r\n"},
    {QStringLiteral("sotto/m.nas"), "sotto\r\n"},
};

// Every file below the current folder, by its name, with its bytes.
QMap<QString, QByteArray> folderContents()
{
    QMap<QString, QByteArray> contents;
    for (const QString &folder : {QStringLiteral("."), QStringLiteral("sotto")}) {
        for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString path = folder == QStringLiteral(".") ? name : folder + u'/' + name;
            if (path == QStringLiteral("sotto"))
                continue;
            QFile file(path);
            contents.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<non leggibile>"));
        }
    }
    return contents;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::broken("the scratch folder cannot be written");
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool isScratch(const QString &name)
{
    return name.startsWith(QStringLiteral("m.")) && name != QStringLiteral("m.pro") && name != QStringLiteral("m.nas");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ScratchFolder folder;
    // What the last input left goes first.
    QDir(QStringLiteral("sotto")).removeRecursively();
    for (const QString &name : QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(name);
    QDir().mkdir(QStringLiteral("sotto"));
    for (auto it = others.begin(); it != others.end(); ++it)
        write(it.key(), it.value());

    const QList<QByteArray> parts = fuzz::bytesOf(data, size).split('\0');
    const int present = parts.at(0).isEmpty() ? 0 : uchar(parts.at(0).at(0));
    std::array<std::optional<QByteArray>, 8> files;
    qsizetype next = 1;
    for (int k = 0; k < int(names.size()); ++k) {
        if (present & (1 << k))
            files[std::size_t(k)] = next < parts.size() ? parts.at(next++) : QByteArray();
    }
    for (int k = journalFirst; k < int(names.size()); ++k) {
        if (!files[std::size_t(k)])
            continue;
        for (int n = 0; n < int(names.size()); ++n)
            files[std::size_t(k)]->replace("$" + QByteArray::number(n), sha256(files[std::size_t(n)].value_or(QByteArray())));
    }
    for (int k = 0; k < int(names.size()); ++k) {
        if (files[std::size_t(k)])
            write(names[std::size_t(k)], *files[std::size_t(k)]);
    }

    const QMap<QString, QByteArray> before = folderContents();
    const std::shared_ptr<FileSystem> fileSystem = FileSystem::system();
    PairReplacement pair(*fileSystem, QStringLiteral("m.pro"), QStringLiteral("m.nas"));
    QString file;
    QString reason;
    const bool recovered = pair.recover(true, &file, &reason);
    const QMap<QString, QByteArray> after = folderContents();

    for (auto it = others.begin(); it != others.end(); ++it) {
        if (after.value(it.key(), QByteArray("<assente>")) != it.value())
            fuzz::broken("recovery touched a file that is not of the pair");
    }
    if (!recovered) {
        // Refused, or not readable: nothing was touched.
        if (after != before)
            fuzz::broken("a recovery that did not go through changed the folder");
        return 0;
    }

    for (auto it = after.begin(); it != after.end(); ++it) {
        if (isScratch(it.key()))
            fuzz::broken("recovery went through and left a scratch file");
    }
    // Each file of the pair is one that was there, under one of its own
    // names: the program never gets the tape's bytes, nor the other way. A
    // file of the pair changes or goes only when it was the new file of the
    // save the journal tells of (its checksum is there), or the old one that
    // the save kept under a second name: a journal made up by someone else
    // cannot take a file away.
    const QByteArray journals = files[journalFirst].value_or(QByteArray()) + files[journalFirst + 1].value_or(QByteArray());
    for (const QString &name : {QStringLiteral("m.pro"), QStringLiteral("m.nas")}) {
        if (before.contains(name) && after.value(name, QByteArray("<assente>")) != before.value(name)) {
            const QString kept = name + QStringLiteral(".vecchio");
            if (!journals.contains(sha256(before.value(name)))
                && !(before.contains(kept) && before.value(kept) == before.value(name)))
                fuzz::broken("recovery replaced or removed a file of the pair that no save had written or kept");
        }
        if (!after.contains(name))
            continue;
        const QByteArray bytes = after.value(name);
        bool known = false;
        for (const QString &source : {name, name + QStringLiteral(".nuovo"), name + QStringLiteral(".vecchio")})
            known = known || (before.contains(source) && before.value(source) == bytes);
        if (!known)
            fuzz::broken("recovery left a file of the pair that was none of its own");
    }

    // Nothing is left for a second recovery to do.
    if (!pair.recover(true, &file, &reason) || folderContents() != after)
        fuzz::broken("a second recovery did something");
    return 0;
}
