#include "app/form1.h"
#include "base/numbers.h"
#include "fakeui.h"

#include <QTest>

using namespace zelvo;

namespace {

// A different one-character text in every cell from 1 on, so that each
// printed character tells which cell it came from; cell 0 stays empty.
QString marker(int cell)
{
    return QString(QChar(char16_t(0x4E00 + cell)));
}

void placeHead(Form1 &form, int head)
{
    form.Text4 = {plainNumber(head - 16), plainNumber(head), plainNumber(head + 16)};
}

// The 20 printed lines, checking that each is one black fixed-width text at
// the left margin, one line below the other.
QStringList printedLines(const PictureBox &box)
{
    QStringList lines;
    for (const DrawItem &item : box.items()) {
        if (item.kind != DrawItem::Kind::Text) {
            QTest::qFail("something else than text in the overview", __FILE__, __LINE__);
            return {};
        }
        const QPointF expectedAt(0, PictureBox::lineHeight * lines.size());
        if (item.from != expectedAt || item.colour != colours::black || !item.fixedPitch) {
            QTest::qFail(qPrintable(QStringLiteral("line %1 misplaced or not black fixed-width text")
                                        .arg(lines.size() + 1)),
                         __FILE__, __LINE__);
            return {};
        }
        lines.append(item.text);
    }
    return lines;
}

} // namespace

class TestOverview : public QObject {
    Q_OBJECT
private slots:
    // The section printed: 20 lines of 50 cells from firstCell on.
    void section_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("firstCell");

        QTest::newRow("head 5000") << 5000 << 4500;
        QTest::newRow("head 200: from cell 0") << 200 << 0;
        QTest::newRow("head 499: held at cell 0") << 499 << 0;
        QTest::newRow("head 500: from cell 0 exactly") << 500 << 0;
        QTest::newRow("head 501") << 501 << 1;
        QTest::newRow("head 9501: ends at cell 10000 exactly") << 9501 << 9001;
        QTest::newRow("head 9502: held at the tape's end") << 9502 << 9001;
        QTest::newRow("head 9984") << 9984 << 9001;
        QTest::newRow("head 10001 after a failed run") << 10001 << 9001;
        QTest::newRow("head -1 after a failed run") << -1 << 0;
    }
    void section()
    {
        QFETCH(int, head);
        QFETCH(int, firstCell);

        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        for (int cell = 1; cell <= Tape::lastCell; ++cell)
            form.tape.set(cell, marker(cell));
        placeHead(form, head);

        form.Command9_Click();

        const QStringList lines = printedLines(form.Picture1);
        QCOMPARE(lines.size(), 20);
        for (int line = 0; line < 20; ++line) {
            QString expected;
            for (int column = 0; column < 50; ++column) {
                const int cell = firstCell + 50 * line + column;
                if (cell > 0)
                    expected += marker(cell);
            }
            QCOMPARE(lines[line], expected);
        }
        // Cell 0 prints nothing: the first line is one character short.
        QCOMPARE(lines[0].size(), firstCell == 0 ? 49 : 50);
    }

    // At start-up: 20 lines of 50 "0", the start-up picture gone, and the
    // box left with black text in its standard font.
    void startUp()
    {
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        QCOMPARE(form.Picture1.picture, PictureBox::Picture::StartUp);

        form.Command9_Click();

        QCOMPARE(printedLines(form.Picture1), QStringList(20, QString(50, u'0')));
        QCOMPARE(form.Picture1.picture, PictureBox::Picture::None);
        QCOMPARE(form.Picture1.foreColor, colours::black);
        QVERIFY(!form.Picture1.fixedPitch);
        QCOMPARE(form.Picture1.currentX, 0.0);
        QCOMPARE(form.Picture1.currentY, 20 * PictureBox::lineHeight);
    }

    // A diagram drawn before is wiped; its white text colour does not carry
    // into the overview, and text printed afterwards uses the standard font.
    void replacesDiagram()
    {
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Picture1.picture = PictureBox::Picture::None;
        form.Picture1.foreColor = colours::red;
        form.Picture1.line(0, 0, 100, 100);
        form.Picture1.print(QStringLiteral(" 1"), false);
        form.Picture1.foreColor = colours::white;

        form.Command9_Click();

        QCOMPARE(printedLines(form.Picture1).size(), 20);
        form.Picture1.print(QStringLiteral("label"));
        QVERIFY(!form.Picture1.items().constLast().fixedPitch);
    }

    // The overview shows the tape as last committed, cells of several
    // characters whole and empty cells as nothing.
    void committedTapeOnly()
    {
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1[16] = QStringLiteral("X");  // typed, not committed
        form.tape.set(4500, QStringLiteral("abc"));
        form.tape.set(4501, QString());
        form.tape.set(5000, QStringLiteral("h"));

        form.Command9_Click();

        const QStringList lines = printedLines(form.Picture1);
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines[0], "abc" + QString(48, u'0'));
        QCOMPARE(lines[10], 'h' + QString(49, u'0'));
        QVERIFY(!lines.join(QString()).contains(u'X'));
        QCOMPARE(form.tape[5000], QStringLiteral("h"));
    }
};

QTEST_GUILESS_MAIN(TestOverview)
#include "tst_overview.moc"
