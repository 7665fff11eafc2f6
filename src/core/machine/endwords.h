#pragma once

#include "machine/runoutcome.h"

#include <QString>

namespace zelvo {

// The words a run's end is shown with in the information line, the run
// picture and a graded case: "FINITO", "STATO VUOTO", "Tabella vuota",
// "CICLO". Empty for an end that has no word of its own (a run that did
// all its steps, a failure shown by the error box).
QString endWord(RunEnd end);

} // namespace zelvo
