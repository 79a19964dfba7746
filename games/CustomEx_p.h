// What the game panels' sources share: the place a new item or panel starts at, and a guard
// that holds a re-entrancy flag for one routine.
//
// Main thread only.
#pragma once

#include "cross_controls/forms/Panel.h"

namespace custom_ex {

// In the flow, shown, not transparent.
inline TPanelPlace flowPlace()
{
  return TPanelPlace{false, true, -1, -1, -1, -1};
}

// Sets the flag and clears it on leaving, also when a script error passes out.
class TFlagGuard {
public:
  explicit TFlagGuard(bool& aFlag) : fFlag(aFlag) { fFlag = true; }
  ~TFlagGuard() { fFlag = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
  bool& fFlag;
};

} // namespace custom_ex
