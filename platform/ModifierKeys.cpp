// The sides of the modifier keys: see ModifierKeys.h.
#include "platform/ModifierKeys.h"

#include "platform/NativeControl.h"
#include "platform/VirtualKeys.h"

// Maps each modifier side to its kind, first as a key code and from that as a shift flag.
TModifierKeys::~TModifierKeys() = default;

quint16 virtualKeyOf(TModifierSide key)
{
  switch (key) {
  case TModifierSide::LeftAlt:
  case TModifierSide::RightAlt: return kVkMenu;
  case TModifierSide::LeftCtrl:
  case TModifierSide::RightCtrl: return kVkControl;
  case TModifierSide::LeftShift:
  case TModifierSide::RightShift: return kVkShift;
  }
  return 0;
}

quint16 shiftFlagOf(TModifierSide key)
{
  // Both sides fold into one kind first: RightAlt gives kVkMenu, then kShiftAlt. The default also
  // takes the 0 of an unknown side.
  switch (virtualKeyOf(key)) {
  case kVkMenu: return kShiftAlt;
  case kVkControl: return kShiftCtrl;
  default: return kShiftShift;
  }
}
