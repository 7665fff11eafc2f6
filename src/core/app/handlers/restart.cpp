#include "app/actions.h"
#include "app/form1.h"
#include "history/machinehistory.h"

namespace zelvo {

// ---- Ricomincia -------------------------------------------------------------
//
// Runs (RUN presses, a run to the end, a run at speed) note the machine as
// they leave it. A run that finds the machine otherwise (EDIT, ERASE, LOAD,
// RESET, an arrow, Annulla, typing a state or a committed cell) begins a new
// start: the tape, head, state and counter as they are then. Ricomincia puts
// that start back.

Form1::MachineMark Form1::machineMark() const
{
    return {tape.revision(), position(), Text6, Text7};
}

Form1::RunScope::RunScope(Form1 &form) : form_(form)
{
    ++form_.pressDepth_;
    if (form_.runDepth_++ == 0)
        form_.noteRunStart();
}

Form1::RunScope::~RunScope()
{
    --form_.pressDepth_;
    if (--form_.runDepth_ == 0)
        form_.noteRunEnd();
}

void Form1::noteRunStart()
{
    if (restartValid_ && machineMark() == afterRun_)
        return;
    restartValid_ = true;
    restartTape_ = tape.cells();
    restartPosition_ = position();
    restartState_ = Text6;
    restartCounter_ = Text7;
}

void Form1::noteRunEnd()
{
    afterRun_ = machineMark();
}

// A run since the machine last changed otherwise began from the start that
// Ricomincia keeps; with none, the machine as it is now is its own start.
bool Form1::atRestartPoint() const
{
    return restartValid_ && machineMark() == afterRun_;
}

const std::vector<QString> &Form1::startTape() const
{
    return atRestartPoint() ? restartTape_ : tape.cells();
}

qint64 Form1::startHead() const
{
    return atRestartPoint() ? restartPosition_.head : head();
}

bool Form1::canRestart() const
{
    return restartValid_ && !history.changing();
}

// One change for Annulla: the cells that differ from the start, the window
// and its boxes, the state and the counter. The information line, which
// spoke of the run, is cleared, and the "Passi" log begins again.
void Form1::Ricomincia_Click()
{
    if (!allowed(*this, Action::Restart))
        return;
    const MachineChange change(*this);
    const std::vector<QString> &cells = tape.cells();
    for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell) {
        const QString &start = restartTape_[std::size_t(cell)];
        const QString &now = cells[std::size_t(cell)];
        if (start.constData() != now.constData() || start.isNull() != now.isNull())
            tape.set(cell, start);
    }
    setPosition(restartPosition_);
    refreshWindowOnTape();
    Text6 = restartState_;
    Text7 = restartCounter_;
    Text5 = QString();
    stepLog.restart();
}

} // namespace zelvo
