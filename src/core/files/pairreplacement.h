#pragma once

#include "files/filesystem.h"

#include <QByteArray>
#include <QString>

namespace zelvo {

// Replaces a program file and its tape file as one step, as a database
// commits: both new files are written and flushed beside the pair first, the
// old files keep a second name, a small journal naming what is replaced is
// flushed, and only then are the two new files renamed into place, back to
// back; the journal goes last. A failure at any point puts back what was
// there, and a replacement cut short by a killed program or a lost power
// supply is completed or undone by the next recover(), so the pair always
// reads as wholly old or wholly new.
class PairReplacement {
public:
    PairReplacement(FileSystem &fileSystem, const QString &programPath, const QString &tapePath);

    // Where an interrupted replacement left a journal beside the pair,
    // completes it (when the journal was whole, the new files were) or
    // undoes it. A journal that names files of another pair, or does not
    // fit the files beside it, is refused and nothing is touched. With cleanStale, also removes scratch files that a
    // replacement killed before its journal left behind. False when the
    // journal cannot be read or a step fails; file and reason say where
    // and why.
    bool recover(bool cleanStale, QString *file, QString *reason);

    // Writes the pair: recovers first, then replaces both files. False when
    // anything fails; the old pair is then in place.
    bool replace(const QByteArray &program, const QByteArray &tape, QString *file, QString *reason);

    // The scratch names beside the pair.
    QString newName(const QString &path) const { return path + QStringLiteral(".nuovo"); }
    QString oldName(const QString &path) const { return path + QStringLiteral(".vecchio"); }
    QString journalName() const { return program_ + QStringLiteral(".giornale"); }
    QString undoJournalName() const { return program_ + QStringLiteral(".annulla"); }

private:
    struct Journal {
        bool readable = false;     // the file could be read
        bool whole = false;        // its last line was written
        bool valid = false;        // whole, and every line is one this pair's save writes
        bool otherNames = false;   // it names a file that is not of this pair
        bool hadProgram = false;   // a program file was there before
        bool hadTape = false;      // a tape file was there before
        QByteArray programSum;     // SHA-256 of the new program file, hexadecimal
        QByteArray tapeSum;        // and of the new tape file
    };
    QByteArray journalText(bool hadProgram, bool hadTape, const QByteArray &programSum,
                           const QByteArray &tapeSum) const;
    Journal readJournal(const QString &path, QString *reason) const;
    bool fits(const Journal &journal, bool undoing) const;
    bool complete(QString *file, QString *reason);
    bool undo(bool hadProgram, bool hadTape, QString *file, QString *reason);
    bool removeScratch(QString *file, QString *reason);
    bool sync(QString *file, QString *reason);

    FileSystem &fs_;
    QString program_;
    QString tape_;
    QString folder_;
};

} // namespace zelvo
