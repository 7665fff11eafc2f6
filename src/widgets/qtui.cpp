#include "qtui.h"

#include "picturerenderer.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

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
    QMessageBox box(QMessageBox::NoIcon, title, fromCrLf(prompt),
                    buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel,
                    parent_);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setEscapeButton(buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok ? Reply::Ok : Reply::Cancel;
}

QString QtUi::inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                       int left, int top)
{
    QInputDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("inputBox"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(fromCrLf(prompt));
    dialog.setTextValue(defaultText);
    dialog.move(int(left / twipsPerPixel), int(top / twipsPerPixel));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

QString QtUi::openFileName(const QString &filter, const QString &pattern)
{
    QFileDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("dlgCommonDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(filter, pattern));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtUi::saveFileName(const QString &filter, const QString &pattern)
{
    QFileDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("dlgCommonDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter(filter, pattern));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void QtUi::doEvents()
{
    if (beforeYield_)
        beforeYield_();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtUi::quit()
{
    QCoreApplication::exit(0);
}

} // namespace zelvo
