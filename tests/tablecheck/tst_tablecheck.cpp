#include "app/form1.h"
#include "fakeui.h"

#include <QTest>

using namespace zelvo;

namespace {

// The look of the table and its buttons in each mode.
struct Look {
    Colour back;
    Colour fore;
    bool delVisible;
    QString caption;
};

Look lookOf(int mode)
{
    if (mode == 2)
        return {colours::black, colours::yellow, true, QStringLiteral("TORNA")};
    return {colours::white, colours::darkGreen, false, QStringLiteral("VERIF")};
}

} // namespace

class TestTableCheck : public QObject {
    Q_OBJECT
private slots:
    // Steps: "P" clicks pippo (VERIF or TORNA), "D" clicks DEL, "=text"
    // replaces the table as the user would by typing.
    void check_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("mode");

        const QString trailing = QStringLiteral("1,0,0,d,1 \r\nfine");
        QTest::newRow("trailing blank: VERIF")
            << trailing << QStringList{"P"} << "1,0,0,d,1@\r\nfine" << 2;
        QTest::newRow("trailing blank: VERIF DEL")
            << trailing << QStringList{"P", "D"} << "1,0,0,d,1\r\nfine" << 2;
        QTest::newRow("trailing blank: VERIF DEL TORNA")
            << trailing << QStringList{"P", "D", "P"} << "1,0,0,d,1\r\nfine" << 1;
        QTest::newRow("trailing blank: VERIF TORNA keeps the blank")
            << trailing << QStringList{"P", "P"} << trailing << 1;
        QTest::newRow("DEL twice") << trailing << QStringList{"P", "D", "D"} << "1,0,0,d,1\r\nfine" << 2;
        QTest::newRow("empty table: VERIF does nothing") << "" << QStringList{"P"} << "" << 1;
        QTest::newRow("emptied in check mode: TORNA does nothing")
            << trailing << QStringList{"P", "=", "P"} << "" << 2;
        QTest::newRow("emptied, then typed into: TORNA returns")
            << trailing << QStringList{"P", "=", "P", "=1,0,1,d,2@", "P"} << "1,0,1,d,2 " << 1;
        QTest::newRow("no blank: VERIF still enters check mode")
            << "1,0,0,d,1\r\nfine" << QStringList{"P"} << "1,0,0,d,1\r\nfine" << 2;
        QTest::newRow("no blank: DEL changes nothing")
            << "1,0,0,d,1\r\nfine" << QStringList{"P", "D"} << "1,0,0,d,1\r\nfine" << 2;
        QTest::newRow("blank inside a rule removed by DEL")
            << "1, 0,0,d,1\r\nfine" << QStringList{"P", "D"} << "1,0,0,d,1\r\nfine" << 2;
        QTest::newRow("typed @: VERIF TORNA makes it a blank")
            << "1,@,0,d,1\r\nfine" << QStringList{"P", "P"} << "1, ,0,d,1\r\nfine" << 1;
        QTest::newRow("typed @: VERIF DEL removes it")
            << "1,@,0,d,1\r\nfine" << QStringList{"P", "D"} << "1,,0,d,1\r\nfine" << 2;
        QTest::newRow("blanks after fine are shown, kept by DEL, restored by TORNA")
            << "1,0,0,d,1\r\nfine \r\n2 " << QStringList{"P", "D", "P"} << "1,0,0,d,1\r\nfine \r\n2 " << 1;
        QTest::newRow("tabs and line breaks untouched")
            << "1,0,0,d,1\t \r\n\tfine" << QStringList{"P"} << "1,0,0,d,1\t@\r\n\tfine" << 2;
        QTest::newRow("DEL without fine") << "1,0,0,d,1 " << QStringList{"P", "D"} << "1,0,0,d,1@" << 2;
        QTest::newRow("DEL, fine at position 1")
            << "fine\r\n1 0" << QStringList{"P", "D"} << "fine\r\n1@0" << 2;
        QTest::newRow("DEL, fine at position 7") << "a b cdfine" << QStringList{"P", "D"} << "a@b@cdfine" << 2;
        QTest::newRow("DEL, fine at position 8") << "a b c dfine" << QStringList{"P", "D"} << "abcdfine" << 2;
        QTest::newRow("DEL, fine at position 7 after a character beyond the BMP")
            << QStringLiteral("\U0001F600 b cfine") << QStringList{"P", "D"}
            << QStringLiteral("\U0001F600@b@cfine") << 2;
        QTest::newRow("DEL, state finestra: stops at its fine")
            << "1, 0,0,d,finestra \r\nfinestra,0,0,stop\r\nfine" << QStringList{"P", "D"}
            << "1,0,0,d,finestra@\r\nfinestra,0,0,stop\r\nfine" << 2;
        QTest::newRow("state finestra: DEL then TORNA")
            << "1, 0,0,d,finestra \r\nfinestra,0,0,stop\r\nfine" << QStringList{"P", "D", "P"}
            << "1,0,0,d,finestra \r\nfinestra,0,0,stop\r\nfine" << 1;
        QTest::newRow("Fine in capitals is not fine")
            << "1,0,0,d,1 \r\nFine" << QStringList{"P", "D"} << "1,0,0,d,1@\r\nFine" << 2;
    }
    void check()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, steps);
        QFETCH(QString, result);
        QFETCH(int, mode);

        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text2 = table;
        for (const QString &step : steps) {
            if (step == u"P")
                form.pippo_Click();
            else if (step == u"D")
                form.cancella_Click();
            else
                form.Text2 = step.mid(1);
        }

        QCOMPARE(form.Text2, result);
        QCOMPARE(form.checkMode, qint16(mode));
        const Look look = lookOf(mode);
        QCOMPARE(form.Text2BackColor, look.back);
        QCOMPARE(form.Text2ForeColor, look.fore);
        QCOMPARE(form.cancellaVisible, look.delVisible);
        QCOMPARE(form.pippo, look.caption);
        QVERIFY(ui.messages.isEmpty());
    }

    // Only modes 1 and 2 switch; any other value leaves everything as it is.
    void otherModeDoesNothing()
    {
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text2 = QStringLiteral("1,@,0,d,1 \r\nfine");
        form.checkMode = 3;

        form.pippo_Click();

        QCOMPARE(form.Text2, QStringLiteral("1,@,0,d,1 \r\nfine"));
        QCOMPARE(form.checkMode, qint16(3));
        QCOMPARE(form.pippo, QStringLiteral("VERIF"));
        QVERIFY(!form.cancellaVisible);
        QCOMPARE(form.Text2BackColor, colours::white);
    }
};

QTEST_GUILESS_MAIN(TestTableCheck)
#include "tst_tablecheck.moc"
