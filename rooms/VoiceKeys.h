// The hold-to-talk controls of the general setting games.send_voice_method: 0 the voice
// button alone, 1 to 21 a combination of modifier keys held in the room's window, 22 the left
// mouse button held on the window's status bar.
//
// A modifier written "Alt", "Ctrl" or "Shift" means that key on either side (the other side
// may be down too); "left ..." and "right ..." mean that side is down; every side a
// combination does not name must be up. Per kind (Alt, Ctrl, Shift): when the combination
// names the kind on either side, the kind's key (either side) must be down; otherwise the left
// key is down exactly when the combination names the left side and the right key exactly when
// it names the right side. All three kinds must pass.
#pragma once

#include "platform/ModifierKeys.h"

#include <QtGlobal>

namespace voice_keys {

// The values of games.send_voice_method.
constexpr qint32 kButtonOnly = 0;
constexpr qint32 kFirstCombination = 1;
// Combinations of one modifier kind: a tap of them is an ordinary key press, so their start
// waits kDelayedStartMs for the key to stay down.
constexpr qint32 kLastSingleKind = 6;
constexpr qint32 kLastCombination = 21;
constexpr qint32 kStatusBar = 22;
// How long a keyboard or status-bar start waits for the press to last (ms).
constexpr qint32 kDelayedStartMs = 200;

// The modifier sides down, one bit per TModifierSide.
using TSidesDown = quint8;
constexpr TSidesDown sideBit(TModifierSide side)
{
  return TSidesDown(1u << quint8(side));
}
// The sides the platform reports down now.
TSidesDown sidesDown(const TModifierKeys& keys);

// Whether the sides down make combination aValue (false outside 1 to 21).
bool combinationDown(qint32 aValue, TSidesDown aDown);

} // namespace voice_keys
