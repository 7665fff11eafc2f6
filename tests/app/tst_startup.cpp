#include "app/form1.h"
#include "fakeui.h"
#include "machinefixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zelvo;
using zelvo::test::FakeUi;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void boxesAfterStartUp()
    {
        FakeUi ui;
        Environment env = Environment::system();
        env.computerName = [] { return QStringLiteral("aula-3"); };
        Form1 form(ui, env);
        form.Form_Load();

        QCOMPARE(form.Command1, QStringLiteral("RUN  1"));
        QCOMPARE(form.stepsPerRun, qint16(1));
        QCOMPARE(form.Text4[0], QStringLiteral("4984"));
        QCOMPARE(form.Text4[1], QStringLiteral("5000"));
        QCOMPARE(form.Text4[2], QStringLiteral("5016"));
        for (const QString &box : form.Text1)
            QCOMPARE(box, QStringLiteral("0"));
        QCOMPARE(form.Text6, QStringLiteral("1"));
        QCOMPARE(form.Text7, QStringLiteral("0\r\n"));
        QCOMPARE(form.Text3, QStringLiteral("DEFAULT"));
        QVERIFY(form.Text5.isEmpty());
        QVERIFY(form.Text2.isEmpty());
        QCOMPARE(form.Text9, QStringLiteral("aula-3"));
        QVERIFY(!form.cancellaVisible);
        QCOMPARE(form.pippo, QStringLiteral("VERIF"));
        QCOMPARE(form.lenPhase, qint16(1));
        QCOMPARE(form.chaserIndex, qint16(1));
        QCOMPARE(form.checkMode, qint16(1));
        QCOMPARE(form.animationTick, qint16(0));
        QCOMPARE(form.lungo, QStringLiteral("LEN = 0"));
        QCOMPARE(form.Picture1.picture, PictureBox::Picture::StartUp);
        QVERIFY(form.Form3.visible);
    }

    void tapeAfterStartUp()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        QVERIFY(form.tape[0].isEmpty());
        for (int cell = 1; cell <= Tape::lastCell; ++cell) {
            if (form.tape[cell] != QStringLiteral("0"))
                QFAIL(qPrintable(QStringLiteral("cell %1 is not \"0\"").arg(cell)));
        }
    }

    void centredOnScreen_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("1920x1080 px") << 28800 << 16200 << 9780 << 4395;
        QTest::newRow("1024x768 px") << 15360 << 11520 << 3060 << 2055;
    }
    void centredOnScreen()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        FakeUi ui;
        Form1 form(ui);
        form.Left = 123;
        form.Top = 456;
        form.screenWidth = screenWidth;
        form.screenHeight = screenHeight;
        form.Form_Load();
        QTEST(form.Left, "left");
        QTEST(form.Top, "top");
        QCOMPARE(form.Width, 9240);
        QCOMPARE(form.Height, 7410);
    }

    void runCaptionFollowsScrollBar_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("caption");
        QTest::newRow("1") << 1 << "RUN  1";
        QTest::newRow("7") << 7 << "RUN  7";
        QTest::newRow("10") << 10 << "RUN  10";
    }
    void runCaptionFollowsScrollBar()
    {
        QFETCH(int, value);
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.HScroll2_Change(value);
        QTEST(form.Command1, "caption");
        QCOMPARE(int(form.stepsPerRun), value);
    }

    // The confirmation as always; a table not saved since it was typed
    // asks once more after OK, and only then.
    void exitConfirmation_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QList<Ui::Reply>>("replies");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("quits");
        const auto ok = Ui::Reply::Ok;
        const auto cancel = Ui::Reply::Cancel;
        QTest::newRow("EXIT, OK") << false << true << QList{ok} << 1 << true;
        QTest::newRow("EXIT, Cancel") << false << true << QList{cancel} << 1 << false;
        QTest::newRow("Fine, OK") << true << true << QList{ok} << 1 << true;
        QTest::newRow("Fine, Cancel") << true << true << QList{cancel} << 1 << false;
        QTest::newRow("EXIT, unsaved table, OK, OK") << false << false << QList{ok, ok} << 2 << true;
        QTest::newRow("EXIT, unsaved table, OK, Cancel") << false << false << QList{ok, cancel} << 2 << false;
        QTest::newRow("EXIT, unsaved table, Cancel") << false << false << QList{cancel} << 1 << false;
        QTest::newRow("Fine, unsaved table, OK, Cancel") << true << false << QList{ok, cancel} << 2 << false;
    }
    void exitConfirmation()
    {
        QFETCH(bool, fromMenu);
        QFETCH(bool, saved);
        QFETCH(QList<Ui::Reply>, replies);
        QFETCH(int, boxes);
        QFETCH(bool, quits);
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        QVERIFY(!form.tableUnsaved());   // the empty table of start-up
        form.Text2 = QStringLiteral("1,0,1,d,1\r\nfine");
        if (saved)
            form.savedTable = form.Text2;
        form.Text1[16] = QStringLiteral("1");
        const Tape tapeBefore = form.tape;
        ui.replies = replies;

        fromMenu ? form.final_Click() : form.Command2_Click();

        QCOMPARE(ui.messages.size(), boxes);
        QCOMPARE(ui.messages[0].prompt, QStringLiteral("Si desidera uscire ? "));
        QCOMPARE(ui.messages[0].title, QStringLiteral("Informazioni"));
        QCOMPARE(ui.messages[0].buttons, Ui::Buttons::OkCancel);
        if (boxes > 1) {
            QVERIFY(ui.messages[1].prompt.contains(QStringLiteral("non salvate")));
            QCOMPARE(ui.messages[1].buttons, Ui::Buttons::OkCancel);
        }
        QCOMPARE(ui.quitCalled, quits);
        QVERIFY(form.tape == tapeBefore);
        QCOMPARE(form.Text2, QStringLiteral("1,0,1,d,1\r\nfine"));
        QCOMPARE(form.Text1[16], QStringLiteral("1"));
    }

    // LOAD and SAVE make the table the saved one; an edit makes it unsaved.
    void unsavedTable()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("somma.pro"));
        test::StartedForm m;
        m.form.Text2 = QStringLiteral("1,0,1,stop\r\nfine");
        QVERIFY(m.form.tableUnsaved());
        m.save(path);
        QVERIFY(!m.form.tableUnsaved());
        m.form.Text2 += QStringLiteral("\r\ncommento");
        QVERIFY(m.form.tableUnsaved());
        m.load(path);
        QVERIFY(!m.form.tableUnsaved());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
