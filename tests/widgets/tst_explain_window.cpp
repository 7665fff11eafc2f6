#include "filedialogs.h"
#include "mainwindow.h"
#include "ruletableedit.h"
#include "stepswindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTimer>
#include <QMessageBox>
#include <QToolTip>

#include <memory>

using namespace zelvo;

namespace {

const QStringList spostablocco{"1,0,0,d,1", "1,1,0,d,2", "2,0,1,d,3", "2,1,1,d,2",
                               "3,0,0,s,4", "3,1,1,stop", "4,0,0,d,1", "4,1,1,s,4", "fine"};

// Twenty states, two rules each: on a 0 the machine writes 1 and goes on
// to the next state, on a 1 it stays in its state (a rule that fires again
// while the 1s last); state 20 stops. Forty-one lines: more than the box
// shows at once.
QStringList twentyStates()
{
    QStringList lines;
    for (int s = 1; s < 20; ++s)
        lines << QStringLiteral("%1,0,1,d,%2").arg(s).arg(s + 1) << QStringLiteral("%1,1,1,d,%1").arg(s);
    lines << QStringLiteral("20,0,0,stop") << QStringLiteral("20,1,1,d,20") << QStringLiteral("fine");
    return lines;
}

} // namespace

// The rule table's marks, breakpoints and check, the run at speed and the
// "Passi" window, on the real window.
class TestExplainWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window_;

    RuleTableEdit *table() { return window_->findChild<RuleTableEdit *>(QStringLiteral("Text2")); }
    QAction *item(const QString &name) { return window_->findChild<QAction *>(name); }

    // The worked example's table typed in, its tape committed, 3 steps a press.
    void workedStart()
    {
        Form1 &form = window_->form();
        table()->setPlainText(spostablocco.join(u'\n'));
        for (int k = 0; k < 4; ++k)
            form.Text1[std::size_t(Form1::headBox + k)] = QStringLiteral("1001").mid(k, 1);
        form.Image7_Click();
        form.HScroll2_Change(3);
        window_->syncFromModel();
    }

    // The lines under the bands of a colour, as the screen shows them: the
    // colour laid over the box's background, at the left edge of the line
    // (where no text is). A band left behind on the screen counts.
    QList<int> bands(const QColor &colour)
    {
        QWidget *viewport = table()->viewport();
        const QPoint corner = viewport->mapTo(window_.get(), QPoint(0, 0));
        const QImage image = window_->screen()
                                 ->grabWindow(window_->winId(), corner.x(), corner.y(), viewport->width(),
                                              viewport->height())
                                 .toImage();
        QImage blend(1, 1, image.format());
        blend.fill(viewport->palette().color(viewport->backgroundRole()));
        QPainter(&blend).fillRect(0, 0, 1, 1, colour);
        const QColor banded = blend.pixelColor(0, 0);
        QList<int> lines;
        for (QTextBlock block = table()->document()->firstBlock(); block.isValid(); block = block.next()) {
            const QPoint at(1, table()->cursorRect(QTextCursor(block)).center().y());
            if (image.rect().contains(at) && image.pixelColor(at) == banded)
                lines << block.blockNumber() + 1;
        }
        return lines;
    }

    // The "Passi" window, once open.
    StepsWindow *openStepsWindow()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *steps = qobject_cast<StepsWindow *>(top); steps && steps->isVisible())
                return steps;
        }
        return nullptr;
    }

    // The colour of the check's bar at the margin's right edge, on a line.
    QColor marginBar(int line)
    {
        const QTextBlock block = table()->document()->findBlockByNumber(line - 1);
        const QRect box = table()->cursorRect(QTextCursor(block));
        const QImage image = table()->margin()->grab().toImage();
        return image.pixelColor(image.width() - 1, box.center().y());
    }

    // The margin's colour at the middle of a line.
    QColor marginAt(int line)
    {
        const QTextBlock block = table()->document()->findBlockByNumber(line - 1);
        const QRect box = table()->cursorRect(QTextCursor(block));
        const QImage image = table()->margin()->grab().toImage();
        return image.pixelColor(image.width() / 2, box.center().y());
    }

    // The margin's colour at the middle of a line as the screen shows it:
    // a dot left behind where its line was counts.
    QColor marginOnScreen(int line)
    {
        QWidget *margin = table()->margin();
        const QPoint corner = margin->mapTo(window_.get(), QPoint(0, 0));
        const QImage image = window_->screen()
                                 ->grabWindow(window_->winId(), corner.x(), corner.y(), margin->width(),
                                              margin->height())
                                 .toImage();
        const QTextBlock block = table()->document()->findBlockByNumber(line - 1);
        const QRect box = table()->cursorRect(QTextCursor(block));
        return image.pixelColor(image.width() / 2, box.center().y());
    }

private slots:
    void init()
    {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QVERIFY(table());
    }
    void cleanup()
    {
        window_.reset();
    }

    // A press marks the rule that fired and the next one; typing into the
    // table takes the bands away, and the next press brings them back.
    void marksFollowPresses()
    {
        workedStart();
        auto *run = window_->findChild<QPushButton *>(QStringLiteral("Command1"));
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_COMPARE(bands(RuleTableEdit::firedColour()), QList<int>{5});
        QTRY_COMPARE(bands(RuleTableEdit::nextColour()), QList<int>{8});
        QCOMPARE(table()->toPlainText(), spostablocco.join(u'\n'));

        table()->moveCursor(QTextCursor::End);
        QTest::keyClick(table(), Qt::Key_Return);
        QTest::keyClicks(table(), "commento");
        QTRY_VERIFY(bands(RuleTableEdit::firedColour()).isEmpty());
        QTRY_VERIFY(bands(RuleTableEdit::nextColour()).isEmpty());
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_COMPARE(bands(RuleTableEdit::firedColour()), QList<int>{2});
        QTRY_COMPARE(bands(RuleTableEdit::nextColour()), QList<int>{3});
    }

    // While a press yields between its steps the bands stay as the press
    // found them; they move once, at its end.
    void bandsHoldDuringAPress()
    {
        workedStart();
        auto *run = window_->findChild<QPushButton *>(QStringLiteral("Command1"));
        QTest::mouseClick(run, Qt::LeftButton);
        const RuleMarks before = table()->shownMarks();
        QCOMPARE(before, (RuleMarks{5, 8}));

        QList<RuleMarks> duringPress;
        QTimer watch;   // a zero timer: it fires at each yield of the press
        connect(&watch, &QTimer::timeout, this, [&] {
            if (window_->form().pressUnderWay())
                duringPress << table()->shownMarks();
        });
        watch.start(0);
        QTest::mouseClick(run, Qt::LeftButton);
        watch.stop();
        QVERIFY(duringPress.size() >= 3);   // a yield before each of the 3 steps
        for (const RuleMarks &marks : std::as_const(duringPress))
            QCOMPARE(marks, before);
        QVERIFY(window_->form().ruleMarks() != before);
        QCOMPARE(table()->shownMarks(), window_->form().ruleMarks());
    }

    // A short pause after typing, the line that RUN would refuse is marked
    // and its tooltip says why; the text stays as typed.
    void checkWhileTyping()
    {
        table()->setFocus();
        for (const char *line : {"1,0,0,d,1", "1,1,1,Stop"}) {
            QTest::keyClicks(table(), line);
            QTest::keyClick(table(), Qt::Key_Return);
        }
        QTest::keyClicks(table(), "fine");
        QVERIFY(table()->checkMarks().isEmpty());
        QTRY_COMPARE(table()->checkMarks().size(), 1);
        const TableMark mark = table()->checkMarks().constFirst();
        QCOMPARE(mark.line, 2);
        QCOMPARE(mark.kind, TableMark::Kind::Error);
        QVERIFY(mark.reason.contains(QStringLiteral("minuscolo")));
        QCOMPARE(window_->form().Text2, QStringLiteral("1,0,0,d,1\r\n1,1,1,Stop\r\nfine"));
    }

    // Each trap the check names, typed into the table: the mark on its line
    // with its reason, the bar in the margin (an empty line has nothing to
    // underline), and the lines below an early end greyed.
    void trapMarks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("unread");
        QTest::newRow("state fine_riga ends the table")
            << QStringList{"1,0,0,d,1", "1,1,1,d,fine_riga", "fine_riga,0,0,stop", "fine"} << 2 << false
            << QStringLiteral("non è letta") << 3;
        QTest::newRow("move D: the head stays")
            << QStringList{"1,0,0,D,1", "1,1,1,stop", "fine"} << 1 << false << QStringLiteral("«D»") << 0;
        QTest::newRow("empty line before fine")
            << QStringList{"1,0,0,d,1", "", "1,1,1,stop", "fine"} << 2 << true << QStringLiteral("vuota") << 0;
        QTest::newRow("blank quoted as typed")
            << QStringList{"1,0 ,0,d,1", "1,1,1,stop", "fine"} << 1 << false << QStringLiteral("«0 » non è «0»")
            << 0;
        QTest::newRow("no-break space named")
            << QStringList{QStringLiteral("1,0,0,d,1\u00a0"), "1,1,1,stop", "fine"} << 1 << false
            << QStringLiteral("non separabile") << 0;
    }
    void trapMarks()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, line);
        QFETCH(bool, error);
        QFETCH(QString, word);
        QFETCH(int, unread);
        const QColor empty = table()->palette().color(QPalette::Base);
        table()->setFocus();
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (k > 0)
                QTest::keyClick(table(), Qt::Key_Return);
            QTest::keyClicks(table(), lines.at(k));
        }
        QCOMPARE(window_->form().Text2, lines.join(QStringLiteral("\r\n")));
        QTRY_VERIFY(!table()->checkMarks().isEmpty());
        const QList<TableMark> &marks = table()->checkMarks();
        const auto mark = std::find_if(marks.begin(), marks.end(), [&](const TableMark &m) {
            return m.line == line && m.reason.contains(word);
        });
        QVERIFY2(mark != marks.end(), qPrintable(marks.constFirst().reason));
        QCOMPARE(mark->kind == TableMark::Kind::Error, error);
        QCOMPARE(table()->unreadShown(), unread);
        const QColor bar = marginBar(line);
        QCOMPARE(bar, error ? RuleTableEdit::errorColour() : RuleTableEdit::warningColour());
        QCOMPARE(marginAt(line), empty);   // the dot's place stays free
        if (unread > 0) {
            // The unread lines are drawn grey: their text is not the table's green.
            const QList<QTextEdit::ExtraSelection> selections = table()->extraSelections();
            const bool greyed = std::any_of(selections.begin(), selections.end(), [&](const auto &selection) {
                return selection.cursor.selectionStart()
                           == table()->document()->findBlockByNumber(unread - 1).position()
                       && selection.format.foreground().color() != table()->palette().color(QPalette::Text);
            });
            QVERIFY(greyed);
        }
    }

    // RUN on a refused table: the error box as always, then the caret on
    // the first faulty line and its reason beside it.
    void faultAfterRun()
    {
        table()->setPlainText(QStringLiteral("1,0,0,d,1\n1,1,1,d,1\n\n1,1\nfine"));
        window_->syncFromModel();
        QString box;
        test::whenModal<QMessageBox>(this, [&box](QMessageBox *message) {
            box = message->text();
            message->accept();
        });
        QTest::mouseClick(window_->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(box, QStringLiteral("Si e' verificato un errore, controllare la tabella degli stati"));
        QCOMPARE(window_->form().Text5, QString());
        QCOMPARE(table()->textCursor().blockNumber() + 1, 3);
        QVERIFY(table()->faultShown().startsWith(QStringLiteral("Riga 3: ")));
        QVERIFY(table()->faultShown().contains(QStringLiteral("vuota")));
        QCOMPARE(marginBar(3), RuleTableEdit::errorColour());
    }

    // The "Passi" rows after RUN, Annulla, Ripeti, Ricomincia and LOAD, as
    // the window shows them: the steps the machine took to where it is.
    // A script: r RUN (3 steps a press), u Annulla, d Ripeti, c Ricomincia,
    // l LOAD of the machine saved at the start.
    void stepsFollowTheMachine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("rows");
        QTest::newRow("two presses") << "rr" << "1 2 3 4 5 6";
        QTest::newRow("Annulla") << "rru" << "1 2 3";
        QTest::newRow("Annulla, then RUN twice") << "rrurr" << "1 2 3 4 5 6 7 8";
        QTest::newRow("Annulla, Ripeti") << "rrud" << "1 2 3 4 5 6";
        QTest::newRow("Ricomincia") << "rrc" << "";
        QTest::newRow("Ricomincia, then RUN") << "rrcr" << "1 2 3";
        QTest::newRow("LOAD") << "rrl" << "";
        QTest::newRow("LOAD, then Annulla") << "rrlu" << "1 2 3 4 5 6";
    }
    void stepsFollowTheMachine()
    {
        QFETCH(QString, script);
        QFETCH(QString, rows);
        QTemporaryDir folder;
        const QString pair = folder.filePath(QStringLiteral("spostablocco.pro"));
        workedStart();
        QVERIFY(window_->form().saveMachine(pair).failure == SaveOutcome::Failure::None);
        item(QStringLiteral("Passi"))->trigger();
        StepsWindow *steps = openStepsWindow();
        QVERIFY(steps);
        auto *run = window_->findChild<QPushButton *>(QStringLiteral("Command1"));
        for (const QChar action : script) {
            switch (action.unicode()) {
            case 'r': QTest::mouseClick(run, Qt::LeftButton); break;
            case 'u': item(QStringLiteral("Annulla"))->trigger(); break;
            case 'd': item(QStringLiteral("Ripeti"))->trigger(); break;
            case 'c': item(QStringLiteral("Ricomincia"))->trigger(); break;
            case 'l': {
                test::FileDialogSeen seen;
                test::answerFileDialog(this, &seen, pair);
                QTest::mouseClick(window_->findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
                QVERIFY(seen.accepted);
                break;
            }
            }
        }
        QAbstractItemModel *model = steps->view()->model();
        QStringList numbers;
        for (int row = 0; row < model->rowCount(); ++row) {
            numbers << model->index(row, 0).data().toString();
            if (row > 0)   // each row starts where the row before left the machine
                QCOMPARE(model->index(row, 2).data().toString(), model->index(row - 1, 7).data().toString());
        }
        QCOMPARE(numbers.join(u' '), rows);
        if (model->rowCount() > 0)
            QCOMPARE(model->index(model->rowCount() - 1, 7).data().toString(), window_->form().Text6);
        steps->copy();
        QCOMPARE(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), model->rowCount() + 1);
    }

    // F9 sets a dot on the caret's line; a run to the end stops right after
    // that rule, and a click on the dot takes it away.
    void breakpointByF9()
    {
        workedStart();
        const QColor empty = marginAt(8);
        table()->setFocus();
        QTextCursor cursor(table()->document()->findBlockByNumber(7));
        table()->setTextCursor(cursor);
        QTest::keyClick(table(), Qt::Key_F9);
        QVERIFY(window_->form().breakpoints().contains(8));
        QTRY_VERIFY(marginAt(8) != empty);
        QCOMPARE(marginAt(7), empty);

        QTest::keyClick(window_.get(), Qt::Key_F5);
        QTRY_VERIFY(!window_->form().runToEnd.active);
        QCOMPARE(window_->form().Text5, QStringLiteral("Punto di interruzione: riga 8"));
        QCOMPARE(window_->form().Text6, QStringLiteral("4"));
        QCOMPARE(window_->form().head(), qint64(5000));
        QTRY_COMPARE(bands(RuleTableEdit::firedColour()), QList<int>{8});

        const QRect line8 = table()->cursorRect(cursor);
        QTest::mouseClick(table()->margin(), Qt::LeftButton, {}, QPoint(4, line8.center().y()));
        QVERIFY(!window_->form().breakpoints().contains(8));
        QTRY_COMPARE(marginAt(8), empty);
    }

    // A dot follows its line on the screen when the text above it changes
    // (a new line, a line grown long enough to wrap), while the caret's
    // blinking leaves the margin alone.
    void dotFollowsItsLineOnScreen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("dotLine");
        QTest::newRow("a new line above") << QStringLiteral("\n") << 9;
        QTest::newRow("the first line wraps") << QStringLiteral(",x").repeated(40) << 8;
    }
    void dotFollowsItsLineOnScreen()
    {
        QFETCH(QString, typed);
        QFETCH(int, dotLine);
        workedStart();
        const QColor empty = marginAt(8);
        table()->setFocus();
        table()->setTextCursor(QTextCursor(table()->document()->findBlockByNumber(7)));
        QTest::keyClick(table(), Qt::Key_F9);
        QTRY_VERIFY(marginOnScreen(8) != empty);
        const QColor dot = marginOnScreen(8);
        const int dotY = table()->cursorRect(QTextCursor(table()->document()->findBlockByNumber(7))).center().y();

        QTextCursor first(table()->document()->firstBlock());
        table()->setTextCursor(first);
        if (typed == QStringLiteral("\n"))
            QTest::keyClick(table(), Qt::Key_Return);
        else
            QTest::keyClicks(table(), typed);
        QVERIFY(window_->form().breakpoints().contains(dotLine));
        const int movedY = table()->cursorRect(QTextCursor(table()->document()->findBlockByNumber(dotLine - 1)))
                               .center().y();
        QVERIFY(movedY > dotY);   // the dot's line has moved down
        QTRY_COMPARE(marginOnScreen(dotLine), dot);
        QCOMPARE(marginOnScreen(dotLine - 1), empty);
    }

    // The run at speed shows each step; the controls a press reads are
    // locked, Esc stops it at the end of the press under way, Annulla
    // takes the whole run back.
    void runAtSpeed()
    {
        workedStart();
        window_->form().setRunSpeed(50);
        auto *run = window_->findChild<QPushButton *>(QStringLiteral("Command1"));
        item(QStringLiteral("Velocita"))->trigger();
        QVERIFY(window_->form().runAtSpeed.active);
        QVERIFY(!run->isEnabled());
        QVERIFY(table()->isReadOnly());
        QTRY_VERIFY(!window_->form().runAtSpeed.active);
        QCOMPARE(window_->form().Text5, QStringLiteral("FINITO"));
        QVERIFY(run->isEnabled());
        QVERIFY(!table()->isReadOnly());
        QTRY_COMPARE(bands(RuleTableEdit::firedColour()), QList<int>{6});

        item(QStringLiteral("Annulla"))->trigger();
        QCOMPARE(window_->form().Text6, QStringLiteral("1"));
        QCOMPARE(window_->form().head(), qint64(5000));

        window_->form().setRunSpeed(1);
        item(QStringLiteral("Velocita"))->trigger();
        // Annulla took the first run's steps out of the log with the run.
        QTRY_COMPARE(window_->form().stepLog.size(), 1);   // the first step at the first tick
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QTRY_VERIFY(!window_->form().runAtSpeed.active);
        QCOMPARE(window_->form().Text7, QStringLiteral("3"));   // its press finished at once
        QCOMPARE(window_->form().stepLog.size(), 3);
    }

    // While "Segui l'esecuzione" is on, the table keeps the next rule in
    // view at every step of a run at speed over a table longer than the
    // box; the third colour (a rule that fires again) says what it is.
    // Turned off, the box stays where it was.
    void followTheRun_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("following") << true;
        QTest::newRow("not following") << false;
    }
    void followTheRun()
    {
        QFETCH(bool, follow);
        Form1 &form = window_->form();
        table()->setPlainText(twentyStates().join(u'\n'));
        for (int cell = 5012; cell < 5018; ++cell)
            form.tape.set(cell, QStringLiteral("1"));   // state 13 goes over them: one rule, fired again and again
        form.Command3_Click();
        window_->syncFromModel();
        QCOMPARE(item(QStringLiteral("Segui"))->isChecked(), true);
        if (!follow)
            item(QStringLiteral("Segui"))->trigger();
        QCOMPARE(form.followRun, follow);
        QCOMPARE(item(QStringLiteral("Segui"))->isChecked(), follow);
        QScrollBar *bar = table()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);

        form.setRunSpeed(500);
        int ticks = 0;
        int outOfView = 0;
        bool sawBoth = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const RuleMarks marks = table()->shownMarks();
            if (marks.next == 0)
                return;
            ++ticks;
            const QTextBlock block = table()->document()->findBlockByNumber(marks.next - 1);
            const QRect line = table()->cursorRect(QTextCursor(block));
            if (!table()->viewport()->rect().contains(line))
                ++outOfView;
            if (marks.fired == marks.next && table()->bandLegend().join(u' ').contains(QStringLiteral("verde")))
                sawBoth = true;
        });
        watch.start(1);
        item(QStringLiteral("Velocita"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!form.runAtSpeed.active, 20000);
        watch.stop();
        QCOMPARE(form.Text5, QStringLiteral("FINITO"));
        QVERIFY(ticks > 5);
        const QRect last = table()->cursorRect(QTextCursor(table()->document()->findBlockByNumber(38)));
        if (follow) {
            QCOMPARE(outOfView, 0);
            QVERIFY(sawBoth);
            QVERIFY(table()->viewport()->rect().contains(last));   // line 39, the stop
            QTRY_COMPARE(bands(RuleTableEdit::firedColour()), QList<int>{39});
        } else {
            QVERIFY(outOfView > 0);
            QCOMPARE(bar->value(), 0);
        }
    }

    // Annulla brings back the bands of the press before, and Ripeti those
    // of the press taken back.
    void marksComeBackWithAnnulla()
    {
        workedStart();
        auto *run = window_->findChild<QPushButton *>(QStringLiteral("Command1"));
        QTest::mouseClick(run, Qt::LeftButton);
        const RuleMarks first = table()->shownMarks();
        QCOMPARE(first, (RuleMarks{5, 8}));
        QTest::mouseClick(run, Qt::LeftButton);
        QVERIFY(table()->shownMarks() != first);
        item(QStringLiteral("Annulla"))->trigger();
        QCOMPARE(table()->shownMarks(), first);
        QTRY_COMPARE(bands(RuleTableEdit::firedColour()), QList<int>{5});
        QTRY_COMPARE(bands(RuleTableEdit::nextColour()), QList<int>{8});
        item(QStringLiteral("Ripeti"))->trigger();
        QCOMPARE(table()->shownMarks(), window_->form().ruleMarks());
        QVERIFY(table()->shownMarks() != first && table()->shownMarks().fired != 0);
    }

    // The "Passi" window after the worked example's three presses: eight
    // rows as the step table gives them, copied as tab-separated text.
    void stepsWindow()
    {
        workedStart();
        auto *run = window_->findChild<QPushButton *>(QStringLiteral("Command1"));
        item(QStringLiteral("Passi"))->trigger();
        auto *steps = window_->findChild<StepsWindow *>();
        if (!steps) {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QStringLiteral("Passi"))
                    steps = qobject_cast<StepsWindow *>(top);
            }
        }
        QVERIFY(steps);
        QTRY_VERIFY(steps->isVisible());
        for (int k = 0; k < 3; ++k)
            QTest::mouseClick(run, Qt::LeftButton);
        QAbstractItemModel *model = steps->view()->model();
        QCOMPARE(model->rowCount(), 8);
        const QStringList rows = {
            "1 5000 1 1 2 0 d 2", "2 5001 2 0 3 1 d 3", "3 5002 3 0 5 0 s 4", "4 5001 4 1 8 1 s 4",
            "5 5000 4 0 7 0 d 1", "6 5001 1 1 2 0 d 2", "7 5002 2 0 3 1 d 3", "8 5003 3 1 6 1 stop ",
        };
        for (int row = 0; row < 8; ++row) {
            QStringList fields;
            for (int column = 0; column < model->columnCount(); ++column)
                fields << model->index(row, column).data().toString();
            QCOMPARE(fields.join(u' '), rows.at(row));
        }
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("riga"));

        steps->copy();
        const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(copied.at(0), QStringLiteral("passo\ttestina\tS1\tlegge\triga\tscrive\tva\tS2"));
        QCOMPARE(copied.at(8), QStringLiteral("8\t5003\t3\t1\t6\t1\tstop\t"));

        steps->close();
        QVERIFY(!window_->form().stepsWindowShown);
    }
};

QTEST_MAIN(TestExplainWindow)
#include "tst_explain_window.moc"
