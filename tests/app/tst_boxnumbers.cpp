#include "machinefixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

namespace {

// Numbers that no cell index can hold, and a text with no number at all,
// which reads as 0 like any other.
enum class Kind { FarRight, FarLeft, NoNumber };

void addTexts()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::newRow("2e222") << QStringLiteral("2e222") << int(Kind::FarRight);
    QTest::newRow("-1e300") << QStringLiteral("-1e300") << int(Kind::FarLeft);
    QTest::newRow("hexadecimal beyond any double")
        << QStringLiteral("&H") + QString(300, u'F') << int(Kind::FarRight);
    QTest::newRow("nan") << QStringLiteral("nan") << int(Kind::NoNumber);
}

// A started window whose three position boxes hold text.
struct PositionBoxesHolding : StartedForm {
    explicit PositionBoxesHolding(const QString &text) { form.Text4 = {text, text, text}; }
};

// Every printed text of the picture box, run together.
QString printed(const PictureBox &box)
{
    QString all;
    for (const DrawItem &item : box.items())
        all += item.text;
    return all;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Every handler that turns a position box's number into a cell index, with
// a number far off the tape in the box: the index lies off the tape and goes
// the way any index off the tape goes, never wrapping round onto it. A text
// without a number is cell 0.
class TestBoxNumbers : public QObject {
    Q_OBJECT
private slots:
    void run_data() { addTexts(); }
    void run()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        PositionBoxesHolding m(text);
        Form1 &f = m.form;
        f.Text2 = QStringLiteral("1,,x,stop\r\n1,0,y,stop\r\nfine");
        const Tape before = f.tape;
        f.Command1_Click();
        if (Kind(kind) == Kind::NoNumber) {
            QVERIFY(m.ui.messages.isEmpty());
            QCOMPARE(f.Text5, QStringLiteral("FINITO"));
            QCOMPARE(f.tape[0], QStringLiteral("x"));
        } else {
            QCOMPARE(m.ui.messages.size(), 1);
            QCOMPARE(m.ui.messages.first().prompt, errorPrompt);
            QVERIFY(f.tape == before);
            QCOMPARE(f.Text7, QStringLiteral("0\r\n"));
        }
        QCOMPARE(f.Text4[1], text);
    }

    // EDIT writes from the head rightwards: far right of the tape nothing
    // lands on it; far left, as after a RUN that fell off the left end, the
    // line goes from cell 0.
    void edit_data() { addTexts(); }
    void edit()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        PositionBoxesHolding m(text);
        Form1 &f = m.form;
        Tape expected = f.tape;
        if (Kind(kind) != Kind::FarRight) {
            expected.set(0, QStringLiteral("a"));
            expected.set(1, QStringLiteral("b"));
        }
        m.ui.inputAnswers.append(QStringLiteral("ab"));
        f.Command7_Click();
        QCOMPARE(m.ui.inputs.size(), 1);
        QVERIFY(f.tape == expected);
    }

    // The length measure keeps 16-bit cell numbers: far off the tape they
    // stop at the range's ends.
    void lengthMeasure_data() { addTexts(); }
    void lengthMeasure()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        PositionBoxesHolding m(text);
        Form1 &f = m.form;
        f.Text1_MouseDown(5);
        f.Text1_MouseDown(7);
        const qint16 first = Kind(kind) == Kind::FarRight ? qint16(32767)
                             : Kind(kind) == Kind::FarLeft ? qint16(-32768)
                                                          : qint16(5);
        QCOMPARE(f.lenFirstCell, first);
        QCOMPARE(f.lungo, Kind(kind) == Kind::NoNumber ? QStringLiteral("LEN =  3") : QStringLiteral("LEN =  1"));
    }

    // VIEW keeps its 1000 cells on the tape: the last 1000 far right, the
    // first 1000 far left and at cell 0.
    void view_data() { addTexts(); }
    void view()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        PositionBoxesHolding m(text);
        Form1 &f = m.form;
        f.tape.set(1, QStringLiteral("L"));
        f.tape.set(10000, QStringLiteral("R"));
        f.Command9_Click();
        const QString shown = printed(f.Picture1);
        QCOMPARE(shown.size(), 999 + (Kind(kind) == Kind::FarRight ? 1 : 0));
        QCOMPARE(shown.contains(u'R'), Kind(kind) == Kind::FarRight);
        QCOMPARE(shown.contains(u'L'), Kind(kind) != Kind::FarRight);
    }

    // LOAD refreshes the window: off the tape it reads the pair and then
    // fails as at either end.
    void load_data() { addTexts(); }
    void load()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QTemporaryDir dir;
        QFile program(dir.filePath("m.pro"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("1,0,0,stop\r\nfine\r\n");
        program.close();
        QFile tapeFile(dir.filePath("m.nas"));
        QVERIFY(tapeFile.open(QIODevice::WriteOnly));
        for (int line = 0; line < 50; ++line)
            tapeFile.write(QByteArray(200, '5') + "\r\n");
        tapeFile.close();

        PositionBoxesHolding m(text);
        Form1 &f = m.form;
        f.Text1.fill(QStringLiteral("x"));
        m.ui.openAnswers.append(dir.filePath("m.pro"));
        f.Command4_Click();
        QCOMPARE(f.tape[10000], QStringLiteral("5"));
        QCOMPARE(f.Text2, QStringLiteral("1,0,0,stop\r\nfine\r\n"));
        QCOMPARE(f.Text5, Kind(kind) == Kind::NoNumber ? QString() : QStringLiteral("File non trovato"));
        // Cell 0 is the only cell of a window from 0 to 0.
        QCOMPARE(f.Text1[0], Kind(kind) == Kind::NoNumber ? QString() : QStringLiteral("x"));
    }

    // SAVE commits only the boxes whose cells lie on the tape, then saves.
    void save_data() { addTexts(); }
    void save()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QTemporaryDir dir;
        PositionBoxesHolding m(text);
        Form1 &f = m.form;
        f.Text1.fill(QStringLiteral("x"));
        m.ui.saveAnswers.append(dir.filePath("m.pro"));
        f.Command5_Click();
        QCOMPARE(f.Text5, QString());
        const QByteArray firstLine = readBytes(dir.filePath("m.nas")).left(202);
        QCOMPARE(firstLine, Kind(kind) == Kind::NoNumber ? QByteArray(32, 'x') + QByteArray(168, '0') + "\r\n"
                                                         : QByteArray(200, '0') + "\r\n");
    }
};

QTEST_GUILESS_MAIN(TestBoxNumbers)
#include "tst_boxnumbers.moc"
