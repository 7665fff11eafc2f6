#pragma once

#include <QString>
#include <QStringList>

namespace zelvo {

// What the core asks of the windowing toolkit: its modal boxes, its file
// dialogs, the yield to pending events and the end of the program. The
// window supplies the real one; tests supply a fake.
class Ui {
public:
    enum class Buttons { Ok, OkCancel };
    enum class Reply { Ok, Cancel };

    virtual ~Ui() = default;

    // A modal message box without icon. Closing the box counts as Cancel.
    virtual Reply messageBox(const QString &prompt, const QString &title, Buttons buttons) = 0;

    // A modal input box whose top-left corner stands at (left, top) twips
    // from the screen's top-left corner. Returns the edited text, or the
    // empty text on Cancel. The prompt's line breaks are CR LF.
    virtual QString inputBox(const QString &prompt, const QString &title,
                             const QString &defaultText, int left, int top) = 0;

    // The open and save dialogs: the chosen full path, or the empty text
    // when the user cancels. filter is the description shown for the
    // files, pattern the names it selects ("*.pro").
    virtual QString openFileName(const QString &filter, const QString &pattern) = 0;
    virtual QString saveFileName(const QString &filter, const QString &pattern) = 0;

    // The dialog with several kinds of file, one filter each, written as
    // "description (*.a *.b)". Returns the chosen full path, or the empty
    // text on Cancel, and in *chosen the index of the filter selected when
    // the user closed it. Without a dialog of its own a toolkit offers the
    // first filter alone.
    virtual QString chooseFile(bool save, const QStringList &filters, int *chosen)
    {
        *chosen = 0;
        const QString first = filters.value(0);
        const qsizetype open = first.lastIndexOf(u'(');
        const QString pattern = open < 0 ? QString() : first.mid(open + 1).chopped(1);
        return save ? saveFileName(first, pattern) : openFileName(first, pattern);
    }

    // A modal question with answers of its own, the first one the default.
    // Returns the index of the answer chosen, or -1 when the box was closed
    // without one. Without a box of its own a toolkit takes the default.
    virtual int question(const QString &prompt, const QString &title, const QStringList &answers)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(title);
        return answers.isEmpty() ? -1 : 0;
    }

    // The dialog of a file that goes with the machine (its cases file): one
    // filter as above, opening on proposed, its folder and its name, when
    // that is not empty. Without a dialog of its own a toolkit shows the
    // plain one.
    virtual QString fileBeside(bool save, const QString &filter, const QString &pattern, const QString &proposed)
    {
        (void)proposed;
        return save ? saveFileName(filter, pattern) : openFileName(filter, pattern);
    }

    // Lets pending events (clicks, typing, timer ticks) run to their end.
    virtual void doEvents() = 0;

    // Ends the program at once: every window closes, nothing is saved.
    virtual void quit() = 0;
};

} // namespace zelvo
