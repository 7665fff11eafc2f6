#include "app/form1.h"
#include "status/connectionprobe.h"

#include <QTest>

#include <algorithm>

using namespace zelvo;

Q_DECLARE_METATYPE(QList<zelvo::InterfaceState>)

namespace {

InterfaceState ppp(bool up, bool running)
{
    return InterfaceState{true, up, running};
}

InterfaceState other(bool up, bool running)
{
    return InterfaceState{false, up, running};
}

} // namespace

class TestConnectionProbe : public QObject {
    Q_OBJECT
private slots:
    void dialUp_data()
    {
        QTest::addColumn<QList<InterfaceState>>("interfaces");
        QTest::addColumn<bool>("connected");
        QTest::newRow("no interface") << QList<InterfaceState>{} << false;
        QTest::newRow("loopback and ethernet, no ppp")
            << QList<InterfaceState>{other(true, true), other(true, true)} << false;
        QTest::newRow("ppp up and running") << QList<InterfaceState>{other(true, true), ppp(true, true)} << true;
        QTest::newRow("ppp up, not running") << QList<InterfaceState>{ppp(true, false)} << false;
        QTest::newRow("ppp running, not up") << QList<InterfaceState>{ppp(false, true)} << false;
        QTest::newRow("ppp down") << QList<InterfaceState>{ppp(false, false)} << false;
        QTest::newRow("ppp down beside one up")
            << QList<InterfaceState>{ppp(false, false), ppp(true, true)} << true;
        QTest::newRow("other link up and running") << QList<InterfaceState>{other(true, true)} << false;
    }
    void dialUp()
    {
        QFETCH(QList<InterfaceState>, interfaces);
        QFETCH(bool, connected);
        QCOMPARE(dialUpConnected(interfaces), connected);
    }

    // The system lists its interfaces; every computer has at least the
    // loopback interface, which is up, running and no dial-up link.
    void systemList()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows answers from the registry");
#else
        const QList<InterfaceState> interfaces = systemInterfaces();
        QVERIFY(!interfaces.isEmpty());
        QVERIFY(std::any_of(interfaces.begin(), interfaces.end(),
                            [](const InterfaceState &s) { return !s.dialUp && s.up && s.running; }));
#endif
    }

    // The real probe answers from the interfaces the system lists now: on
    // a computer without a ppp link, false. The environment the program
    // starts with carries that probe, not a stand-in.
    void systemProbe()
    {
        const QList<InterfaceState> interfaces = systemInterfaces();
        const bool hasPpp = std::any_of(interfaces.begin(), interfaces.end(),
                                        [](const InterfaceState &s) { return s.dialUp; });
        if (hasPpp)
            QSKIP("this computer has a ppp interface");
        ConnectionProbe probe;
        QVERIFY(!probe());
        QVERIFY(!probe());   // the kept reading
        const Environment environment = Environment::system();
        QVERIFY(environment.connectionProbe);
        QCOMPARE(environment.connectionProbe(), dialUpConnected(interfaces));
    }
};

QTEST_GUILESS_MAIN(TestConnectionProbe)
#include "tst_connectionprobe.moc"
