// The sides of the modifier keys: whether left or right Alt, Ctrl or Shift is down now. The
// program's key events name only the kind of a modifier (Shift 16, Ctrl 17, Alt 18), while
// hold-to-talk combinations tell the sides apart.
//
// Where the desktop offers its key map (X11), the backend reads it; elsewhere (Wayland, the
// headless backend) the sides are followed from the windows' own key events and forgotten when
// a window is deactivated, since the key-up of a key released in another window never comes.
// AltGr (ISO_Level3_Shift) counts as right Alt.
//
// Main thread only.
#pragma once

#include <QtGlobal>

#include <bitset>

enum class TModifierSide : quint8 { LeftAlt, RightAlt, LeftCtrl, RightCtrl, LeftShift, RightShift };
inline constexpr int kModifierSideCount = 6;

class TModifierKeys {
public:
  virtual ~TModifierKeys();
  virtual bool isKeyDown(TModifierSide key) const = 0;
};

// The six keys as the key events told them.
class TModifierKeyTracker : public TModifierKeys {
public:
  void keyChanged(TModifierSide key, bool down) { fDown.set(size_t(key), down); }
  // Every key up: the window lost the keyboard.
  void forgetAll() { fDown.reset(); }
  bool isKeyDown(TModifierSide key) const override { return fDown.test(size_t(key)); }

private:
  std::bitset<kModifierSideCount> fDown;
};

// The virtual-key code of the key's kind (kVkMenu, kVkControl or kVkShift).
quint16 virtualKeyOf(TModifierSide key);
// The shift-state flag of the key's kind (kShiftAlt, kShiftCtrl or kShiftShift).
quint16 shiftFlagOf(TModifierSide key);
