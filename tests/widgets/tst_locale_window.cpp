// The program's language under a locale that is not Italian (C, as on
// servers and in containers): numbers, dates and sizes in Italian, in the
// status strip and in the file dialog.

#include "appsetup.h"
#include "mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace zelvo;

class TestLocaleWindow : public QObject {
    Q_OBJECT
private slots:
    // What the system's locale writes, as the file dialog and the status
    // strip ask it, and what the program's default writes.
    void italianFormats_data()
    {
        QTest::addColumn<bool>("system");
        QTest::newRow("the system's locale") << true;
        QTest::newRow("the default locale") << false;
    }
    void italianFormats()
    {
        QFETCH(bool, system);
        const QLocale locale = system ? QLocale::system() : QLocale();
        const QLocale italian(QLocale::Italian, QLocale::Italy);
        QCOMPARE(locale.toString(QDate(2026, 12, 13), QLocale::ShortFormat), QStringLiteral("13/12/26"));
        QCOMPARE(locale.formattedDataSize(1536), italian.formattedDataSize(1536));
        QVERIFY(locale.formattedDataSize(1536).contains(u','));
        QCOMPARE(locale.toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));
    }

    // The status strip's date is today's, written the Italian way.
    void statusStripDate()
    {
        MainWindow window;
        window.form().Timer1_Timer();
        window.syncFromModel();
        auto *date = window.findChild<QLabel *>(QStringLiteral("Label6"));
        QVERIFY(date);
        const QDate today = QDate::currentDate();
        QCOMPARE(date->text(), QLocale(QLocale::Italian, QLocale::Italy).toString(today, QLocale::ShortFormat));
    }

    // The file dialog's model gives a file's size with a decimal comma.
    void fileDialogSizes()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("somma.pro")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1536, 'x'));
        file.close();
        QFileSystemModel model;
        model.setRootPath(folder.path());
        QTRY_VERIFY(model.index(file.fileName()).isValid()
                    && !model.data(model.index(file.fileName()).siblingAtColumn(1)).toString().isEmpty());
        const QString size = model.data(model.index(file.fileName()).siblingAtColumn(1)).toString();
        QCOMPARE(size, QLocale(QLocale::Italian, QLocale::Italy).formattedDataSize(1536));
    }
};

// The locale is set up, as the program's own start does, before the
// application object, under the C locale.
int main(int argc, char *argv[])
{
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    zelvo::useItalianFormats();
    QApplication app(argc, argv);
    TestLocaleWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_locale_window.moc"
