// What the dice data needs of the dice panels that build on it: the control that shows a die.
// The dice panels' die controls implement it (DiceExItem.h); while a die has no control, the
// die's focus, update and colour calls do nothing, it draws no picture, and its caption comes
// from the data's caption routine alone.
//
// Main thread only.
#pragma once

#include <QtGlobal>

// The control of a die in a dice panel. Its picture goes through the framework's
// IExDataImageElement on the same object. The control clears its die's link
// (TDice::setItem(nullptr)) when it is destroyed, so that a die never points at a freed control.
class IDiceControl {
public:
  virtual ~IDiceControl() = default;
  virtual void setFocus() = 0;
  // The control has the keyboard focus.
  virtual bool Focused() const = 0;
  // Caption and description again.
  virtual void Update() = 0;
  virtual void Repaint() = 0;
  virtual void SetBackgroundColor(qint32 aValue) = 0;
};
