#include "base/numbers.h"

#include <QTest>

#include <limits>

using namespace zelvo;

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "5000" << 5000.0;
        QTest::newRow("negative") << "-1" << -1.0;
        QTest::newRow("blanks between digits") << " 1 2" << 12.0;
        QTest::newRow("tab and line feed skipped") << "\t1\n3" << 13.0;
        QTest::newRow("hexadecimal") << "&H1F" << 31.0;
        QTest::newRow("hexadecimal lower case") << "&hff" << 255.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("exponent E") << "1e3" << 1000.0;
        QTest::newRow("exponent D") << "1D2" << 100.0;
        QTest::newRow("negative exponent") << "25d-1" << 2.5;
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("letter stops") << "12b" << 12.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("zero and CR LF") << "0\r\n" << 0.0;
        QTest::newRow("carriage return stops") << "1\r2" << 1.0;
        QTest::newRow("comma stops") << "1,5" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "q0" << 0.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(parseNumber(text), value);
    }

    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("sign");
        QTest::newRow("positive") << 5001.0 << "5001" << " 5001";
        QTest::newRow("zero") << 0.0 << "0" << " 0";
        QTest::newRow("negative") << -1.0 << "-1" << "-1";
        QTest::newRow("ten") << 10.0 << "10" << " 10";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, plain);
        QFETCH(QString, sign);
        QCOMPARE(plainNumber(value), plain);
        QCOMPARE(signedNumber(value), sign);
    }

    // A parsed number turned into a whole number never overflows: far
    // beyond any cell it stops at the limit, which the tape refuses.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("half to even, down") << 2.5 << qint64(2);
        QTest::newRow("half to even, up") << 3.5 << qint64(4);
        QTest::newRow("negative half") << -2.5 << qint64(-2);
        QTest::newRow("cell") << 5000.0 << qint64(5000);
        QTest::newRow("2e222 parsed") << parseNumber("2e222") << wholeLimit;
        QTest::newRow("-1e300 parsed") << parseNumber("-1e300") << -wholeLimit;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << wholeLimit;
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << -wholeLimit;
        QTest::newRow("nan parsed, no number") << parseNumber("nan") << qint64(0);
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << -wholeLimit;
        QTest::newRow("just below 2^63") << 9.2e18 << wholeLimit;
        QTest::newRow("the limit itself") << double(wholeLimit) << wholeLimit;
        QTest::newRow("one below the limit") << double(wholeLimit - 1) << wholeLimit - 1;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, whole);
        QCOMPARE(zelvo::roundHalfEven(value), whole);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
