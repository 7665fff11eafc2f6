#pragma once

#include "app/actions.h"
#include "base/failure.h"
#include "app/form1.h"
#include "appsetup.h"
#include "qtui.h"

#include <QElapsedTimer>
#include <QFont>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QShortcut;

namespace zelvo {

struct ControlSpec;
class AuxWindowWidget;
class DiagramWindow;
class RunPictureWindow;
class PictureView;
class RuleTableEdit;
class ScratchFolder;
class ShapeControl;
class StepsWindow;
class ProveWindow;

// The auxiliary windows of form, in the order they are shown in
// (form1windows.cpp).
std::vector<std::unique_ptr<AuxWindowWidget>> form1AuxWindows(Form1 &form);

// The main window "Macchina di Turing - Zelvo Pro.": shows the Form1 model
// and forwards the user's typing and clicks to it. Every control carries
// its model name as objectName ("Text1(16)", "Command1", "HScroll2", ...).
// Its parts live by job: mainwindow.cpp (making, events), controlfactory.cpp
// (controls from the control table), menubar.cpp (menus from menus.h),
// binding.cpp (boxes bound to the model, syncFromModel), runtoenddriver.cpp
// (the run to the end) and form1windows.cpp (the auxiliary windows).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    Form1 &form() { return form_; }
    QtUi &qtUi() { return ui_; }
    DiagramWindow &diagramWindow();         // made when first asked for
    RunPictureWindow &runPictureWindow();   // made when first asked for
    ProveWindow *proveWindow() { return proveWindow_.get(); } // none until first opened

    // Shows the model's current state in every widget. A widget is set only
    // where its value differs from the model, so the caret of a box being
    // typed into stays put and a tick that changed nothing costs nearly
    // nothing.
    void syncFromModel();

    // Timer1's tick: the status strip moves on. It changes nothing but the
    // strip and the splash tag, so outside a handler only they are shown
    // again; inside one (a box open in it, or a yield) the whole window is,
    // as after any handler.
    void tick();

    // The machine the program was started with: LOAD of that file, as if
    // chosen in LOAD's dialog.
    void openMachine(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A box whose text lives in the model. shown is the model text the
    // widget holds, so a sync compares against it and not against the
    // widget's own (line-feed) form of the text.
    struct TextBinding {
        QLineEdit *line = nullptr;       // single-line box, or
        QPlainTextEdit *plain = nullptr; // multi-line box
        QString *model = nullptr;        // its text in the model
        QString shown;                   // the model text last shown or typed
        bool oneCharacter = false;       // a box that takes one typed character
        std::optional<Action> action;    // typing into it, when the core decides
    };
    // A label or button caption that lives in the model.
    struct CaptionBinding {
        QWidget *widget = nullptr;
        const QString *model = nullptr;
        QString shown;
    };

    // A menu item whose caption or state follows the model.
    struct MenuBinding {
        QAction *action = nullptr;
        const QString *text = nullptr;           // its caption in the model, if it changes
        std::optional<Action> allows;            // enabled while the core allows this
        const bool *checked = nullptr;           // checked while this is true
    };
    // A control enabled (a box: writable) while the core allows its action.
    struct ActionBinding {
        QWidget *widget = nullptr;
        Action action;
        bool shown = true;                       // enabled (writable) as shown now
    };

    void buildMenus();
    void syncPictureWindows();               // the diagram follows the machine; the menu's asks
    quint64 diagramAsked_ = 0;               // the picture items' asks already done
    quint64 runPictureAsked_ = 0;
    quint64 pictureExportAsked_ = 0;
    int firedRule() const;                   // the rule slot that last fired, 0 none
    void buildControls(QWidget *client);

    // The run to the end: its timer and the Esc key, made once; the timer
    // started when a handler began a run; one slice at each tick.
    void setUpRunDriver();
    void driveRunToEnd();
    void runSlice();

    // What the machine does (rundisplay.cpp): the rule table's marks and
    // breakpoints, the run at speed, a step at each tick of its timer, and
    // the "Passi" and "Prove" windows.
    void setUpRunDisplay();
    void driveRunAtSpeed();
    void speedTick();
    void syncRunDisplay();

    // Builds one control of the table under parent, bound to the model.
    QWidget *buildControl(const ControlSpec &spec, QWidget *parent);
    void bindText(QLineEdit *line, QPlainTextEdit *plain, QString *model, bool oneCharacter,
                  std::optional<Action> action);
    void bindCaption(QWidget *widget, const QString *model);

    // Runs one handler of the model, then shows the model. A failure
    // escaping a handler must not reach Qt; the handlers trap their own,
    // so this is the last line of defence only.
    template <typename Handler>
    void forward(Handler &&handler);

    void showText(TextBinding &binding);
    void showTypedCells();
    void syncStatusStrip();                  // the part of syncFromModel a tick can change
    void syncAuxWindows();                   // the manual, the author window, the splash tag
    void userTyped(TextBinding &binding);

    QtUi ui_;
    std::unique_ptr<ScratchFolder> scratch_; // the folder of this window's scratch file "stati"
    Form1 form_;
    QTimer timer1_;                          // Timer1: 100 ms ticks of the status strip
    bool syncing_ = false;                   // the window itself is setting widgets
    QFont boldFont_;                         // the designed font in bold, made once for every bold control

    std::vector<MenuBinding> menuItems_;
    std::vector<ActionBinding> actions_;     // controls that follow allowed()
    QShortcut *stopKey_ = nullptr;           // Esc, on while a run to the end or at speed goes on
    QTimer runTimer_;                        // drives a run to the end, a slice at each tick
    QElapsedTimer runShown_;                 // since the window last showed the run
    bool slicing_ = false;                   // a slice is under way (its error box is open)
    int handling_ = 0;                       // handlers under way (one open box or yield nests another)

    std::vector<TextBinding> texts_;
    std::vector<CaptionBinding> captions_;
    std::array<QLineEdit *, Form1::cellBoxes> text1_{};
    std::bitset<Form1::cellBoxes> typedShown_;   // the cell boxes shown as typed and not stored
    std::array<QLineEdit *, 3> text4_{};
    QPlainTextEdit *text2_ = nullptr;
    QPushButton *command1_ = nullptr;
    QPushButton *cancella_ = nullptr;
    QScrollBar *hScroll1_ = nullptr;
    QScrollBar *hScroll2_ = nullptr;
    QCheckBox *check1_ = nullptr;
    QLabel *label7_ = nullptr;
    std::array<ShapeControl *, 2> shape3_{};
    std::array<ShapeControl *, Form1::chaserSquares> shape4_{};
    PictureView *picture1_ = nullptr;
    Colour text2Back_;                       // Text2 colours as shown
    Colour text2Fore_;
    Colour label7Colour_;                    // Label7 colour as shown

    RuleTableEdit *ruleTable_ = nullptr;     // Text2 with its margin and marks
    QTimer speedTimer_;                      // drives a run at speed, a step at each tick
    std::unique_ptr<StepsWindow> stepsWindow_; // "Passi", made when first opened
    std::unique_ptr<ProveWindow> proveWindow_; // "Prove", made when first opened

    // The auxiliary windows: top-level, without owner, one of each. They
    // are made once the main window has been painted for the first time,
    // so that it shows first; until then the list is empty.
    std::vector<std::unique_ptr<AuxWindowWidget>> auxWindows_;
    bool auxWindowsAsked_ = false;           // their making waits on the event loop
    std::unique_ptr<DiagramWindow> diagramWindow_;        // "Diagramma", made when first opened
    std::unique_ptr<RunPictureWindow> runPictureWindow_;  // "Storia del nastro", made when first opened
};

template <typename Handler>
void MainWindow::forward(Handler &&handler)
{
    if (ui_.quitRequested())
        return;
    struct Handling {
        int &depth;
        explicit Handling(int &d) : depth(++d) {}
        ~Handling() { --depth; }
    } handling(handling_);
    try {
        handler();
    } catch (const Failure &failure) {
        qWarning("Zelvo Pro: errore non gestito: %s", failure.what());
    }
    syncFromModel();
    driveRunToEnd();
    driveRunAtSpeed();
}

} // namespace zelvo
