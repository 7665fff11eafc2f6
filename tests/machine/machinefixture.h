#pragma once

#include "app/form1.h"
#include "app/numbers.h"
#include "fakeui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zelvo::test {

// Runs the test in a fresh temporary folder, so the scratch file "stati"
// that every parse writes into the current folder lands there.
class ScratchFolder {
public:
    ScratchFolder() : previous_(QDir::currentPath()) {}
    ~ScratchFolder() { QDir::setCurrent(previous_); }

    // Makes the temporary folder the current one; false if that failed.
    bool enter() { return dir_.isValid() && QDir::setCurrent(dir_.path()); }

    // Removes the scratch file (or whatever stands under its name).
    static void clear()
    {
        QFile::remove(QStringLiteral("stati"));
        QDir().rmdir(QStringLiteral("stati"));
    }

private:
    QString previous_;
    QTemporaryDir dir_;
};

// The main window right after start-up, with a fake for its boxes.
struct Machine {
    FakeUi ui;
    Form1 form{ui};
    Machine() { form.Form_Load(); }
};

// A table of lines joined by CR LF, as the box holds it.
inline QString table(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Places the window so that its head stands on cell head, as the arrows
// would; boxes off the tape show nothing.
inline void placeHead(Form1 &form, int head)
{
    form.Text4 = {plainNumber(head - 16), plainNumber(head), plainNumber(head + 16)};
    for (int k = 0; k < Form1::cellBoxes; ++k) {
        const int cell = head - 16 + k;
        form.Text1[std::size_t(k)] = Tape::isValid(cell) ? form.tape[cell] : QString();
    }
}

} // namespace zelvo::test
