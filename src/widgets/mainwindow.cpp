// The main window: its making, where it stands on screen, and the events it forwards to the model.
#include "mainwindow.h"

#include "diagramwindow.h"
#include "runpicturewindow.h"
#include "stepswindow.h"
#include "provewindow.h"
#include "grading/casebatch.h"

#include "artwork.h"
#include "machine/scratchfolder.h"
#include "auxwindows.h"
#include "controls.h"
#include "twips.h"
#include "status/statusstrip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace zelvo {

namespace {

// The window's area below the menu bar, in twips.
constexpr int clientWidth = 9240;
constexpr int clientHeight = 7410;

// The window's surroundings: RUN and CALCOLA write the scratch file "stati"
// into a folder of this window alone, never into the current folder, which
// may be one the user cannot write or hold a file of that name. Should no
// such folder be made (no temporary folder to write in), the current folder
// is the last resort.
Environment windowEnvironment(const ScratchFolder &scratch)
{
    Environment environment = Environment::system();
    if (scratch.isValid())
        environment.scratchFolder = scratch.path();
    else
        qWarning("Zelvo Pro: impossibile creare la cartella di lavoro %s: %s", qPrintable(scratch.wanted()),
                 qPrintable(scratch.error()));
    return environment;
}

} // namespace

void MainWindow::openMachine(const QString &path)
{
    // The dialog gives LOAD a full path, and the name box shows its end.
    form_.openMachine(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    syncFromModel();
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui_(this), scratch_(std::make_unique<ScratchFolder>()),
      form_(ui_, windowEnvironment(*scratch_))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Macchina di Turing - Zelvo Pro."));
    setWindowIcon(artwork::appIcon());
    // Fixed single border with a title only: no minimise, maximise or close
    // button. A close that the window manager still offers asks first, as
    // EXIT does.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(designedFont(false));
    boldFont_ = designedFont(true);
    installQtTranslation();

    buildMenus();
    auto *client = new FormSurface;
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(pixels(clientWidth), pixels(clientHeight));
    setCentralWidget(client);
    buildControls(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();

    ui_.setBeforeYield([this] { syncFromModel(); });
    ui_.setLastFileName([this] { return form_.dlgFileName; });

    // Start-up: the model centres the window on the screen it is given.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 2 * width(), 2 * height());
    form_.screenWidth = twips(area.width());
    form_.screenHeight = twips(area.height());
    form_.Width = twips(width());
    form_.Height = twips(height());
    forward([this] { form_.Form_Load(); });
    move(area.x() + pixels(form_.Left), area.y() + pixels(form_.Top));
    // The splash tag hangs on the window from the start, not only from the
    // first tick on.
    hangSplashTag(form_.Form3, form_.Left, form_.Top);
    syncFromModel();

    setUpRunDriver();
    setUpRunDisplay();

    timer1_.setParent(this);
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &MainWindow::tick);
    timer1_.start();
}

// The first paint asks for the auxiliary windows, the splash tag among
// them: they come just after the main window is on the screen, which the
// user waits for, rather than before it. Showing the tag first would add
// a second window, its label's font and its painting to that wait.
void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (auxWindowsAsked_)
        return;
    auxWindowsAsked_ = true;
    QTimer::singleShot(0, this, [this] {
        auxWindows_ = form1AuxWindows(form_);
        for (const std::unique_ptr<AuxWindowWidget> &window : auxWindows_) {
            if (window->windowFlags() & Qt::WindowDoesNotAcceptFocus)
                window->installEventFilter(this);
        }
        // Where the window stands now, its frame placed by the platform.
        hangSplashTag(form_.Form3, form_.Left, form_.Top);
        syncAuxWindows();
    });
}

MainWindow::~MainWindow()
{
    // The run of the cases ends before the windows it tells of its news go.
    form_.prove.batch.reset();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == command1_ && event->type() == QEvent::KeyPress) {
        // A focused button in a main window ignores Enter; RUN takes it,
        // auto-repeat included, so holding Enter runs press after press.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            forward([this] { form_.Command1_Click(); });
            return true;
        }
    } else if ((watched == hScroll1_ || watched == hScroll2_) && event->type() == QEvent::KeyPress) {
        // Qt's horizontal scroll bars take Left as a step up and Right as a
        // step down; here Right moves right, towards more steps.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            static_cast<QScrollBar *>(watched)->triggerAction(key->key() == Qt::Key_Right
                                                                  ? QAbstractSlider::SliderSingleStepAdd
                                                                  : QAbstractSlider::SliderSingleStepSub);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // A cell box that takes the focus selects its text, so that typing
        // replaces the one character it holds.
        for (QLineEdit *cell : text1_) {
            if (watched == cell) {
                QTimer::singleShot(0, cell, [cell] {
                    if (cell->hasFocus())
                        cell->selectAll();
                });
                break;
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Any button pressed on a cell box feeds the length measure; the
        // box then takes the press as usual (caret, selection, menu).
        for (int k = 0; k < Form1::cellBoxes; ++k) {
            if (watched == text1_[std::size_t(k)]) {
                forward([this, k] { form_.Text1_MouseDown(k); });
                break;
            }
        }
    }
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()
        && (static_cast<QWidget *>(watched)->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
        // The splash tag takes no keyboard; a platform that activates
        // every window it shows (shown after the main window, the tag
        // would take it) has the main window back, or the box open over it.
        QWidget *modal = QApplication::activeModalWidget();
        (modal ? modal : this)->activateWindow();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (ui_.quitRequested()) {
        event->accept();
        return;
    }
    // The same confirmation as EXIT; the window stays unless the user said OK.
    forward([this] { form_.Command2_Click(); });
    if (ui_.quitRequested())
        event->accept();
    else
        event->ignore();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The model knows where the window stands (the splash tag follows it).
    form_.Left = twips(x());
    form_.Top = twips(y());
}

} // namespace zelvo
