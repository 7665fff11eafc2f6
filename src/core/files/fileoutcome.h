#pragma once

#include <QString>

namespace zelvo {

// What a LOAD did: what it read and, when it stopped early, why. Whatever
// went right before the failure stays done (see programLoaded and
// tapeLinesLoaded).
struct LoadOutcome {
    enum class Failure {
        None,
        ProgramNotFound,   // the program file is missing or cannot be opened or read
        ProgramNotValid,   // not a plain file, too large, or not text (a NUL byte)
        InterruptedSave,   // a save of this pair was cut short and cannot be completed or undone,
                           // its journal is refused, or another save holds the pair too long
        NoTapeName,        // the name does not end in ".pro", so there is no tape file
        TapeNotFound,      // the tape file is missing or cannot be opened or read
        TapeNotValid,      // not a plain file, too large, or not text
        TapeTooShort,      // the tape file ends before its 50th line
        WindowOffTape,     // the window reaches past an end of the tape: the boxes are not all refreshed
    };

    Failure failure = Failure::None;
    QString programPath;         // the program file chosen
    QString tapePath;            // the tape file read or tried; empty when there is none
    QString file;                // the file that stopped the load (a journal, a lock, one of the pair)
    QString reason;              // why, when a file could not be opened or read
    bool programLoaded = false;  // the rule table holds the program read
    int tapeLinesLoaded = 0;     // lines of the tape file stored into the cells

    bool ok() const { return failure == Failure::None; }
};

// What a SAVE did. When it fails the pair on disk is the one that was there
// before, byte for byte.
struct SaveOutcome {
    enum class Failure {
        None,
        NotStorable,   // the table or a cell holds a character the files cannot hold; nothing written
        WriteFailed,   // a file could not be written, flushed, renamed or removed
        TooLarge,      // a file would be larger than LOAD reads (1 MiB program, 4 MiB tape); nothing written
    };

    Failure failure = Failure::None;
    QString programPath;  // the program file written (the chosen name, ".pro" added)
    QString tapePath;     // the tape file written
    QString file;         // the file that could not be written, renamed or removed
    QString reason;       // the system's reason

    bool ok() const { return failure == Failure::None; }
};

} // namespace zelvo
