#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace zelvo::test {

// Runs answer on the next modal dialog of type T as soon as it is up. The
// handler that opens the dialog blocks in its own event loop, so the test
// answers from a timer polling that loop.
template <typename T>
void whenModal(QObject *context, std::function<void(T *)> answer)
{
    auto *poll = new QTimer(context);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, context, [poll, answer] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

} // namespace zelvo::test
