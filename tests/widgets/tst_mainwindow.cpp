/*
 * Drives the main window through what a user touches (cell boxes, images, scroll bars, menu
 * entries, the close button, the rule table) and checks both what the widgets show and what the
 * form model holds afterwards. The WindowFixture base supplies window_, cell and control. init
 * builds and shows a fresh window and cleanup destroys it, so no test sees another's tape, cells
 * or table. Modal message boxes are answered ahead of time through whenModal, and each answer
 * records in a BoxSeen what the box displayed. Tests that change the model directly call
 * syncFromModel before reading any widget.
 */
#include "fakeui.h"
#include "windowfixture.h"
#include "modalanswer.h"
#include "twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace zelvo;

namespace {

// What the message box that a test answered showed.
struct BoxSeen {
    // Stays false unless the whenModal callback ran, so a test can tell a box that never came up
    // from one that came up with empty text.
    bool shown = false;
    QString prompt;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

} // namespace

// The base is private, the default for a class, and it provides the window_, showWindow, cell and
// control used by every slot below.
class TestMainWindow : public QObject, zelvo::test::WindowFixture {
    Q_OBJECT

private:

    // Answers the next message box with button as soon as it is up.
    void answerNextBox(QMessageBox::StandardButton button, BoxSeen *seen)
    {
        // The contents are copied before the click because the click closes the box. The button
        // asked for must be one the box actually shows, since box->button gives null for a
        // standard button the box lacks.
        zelvo::test::whenModal<QMessageBox>(this, [button, seen](QMessageBox *box) {
            seen->shown = true;
            seen->prompt = box->text();
            seen->title = box->windowTitle();
            seen->icon = box->icon();
            seen->buttons = box->standardButtons();
            box->button(button)->click();
        });
    }

    // Puts one character into a cell box as a user does: click, select, type.
    void typeIntoCell(int k, const QString &character)
    {
        // The mouse click gives the box focus. Ctrl+A then selects the character already there so
        // the typed one replaces it; cells keep maxLength 1, so without the selection the new
        // character would not fit.
        QLineEdit *box = cell(k);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, character);
    }

private slots:
    void init()
    {
        // Fails the test at once if the window could not be built and shown, so no slot runs
        // against a missing window.
        QVERIFY(showWindow());
    }

    // Destroying the window here is what lets init start every slot from the start-up state.
    void cleanup() { window_.reset(); }

    void startUpShown()
    {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Macchina di Turing - Zelvo Pro."));
        // The three position boxes label cells 0, 16 and 32 of the 33: the head sits at 5000 in
        // the middle, so 5000 - 16 = 4984 and 5000 + 16 = 5016.
        QCOMPARE(control<QLineEdit>("Text4(0)")->text(), QStringLiteral("4984"));
        QCOMPARE(control<QLineEdit>("Text4(1)")->text(), QStringLiteral("5000"));
        QCOMPARE(control<QLineEdit>("Text4(2)")->text(), QStringLiteral("5016"));
        for (int k = 0; k < Form1::cellBoxes; ++k)
            QCOMPARE(cell(k)->text(), QStringLiteral("0"));
        QCOMPARE(control<QPushButton>("Command1")->text(), QStringLiteral("RUN  1"));
        QCOMPARE(control<QLineEdit>("Text3")->text(), QStringLiteral("DEFAULT"));
        QCOMPARE(control<QPlainTextEdit>("Text6")->toPlainText(), QStringLiteral("1"));
        QCOMPARE(control<QPlainTextEdit>("Text7")->toPlainText(), QStringLiteral("0\n"));
        QVERIFY(control<QPlainTextEdit>("Text2")->toPlainText().isEmpty());
        QVERIFY(control<QLineEdit>("Text5")->text().isEmpty());
        QVERIFY(control<QPushButton>("cancella")->isHidden());
        QVERIFY(control<QPushButton>("pippo")->isVisible());
        QCOMPARE(control<QPushButton>("pippo")->text(), QStringLiteral("VERIF"));
        QCOMPARE(control<QLineEdit>("Text9")->text(), window_->form().Text9);
        QVERIFY(control<QCheckBox>("Check1")->isChecked());
        QCOMPARE(control<QLabel>("lungo")->text(), QStringLiteral("LEN = 0"));

        // Fixed size: 9240 x 7410 twips below the menu bar, centred on the screen.
        QCOMPARE(window_->centralWidget()->size(), QSize(616, 494));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(qAbs(window_->geometry().center().x() - screen.center().x()) <= 2);
        // Vertically the menu bar's height is added to the 2-pixel slack, so the check holds
        // however the menu bar shifts the window's centre.
        QVERIFY(qAbs(window_->geometry().center().y() - screen.center().y()) <= 2 + window_->menuBar()->height());

        // Set ZELVO_SCREENSHOT to a file path to save a picture of the started window; when it is
        // unset nothing is written.
        if (qEnvironmentVariableIsSet("ZELVO_SCREENSHOT"))
            QVERIFY(window_->grab().save(qEnvironmentVariable("ZELVO_SCREENSHOT")));
    }

    void everyControlNamed()
    {
        // Each name is looked up with control<QWidget>; a missing one fails with the name as
        // message.
        QStringList names{"Text2", "Text3", "Text5", "Text6", "Text7", "Text8", "Text9", "cancella", "pippo",
                          "HScroll1", "HScroll2", "Check1", "lungo", "Frame1", "Frame2", "Picture1", "Picture2",
                          "Picture3", "Picture4", "Picture5", "Picture6", "Shape2", "Shape3(0)", "Shape3(1)",
                          "Shape1(0)", "Shape1(1)"};
        // The numbered groups are 33 cells Text1(0) to Text1(32), 3 position boxes, 37 squares
        // Shape4(0) to Shape4(36), and Command, Label and Image numbered 1 to 9.
        for (int k = 0; k < 33; ++k)
            names << QStringLiteral("Text1(%1)").arg(k);
        for (int k = 0; k < 3; ++k)
            names << QStringLiteral("Text4(%1)").arg(k);
        for (int k = 0; k < 37; ++k)
            names << QStringLiteral("Shape4(%1)").arg(k);
        for (int k = 1; k <= 9; ++k)
            names << QStringLiteral("Command%1").arg(k) << QStringLiteral("Label%1").arg(k)
                  << QStringLiteral("Image%1").arg(k);
        for (const QString &name : names) {
            QWidget *widget = control<QWidget>(name);
            QVERIFY2(widget, qPrintable(name));
            // Controls without a caption of their own still have a name a
            // screen reader can say.
            if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
                || qobject_cast<QScrollBar *>(widget) || qobject_cast<QCheckBox *>(widget))
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(name));
        }
        // Menu entries are QActions, not widgets, so they are checked apart; Man must also carry
        // Ctrl+M.
        for (const char *action : {"Man", "AUT", "final"})
            QVERIFY2(control<QAction>(QLatin1String(action)), action);
        QCOMPARE(control<QAction>("Man")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    }

    void typingAndMovingRight()
    {
        typeIntoCell(16, QStringLiteral("1"));
        QCOMPARE(window_->form().Text1[16], QStringLiteral("1"));
        QCOMPARE(window_->form().tape[5000], QStringLiteral("0"));   // not committed yet

        // Image6 first copies the cells into the tape and then shifts the view one cell right. The
        // 1 typed into cell 16 (position 5000) therefore shows in cell 15, and cell 16 now stands
        // for 5001, still 0.
        QTest::mouseClick(control<QWidget>("Image6"), Qt::LeftButton);

        QCOMPARE(window_->form().tape[5000], QStringLiteral("1"));
        QCOMPARE(cell(15)->text(), QStringLiteral("1"));
        QCOMPARE(cell(16)->text(), QStringLiteral("0"));
        QCOMPARE(control<QLineEdit>("Text4(0)")->text(), QStringLiteral("4985"));
        QCOMPARE(control<QLineEdit>("Text4(1)")->text(), QStringLiteral("5001"));
        QCOMPARE(control<QLineEdit>("Text4(2)")->text(), QStringLiteral("5017"));
    }

    void imagesMoveTheWindow_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("head");
        // Each row starts with the head at 5000: ten left gives 4990, one left 4999, commit only
        // leaves 5000, ten right gives 5010.
        QTest::newRow("Image2 ten left") << "Image2" << "4990";
        QTest::newRow("Image5 one left") << "Image5" << "4999";
        QTest::newRow("Image7 commits only") << "Image7" << "5000";
        QTest::newRow("Image1 ten right") << "Image1" << "5010";
    }
    void imagesMoveTheWindow()
    {
        QFETCH(QString, image);
        QFETCH(QString, head);
        // Cell 0 stands for position 4984 before any move. Every image, whichever way it moves,
        // must commit the typed x there first, so tape[4984] is checked in every row.
        typeIntoCell(0, QStringLiteral("x"));
        QTest::mouseClick(control<QWidget>(image), Qt::LeftButton);
        QCOMPARE(window_->form().tape[4984], QStringLiteral("x"));
        QCOMPARE(control<QLineEdit>("Text4(1)")->text(), head);
    }

    void cellShowsLongerText()
    {
        // A rule may write more than one character into a cell.
        window_->form().Text1[3] = QStringLiteral("abc");
        window_->syncFromModel();
        QCOMPARE(cell(3)->text(), QStringLiteral("abc"));
        window_->form().Text1[3] = QStringLiteral("0");
        window_->syncFromModel();
        QCOMPARE(cell(3)->text(), QStringLiteral("0"));
        // Text from the model shows whole ("abc" above) while maxLength still limits what a user
        // types to one character.
        QCOMPARE(cell(3)->maxLength(), 1);
    }

    void stepsScrollBar_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("caption");
        // End reaches 10 and Home 1, so the bar runs from 1 to 10, and each arrow key moves one
        // step. The caption is "RUN", two spaces, then the count.
        QTest::newRow("End to 10") << QList<int>{Qt::Key_End} << 10 << "RUN  10";
        QTest::newRow("one step right") << QList<int>{Qt::Key_Right} << 2 << "RUN  2";
        QTest::newRow("End then one left") << QList<int>{Qt::Key_End, Qt::Key_Left} << 9 << "RUN  9";
        QTest::newRow("two right, one left") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 2
                                             << "RUN  2";
        QTest::newRow("back to Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 1 << "RUN  1";
    }
    void stepsScrollBar()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, steps);
        QFETCH(QString, caption);
        auto *bar = control<QScrollBar>("HScroll2");
        for (int key : keys)
            QTest::keyClick(bar, Qt::Key(key));
        QCOMPARE(bar->value(), steps);
        // The bar's value, the model's stepsPerRun and the caption on Command1 must all agree
        // after every key.
        QCOMPARE(window_->form().stepsPerRun, steps);
        QCOMPARE(control<QPushButton>("Command1")->text(), caption);
    }

    void stepsScrollBarArrowClicked()
    {
        auto *bar = control<QScrollBar>("HScroll2");
        // Four pixels from the right end of a horizontal bar lies on its right arrow, which adds
        // one step: 1 becomes 2.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
        QCOMPARE(window_->form().stepsPerRun, 2);
        QCOMPARE(control<QPushButton>("Command1")->text(), QStringLiteral("RUN  2"));
    }

    // The steps bar shows its own cursor, a ruler under an arrow, from the
    // moment the pointer first comes over it.
    void stepsScrollBarCursor()
    {
        auto *bar = control<QScrollBar>("HScroll2");
        // The pointer is first put on the window's bottom-left corner, off the bar, so that the
        // next move enters the bar instead of starting inside it.
        QTest::mouseMove(window_.get(), QPoint(2, window_->height() - 2));
        QTest::mouseMove(bar, bar->rect().center());
        // A bitmap cursor means the bar set a picture of its own and not one of Qt's standard
        // shapes; QTRY allows it to arrive after the move.
        QTRY_COMPARE(bar->cursor().shape(), Qt::BitmapCursor);
        const QPixmap picture = bar->cursor().pixmap();
        QCOMPARE(picture.size(), QSize(32, 32));
        QCOMPARE(picture.toImage().pixelColor(16, 12), QColor(Qt::black));   // the arrow's shaft
    }

    void exitCancelled_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("EXIT button") << "EXIT";
        QTest::newRow("Fine menu") << "Fine";
        QTest::newRow("window manager close") << "close";
    }
    void exitCancelled()
    {
        QFETCH(QString, way);
        // State is built in three places an exit could lose it: a committed tape cell (via
        // Image7), an uncommitted cell box and the rule table.
        typeIntoCell(16, QStringLiteral("1"));
        QTest::mouseClick(control<QWidget>("Image7"), Qt::LeftButton);
        typeIntoCell(17, QStringLiteral("2"));
        // QPlainTextEdit takes mouse input on its viewport, so the click goes there to focus the
        // table.
        QTest::mouseClick(control<QPlainTextEdit>("Text2")->viewport(), Qt::LeftButton);
        QTest::keyClicks(control<QPlainTextEdit>("Text2"), QStringLiteral("1,0,1,d,1"));
        const Tape tapeBefore = window_->form().tape;
        const auto cellsBefore = window_->form().Text1;
        const QString tableBefore = window_->form().Text2;

        BoxSeen seen;
        // The answer is set before the exit is asked for, because the box comes up during the
        // click or close call.
        answerNextBox(QMessageBox::Cancel, &seen);
        if (way == QLatin1String("EXIT")) {
            QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
        } else if (way == QLatin1String("Fine")) {
            QMenuBar *bar = window_->menuBar();
            // The action named final sits on the menu bar itself, so clicking the middle of its
            // rectangle triggers it.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(control<QAction>("final")).center());
        } else {
            // close() returns false when the close was refused, which Cancel must cause.
            QVERIFY(!window_->close());
        }

        QVERIFY(seen.shown);
        QCOMPARE(seen.prompt, QStringLiteral("Si desidera uscire ? "));
        QCOMPARE(seen.title, QStringLiteral("Informazioni"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(window_->isVisible());
        QVERIFY(!window_->qtUi().quitRequested());
        // Nothing was reset by the cancelled exit: tape, cells and table match the copies taken
        // before, and cell 17 still shows its uncommitted 2.
        QVERIFY(window_->form().tape == tapeBefore);
        QVERIFY(window_->form().Text1 == cellsBefore);
        QCOMPARE(window_->form().Text2, tableBefore);
        QCOMPARE(cell(17)->text(), QStringLiteral("2"));
    }

    void ruleTableTyping_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("shiftEnter");
        QTest::addColumn<QString>("model");
        // The model keeps CR LF line ends while the widget uses plain newlines; the typed Return
        // reaches the model as "\r\n" and the rest of the line follows it.
        QTest::newRow("two lines") << "" << "1,0,1,d,1" << false << "1,0,1,d,1\r\nfine";
        QTest::newRow("shift enter is a line break too") << "" << "1,0,1,d,1" << true << "1,0,1,d,1\r\nfine";
        // A CR LF already in the model must come back as one line break, not as "\r\r\n".
        QTest::newRow("CR LF from the model not doubled") << "1,0,0,s,2\r\n" << "1,0,1,d,1" << false
                                                           << "1,0,0,s,2\r\n1,0,1,d,1\r\nfine";
        // A no-break space in the model must come back as U+00A0 and not as a plain space.
        QTest::newRow("no-break space kept") << QString(QChar(0xA0)) << "a" << false
                                              << QString(QChar(0xA0)) + "a\r\nfine";
    }
    void ruleTableTyping()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, shiftEnter);
        QFETCH(QString, model);
        window_->form().Text2 = before;
        window_->syncFromModel();
        auto *table = control<QPlainTextEdit>("Text2");
        table->setFocus();
        // Moving to the end makes the typing append after whatever "before" put there.
        table->moveCursor(QTextCursor::End);
        QTest::keyClicks(table, typed);
        // Shift+Return puts a line separator inside the paragraph instead of starting a new one;
        // the row data expects the model to get CR LF all the same.
        QTest::keyClick(table, Qt::Key_Return, shiftEnter ? Qt::ShiftModifier : Qt::NoModifier);
        QTest::keyClicks(table, QStringLiteral("fine"));
        QCOMPARE(window_->form().Text2, model);
    }

    void modelTextsShown()
    {
        window_->form().Text5 = QStringLiteral("FINITO");
        // The model's CR LF shows in the widget as a single newline: "12\r\n" becomes "12\n".
        window_->form().Text6 = QStringLiteral("12\r\n");
        window_->form().Command1 = QStringLiteral("RUN  7");
        window_->form().cancellaVisible = true;
        // The table's background colour reaches the widget as its palette's Base colour.
        window_->form().Text2BackColor = Colour{255, 255, 0};
        window_->form().Shape4[5] = colours::red;
        window_->syncFromModel();
        QCOMPARE(control<QLineEdit>("Text5")->text(), QStringLiteral("FINITO"));
        QCOMPARE(control<QPlainTextEdit>("Text6")->toPlainText(), QStringLiteral("12\n"));
        QCOMPARE(control<QPushButton>("Command1")->text(), QStringLiteral("RUN  7"));
        QVERIFY(control<QPushButton>("cancella")->isVisible());
        QCOMPARE(control<QPlainTextEdit>("Text2")->palette().color(QPalette::Base), QColor(255, 255, 0));
        // Only the middle pixel is sampled, away from any border the square may paint.
        const QImage square = control<QWidget>("Shape4(5)")->grab().toImage();
        QCOMPARE(square.pixelColor(square.width() / 2, square.height() / 2), QColor(255, 0, 0));
    }

    // The lamps beside the head paint their whole box. Over every colour the
    // tick gives them, the corners of the box, outside the circle, show
    // what lies behind the lamp in the window, and its middle the colour.
    // Qt's plugin folders are set aside while the window is made and first
    // painted, and given back after it (or when asked, or when the watch
    // ends first): every image format is there again, and the frames, whose
    // border the style reads from a PNG image, look as they did.
    void pluginsAfterFirstPaint_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("after the first paint") << "paint";
        QTest::newRow("given back before") << "giveBack";
        QTest::newRow("watch ended before") << "destroyed";
    }
    void pluginsAfterFirstPaint()
    {
        QFETCH(QString, end);
        // Frame2 is rendered alone onto a transparent image, so the comparison sees only the
        // frame's own painting.
        const auto frameLook = [this] {
            auto *frame = control<QWidget>("Frame2");
            QImage image(frame->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            frame->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());   // the frame alone
            return image;
        };
        // The cache is cleared so the frame is painted afresh and not from a pixmap kept from an
        // earlier paint.
        QPixmapCache::clear();
        const QImage look = frameLook();
        const QStringList folders = QCoreApplication::libraryPaths();
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        // The first window is dropped so that the next one is made while the plugin folders are
        // set aside.
        window_.reset();
        QPixmapCache::clear();

        auto plugins = std::make_unique<PluginsAfterFirstPaint>();
        // setAside must succeed and leave Qt with no library paths at all.
        QVERIFY(plugins->setAside());
        QVERIFY(QCoreApplication::libraryPaths().isEmpty());
        window_ = std::make_unique<MainWindow>();
        plugins->watch(window_.get());
        // The three rows end the watch in three ways: giveBack before showing, destroying the
        // watcher, or nothing beyond a second setAside, which still succeeds while the folders are
        // aside.
        if (end == QLatin1String("giveBack"))
            plugins->giveBack();
        else if (end == QLatin1String("destroyed"))
            plugins.reset();
        else
            QVERIFY(plugins->setAside());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        if (plugins)
            QTRY_VERIFY(!plugins->setAside());
        // Folders, image formats and the frame's look must all match what was recorded before the
        // window was dropped.
        QCOMPARE(QCoreApplication::libraryPaths(), folders);
        QCOMPARE(QImageReader::supportedImageFormats(), formats);
        QCOMPARE(frameLook(), look);
    }

    void lampsShowWhatLiesBehind_data()
    {
        QTest::addColumn<int>("lamp");
        QTest::newRow("left of the head") << 0;
        QTest::newRow("beside the step counter") << 1;
    }
    void lampsShowWhatLiesBehind()
    {
        QFETCH(int, lamp);
        auto *shape = control<QWidget>(QStringLiteral("Shape3(%1)").arg(lamp));
        QWidget *surface = shape->parentWidget();
        const QRect box = shape->geometry();
        // Hiding the lamp and grabbing the same box of its parent gives what lies behind it.
        shape->hide();
        const QImage behind = surface->grab(box).toImage();
        shape->show();
        const QPointF centre(box.width() / 2.0, box.height() / 2.0);
        const double radius = box.width() / 2.0;
        int corners = 0;
        // Each tick is followed by a sync so the lamp is repainted with the colour the tick gave
        // Shape3.
        for (int tick = 0; tick < 63; ++tick) {
            window_->form().Timer1_Timer();
            window_->syncFromModel();
            const QImage shown = surface->grab(box).toImage();
            const QColor colour = toQColor(window_->form().Shape3[std::size_t(lamp)]);
            for (int y = 0; y < box.height(); ++y) {
                for (int x = 0; x < box.width(); ++x) {
                    const QPointF offset = QPointF(x + 0.5, y + 0.5) - centre;
                    const double distance = std::hypot(offset.x(), offset.y());
                    // Pixel centres are taken at x + 0.5, y + 0.5. More than one pixel outside the
                    // circle must show what lies behind, less than two inside must show the
                    // colour, and the anti-aliased ring between is not checked. For a box 16 wide,
                    // radius 8, pixel (0,0) lies about 10.6 from the centre and is compared with
                    // what lies behind.
                    if (distance > radius + 1) {
                        QCOMPARE(shown.pixelColor(x, y), behind.pixelColor(x, y));
                        ++corners;
                    } else if (distance < radius - 2) {
                        QCOMPARE(shown.pixelColor(x, y), colour);
                    }
                }
            }
        }
        // Makes sure at least one corner pixel was actually compared.
        QVERIFY(corners > 0);
    }

    void pictureShowsDrawing()
    {
        auto *picture = control<QWidget>("Picture1");
        const QImage startUp = picture->grab().toImage();
        int inked = 0;
        // Every third pixel is sampled both ways, and non-white ones are counted.
        for (int y = 0; y < startUp.height(); y += 3)
            for (int x = 0; x < startUp.width(); x += 3)
                inked += startUp.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY2(inked > 100, "the start-up picture shows");

        PictureBox &box = window_->form().Picture1;
        // Clearing the start-up picture leaves only the drawn line to find.
        box.picture = PictureBox::Picture::None;
        box.cls();
        box.line(0, 1507.5, 4500, 1507.5, colours::red);
        window_->syncFromModel();
        const QImage drawn = picture->grab().toImage();
        // 1507.5 twips = the middle of pixel row 100, inside a 2-pixel border.
        QCOMPARE(drawn.pixelColor(150, 102), QColor(255, 0, 0));
        QCOMPARE(drawn.pixelColor(150, 150), QColor(Qt::white));
    }

    void cellPressFeedsLengthMeasure_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void cellPressFeedsLengthMeasure()
    {
        QFETCH(Qt::MouseButton, button);
        QTest::mousePress(cell(0), button);
        QTest::mouseRelease(cell(0), button);
        // The first press shows "*", the second "33", the number of cells from 0 to 32 counting
        // both ends; the button pressed makes no difference.
        QCOMPARE(control<QLabel>("lungo")->text(), QStringLiteral("LEN = *"));
        QTest::mousePress(cell(32), button);
        QTest::mouseRelease(cell(32), button);
        QCOMPARE(control<QLabel>("lungo")->text(), QStringLiteral("LEN =  33"));
        // The press left the box to the user: typing into it still works.
        typeIntoCell(32, QStringLiteral("7"));
        QCOMPARE(window_->form().Text1[32], QStringLiteral("7"));
    }

    void enterOnRunRuns_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<QString>("head");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "5001";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0 << "5001";
        QTest::newRow("Return held down") << int(Qt::Key_Return) << 4 << "5005";
    }
    void enterOnRunRuns()
    {
        QFETCH(int, key);
        QFETCH(int, repeats);
        QFETCH(QString, head);
        // In state 1 reading 0 the rule writes 1, goes d and stays in state 1, so each run writes
        // a 1 and moves the head one cell right.
        window_->form().Text2 = QStringLiteral("1,0,1,d,1\r\nfine");
        window_->syncFromModel();
        auto *run = control<QPushButton>("Command1");
        run->setFocus();
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        // Press 0 is the first press and later ones are marked auto-repeat; with repeats 4 there
        // are 5 presses, each a one-step run: 5000 + 5 = 5005.
        for (int press = 0; press <= repeats; ++press) {
            QKeyEvent event(QEvent::KeyPress, key, modifiers, QStringLiteral("\r"), press > 0);
            QApplication::sendEvent(run, &event);
        }
        QCOMPARE(control<QLineEdit>("Text4(1)")->text(), head);
        QCOMPARE(window_->form().tape[5000], QStringLiteral("1"));
    }

    // Last: once the program has been told to end, this test process's
    // event loops end at once too.
    void exitConfirmedEndsProgram()
    {
        BoxSeen seen;
        answerNextBox(QMessageBox::Ok, &seen);
        QEventLoop loop;
        // The click is queued so that it happens inside loop.exec() below; the 5-second timer
        // exits with 1 if nothing ends the loop first.
        QTimer::singleShot(0, this, [this] { QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton); });
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
        // 0 means the loop ended because the program was told to quit, not because the timer
        // fired.
        QCOMPARE(loop.exec(), 0);
        QVERIFY(seen.shown);
        QVERIFY(window_->qtUi().quitRequested());
        QVERIFY(!window_->isVisible());
    }
};

// QTEST_MAIN makes the QApplication and runs the slots in the order they are declared, which is
// what keeps exitConfirmedEndsProgram last.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
