#pragma once

// The machine fixture of the core tests: a started main window with fakes
// for its dialogs, tables as the box holds them, the head placed by hand,
// and machines compared as values.

#include "app/form1.h"
#include "base/numbers.h"
#include "fakeui.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace zelvo::test {

// The main window right after start-up, with a fake for its dialogs. RUN and
// CALCOLA write the scratch file "stati" into the current folder: ctest
// gives each test a folder of its own.
struct StartedForm {
    FakeUi ui;
    std::unique_ptr<Form1> owned;
    Form1 &form;

    explicit StartedForm(Environment environment = Environment::system())
        : owned(std::make_unique<Form1>(ui, std::move(environment))), form(*owned)
    {
        form.Form_Load();
    }
    StartedForm(const StartedForm &) = delete;
    StartedForm &operator=(const StartedForm &) = delete;

    // LOAD and SAVE with the file dialog answering path.
    void load(const QString &path)
    {
        ui.openAnswers.append(path);
        form.Command4_Click();
    }
    void save(const QString &path)
    {
        ui.saveAnswers.append(path);
        form.Command5_Click();
    }
};

// An environment whose SAVE writes through fileSystem.
inline Environment withFileSystem(std::shared_ptr<FileSystem> fileSystem)
{
    Environment environment = Environment::system();
    if (fileSystem)
        environment.fileSystem = std::move(fileSystem);
    return environment;
}

// Removes the scratch file (or whatever stands under its name) from the
// current folder.
inline void clearScratchFile()
{
    QFile::remove(QStringLiteral("stati"));
    QDir().rmdir(QStringLiteral("stati"));
}

// A table of lines joined by CR LF, as the box holds it.
inline QString table(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Places the window so that its head stands on cell head, as the arrows
// would; boxes off the tape show nothing.
inline void placeHead(Form1 &form, int head)
{
    form.setHead(head);
    for (int k = 0; k < Form1::cellBoxes; ++k) {
        const int cell = head - 16 + k;
        form.Text1[std::size_t(k)] = Tape::isValid(cell) ? form.tape[cell] : QString();
    }
}

// How the window's machine differs from expected, in words; empty when it
// does not.
inline QString differs(const Form1 &form, const Machine &expected)
{
    return describeDifference(form.machine(), expected);
}

} // namespace zelvo::test
