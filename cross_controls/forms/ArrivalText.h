// What a screen reader reads of a screen's window when the window becomes active, after its
// title and before the focused control: the texts a user reaches by no Tab stop. Orca reads a
// window's accessible description there (TMirvoForm::SetArrivalText sets it), so a screen's
// message, introduction or state is heard on arrival, once, instead of only by flat review.
//
// Main thread only.
#pragma once

#include <QString>

class TContainer;

// The captions of the shown labels under aRoot, in the screen's order, that neither name a
// control (a label with a focus control is read with that control) nor are Tab stops (a
// focusable label is read when Tab reaches it), each trimmed, the empty ones left out, joined
// by a blank. A hidden container hides its labels.
QString ArrivalText(const TContainer& aRoot);
