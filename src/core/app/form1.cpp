/*
 * Holds the main window's model: the real environment it reads, start-up, the machine as one
 * value, and EXIT. The constructor hides the splash tag, and Form_Load shows it, centres the
 * window, fills the tape and boxes with "0", and sets the RUN caption. machine() and
 * machineBoxes() take a snapshot in which a cell box is stored only when it differs from what a
 * refresh would show. setMachine writes a snapshot back through the window's own writers. EXIT
 * asks for confirmation, and asks a second time when the table text differs from the last loaded
 * or saved one.
 */
#include "app/actions.h"
#include "app/form1.h"

#include "base/numbers.h"
#include "status/connectionprobe.h"
#include "windows/gradient.h"

#include <QSysInfo>

namespace zelvo {

namespace {
const QString exitPrompt = QStringLiteral("Si desidera uscire ? ");
const QString exitTitle = QStringLiteral("Informazioni");
const QString unsavedPrompt = QStringLiteral("La tabella degli stati ha modifiche non salvate.\r\n"
                                             "Uscire senza salvarle? (SAVE le salva)");
} // namespace

Environment Environment::system()
{
    Environment e;
    // In UTC: reading the moment then costs no conversion to local time.
    e.now = [] { return QDateTime::currentDateTimeUtc(); };
    // Each environment has a probe of its own, with its own last reading.
    e.connectionProbe = [probe = ConnectionProbe()]() mutable { return probe(); };
    e.computerName = [] { return QSysInfo::machineHostName(); };
    e.fileSystem = FileSystem::system();
    return e;
}

Form1::Form1(Ui &ui, Environment environment) : ui_(ui), environment_(std::move(environment))
{
    // The splash tag stays hidden until Form_Load shows it and counts the showing.
    Form3.visible = false;
}

void Form1::Form_Load()
{
    Form3.visible = true;
    ++Form3.showCount;
    GradientFill(Form3, Colour{0, 0, 255}.value(), 255, 255);

    // Centres the window: with a 18480 screen width and a 9240 window width, Left is 9240 - 4620 =
    // 4620.
    Left = screenWidth / 2 - Width / 2;
    Top = screenHeight / 2 - Height / 2;

    // Kept in UTC: each tick then converts only its own moment.
    startMoment = environment_.now().toUTC();

    GradientFill(Autore, Colour{255, 0, 0}.value(), 255, 255);
    GradientFill(form2, Colour{255, 0, 0}.value(), 255, 255);

    tape.fill(QStringLiteral("0"));
    Text1.fill(QStringLiteral("0"));

    // The caption and stepsPerRun follow HScroll2 in the same way HScroll2_Change sets them.
    Command1 = QStringLiteral("RUN ") + signedNumber(HScroll2);
    stepsPerRun = qint16(HScroll2);

    lenPhase = 1;
    chaserIndex = 1;
    checkMode = 1;
    cancellaVisible = false;

    Text9 = environment_.computerName();
    Picture1.picture = PictureBox::Picture::StartUp;
}

void Form1::HScroll2_Change(int value)
{
    // When the action is not allowed, the value, the caption and stepsPerRun all stay as they
    // were.
    if (!allowed(*this, Action::StepsPerPress))
        return;
    HScroll2 = value;
    Command1 = QStringLiteral("RUN ") + signedNumber(HScroll2);
    stepsPerRun = qint16(HScroll2);
}

Machine Form1::machine() const
{
    Machine value;
    value.tape = tape.cells();
    value.boxes = machineBoxes();
    value.table = Text2;
    value.fileName = Text3;
    value.rules = ruleTable;
    value.ruleTotal = ruleTotal;
    value.stepsPerRun = stepsPerRun;
    return value;
}

MachineBoxes Form1::machineBoxes() const
{
    MachineBoxes boxes;
    boxes.position = position();
    boxes.info = Text5;
    boxes.state = Text6;
    boxes.counter = Text7;
    // What the refresh would show in each box: the cell under it, or
    // nothing off the tape.
    static const QString none;
    // Box n shows cell left + n: with left 4984, box 16 shows cell 5000, the head. A box lying off
    // the tape is compared with the empty text.
    const qint64 left = boxes.position.left;
    for (int box = 0; box < cellBoxes; ++box) {
        const QString &text = Text1[std::size_t(box)];
        const qint64 cell = left + box;
        if (!sameText(text, Tape::isValid(cell) ? tape[cell] : none))
            boxes.cellBoxes.push_back({box, text});
    }
    return boxes;
}

void Form1::setMachine(const Machine &machine)
{
    // Names every cell from firstCell to lastCell, each stored at its own index, together with all
    // non-cell parts.
    MachineDifference all = MachineDifference::allButCells();
    all.cells.resize(Tape::cellCount);
    for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell)
        all.cells[std::size_t(cell)] = cell;
    setMachine(machine, all);
}

void Form1::setMachine(const Machine &machine, const MachineDifference &which)
{
    for (int cell : which.cells)
        tape.set(cell, machine.tape[std::size_t(cell)]);
    for (int slot : which.ruleSlots) {
        // A slot is written only when it differs from the snapshot's slot.
        if (!ruleTable.sameSlot(slot, machine.rules))
            ruleTable.setSlot(slot, machine.rules.slot(slot));
    }
    if (which.has(MachineDifference::RuleTotal))
        ruleTotal = machine.ruleTotal;
    if (which.has(MachineDifference::Table))
        Text2 = machine.table;
    if (which.has(MachineDifference::FileName))
        Text3 = machine.fileName;
    // Goes through HScroll2_Change so the RUN caption follows; that call changes nothing when the
    // action is not allowed.
    if (which.has(MachineDifference::StepsPerRun) && stepsPerRun != machine.stepsPerRun)
        HScroll2_Change(machine.stepsPerRun);

    const MachineBoxes &boxes = machine.boxes;
    // The position is set before the refresh so the boxes show the new window, and the stored cell
    // boxes are written last because the refresh overwrites every box.
    setPosition(boxes.position);
    Text5 = boxes.info;
    Text6 = boxes.state;
    Text7 = boxes.counter;
    refreshWindowOnTape();
    for (const BoxText &box : boxes.cellBoxes)
        Text1[std::size_t(box.box)] = box.text;
}

// EXIT: the confirmation as always; a table typed or changed since it was
// last loaded or saved asks once more, as the only thing EXIT would lose
// that the user wrote.
void Form1::Command2_Click()
{
    if (!allowed(*this, Action::Exit))
        return;
    // Any reply other than Ok leaves the program running.
    if (ui_.messageBox(exitPrompt, exitTitle, Ui::Buttons::OkCancel) != Ui::Reply::Ok)
        return;
    if (tableUnsaved() && ui_.messageBox(unsavedPrompt, exitTitle, Ui::Buttons::OkCancel) != Ui::Reply::Ok)
        return;
    ui_.quit();
}

bool Form1::tableUnsaved() const
{
    // An exact text comparison; since savedTable starts empty, any table typed after start-up
    // counts as unsaved.
    return Text2 != savedTable;
}

void Form1::final_Click()
{
    // The menu item goes through the same permission check and prompts as the EXIT button.
    Command2_Click();
}

} // namespace zelvo
