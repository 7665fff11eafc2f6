// The core's Ui on Qt Widgets: the real message, input and file boxes.
#include "qtui.h"

#include "twips.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zelvo {

namespace {

// The description already names its pattern ("File programma (*.pro) ").
QString nameFilter(const QString &filter, const QString &pattern)
{
    return filter.contains(u'(' + pattern + u')') ? filter : filter + u'(' + pattern + u')';
}

QString fromCrLf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QtUi::QtUi(QWidget *parent) : parent_(parent) {}

Ui::Reply QtUi::messageBox(const QString &prompt, const QString &title, Buttons buttons)
{
    if (quitRequested_)
        return Reply::Cancel;
    QMessageBox box(QMessageBox::NoIcon, title, fromCrLf(prompt),
                    buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel,
                    parent_);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setEscapeButton(buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok ? Reply::Ok : Reply::Cancel;
}

int QtUi::question(const QString &prompt, const QString &title, const QStringList &answers)
{
    if (quitRequested_ || answers.isEmpty())
        return -1;
    QMessageBox box(QMessageBox::Question, title, fromCrLf(prompt), QMessageBox::NoButton, parent_);
    box.setObjectName(QStringLiteral("questionBox"));
    QList<QAbstractButton *> buttons;
    for (const QString &answer : answers)
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.constFirst()));
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

QString QtUi::inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                       int left, int top)
{
    if (quitRequested_)
        return QString();
    QInputDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("inputBox"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(fromCrLf(prompt));
    dialog.setTextValue(defaultText);
    dialog.move(pixels(left), pixels(top));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

QString QtUi::openFileName(const QString &filter, const QString &pattern)
{
    return fileName(false, filter, pattern);
}

QString QtUi::saveFileName(const QString &filter, const QString &pattern)
{
    return fileName(true, filter, pattern);
}

// The open and the save dialog are one dialog that keeps its file name for
// the whole run: each opens in the folder of the last file LOAD or SAVE
// chose, with that file's name in its name box.
QString QtUi::fileName(bool save, const QString &filter, const QString &pattern)
{
    const QString last = lastFileName_ ? lastFileName_() : QString();
    return singleFile(QStringLiteral("dlgCommonDialog"), save, nameFilter(filter, pattern), last, last);
}

// One file through a dialog that opens in the folder of `start` with
// `selected` in its name box (nothing when `start` is empty).
QString QtUi::singleFile(const QString &objectName, bool save, const QString &filterText, const QString &start,
                         const QString &selected)
{
    if (quitRequested_)
        return QString();
    QFileDialog dialog(parent_);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filterText);
    if (!start.isEmpty()) {
        dialog.setDirectory(QFileInfo(start).absolutePath());
        dialog.selectFile(selected);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtUi::chooseFile(bool save, const QStringList &filters, int *chosen)
{
    return fileName(save, filters, chosen);
}

// The dialog of a file that goes with the machine: it opens on the name
// proposed, in its folder.
QString QtUi::fileBeside(bool save, const QString &filter, const QString &pattern, const QString &proposed)
{
    return singleFile(QStringLiteral("besideDialog"), save, nameFilter(filter, pattern), proposed,
                      QFileInfo(proposed).fileName());
}

// The dialog of Importa… and Esporta…: one filter a kind of file, opening
// in the folder of the last file LOAD or SAVE chose, without its name.
QString QtUi::fileName(bool save, const QStringList &filters, int *chosen)
{
    *chosen = 0;
    if (quitRequested_)
        return QString();
    QFileDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("formatsDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (const QString last = lastFileName_ ? lastFileName_() : QString(); !last.isEmpty())
        dialog.setDirectory(QFileInfo(last).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    *chosen = int(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().constFirst();
}

void QtUi::doEvents()
{
    // Once the program is ending, a handler still on its way (a RUN that
    // yielded to the exit click) finishes without handling anything more.
    if (quitRequested_)
        return;
    if (beforeYield_)
        beforeYield_();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Every window closes at once and the event loop ends; main() then
// returns. A handler that was running underneath the exit click (a RUN
// yielding between its steps) finishes its remaining steps without
// yielding, showing anything or handling another event, so nothing more
// reaches the user.
void QtUi::quit()
{
    quitRequested_ = true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    QCoreApplication::exit(0);
}

} // namespace zelvo
