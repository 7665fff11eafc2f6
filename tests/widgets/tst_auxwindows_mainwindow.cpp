#include "auxwindows.h"
#include "windowfixture.h"
#include "windows/manual.h"
#include "modalanswer.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace zelvo;

// The auxiliary windows as the main window shows them.
class TestAuxWindowsInMainWindow : public QObject, zelvo::test::WindowFixture {
    Q_OBJECT

private:
    static QList<QWidget *> topLevels(const QString &name)
    {
        QList<QWidget *> found;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name)
                found.append(w);
        }
        return found;
    }

    QWidget *single(const QString &name)
    {
        const QList<QWidget *> found = topLevels(name);
        return found.size() == 1 ? found.first() : nullptr;
    }

    void trigger(const char *action) { window_->findChild<QAction *>(QLatin1String(action))->trigger(); }

    // The window's centre lies over the centre of the main window as the
    // model knows it.
    void verifyCentred(QWidget *aux)
    {
        const Form1 &form = window_->form();
        const QPoint mainCentre((form.Left + form.Width / 2) / 15, (form.Top + form.Height / 2) / 15);
        const QPoint auxCentre = aux->pos() + QPoint(aux->width() / 2, aux->height() / 2);
        QVERIFY2((mainCentre - auxCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("main centre %1,%2, window centre %3,%4")
                                .arg(mainCentre.x()).arg(mainCentre.y()).arg(auxCentre.x()).arg(auxCentre.y())));
    }

    // Moves the main window and waits until the model knows its new place.
    void moveMainWindow(QPoint by)
    {
        const QPoint target = window_->pos() + by;
        window_->move(target);
        QTRY_COMPARE(QPoint(window_->form().Left, window_->form().Top), target * 15);
    }

private slots:
    void init()
    {
        QVERIFY(showWindow());
    }

    void cleanup() { window_.reset(); }

    // Start-up: the blue splash tag shows just after the main window,
    // already hanging on it before the first tick, and leaves it the
    // keyboard; the manual and the author window are built but hidden; one
    // window of each.
    void startUp()
    {
        window_.reset();
        window_ = std::make_unique<MainWindow>();
        window_->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        QVERIFY(topLevels(QStringLiteral("Form3")).isEmpty());
        window_->show();
        window_->activateWindow();
        QTRY_VERIFY(single(QStringLiteral("Form3")) && single(QStringLiteral("Form3"))->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), window_.get());
        QWidget *tag = single(QStringLiteral("Form3"));
        const Form1 &form = window_->form();
        QCOMPARE(form.animationTick, qint16(0));
        QCOMPARE(tag->pos(), QPoint(qRound((form.Left - 1190) / 15.0), qRound((form.Top + 200) / 15.0)));
        QCOMPARE(tag->size(), QSize(85, 50));
        QCOMPARE(static_cast<AuxWindowWidget *>(tag)->backgroundPixmap().toImage().pixelColor(40, 49),
                 QColor(0, 0, 251));
        for (const QString &name : {QStringLiteral("form2"), QStringLiteral("Autore")}) {
            QVERIFY(single(name));
            QVERIFY(!single(name)->isVisible());
        }
    }

    // The manual and the author window make their controls only when first
    // shown, and then show them whole: the guide in the manual, the maker's
    // name and address in the author window.
    void contentsOnFirstShow()
    {
        auto *manual = qobject_cast<ManualWindow *>(single(QStringLiteral("form2")));
        auto *author = qobject_cast<AuthorWindow *>(single(QStringLiteral("Autore")));
        QVERIFY(manual && author);
        QVERIFY(!manual->contentsBuilt());
        QVERIFY(!author->contentsBuilt());
        trigger("Man");
        QVERIFY(manual->contentsBuilt());
        QVERIFY(manual->Text1 && manual->Text1->isVisible());
        QCOMPARE(manual->Text1->toPlainText(), manualText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(manual->backgroundPixmap().toImage().pixelColor(10, 0), QColor(255, 0, 0));
        QVERIFY(!author->contentsBuilt());
        trigger("AUT");
        QVERIFY(author->Label1 && author->Label1->isVisible());
        QCOMPARE(author->Label2->text(), contactAddress());
    }

    // The tag hangs on the main window's left edge and follows it.
    void splashTagFollows()
    {
        QWidget *tag = single(QStringLiteral("Form3"));
        QVERIFY(tag);
        // 1190 twips left of and 200 twips below the main window's corner.
        moveMainWindow(QPoint(40, 30));
        QTRY_COMPARE(tag->pos(), window_->pos() + QPoint(-79, 13));
        moveMainWindow(QPoint(-70, 5));
        QTRY_COMPARE(tag->pos(), window_->pos() + QPoint(-79, 13));
    }

    // "MANUALE" twice leaves one manual window, centred over the main window.
    void manualTwice()
    {
        trigger("Man");
        QWidget *manual = single(QStringLiteral("form2"));
        QVERIFY(manual);
        QVERIFY(manual->isVisible());
        QCOMPARE(manual->windowTitle(), QStringLiteral("Manuale"));
        verifyCentred(manual);
        manual->move(manual->pos() + QPoint(-50, 20));
        trigger("Man");
        QCOMPARE(topLevels(QStringLiteral("form2")).size(), 1);
        QVERIFY(manual->isVisible());
        verifyCentred(manual);
    }

    // Moving the main window and then choosing "AUTORE" centres the author
    // window over the new place; a closed author window opens again.
    void authorFollowsMovedMainWindow()
    {
        trigger("AUT");
        QWidget *author = single(QStringLiteral("Autore"));
        QVERIFY(author);
        verifyCentred(author);
        author->close();
        QVERIFY(!author->isVisible());
        moveMainWindow(QPoint(60, -25));
        trigger("AUT");
        QVERIFY(author->isVisible());
        verifyCentred(author);
    }

    // Last: the confirmed exit closes every window, the auxiliary ones
    // included, and nothing shows them again.
    void exitClosesThem()
    {
        trigger("Man");
        QVERIFY(single(QStringLiteral("form2"))->isVisible());
        zelvo::test::whenModal<QMessageBox>(this, [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        QEventLoop loop;
        QTimer::singleShot(0, this, [this] { trigger("final"); });
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
        QCOMPARE(loop.exec(), 0);
        QVERIFY(window_->qtUi().quitRequested());
        for (const QString &name : {QStringLiteral("Form3"), QStringLiteral("form2"), QStringLiteral("Autore")})
            QVERIFY2(!single(name)->isVisible(), qPrintable(name));
    }
};

QTEST_MAIN(TestAuxWindowsInMainWindow)
#include "tst_auxwindows_mainwindow.moc"
