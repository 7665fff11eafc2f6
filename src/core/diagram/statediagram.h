#pragma once

#include "base/picturebox.h"
#include "machine/ruletable.h"

namespace zelvo {

// The state circles are numbered with a 16-bit counter: a figure that would
// need more circles than it can number is refused before anything is drawn.
inline constexpr int maxStateCircles = 32767;

// The number of state circles the diagram draws for angleStep (6.28 divided
// by the largest state number): the angles 0, angleStep, 2 angleStep, ...
// reached by repeated addition, up to 6.29 - angleStep. Counting stops at
// limit + 1, so an absurd table costs no more than a legal one.
int stateCircleCount(double angleStep, int limit = maxStateCircles);

// Draws rules 1..n of table into box as the state diagram, turned by the
// scroll position hscroll1 (1..100): works out the largest state number,
// clears the box, resets its drawing state, draws every rule's stop spoke,
// self-loop or transition, and then the numbered state circles.
//
// Throws Failure, before the box is cleared, when a current state's number
// is not finite or the figure would need more than maxStateCircles circles;
// and during the drawing when a target state's number sends an angle out of
// range, leaving what was drawn so far in the box.
void drawStateDiagram(PictureBox &box, const RuleTable &table, int n, int hscroll1);

} // namespace zelvo
