#include "app/numbers.h"

#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
