// The private folder of the scratch file and the signals it answers while it
// lives: it takes the signals that would end the process, and leaves alone
// those that someone else answers or that the process ignores.

#include "machine/scratchfolder.h"

#include <QFile>
#include <QTest>

#include <csignal>

using namespace zelvo;

namespace {

extern "C" void hostHandler(int) {}

enum class Before { Default, Ignored, Handled };
enum class During { Folder, Unchanged };

// What the signal does now: the default, ignored, the host's handler or
// another (the folder's).
QString actionOf(int signal)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    if (now.sa_flags & SA_SIGINFO)
        return QStringLiteral("other");
    if (now.sa_handler == SIG_DFL)
        return QStringLiteral("default");
    if (now.sa_handler == SIG_IGN)
        return QStringLiteral("ignored");
    if (now.sa_handler == hostHandler)
        return QStringLiteral("host");
    return QStringLiteral("other");
}

void setAction(int signal, Before before)
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = before == Before::Default ? SIG_DFL : before == Before::Ignored ? SIG_IGN : hostHandler;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(During)

class TestScratchFolder : public QObject {
    Q_OBJECT
private slots:
    void signalsWhileTheFolderLives_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<Before>("before");
        QTest::addColumn<During>("during");
        QTest::newRow("SIGTERM, default: the folder's") << int(SIGTERM) << Before::Default << During::Folder;
        QTest::newRow("SIGUSR1, default: the folder's") << int(SIGUSR1) << Before::Default << During::Folder;
        QTest::newRow("SIGALRM, a host's timer: the host's") << int(SIGALRM) << Before::Handled << During::Unchanged;
        QTest::newRow("SIGINT, a host's: the host's") << int(SIGINT) << Before::Handled << During::Unchanged;
        QTest::newRow("SIGHUP, ignored: ignored") << int(SIGHUP) << Before::Ignored << During::Unchanged;
        QTest::newRow("SIGSEGV, a host's: the folder's, then the host's again")
            << int(SIGSEGV) << Before::Handled << During::Folder;
        QTest::newRow("SIGABRT, default: the folder's") << int(SIGABRT) << Before::Default << During::Folder;
    }
    void signalsWhileTheFolderLives()
    {
        QFETCH(int, signal);
        QFETCH(Before, before);
        QFETCH(During, during);
        struct sigaction saved {};
        ::sigaction(signal, nullptr, &saved);
        setAction(signal, before);
        const QString was = actionOf(signal);
        {
            ScratchFolder folder;
            QVERIFY(folder.isValid());
            QCOMPARE(actionOf(signal), during == During::Folder ? QStringLiteral("other") : was);
        }
        QCOMPARE(actionOf(signal), was);
        ::sigaction(signal, &saved, nullptr);
    }

    // The folder is made new and goes with the object.
    void folderGoes()
    {
        QString path;
        {
            ScratchFolder folder;
            QVERIFY(folder.isValid());
            path = folder.path();
            QVERIFY(QFile::exists(path));
        }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestScratchFolder)
#include "tst_scratchfolder.moc"
