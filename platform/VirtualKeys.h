// Keys as scripts and controls see them: Windows virtual-key codes of the key pressed, and the
// shortcut word that joins a key code with the Shift, Ctrl and Alt keys held. Letters and
// digits are their upper-case ASCII codes ('A' is 0x41, '0' is 0x30); the other codes are named
// below.
#pragma once

#include <QtGlobal>

constexpr quint16 kVkBack = 0x08;
constexpr quint16 kVkTab = 0x09;
constexpr quint16 kVkClear = 0x0C; // keypad 5 with Num Lock off
constexpr quint16 kVkReturn = 0x0D;
// Either Shift, either Ctrl, either Alt.
constexpr quint16 kVkShift = 0x10;
constexpr quint16 kVkControl = 0x11;
constexpr quint16 kVkMenu = 0x12;
constexpr quint16 kVkPause = 0x13;
constexpr quint16 kVkCapital = 0x14;
constexpr quint16 kVkEscape = 0x1B;
constexpr quint16 kVkSpace = 0x20;
constexpr quint16 kVkPrior = 0x21; // Page Up
constexpr quint16 kVkNext = 0x22;  // Page Down
constexpr quint16 kVkEnd = 0x23;
constexpr quint16 kVkHome = 0x24;
constexpr quint16 kVkLeft = 0x25;
constexpr quint16 kVkUp = 0x26;
constexpr quint16 kVkRight = 0x27;
constexpr quint16 kVkDown = 0x28;
constexpr quint16 kVkSnapshot = 0x2C; // Print Screen
constexpr quint16 kVkInsert = 0x2D;
constexpr quint16 kVkDelete = 0x2E;
constexpr quint16 kVk0 = 0x30;
constexpr quint16 kVk9 = 0x39;
constexpr quint16 kVkA = 0x41;
constexpr quint16 kVkZ = 0x5A;
constexpr quint16 kVkLWin = 0x5B;
constexpr quint16 kVkRWin = 0x5C;
constexpr quint16 kVkApps = 0x5D; // the context-menu key
// Keypad keys with Num Lock on.
constexpr quint16 kVkNumpad0 = 0x60;
constexpr quint16 kVkNumpad9 = 0x69;
constexpr quint16 kVkMultiply = 0x6A;
constexpr quint16 kVkAdd = 0x6B;
constexpr quint16 kVkSubtract = 0x6D;
constexpr quint16 kVkDecimal = 0x6E;
constexpr quint16 kVkDivide = 0x6F;
constexpr quint16 kVkF1 = 0x70;
constexpr quint16 kVkF10 = 0x79; // opens the active window's menu bar
constexpr quint16 kVkF24 = 0x87;
constexpr quint16 kVkNumLock = 0x90;
constexpr quint16 kVkScroll = 0x91;
// Punctuation keys, named by what they type on a US keyboard.
constexpr quint16 kVkOemSemicolon = 0xBA;
constexpr quint16 kVkOemPlus = 0xBB; // "="
constexpr quint16 kVkOemComma = 0xBC;
constexpr quint16 kVkOemMinus = 0xBD;
constexpr quint16 kVkOemPeriod = 0xBE;
constexpr quint16 kVkOemSlash = 0xBF;
constexpr quint16 kVkOemGrave = 0xC0;
constexpr quint16 kVkOemBracketLeft = 0xDB;
constexpr quint16 kVkOemBackslash = 0xDC;
constexpr quint16 kVkOemBracketRight = 0xDD;
constexpr quint16 kVkOemQuote = 0xDE;
// The extra key between left Shift and Z on 102-key keyboards.
constexpr quint16 kVkOem102 = 0xE2;

// The shortcut word: the key code in the low byte, the keys held in the high bits.
constexpr quint16 kShortCutShift = 0x2000;
constexpr quint16 kShortCutCtrl = 0x4000;
constexpr quint16 kShortCutAlt = 0x8000;
constexpr quint16 kShortCutKeyMask = 0x00FF;
