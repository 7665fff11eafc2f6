#pragma once

#include "base/ui.h"

#include <QList>
#include <QString>

namespace zelvo {

// The Ui of a program without windows: the file dialogs return the paths set
// beforehand, the input box returns the text set beforehand, a message box
// is recorded instead of shown and counts as OK, and there are no pending
// events to let run.
class HeadlessUi : public Ui {
public:
    struct Message {
        QString prompt;
        QString title;
    };

    QString openPath;        // what the open dialog returns
    QString savePath;        // what the save dialog returns
    QString inputAnswer;     // what the input box returns
    QList<Message> messages; // message boxes "shown", in order

    Reply messageBox(const QString &prompt, const QString &title, Buttons) override
    {
        messages.append({prompt, title});
        return Reply::Ok;
    }
    QString inputBox(const QString &, const QString &, const QString &, int, int) override
    {
        return inputAnswer;
    }
    QString openFileName(const QString &, const QString &) override { return openPath; }
    QString saveFileName(const QString &, const QString &) override { return savePath; }
    void doEvents() override {}
    void quit() override {}
};

} // namespace zelvo
