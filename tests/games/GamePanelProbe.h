// What the game panel suites read and do on the headless recording backend: a key pressed on
// the control that has the focus, a control's accessible name, and the name-change events a
// screen reader received for it.
#pragma once

#include "cross_controls/base/CustomControl.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/HeadlessNativeControl.h"

#include <gtest/gtest.h>

namespace game_panel_probe {

// The key goes down and up on the control that has the focus; what the handlers left of it.
inline quint16 press(THeadlessGuiPlatform& aPlatform, quint16 aKey, TShiftState aShift)
{
  THeadlessNativeControl* focused = aPlatform.focusedControl();
  EXPECT_NE(focused, nullptr);
  if (!focused)
    return aKey;
  const quint16 left = focused->keyDown(aKey, aShift);
  focused->keyUp(aKey, aShift);
  return left;
}

inline QString nameOf(const TCustomControl& aControl)
{
  return aControl.Obj()->accRecord().Name;
}

// The name-change events raised with the control's present name since the events were cleared.
inline int nameEvents(const THeadlessGuiPlatform& aPlatform, const TCustomControl& aControl)
{
  int count = 0;
  for (const auto& entry : aPlatform.accEvents())
    if (entry.Event == TAccEvent::NameChange && entry.Record.Name == nameOf(aControl))
      ++count;
  return count;
}

} // namespace game_panel_probe
