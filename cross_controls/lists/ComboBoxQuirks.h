// Kept quirks of the combo box: behaviour that looks wrong but layouts rely on, each tested by
// its name (tests/cross_controls/leaves/EditControlsTest.cpp).
#pragma once

#include <QtGlobal>

enum class TComboBoxQuirk : quint8 {
  // The measurement ignores the combo box's own font size: it measures on the combo box's
  // drawing canvas, which never takes the control's font, so a larger fontSize does not widen
  // it.
  MeasuresInTheDefaultFont,
};
