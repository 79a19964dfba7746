// Qt keys and virtual-key codes: see QtVirtualKeys.h.
#include "platform/qt/QtVirtualKeys.h"

#include "platform/VirtualKeys.h"

#include <QKeyEvent>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

#include <array>

namespace {

struct TKeyRow {
  quint16 VirtualKey;
  quint32 Keysym; // what a US keyboard types with it (unshifted; keypad keys with Num Lock on)
  int QtKey;      // Qt's key (for keypad rows, with Qt::KeypadModifier)
  quint8 Keycode; // the X11 keycode of its physical place, for keys whose character follows the layout
  bool Keypad;
};

// The X11 keycodes of a standard keyboard (the kernel's evdev codes plus 8, which the X server
// and Wayland compositors use alike).
constexpr quint8 kDigitKeycodes[10] = {19, 10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr quint8 kLetterKeycodes[26] = {38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,
                                        57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52};

// Keys whose place is fixed and whose name is the same in every layout, then the punctuation
// keys, which type what the layout says. ORDER VIRTUAL KEYS: a code's first row gives its keysym.
constexpr TKeyRow kSingleRows[] = {
    {kVkBack, XK_BackSpace, Qt::Key_Backspace, 0, false},
    {kVkTab, XK_Tab, Qt::Key_Tab, 0, false},
    {kVkTab, 0, Qt::Key_Backtab, 0, false},
    {kVkClear, XK_Clear, Qt::Key_Clear, 0, false},
    {kVkReturn, XK_Return, Qt::Key_Return, 0, false},
    {kVkReturn, XK_KP_Enter, Qt::Key_Enter, 0, false},
    {kVkShift, XK_Shift_L, Qt::Key_Shift, 0, false},
    {kVkControl, XK_Control_L, Qt::Key_Control, 0, false},
    {kVkMenu, XK_Alt_L, Qt::Key_Alt, 0, false},
    {kVkPause, XK_Pause, Qt::Key_Pause, 0, false},
    {kVkCapital, XK_Caps_Lock, Qt::Key_CapsLock, 0, false},
    {kVkEscape, XK_Escape, Qt::Key_Escape, 0, false},
    {kVkSpace, XK_space, Qt::Key_Space, 0, false},
    {kVkPrior, XK_Prior, Qt::Key_PageUp, 0, false},
    {kVkNext, XK_Next, Qt::Key_PageDown, 0, false},
    {kVkEnd, XK_End, Qt::Key_End, 0, false},
    {kVkHome, XK_Home, Qt::Key_Home, 0, false},
    {kVkLeft, XK_Left, Qt::Key_Left, 0, false},
    {kVkUp, XK_Up, Qt::Key_Up, 0, false},
    {kVkRight, XK_Right, Qt::Key_Right, 0, false},
    {kVkDown, XK_Down, Qt::Key_Down, 0, false},
    {kVkSnapshot, XK_Print, Qt::Key_Print, 0, false},
    {kVkInsert, XK_Insert, Qt::Key_Insert, 0, false},
    {kVkDelete, XK_Delete, Qt::Key_Delete, 0, false},
    {kVkLWin, XK_Super_L, Qt::Key_Super_L, 0, false},
    {kVkLWin, 0, Qt::Key_Meta, 0, false},
    {kVkRWin, XK_Super_R, Qt::Key_Super_R, 0, false},
    {kVkApps, XK_Menu, Qt::Key_Menu, 0, false},
    {kVkMultiply, XK_KP_Multiply, Qt::Key_Asterisk, 0, true},
    {kVkAdd, XK_KP_Add, Qt::Key_Plus, 0, true},
    {kVkSubtract, XK_KP_Subtract, Qt::Key_Minus, 0, true},
    {kVkDecimal, XK_KP_Decimal, Qt::Key_Period, 0, true},
    {kVkDecimal, XK_KP_Separator, Qt::Key_Comma, 0, true},
    {kVkDivide, XK_KP_Divide, Qt::Key_Slash, 0, true},
    {kVkNumLock, XK_Num_Lock, Qt::Key_NumLock, 0, false},
    {kVkScroll, XK_Scroll_Lock, Qt::Key_ScrollLock, 0, false},
    {kVkOemSemicolon, XK_semicolon, Qt::Key_Semicolon, 47, false},
    {kVkOemPlus, XK_equal, Qt::Key_Equal, 21, false},
    {kVkOemComma, XK_comma, Qt::Key_Comma, 59, false},
    {kVkOemMinus, XK_minus, Qt::Key_Minus, 20, false},
    {kVkOemPeriod, XK_period, Qt::Key_Period, 60, false},
    {kVkOemSlash, XK_slash, Qt::Key_Slash, 61, false},
    {kVkOemGrave, XK_grave, Qt::Key_QuoteLeft, 49, false},
    {kVkOemBracketLeft, XK_bracketleft, Qt::Key_BracketLeft, 34, false},
    {kVkOemBackslash, XK_backslash, Qt::Key_Backslash, 51, false},
    {kVkOemBracketRight, XK_bracketright, Qt::Key_BracketRight, 35, false},
    {kVkOemQuote, XK_apostrophe, Qt::Key_Apostrophe, 48, false},
    {kVkOem102, XK_less, Qt::Key_Less, 94, false},
};

constexpr int kFunctionKeys = kVkF24 - kVkF1 + 1;
constexpr int kKeypadDigits = kVkNumpad9 - kVkNumpad0 + 1;

// The one table: digits, letters, F1 to F24, keypad digits, then the single rows.
constexpr auto kRows = [] {
  std::array<TKeyRow, 10 + 26 + kFunctionKeys + kKeypadDigits + std::size(kSingleRows)> rows{};
  std::size_t n = 0;
  for (int i = 0; i < 10; ++i)
    rows[n++] = {quint16(kVk0 + i), quint32(XK_0 + i), Qt::Key_0 + i, kDigitKeycodes[i], false};
  for (int i = 0; i < 26; ++i)
    rows[n++] = {quint16(kVkA + i), quint32(XK_a + i), Qt::Key_A + i, kLetterKeycodes[i], false};
  for (int i = 0; i < kFunctionKeys; ++i)
    rows[n++] = {quint16(kVkF1 + i), quint32(XK_F1 + i), Qt::Key_F1 + i, 0, false};
  for (int i = 0; i < kKeypadDigits; ++i)
    rows[n++] = {quint16(kVkNumpad0 + i), quint32(XK_KP_0 + i), Qt::Key_0 + i, 0, true};
  for (const TKeyRow& row : kSingleRows)
    rows[n++] = row;
  return rows;
}();

} // namespace

quint16 virtualKeyForQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
  if (qtKey == 0 || qtKey == Qt::Key_unknown)
    return 0;
  // 1. Keypad keys that type with Num Lock on; without it they are the navigation keys below.
  if (modifiers & Qt::KeypadModifier)
    for (const TKeyRow& row : kRows)
      if (row.Keypad && row.QtKey == qtKey)
        return row.VirtualKey;
  // 2. A Latin letter of the active layout.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    return quint16(kVkA + (qtKey - Qt::Key_A));
  // 3. Any other key that types a character: its physical place.
  if (nativeScanCode != 0 && nativeScanCode <= 0xFF)
    for (const TKeyRow& row : kRows)
      if (row.Keycode == nativeScanCode)
        return row.VirtualKey;
  // 4. Keys Qt names alike in every layout (and characters of unknown place, as on a US keyboard).
  for (const TKeyRow& row : kRows)
    if (!row.Keypad && row.QtKey == qtKey)
      return row.VirtualKey;
  return 0;
}

quint16 virtualKeyOf(const QKeyEvent& event)
{
  return virtualKeyForQtKey(event.key(), event.modifiers(), event.nativeScanCode());
}

TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier)
    shift |= kShiftShift;
  if (modifiers & Qt::AltModifier)
    shift |= kShiftAlt;
  if (modifiers & Qt::ControlModifier)
    shift |= kShiftCtrl;
  if (buttons & Qt::LeftButton)
    shift |= kShiftLeft;
  if (buttons & Qt::RightButton)
    shift |= kShiftRight;
  if (buttons & Qt::MiddleButton)
    shift |= kShiftMiddle;
  return shift;
}

quint32 keysymForVirtualKey(quint32 virtualKey)
{
  for (const TKeyRow& row : kRows)
    if (row.VirtualKey == virtualKey && row.Keysym != 0)
      return row.Keysym;
  return 0;
}

QKeyCombination qtKeyCombinationOf(quint16 shortCut)
{
  const quint16 virtualKey = shortCut & kShortCutKeyMask;
  for (const TKeyRow& row : kRows) {
    if (row.VirtualKey != virtualKey || row.QtKey == 0)
      continue;
    Qt::KeyboardModifiers modifiers = row.Keypad ? Qt::KeypadModifier : Qt::NoModifier;
    if (shortCut & kShortCutShift)
      modifiers |= Qt::ShiftModifier;
    if (shortCut & kShortCutCtrl)
      modifiers |= Qt::ControlModifier;
    if (shortCut & kShortCutAlt)
      modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, Qt::Key(row.QtKey));
  }
  return QKeyCombination();
}
