#pragma once

// Answering the window's file dialogs from a widget test.

#include "modalanswer.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace zelvo::test {

// What the file dialog showed when it came up, and whether it took the
// answer.
struct FileDialogSeen {
    bool shown = false;
    bool accepted = false;
    QStringList filters;
    QString folder;
    QString name;
};

// Answers the next file dialog: notes what it shows, picks the filter of
// that index (none when negative) and chooses path as the name box and
// Return would. An empty path cancels the dialog. A dialog that refuses the
// name is cancelled too, so the test fails on `accepted` instead of hanging.
inline void answerFileDialog(QObject *context, FileDialogSeen *seen, const QString &path, int filter = -1)
{
    whenModal<QFileDialog>(context, [=](QFileDialog *dialog) {
        seen->shown = true;
        seen->filters = dialog->nameFilters();
        seen->folder = dialog->directory().absolutePath();
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            seen->name = edit->text();
        if (filter >= 0)
            dialog->selectNameFilter(seen->filters.value(filter));
        if (!path.isEmpty()) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();   // what Return in the name box does
            seen->accepted = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        }
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace zelvo::test
