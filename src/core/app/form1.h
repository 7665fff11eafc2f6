#pragma once

#include "base/colour.h"
#include "base/picturebox.h"
#include "base/ui.h"
#include "files/fileoutcome.h"
#include "files/filesystem.h"
#include "grading/prove.h"
#include "history/machinehistory.h"
#include "machine/breakpoints.h"
#include "machine/endwords.h"
#include "machine/machine.h"
#include "machine/ruletable.h"
#include "machine/rulemarks.h"
#include "machine/runatspeed.h"
#include "machine/runoutcome.h"
#include "machine/steplog.h"
#include "machine/stepper.h"
#include "runtoend/runtoend.h"
#include "tablecheck/linecheck.h"
#include "tape/tape.h"
#include "windows/auxwindow.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <limits>
#include <memory>

namespace zelvo {

// What EDIT wrote: cells from firstCell on, one character each; the UTF-16
// units of the text that would have landed past the tape's end are dropped.
// Nothing written (cells 0) for an empty text or while EDIT is not allowed.
struct EditOutcome {
    qint64 firstCell = 0;
    qint64 cells = 0;
    qint64 dropped = 0;
};

// What the program reads of the computer around it. Tests replace these.
struct Environment {
    std::function<QDateTime()> now;        // the current moment, in any time spec (the system's: UTC)
    std::function<bool()> connectionProbe; // true when a dial-up connection is up
    std::function<QString()> computerName; // the computer's name
    QString scratchFolder;                 // folder of the parse's scratch file "stati"; empty: the current folder
    std::shared_ptr<FileSystem> fileSystem; // what SAVE writes with; the real one when empty
    static Environment system();           // the real clock, connection probe and name
};

// The main window: every box's text, every caption, colour and visibility
// that the program changes, and the window's own fields. Each user action is
// one member function; the window widgets only show this state and forward
// the user's typing and clicks. Line breaks inside texts are CR LF. The
// undo history watches it as a WatchedMachine.
class Form1 : public WatchedMachine {
public:
    Form1(Ui &ui, Environment environment = Environment::system());

    static constexpr int cellBoxes = 33;   // boxes of the tape window
    static constexpr int headBox = 16;     // the box under the head
    static constexpr int chaserSquares = 37;

    // ---- Window geometry (twips) ----------------------------------------
    int Left = 0;                    // main window's left edge on the screen
    int Top = 0;                     // main window's top edge on the screen
    int Width = 9240;                // main window's width
    int Height = 7410;               // main window's height
    int screenWidth = 9240 * 2;      // screen width, set by the window before start-up
    int screenHeight = 7410 * 2;     // screen height, set by the window before start-up

    // ---- Tape and its window ---------------------------------------------
    Tape tape;                                   // `Tape`: cells 0..10000
    std::array<QString, cellBoxes> Text1;        // the 33 visible cells; Text1[16] is the head cell
    std::array<QString, 3> Text4{"4984", "5000", "5016"}; // left edge, head, right edge: written
                                                 // from position() by setPosition alone

    // ---- Machine boxes ------------------------------------------------------
    QString Text2;                   // the rule table
    QString Text3 = "DEFAULT";       // name of the last program file
    QString Text5;                   // information line
    QString Text6 = "1";             // current state
    QString Text7 = "0\r\n";         // step counter
    QString Text8 = "0";             // fill character of ERASE
    QString Text9;                   // the computer's name
    Colour Text2BackColor = colours::white;     // table background
    Colour Text2ForeColor = colours::darkGreen; // table text colour

    // ---- Buttons, scroll bars, check box, labels ----------------------------
    QString Command1 = "RUN 1";      // RUN button caption
    int HScroll1 = 1;                // diagram rotation, 1..100
    int HScroll2 = 1;                // steps per RUN, 1..10
    int Check1 = 1;                  // "Estrai": 1 ticked, 0 not
    QString lungo = "LEN = 0";       // length measure caption
    QString pippo = "VERIF";         // VERIF/TORNA caption
    bool cancellaVisible = true;     // DEL button shown

    // ---- Status strip and decoration ----------------------------------------
    QString Label4 = "Label4";                   // time of use
    QString Label5 = "Label5";                   // clock
    QString Label6 = "Label6";                   // date
    Colour Label7 = colours::blue;               // connection lamp
    QString Label8 = "Non connesso";             // connection text
    std::array<Colour, 2> Shape3{Colour{200, 200, 200}, Colour{200, 200, 200}}; // the two lamps beside the head
    std::array<Colour, chaserSquares> Shape4{};  // the chaser column, Shape4[0] at the top

    // ---- Picture areas --------------------------------------------------------
    PictureBox Picture1;             // diagram and tape overview area

    // ---- Auxiliary windows --------------------------------------------------
    AuxWindow Form3{1275, 750};      // the splash tag
    AuxWindow form2{7890, 7560};     // the manual
    AuxWindow Autore{3150, 1650};    // the author window

    // ---- Fields ----------------------------------------------------------------
    RuleTable ruleTable;             // `RuleTable`: slots 0..255, never cleared
    int ruleTotal = 0;               // rules read by the last parse of this press
    qint16 stepsPerRun = 1;          // steps per RUN press, follows HScroll2
    QDateTime startMoment;           // start-up moment (UTC), origin of the time of use
    qint16 lenPhase = 0;             // 1: next press records the first cell; 2: the second
    qint16 lenFirstCell = 0;         // cell of the first length press
    qint16 lenSecondCell = 0;        // cell of the second length press
    qint16 chaserIndex = 0;          // square that turns red at the next chaser step
    qint16 checkMode = 0;            // 1 normal table look, 2 blanks shown as "@"
    qint16 animationTick = 0;        // phase of the lamps and clock of the chaser
    QString dlgFileName;             // last full path chosen in the file dialog
    MachineHistory history;          // the changes Annulla and Ripeti take back and do again
    RunToEnd runToEnd;               // the run to the end under way, if any
    QString Esegui = QStringLiteral("&Esegui fino alla fine"); // caption of its menu item: "&Ferma" while it runs

    // ---- The machine as one value ----------------------------------------------
    Machine machine() const;         // the tape, the boxes around it, the program, the steps per press
    MachineBoxes machineBoxes() const override; // the boxes around the tape alone
    // Puts a machine back through the window's own writers: the position
    // through setPosition, the cell boxes through the refresh and then those
    // that differ from their cells. The overload with `which` writes only the
    // cells, slots and program parts it names (the boxes always).
    void setMachine(const Machine &machine);
    void setMachine(const Machine &machine, const MachineDifference &which) override;

    // ---- Start-up and exit ----------------------------------------------------
    void Form_Load();
    void HScroll2_Change(int value);
    void Command2_Click();           // EXIT
    void final_Click();              // menu Fine
    QString savedTable;              // the rule table as last loaded or saved (empty at start-up)
    bool tableUnsaved() const;       // the table differs from it: EXIT asks once more

    // ---- Tape window ---------------------------------------------------------
    void RefreshTapeWindow();        // cells to boxes; throws Failure outside the tape
    bool CommitTapeWindow();         // boxes to cells, each box whose cell lies on the tape; false
                                     // when a box lay off it
    void ShiftTapeWindow(int delta); // commit, then move the window by delta cells
    void Image2_Click();             // 10 cells left
    void Image5_Click();             // 1 cell left
    void Image7_Click();             // commit only
    void Image6_Click();             // 1 cell right
    void Image1_Click();             // 10 cells right
    void Command3_Click();           // RESET
    const TapePosition &position() const; // the window's place; the only reader of the position boxes
    qint64 head() const { return position().head; }
    void setPosition(const TapePosition &position); // the only writer of the position boxes
    void setHead(qint64 cell);       // head at cell, window edges 16 cells either side
    void moveHead(int delta);        // position by delta, then the window refreshed as far as the tape goes

    // ---- Tape entry, erase, length, overview ----------------------------------
    void Command7_Click();           // EDIT: its input box, then editTape
    EditOutcome editTape(const QString &text); // EDIT of the text its input box gave
    void Command8_Click();           // ERASE
    void Text1_MouseDown(int index); // length measure
    void Command9_Click();           // VIEW

    // ---- Machine ------------------------------------------------------------------
    int ParseRuleTable();            // Text2 into the rule table; throws Failure
    void Command1_Click();           // RUN: runPress()
    RunOutcome runPress();           // one RUN press (machine/stepper.h)
    RunOutcome runPresses(qint64 presses, const RunOptions &options = {}); // presses without the yield

    // ---- Diagram, table check, files --------------------------------------------
    void Command6_Click();           // CALCOLA
    void pippo_Click();              // VERIF / TORNA
    void cancella_Click();           // DEL
    // After a RUN refused the table: its first faulty line and the reason,
    // which the window shows by putting the caret on that line. `serial`
    // grows with every refusal; the line is 0 when the check finds no fault.
    struct TableFault {
        TableMark mark;
        quint64 serial = 0;
    };
    TableFault tableFault;
    void Command4_Click();           // LOAD
    void Command5_Click();           // SAVE
    LoadOutcome loadMachine(const QString &path); // LOAD of the pair at path, after the dialog
    LoadOutcome openMachine(const QString &path); // as loadMachine, with LOAD's message in Text5
    SaveOutcome saveMachine(const QString &path); // SAVE under path, after the dialog

    // ---- Menu Macchina ---------------------------------------------------------
    void Esegui_Click();             // starts a run to the end, or stops the one under way
    void stopRunToEnd();             // Esc: a run to the end stops after the press under way, a run
                                     // at speed with it
    bool runToEndSlice(qint64 nanoseconds); // presses for about that long; false once the run is over
    void Annulla_Click();            // undo the last change to the machine
    void Ripeti_Click();             // do again the last change undone
    void Importa_Click();            // a machine of another simulator (app/handlers/importexport.h)
    void Esporta_Click();            // the machine written for another simulator

    // ---- What the machine does: marks, stops, steps, Ricomincia ---------------
    RuleMarks ruleMarks() const override; // the rule that fired last and the next; none once the table,
                                     // the state, the head or its cell changed since the last step
    void setRuleMarks(RuleMarks marks) override; // the marks for the machine as it stands now (a step,
                                     // Annulla and Ripeti); they hold until it changes
    Breakpoints &breakpoints();      // the breakpoint lines, moved along the edits of the table
    bool toggleBreakpoint(int line); // F9 or a click beside the table; true when the line has one now
    static QString breakpointText(int line); // the information line after a stop at a breakpoint
    static QString stepLimitText(qint64 limit); // the information line after a stop at the step limit
    qint64 stepLimit = 0;            // a run to the end stops after this many steps; 0: no limit
    void Limite_Click();             // asks for the step limit of the run to the end
    StepLog stepLog;                 // the last steps of RUN presses and runs at speed
    RunAtSpeed runAtSpeed;           // the run at speed under way, if any, and its speed
    QString Velocita = QStringLiteral("Esegui a &velocità scelta"); // its menu item: a stop while it runs
    void Velocita_Click();           // starts a run at speed, or stops the one under way
    void setRunSpeed(int stepsPerSecond);
    void Passialsecondo_Click();     // asks for the speed of the run at speed
    bool stepsWindowShown = false;   // the "Passi" window is open
    void Passi_Click();              // opens the "Passi" window
    bool followRun = true;           // the rule table scrolls to keep the marked rules in view
    void Segui_Click();              // "Segui l'esecuzione": followRun on or off
    void PassiSvuota_Click();        // "Svuota" in the "Passi" window: a new log
    bool runAtSpeedStep();           // one step of it; false once the run is over
    bool pressUnderWay() const { return pressDepth_ > 0; } // a RUN press yields between its steps
    bool canRestart() const;         // Ricomincia has a start to go back to
    // The tape and head Ricomincia goes back to; the tape and head as they
    // are when no run has begun since another change.
    const std::vector<QString> &startTape() const;
    qint64 startHead() const;
    void Ricomincia_Click();         // the machine as before the first RUN since another change

    // ---- Picture windows ------------------------------------------------------
    // Each grows when its menu item asks the window to act: show the
    // Diagramma or the Storia del nastro, or export the diagram box.
    quint64 diagramAsked = 0;
    quint64 runPictureAsked = 0;
    quint64 pictureExportAsked = 0;
    void Diagramma_Click();          // "Diagramma"
    void StoriaNastro_Click();       // "Storia del nastro…"
    void EsportaImmagine_Click();    // "Esporta immagine…": draws what CALCOLA draws when the box is empty
    // ---- Prove: the machine on many cases (grading/provemenu.cpp) ---------------
    Prove prove;                     // the cases, their verdicts and the run under way
    void Prove_Click();              // opens the Prove window
    bool addCase(const grading::Case &c);          // a new case at the end of the list
    bool setCase(int row, const grading::Case &c); // changes a case; its last verdict goes
    bool removeCase(int row);
    void ApriCasi_Click();           // "Apri casi…": the dialog, then openCases
    CasesOutcome openCases(const QString &path);   // the cases of the file at path replace the list
    void SalvaCasi_Click();          // "Salva casi…": the dialog, proposing the machine's cases file
    CasesOutcome saveCases(const QString &path);   // the list written to path
    // "Esegui tutte": every case run with the table as it is now, on a
    // thread of its own; news is called there when results are ready (it
    // must only post a wake-up). False when refused.
    bool runCases(std::function<void()> news = {});
    void stopCases();                // "Ferma": the run ends after a slice of the case under way
    bool collectCases();             // the results ready into the rows; false once no run goes on
    PutCaseOutcome putCase(int row); // the case's input on the tape as a case starts, one change

    // ---- Status strip and auxiliary windows ------------------------------------
    void Timer1_Timer();
    void Man_Click();                // MANUALE
    void AUT_Click();                // AUTORE

    Ui &ui() { return ui_; }
    Environment &environment() { return environment_; }

    // ---- What the undo history watches (history/machinehistory.h) -------------
    Parts watchedParts() const override { return {tape, ruleTable, ruleTotal, Text2, Text3, Text6}; }
    Tape &watchedTape() override { return tape; }
    StepLog &watchedStepLog() override { return stepLog; }
    MachineHistory &watchingHistory() override { return history; }

private:
    bool showWindow();               // cells to boxes up to the first cell off the tape; false there
    bool startRun(RunOutcome &outcome);
    void boundTape(RunOutcome &outcome) const;
    void showRunEnd(const RunOutcome &outcome);
    void noteTableFault();           // tableFault for the table as it is now
    int nextRule() const;            // the rule the state and head cell select, 0 none
    void markRules(int fired);       // the marks after a step, fired 0 when no rule ran now
    void noteRunStart();             // a run begins: the start Ricomincia goes back to, if new
    void noteRunEnd();               // a run ended: what the next run compares with
    bool atRestartPoint() const;     // the machine is as the last run left it
    // A RUN press, for Ricomincia and pressUnderWay(); a press handled while
    // another yields counts as the outer one.
    class RunScope {
    public:
        explicit RunScope(Form1 &form);
        ~RunScope();
        RunScope(const RunScope &) = delete;
        RunScope &operator=(const RunScope &) = delete;
    private:
        Form1 &form_;
    };
    void refreshWindowOnTape();      // refresh showing boxes off the tape empty

    Ui &ui_;
    Environment environment_;
    qint64 zoneSecond_ = std::numeric_limits<qint64>::min(); // the second zoneOffsetMs_ was read in
    qint64 zoneOffsetMs_ = 0;        // local time's offset from UTC then
    CompiledTable compiled_;         // the rule table as the stepper reads it
    TapeNumbers tapeNumbers_;        // the tape as symbol numbers of compiled_, from the last batch
    // The position, and the box texts it was last written as or read from.
    // Text put into the boxes from outside the program (as tests do) is
    // read once, when the position is next needed.
    mutable TapePosition position_;
    mutable std::array<QString, 3> positionTexts_{"4984", "5000", "5016"};

    // The marks and the machine they were made for.
    RuleMarks marks_;
    QString marksTable_;
    QString marksState_;
    qint64 marksHead_ = 0;
    QString marksCell_;
    Breakpoints breakpoints_;
    QString breakpointsTable_;       // the table text the breakpoint lines belong to

    // What a run leaves and the next run compares with: the machine as the
    // last run left it, and the start Ricomincia goes back to.
    struct MachineMark {
        quint64 tapeChanges = 0;
        TapePosition position;
        QString state;
        QString counter;
        friend bool operator==(const MachineMark &, const MachineMark &) = default;
    };
    MachineMark machineMark() const;
    int runDepth_ = 0;               // runs under way, the nested ones included
    int pressDepth_ = 0;             // RUN presses under way, the nested ones included
    bool restartValid_ = false;      // a run began since start-up
    MachineMark afterRun_;           // the machine when the last run ended
    std::vector<QString> restartTape_; // the start: cells, position, state, counter
    TapePosition restartPosition_;
    QString restartState_;
    QString restartCounter_;
};

} // namespace zelvo
