#pragma once

#include "base/ui.h"

#include <QList>
#include <QString>

#include <functional>

namespace zelvo::test {

// A Ui that records every box shown and answers from queues the test fills.
class FakeUi : public Ui {
public:
    struct Message {
        QString prompt;
        QString title;
        Buttons buttons;
    };
    struct Input {
        QString prompt;
        QString title;
        QString defaultText;
        int left;
        int top;
    };

    QList<Message> messages;        // message boxes shown, in order
    QList<Input> inputs;            // input boxes shown, in order
    QList<Reply> replies;           // answers to message boxes (Ok when empty)
    QList<QString> inputAnswers;    // answers to input boxes (empty text when empty)
    QList<QString> openAnswers;     // paths returned by the open dialog
    QList<QString> saveAnswers;     // paths returned by the save dialog
    QList<QString> dialogFilters;   // filter descriptions the dialogs were given
    QList<QStringList> questions;   // the answers offered by each question, in order
    QList<int> questionAnswers;     // answers to questions (the default, 0, when empty)
    QList<QString> proposedNames;   // the names the dialogs of a file beside the machine proposed
    int doEventsCount = 0;          // yields to pending events
    bool quitCalled = false;        // the program was ended
    std::function<void()> onDoEvents; // runs inside a yield, as a pending event would

    Reply messageBox(const QString &prompt, const QString &title, Buttons buttons) override
    {
        messages.append({prompt, title, buttons});
        return replies.isEmpty() ? Reply::Ok : replies.takeFirst();
    }
    int question(const QString &, const QString &, const QStringList &answers) override
    {
        questions.append(answers);
        return questionAnswers.isEmpty() ? 0 : questionAnswers.takeFirst();
    }
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                     int left, int top) override
    {
        inputs.append({prompt, title, defaultText, left, top});
        return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
    }
    QString openFileName(const QString &filter, const QString &) override
    {
        dialogFilters.append(filter);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFileName(const QString &filter, const QString &) override
    {
        dialogFilters.append(filter);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString fileBeside(bool save, const QString &filter, const QString &pattern, const QString &proposed) override
    {
        proposedNames.append(proposed);
        return save ? saveFileName(filter, pattern) : openFileName(filter, pattern);
    }
    void doEvents() override
    {
        ++doEventsCount;
        if (onDoEvents) {
            auto event = std::move(onDoEvents);
            onDoEvents = nullptr;
            event();
        }
    }
    void quit() override { quitCalled = true; }
};

} // namespace zelvo::test
