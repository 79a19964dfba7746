// The hold-to-talk combinations: see VoiceKeys.h.
#include "rooms/VoiceKeys.h"

#include <array>

namespace voice_keys {

namespace {

// What a combination asks of one modifier kind.
enum class TSides : quint8 {
  None,   // both sides up
  Left,   // the left side down, the right up
  Right,  // the right side down, the left up
  Both,   // both sides down
  Either, // either side down, the other side free
};

struct TCombination {
  TSides Alt, Ctrl, Shift;
};

// ORDER: games.send_voice_method 1 to 21.
constexpr std::array<TCombination, kLastCombination> kCombinations{{
    {TSides::Right, TSides::None, TSides::None},      // 1 right Alt
    {TSides::Left, TSides::None, TSides::None},       // 2 left Alt
    {TSides::None, TSides::Right, TSides::None},      // 3 right Ctrl
    {TSides::None, TSides::Left, TSides::None},       // 4 left Ctrl
    {TSides::Either, TSides::None, TSides::None},     // 5 Alt
    {TSides::None, TSides::Either, TSides::None},     // 6 Ctrl
    {TSides::Both, TSides::None, TSides::None},       // 7 left Alt and right Alt
    {TSides::None, TSides::Both, TSides::None},       // 8 left Ctrl and right Ctrl
    {TSides::None, TSides::None, TSides::Both},       // 9 left Shift and right Shift
    {TSides::Right, TSides::Right, TSides::None},     // 10 right Alt and right Ctrl
    {TSides::Left, TSides::Left, TSides::None},       // 11 left Alt and left Ctrl
    {TSides::Either, TSides::Either, TSides::None},   // 12 Alt and Ctrl
    {TSides::Right, TSides::None, TSides::Right},     // 13 right Alt and right Shift
    {TSides::Left, TSides::None, TSides::Left},       // 14 left Alt and left Shift
    {TSides::Either, TSides::None, TSides::Either},   // 15 Alt and Shift
    {TSides::None, TSides::Right, TSides::Right},     // 16 right Ctrl and right Shift
    {TSides::None, TSides::Left, TSides::Left},       // 17 left Ctrl and left Shift
    {TSides::None, TSides::Either, TSides::Either},   // 18 Ctrl and Shift
    {TSides::Right, TSides::Right, TSides::Right},    // 19 right Alt, right Ctrl and right Shift
    {TSides::Left, TSides::Left, TSides::Left},       // 20 left Alt, left Ctrl and left Shift
    {TSides::Either, TSides::Either, TSides::Either}, // 21 Alt, Ctrl and Shift
}};

bool kindPasses(TSides aSides, bool aLeft, bool aRight)
{
  if (aSides == TSides::Either)
    return aLeft || aRight;
  const bool wantLeft = aSides == TSides::Left || aSides == TSides::Both;
  const bool wantRight = aSides == TSides::Right || aSides == TSides::Both;
  return aLeft == wantLeft && aRight == wantRight;
}

} // namespace

TSidesDown sidesDown(const TModifierKeys& keys)
{
  TSidesDown down = 0;
  for (int i = 0; i < kModifierSideCount; ++i)
    if (keys.isKeyDown(TModifierSide(i)))
      down |= sideBit(TModifierSide(i));
  return down;
}

bool combinationDown(qint32 aValue, TSidesDown aDown)
{
  if (aValue < kFirstCombination || aValue > kLastCombination)
    return false;
  const TCombination& c = kCombinations[size_t(aValue - kFirstCombination)];
  const auto down = [aDown](TModifierSide side) { return (aDown & sideBit(side)) != 0; };
  return kindPasses(c.Alt, down(TModifierSide::LeftAlt), down(TModifierSide::RightAlt))
         && kindPasses(c.Ctrl, down(TModifierSide::LeftCtrl), down(TModifierSide::RightCtrl))
         && kindPasses(c.Shift, down(TModifierSide::LeftShift), down(TModifierSide::RightShift));
}

} // namespace voice_keys
