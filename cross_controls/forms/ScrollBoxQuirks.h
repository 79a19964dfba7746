// Kept quirks of the scroll box: behaviour that looks wrong but layouts rely on, each tested
// by its name (tests/cross_controls/forms/ScrollBoxTest.cpp).
#pragma once

#include <QtGlobal>

enum class TScrollBoxQuirk : quint8 {
  // The vertical overflow test subtracts PaddingLeft - PaddingRight from a child's bottom
  // edge, not the bottom padding: once the bar has widened PaddingRight, a child may reach
  // that much further below the box before it counts as overflowing.
  PaddingDifferenceInVerticalTest,
};
