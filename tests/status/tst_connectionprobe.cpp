#include "connectionprobe.h"

#include <QTest>

using namespace zelvo::platform;

Q_DECLARE_METATYPE(QList<zelvo::platform::InterfaceState>)

namespace {

constexpr QNetworkInterface::InterfaceFlags upRunning{QNetworkInterface::IsUp | QNetworkInterface::IsRunning};

InterfaceState state(QNetworkInterface::InterfaceType type, QNetworkInterface::InterfaceFlags flags)
{
    return InterfaceState{type, flags};
}

} // namespace

class TestConnectionProbe : public QObject {
    Q_OBJECT
private slots:
    void dialUp_data()
    {
        using I = QNetworkInterface;
        QTest::addColumn<QList<InterfaceState>>("interfaces");
        QTest::addColumn<bool>("connected");
        QTest::newRow("no interface") << QList<InterfaceState>{} << false;
        QTest::newRow("loopback and ethernet, no ppp")
            << QList<InterfaceState>{state(I::Loopback, upRunning | I::IsLoopBack), state(I::Ethernet, upRunning)}
            << false;
        QTest::newRow("ppp up and running")
            << QList<InterfaceState>{state(I::Ethernet, upRunning), state(I::Ppp, upRunning | I::IsPointToPoint)}
            << true;
        QTest::newRow("ppp up, not running")
            << QList<InterfaceState>{state(I::Ppp, I::IsUp | I::IsPointToPoint)} << false;
        QTest::newRow("ppp running, not up")
            << QList<InterfaceState>{state(I::Ppp, I::IsRunning | I::IsPointToPoint)} << false;
        QTest::newRow("ppp down") << QList<InterfaceState>{state(I::Ppp, {})} << false;
        QTest::newRow("other point-to-point link")
            << QList<InterfaceState>{state(I::Virtual, upRunning | I::IsPointToPoint)} << false;
    }
    void dialUp()
    {
        QFETCH(QList<InterfaceState>, interfaces);
        QFETCH(bool, connected);
        QCOMPARE(dialUpConnected(interfaces), connected);
    }

    // The real probe answers from the interfaces the system lists now: on
    // a computer without a ppp link, false.
    void systemProbe()
    {
        const QList<InterfaceState> interfaces = systemInterfaces();
        const bool hasPpp = std::any_of(interfaces.begin(), interfaces.end(), [](const InterfaceState &s) {
            return s.type == QNetworkInterface::Ppp;
        });
        if (hasPpp)
            QSKIP("this computer has a ppp interface");
        QVERIFY(!connectionProbe());
    }
};

QTEST_GUILESS_MAIN(TestConnectionProbe)
#include "tst_connectionprobe.moc"
