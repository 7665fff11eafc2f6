/*
 * Gives each run end its shown word, empty for ends that have none, and builds the loop line from
 * that word.
 */
#include "machine/endwords.h"

namespace zelvo {

QString endWord(RunEnd end)
{
    switch (end) {
    case RunEnd::Finished:
        return QStringLiteral("FINITO");
    case RunEnd::EmptyState:
        return QStringLiteral("STATO VUOTO");
    case RunEnd::EmptyTable:
        return QStringLiteral("Tabella vuota");
    case RunEnd::Loop:
        return QStringLiteral("CICLO");
    case RunEnd::Stopped:
    case RunEnd::BadTable:
    case RunEnd::FailedLeft:
    case RunEnd::FailedRight:
    case RunEnd::TapeTooLong:
        break;
    }
    // Stopped and the failure ends break out of the switch and get an empty text.
    return {};
}

QString loopText(qint64 step, qint64 period)
{
    const QString said = QStringLiteral(": dal passo %1 la macchina ripete il passo %2 (periodo %3): non si fermera' mai");
    // The repeated step is step minus period: step 120 with period 20 names step 100.
    return endWord(RunEnd::Loop) + said.arg(step).arg(step - period).arg(period);
}

} // namespace zelvo
