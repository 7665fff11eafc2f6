// The Prove window on the real main window: cases added and edited in
// place, Esegui tutte off the window's thread, the verdicts read back, a
// failing case put on the tape and followed with RUN, Annulla, Ferma, and
// the machine's cases file opened with LOAD.

#include "grading/fieldtext.h"
#include "mainwindow.h"
#include "provewindow.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

namespace {

// Unary addition: 11+1 becomes 111.
const QStringList somma = {"1,1,1,d,1", "1,+,1,d,2", "2,1,1,d,2", "2,0,0,s,3", "3,1,0,stop", "fine"};

} // namespace

class TestProveWindow : public QObject, public WindowFixture {
    Q_OBJECT

    ProveWindow *openProve()
    {
        item(QStringLiteral("Prove"))->trigger();
        ProveWindow *prove = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("Prove"))
                prove = qobject_cast<ProveWindow *>(top);
        }
        if (prove) {
            prove->activateWindow();
            if (!QTest::qWaitForWindowActive(prove))
                qWarning("the Prove window never became active");
        }
        return prove;
    }

    QPushButton *button(ProveWindow *prove, const char *name)
    {
        return prove->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    QString at(ProveWindow *prove, int row, int column)
    {
        return prove->model()->index(row, column).data().toString();
    }

    // Types text into a cell of the table, as the user does: the cell
    // chosen, F2 to edit it, its text replaced, Enter.
    void typeInto(ProveWindow *prove, int row, int column, const QString &text)
    {
        QTableView *view = prove->view();
        prove->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(prove));
        view->setFocus();
        view->setCurrentIndex(prove->model()->index(row, column));
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(QApplication::focusWidget() != view);
        QWidget *editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(prove->model()->index(row, column).data().toString(), text);
    }

    // Two cases of somma: one right, one that expects a wrong tape; run.
    ProveWindow *twoCasesRun()
    {
        typeTable(somma);
        ProveWindow *prove = openProve();
        if (!prove)
            return nullptr;
        QTest::mouseClick(button(prove, "ProveAggiungi"), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("11+1"));  // the input's editor is open
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeInto(prove, 0, CasesModel::ExpectedTape, QStringLiteral("111"));
        QTest::mouseClick(button(prove, "ProveAggiungi"), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1+11"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeInto(prove, 1, CasesModel::ExpectedTape, QStringLiteral("1111"));
        QTest::mouseClick(button(prove, "ProveEseguiTutte"), Qt::LeftButton);
        return prove;
    }

private slots:
    void init() { QVERIFY(showWindow()); }
    void cleanup() { window_.reset(); }

    // The verdicts of Esegui tutte, the main window's machine untouched.
    void addRunAndRead()
    {
        typeTable(somma);
        const Machine before = window_->form().machine();
        ProveWindow *prove = twoCasesRun();
        QVERIFY(prove);
        QTRY_VERIFY(!window_->form().prove.running());
        QCOMPARE(prove->model()->rowCount(), 2);
        QCOMPARE(at(prove, 0, CasesModel::Input), QStringLiteral("11+1"));
        QCOMPARE(at(prove, 0, CasesModel::ExpectedOutcome), QStringLiteral("FINITO"));
        QCOMPARE(at(prove, 0, CasesModel::Outcome), QStringLiteral("FINITO"));
        QCOMPARE(at(prove, 0, CasesModel::FinalTape), QStringLiteral("111"));
        QCOMPARE(at(prove, 0, CasesModel::Verdict), QStringLiteral("ok"));
        QCOMPARE(at(prove, 1, CasesModel::FinalTape), QStringLiteral("111"));
        QCOMPARE(at(prove, 1, CasesModel::Verdict),
                 QStringLiteral("ERRATO: nastro diverso dal carattere 4: atteso 1111, ottenuto 111"));
        QVERIFY(at(prove, 1, CasesModel::Steps).toLongLong() > 0);
        QCOMPARE(prove->findChild<QLabel *>(QStringLiteral("ProveMessaggio"))->text(),
                 QStringLiteral("1 di 2 casi corretti"));
        QCOMPARE(window_->form().machine(), before);

        // An edited case loses its verdict; a removed one goes.
        typeInto(prove, 1, CasesModel::ExpectedTape, QStringLiteral("111"));
        QCOMPARE(at(prove, 1, CasesModel::ExpectedTape), QStringLiteral("111"));
        QCOMPARE(at(prove, 1, CasesModel::Verdict), QString());
        prove->view()->setCurrentIndex(prove->model()->index(0, 0));
        QTest::mouseClick(button(prove, "ProveTogli"), Qt::LeftButton);
        QCOMPARE(prove->model()->rowCount(), 1);
        QCOMPARE(at(prove, 0, CasesModel::Input), QStringLiteral("1+11"));
    }

    // A double click puts the failing case on the tape; RUN reaches what
    // the case got; Annulla puts back the tape as it was.
    void followFailingCase()
    {
        ProveWindow *prove = twoCasesRun();
        QVERIFY(prove);
        QTRY_VERIFY(!window_->form().prove.running());
        Form1 &form = window_->form();
        const Machine before = form.machine();

        QTableView *view = prove->view();
        const QRect place = view->visualRect(prove->model()->index(1, CasesModel::Input));
        // A double click: a click, then the second press as a double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(grading::usedTape(form.tape, QStringLiteral("0")).cells.join(QString()), QStringLiteral("1+11"));
        QCOMPARE(form.head(), 5000);
        QCOMPARE(form.Text6, QStringLiteral("1"));
        QCOMPARE(cell(16)->text(), QStringLiteral("1"));

        item(QStringLiteral("Annulla"))->trigger();
        QCOMPARE(form.machine().tape, before.tape);

        // Enter on the row does the same.
        view->setFocus();
        view->setCurrentIndex(prove->model()->index(1, CasesModel::Verdict));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(grading::usedTape(form.tape, QStringLiteral("0")).cells.join(QString()), QStringLiteral("1+11"));

        auto *run = control<QPushButton>(QStringLiteral("Command1"));
        for (int press = 0; press < 100 && form.Text5.isEmpty(); ++press)
            QTest::mouseClick(run, Qt::LeftButton);
        QCOMPARE(form.Text5, at(prove, 1, CasesModel::Outcome));
        QCOMPARE(grading::quoted(grading::usedTape(form.tape, QStringLiteral("0")).cells.join(QString())),
                 at(prove, 1, CasesModel::FinalTape));
    }

    // A case that never ends: the window answers while it runs, and Ferma
    // ends it.
    void stopALongRun()
    {
        // A binary counter left of the x: it never stops and never repeats.
        typeTable({"1,x,x,s,3", "3,1,0,s,3", "3,0,1,d,4", "4,0,0,d,4", "4,1,1,d,4", "4,x,x,s,3", "fine"});
        ProveWindow *prove = openProve();
        QVERIFY(prove);
        QTest::mouseClick(button(prove, "ProveAggiungi"), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(button(prove, "ProveEseguiTutte"), Qt::LeftButton);
        QVERIFY(window_->form().prove.running());
        QVERIFY(!button(prove, "ProveEseguiTutte")->isEnabled());
        // The main window takes typing while the case runs.
        auto *state = control<QPlainTextEdit>(QStringLiteral("Text6"));
        QVERIFY(state);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        state->setFocus();
        state->selectAll();
        QTest::keyClicks(state, QStringLiteral("7"));
        QCOMPARE(window_->form().Text6, QStringLiteral("7"));
        QVERIFY(window_->form().prove.running());
        QTest::mouseClick(button(prove, "ProveFerma"), Qt::LeftButton);
        QTRY_VERIFY(!window_->form().prove.running());
        QVERIFY(prove->findChild<QLabel *>(QStringLiteral("ProveMessaggio"))->text().startsWith(
            QStringLiteral("Fermato")));
        QCOMPARE(at(prove, 0, CasesModel::Verdict), QString());
    }

    // LOAD of somma.pro opens somma.casi beside it in the window.
    void casesWithTheMachine()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("somma.pro"));
        QFile pro(program);
        QVERIFY(pro.open(QIODevice::WriteOnly));
        pro.write(somma.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        pro.close();
        QFile nas(folder.filePath(QStringLiteral("somma.nas")));
        QVERIFY(nas.open(QIODevice::WriteOnly));
        for (int line = 0; line < 50; ++line)
            nas.write(QByteArray(200, '0') + "\r\n");
        nas.close();
        QFile casi(folder.filePath(QStringLiteral("somma.casi")));
        QVERIFY(casi.open(QIODevice::WriteOnly));
        casi.write("11+1\tFINITO\t111\n1+1\tFINITO\t*\n");
        casi.close();

        window_->openMachine(program);
        const Prove &prove = window_->form().prove;
        QCOMPARE(prove.rows.size(), 2);
        QCOMPARE(prove.rows.at(1).expected.input, QStringLiteral("1+1"));
        QCOMPARE(prove.path, casi.fileName());
        ProveWindow *window = openProve();
        QVERIFY(window);
        QCOMPARE(window->model()->rowCount(), 2);
    }
};

QTEST_MAIN(TestProveWindow)
#include "tst_prove_window.moc"
