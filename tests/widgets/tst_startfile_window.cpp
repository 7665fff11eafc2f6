// zelvo-pro MACHINE.pro: the window starts as LOAD of that file leaves it,
// and a command line it cannot take ends before any window.

#include "app/form1.h"
#include "fakeui.h"
#include "mainwindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvo;

namespace {

// The examples are in the source folder, which ctest names.
QString sourceDir()
{
    return qEnvironmentVariable("ZELVO_SOURCE_DIR");
}

template <typename W>
W *control(MainWindow &window, const char *name)
{
    return window.findChild<W *>(QString::fromLatin1(name));
}

} // namespace

class TestStartFileWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!sourceDir().isEmpty(), "ZELVO_SOURCE_DIR names the source folder");
    }

    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QVERIFY(QDir::setCurrent(folder_->path()));
    }

    // The window started with a file holds what LOAD of the same file,
    // chosen in the dialog, leaves in the model, and shows it.
    void startsAsLoad_data()
    {
        QTest::addColumn<QString>("argument");   // as given on the command line
        QTest::addColumn<QString>("fullPath");   // what LOAD's dialog would return
        QTest::addColumn<QString>("nameBox");
        QTest::addColumn<QString>("info");
        const QString examples = sourceDir() + QStringLiteral("/examples");
        QTest::newRow("example somma.pro")
            << examples + "/somma.pro" << examples + "/somma.pro" << "somma.pro" << "";
        QTest::newRow("relative name, from the examples folder")
            << "@examples/somma.pro" << examples + "/somma.pro" << "somma.pro" << "";
        QTest::newRow("missing file")
            << "@tmp/manca.pro" << "@tmp/manca.pro" << "manca.pro" << "File non trovato";
        QTest::newRow("program without its tape")
            << "@tmp/solo.pro" << "@tmp/solo.pro" << "solo.pro" << "File non trovato";
    }

    void startsAsLoad()
    {
        QFETCH(QString, argument);
        QFETCH(QString, fullPath);
        QFETCH(QString, nameBox);
        QFETCH(QString, info);
        {
            QFile alone(folder_->filePath(QStringLiteral("solo.pro")));
            QVERIFY(alone.open(QIODevice::WriteOnly));
            alone.write("1,0,1,stop\r\nfine\r\n");
        }
        const QString examples = sourceDir() + QStringLiteral("/examples");
        if (argument == QLatin1String("@examples/somma.pro")) {
            QVERIFY(QDir::setCurrent(examples));
            argument = QStringLiteral("somma.pro");
        }
        argument.replace(QLatin1String("@tmp"), folder_->path());
        fullPath.replace(QLatin1String("@tmp"), folder_->path());

        MainWindow window;
        window.openMachine(argument);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        test::FakeUi ui;
        Form1 loaded(ui);
        loaded.Form_Load();
        ui.openAnswers << fullPath;
        loaded.Command4_Click();

        const Form1 &started = window.form();
        QCOMPARE(started.Text3, nameBox);
        QCOMPARE(started.Text5, info);
        QCOMPARE(started.Text3, loaded.Text3);
        QCOMPARE(started.Text5, loaded.Text5);
        QCOMPARE(started.Text2, loaded.Text2);
        QCOMPARE(started.Text6, loaded.Text6);
        QVERIFY(started.Text4 == loaded.Text4);
        QVERIFY(started.Text1 == loaded.Text1);
        for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell)
            QCOMPARE(started.tape[cell], loaded.tape[cell]);

        // And the window shows it.
        auto *name = control<QLineEdit>(window, "Text3");
        auto *line = control<QLineEdit>(window, "Text5");
        auto *table = control<QPlainTextEdit>(window, "Text2");
        QVERIFY(name && line && table);
        QCOMPARE(name->text(), nameBox);
        QCOMPARE(line->text(), info);
        QCOMPARE(table->toPlainText(), QString(loaded.Text2).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        if (info.isEmpty())
            QVERIFY(table->toPlainText().contains(QLatin1String("\nfine")));
    }

    // What the program cannot take ends it with a short usage and status 64
    // before any window: the process ends on its own. So does --help, with
    // status 0. Both are read before Qt looks for a display: without one
    // the program still answers in its own words instead of aborting.
    void badCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("display");
        QTest::newRow("two files") << QStringList{"a.pro", "b.pro"} << 64 << true;
        QTest::newRow("unknown option") << QStringList{"--veloce", "a.pro"} << 64 << true;
        QTest::newRow("unknown short option") << QStringList{"-x"} << 64 << true;
        QTest::newRow("help") << QStringList{"--help"} << 0 << true;
        QTest::newRow("help, no display") << QStringList{"--help"} << 0 << false;
        QTest::newRow("short help, no display") << QStringList{"-h"} << 0 << false;
        QTest::newRow("unknown option, no display") << QStringList{"--veloce"} << 64 << false;
        QTest::newRow("two files, no display") << QStringList{"a.pro", "b.pro"} << 64 << false;
        QTest::newRow("Qt's options passed over, no display")
            << QStringList{"-style", "fusion", "--platform=xcb", "-reverse", "--help"} << 0 << false;
        QTest::newRow("Qt's option value is no option, no display")
            << QStringList{"-qwindowtitle", "--veloce", "--help"} << 0 << false;
    }

    void badCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(bool, display);
        QProcess process;
        if (!display) {
            // The desktop platform with nothing to connect to.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("DISPLAY"));
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            process.setProcessEnvironment(environment);
        }
        process.start(QStringLiteral(ZELVO_PRO_PATH), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString said = QString::fromLocal8Bit(status == 0 ? process.readAllStandardOutput()
                                                                 : process.readAllStandardError());
        QVERIFY2(said.contains(QLatin1String("Uso: zelvo-pro [PROGRAMMA.pro]")), qPrintable(said));
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_MAIN(TestStartFileWindow)
#include "tst_startfile_window.moc"
