#pragma once

#include <QString>
#include <QStringView>

namespace zelvo {

// What a rule's move (its "va" field) does. The table writes it as text:
// "d" moves the head one cell right, "s" one cell left, "stop" halts, and
// any other text, the empty one too, is a valid move that leaves the head
// where it is. The texts are compared exactly: "D", " d" and "stop " are
// other moves. Other comes first, so that a Move made by default is the one
// of the empty text, which a slot holds before any parse.
enum class Move : quint8 { Other, Right, Left, Stop };

// The move a text stands for.
Move moveOf(QStringView va);

// The cells the head moves: +1 right, -1 left, 0 for a stop or another move.
constexpr int delta(Move move)
{
    return move == Move::Right ? 1 : move == Move::Left ? -1 : 0;
}

// The text the table writes for a move: "d", "s" or "stop"; empty for
// another move, whose own text is whatever the rule holds.
inline QString moveText(Move move)
{
    switch (move) {
    case Move::Right: return QStringLiteral("d");
    case Move::Left: return QStringLiteral("s");
    case Move::Stop: return QStringLiteral("stop");
    case Move::Other: break;
    }
    return {};
}

// True when the text holds "stop" anywhere: the Stop move, and the other
// moves that only name it ("nostop", "stop "), which leave the head where it
// is and go on to their next state. The ring diagram marks all of them with
// a stop spoke; only the Stop move halts the machine.
bool namesStop(QStringView va);

} // namespace zelvo
