// Whether the core allows each user action now: the one place that decides it.
#include "app/actions.h"

#include "app/form1.h"

namespace zelvo {

bool allowed(const Form1 &form, Action action)
{
    const bool running = form.runToEnd.active || form.runAtSpeed.active;
    switch (action) {
    case Action::Run:
    case Action::Reset:
    case Action::Load:
    case Action::Save:
    case Action::Import:
    case Action::Export:
    case Action::Edit:
    case Action::Erase:
    case Action::MoveTape:
    case Action::CommitTape:
    case Action::CheckTable:
    case Action::DeleteBlanks:
    case Action::StepsPerPress:
    case Action::TypeTable:
    case Action::TypeState:
    case Action::TypeCell:
    case Action::PutCase:
        return !running;
    case Action::EditCases:
    case Action::OpenCases:
    case Action::RunCases:
        return !form.prove.running();
    case Action::StopCases:
        return form.prove.running();
    case Action::RunToEnd:
        return running || !form.history.changing();
    case Action::StopRunToEnd:
        return running;
    case Action::RunAtSpeed:
        return form.runAtSpeed.active || !form.history.changing();
    case Action::Restart:
        return form.canRestart();
    case Action::RunSpeed:
    case Action::StepLimit:
    case Action::Steps:
    case Action::Follow:
    case Action::ToggleBreakpoint:
        return true;
    case Action::Undo:
        return form.history.canUndo() || form.history.typingPending(form);
    case Action::Redo:
        return form.history.canRedo();
    case Action::Exit:
    case Action::Diagram:
    case Action::Overview:
    case Action::MeasureLength:
    case Action::RotateDiagram:
    case Action::Extract:
    case Action::TypeOther:
    case Action::Manual:
    case Action::Author:
    case Action::DiagramWindow:
    case Action::RunPicture:
    case Action::ExportPicture:
    case Action::Prove:
    case Action::SaveCases:
        return true;
    }
    return false;
}

} // namespace zelvo
