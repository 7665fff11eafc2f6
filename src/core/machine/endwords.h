#pragma once

#include "machine/runoutcome.h"
#include "tape/tape.h"

#include <QString>

namespace zelvo {

// The words a run's end is shown with in the information line, the run
// picture and a graded case: "FINITO", "STATO VUOTO", "Tabella vuota",
// "CICLO". Empty for an end that has no word of its own (a run that did
// all its steps, a failure shown by the error box).
QString endWord(RunEnd end);

// The information line of a run that after `step` came back to where it was
// `period` steps before: "CICLO: dal passo ... non si fermera' mai".
QString loopText(qint64 step, qint64 period);

// The error box of RUN and CALCOLA.
inline const QString errorPrompt = QStringLiteral("Si e' verificato un errore, controllare la tabella degli stati");
inline const QString errorTitle = QStringLiteral("ERRORE");
// The error box of a run whose tape went past Tape::textLimit characters.
inline const QString tapeTooLongPrompt =
    QStringLiteral("Il nastro supera ") + QString::number(Tape::textLimit)
    + QStringLiteral(" caratteri in tutto: una regola scrive simboli troppo lunghi. Esecuzione fermata");


} // namespace zelvo
