// The hold-to-talk controls on the virtual clock: taps of one-kind combinations under 200 ms
// record nothing, the others start at once (a started gesture claims its Alt from the menu
// bar, a tap does not), a combination needs a key release in the window before it, another
// letter and the window's deactivation end and send the message, a recording of the voice
// button stops at any key, the status bar's press records or clicks by its length, an
// invisible member starts nothing, and the script's onShortCut is not reached.
#include "tests/TestRowName.h"
#include "tests/rooms/voice/ChatRoomVoiceFixture.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

using S = TModifierSide;
using voice_keys::kDelayedStartMs;

constexpr QStringView kStartSound = u"sound record_start.ogg";
constexpr QStringView kStopSound = u"sound record_stop.ogg";

struct TComboRow {
  const char* Name;
  qint32 Method;
  std::vector<S> Sides; // pressed in this order
};
void PrintTo(const TComboRow& row, std::ostream* out)
{
  *out << row.Name;
}

class VoiceKeys : public ChatRoomVoiceFixture {
protected:
  void holdAll(const std::vector<S>& aSides)
  {
    for (S side : aSides)
      keys().sideKeyDown(side);
  }
  void releaseAll(const std::vector<S>& aSides)
  {
    for (auto it = aSides.rbegin(); it != aSides.rend(); ++it)
      keys().sideKeyUp(*it);
  }
};

class DelayedCombination : public VoiceKeys, public testing::WithParamInterface<TComboRow> {};

TEST_P(DelayedCombination, ATapRecordsNothingAndAHoldRecordsAfterTheDelay)
{
  const TComboRow& row = GetParam();
  talk(row.Method);
  tap('A');
  holdAll(row.Sides);
  wait(kDelayedStartMs - 1);
  EXPECT_FALSE(recording());
  releaseAll(row.Sides);
  wait(kDelayedStartMs);
  EXPECT_FALSE(recording());
  EXPECT_EQ(sounds(), QStringList());
  EXPECT_TRUE(fRoom->Sent().empty());
  // A tap is the user's own key: released alone, Alt enters the menu bar.
  EXPECT_EQ(window().heldAltClaims(), 0);

  holdAll(row.Sides);
  wait(kDelayedStartMs);
  EXPECT_TRUE(recording());
  EXPECT_EQ(sounds(), QStringList{kStartSound.toString()});
  // The hold is the program's gesture: its release must not enter the menu bar.
  EXPECT_EQ(window().heldAltClaims(), 1);
}

INSTANTIATE_TEST_SUITE_P(Values,
                         DelayedCombination,
                         testing::Values(TComboRow{"RightAlt", 1, {S::RightAlt}},
                                         TComboRow{"LeftAlt", 2, {S::LeftAlt}},
                                         TComboRow{"RightCtrl", 3, {S::RightCtrl}},
                                         TComboRow{"LeftCtrl", 4, {S::LeftCtrl}},
                                         TComboRow{"AltOnTheLeft", 5, {S::LeftAlt}},
                                         TComboRow{"CtrlOnTheRight", 6, {S::RightCtrl}}),
                         test_rows::TNameFrom<&TComboRow::Name>());

class ImmediateCombination : public VoiceKeys, public testing::WithParamInterface<TComboRow> {};

TEST_P(ImmediateCombination, StartsWithItsLastKey)
{
  const TComboRow& row = GetParam();
  talk(row.Method);
  tap('A');
  for (size_t i = 0; i + 1 < row.Sides.size(); ++i) {
    keys().sideKeyDown(row.Sides[i]);
    EXPECT_FALSE(recording()) << "after key " << i;
    EXPECT_EQ(window().heldAltClaims(), 0) << "after key " << i;
  }
  keys().sideKeyDown(row.Sides.back());
  EXPECT_TRUE(recording());
  EXPECT_EQ(sounds(), QStringList{kStartSound.toString()});
  EXPECT_EQ(window().heldAltClaims(), 1);
}

INSTANTIATE_TEST_SUITE_P(Values,
                         ImmediateCombination,
                         testing::Values(TComboRow{"BothAlts", 7, {S::LeftAlt, S::RightAlt}},
                                         TComboRow{"BothCtrls", 8, {S::RightCtrl, S::LeftCtrl}},
                                         TComboRow{"BothShifts", 9, {S::LeftShift, S::RightShift}},
                                         TComboRow{"RightAltRightCtrl", 10, {S::RightAlt, S::RightCtrl}},
                                         TComboRow{"LeftAltLeftCtrl", 11, {S::LeftCtrl, S::LeftAlt}},
                                         TComboRow{"AltCtrl", 12, {S::RightAlt, S::LeftCtrl}},
                                         TComboRow{"RightAltRightShift", 13, {S::RightShift, S::RightAlt}},
                                         TComboRow{"LeftAltLeftShift", 14, {S::LeftAlt, S::LeftShift}},
                                         TComboRow{"AltShift", 15, {S::LeftAlt, S::RightShift}},
                                         TComboRow{"RightCtrlRightShift", 16, {S::RightCtrl, S::RightShift}},
                                         TComboRow{"LeftCtrlLeftShift", 17, {S::LeftShift, S::LeftCtrl}},
                                         TComboRow{"CtrlShift", 18, {S::LeftCtrl, S::LeftShift}},
                                         TComboRow{"RightAltCtrlShift", 19, {S::RightAlt, S::RightCtrl, S::RightShift}},
                                         TComboRow{"LeftAltCtrlShift", 20, {S::LeftShift, S::LeftCtrl, S::LeftAlt}},
                                         TComboRow{"AltCtrlShift", 21, {S::RightShift, S::LeftAlt, S::RightCtrl}}),
                         test_rows::TNameFrom<&TComboRow::Name>());

TEST_F(VoiceKeys, ACombinationBeforeAnyKeyReleaseInTheWindowStartsNothing)
{
  talk(7);
  hold({S::LeftAlt, S::RightAlt});
  wait(kDelayedStartMs);
  EXPECT_FALSE(recording());
  release({S::RightAlt});
  hold({S::RightAlt});
  EXPECT_TRUE(recording());
}

TEST_F(VoiceKeys, AnotherLetterWhileHoldingEndsAndSendsTheMessage)
{
  talk(7);
  tap('A');
  hold({S::LeftAlt, S::RightAlt});
  ASSERT_TRUE(recording());
  capture(kShortestBlocks);
  keys().keyDown('B', kShiftAlt);
  EXPECT_FALSE(recording());
  ASSERT_EQ(fRoom->Sent().size(), 1u);
  EXPECT_TRUE(fRoom->Sent()[0].Last);
  EXPECT_EQ(sounds(), (QStringList{kStartSound.toString(), kStopSound.toString()}));
}

TEST_F(VoiceKeys, TheWindowsDeactivationSendsTheMessage)
{
  talk(7);
  tap('A');
  hold({S::LeftAlt, S::RightAlt});
  capture(kShortestBlocks);
  window().deactivateByUser();
  EXPECT_FALSE(recording());
  ASSERT_EQ(fRoom->Sent().size(), 1u);
  EXPECT_TRUE(fRoom->Sent()[0].Last);
  // The sides held are forgotten with the window: coming back, nothing counts as held.
  window().activateByUser();
  EXPECT_FALSE(TGuiPlatform::installed()->modifierKeys().isKeyDown(S::LeftAlt));
}

TEST_F(VoiceKeys, ARecordingOfTheVoiceButtonStopsAtAnyKey)
{
  for (quint16 key : {quint16('A'), kVkMenu}) {
    talk(9);
    ASSERT_TRUE(fPanel->startVoiceRecording());
    capture(kShortestBlocks);
    keys().keyDown(key, key == kVkMenu ? kShiftAlt : 0);
    EXPECT_FALSE(recording()) << key;
    EXPECT_EQ(fRoom->Sent().size(), 1u) << key;
    closeAll();
  }
}

TEST_F(VoiceKeys, AStatusBarPressUnderTheDelayIsTheStatusBarsClick)
{
  talk(voice_keys::kStatusBar);
  fRoom->StatusBarMouseDown(fRoom, TMouseButton::mbLeft, 0, 1, 1);
  wait(kDelayedStartMs - 1);
  fRoom->StatusBarMouseUp(fRoom, TMouseButton::mbLeft, 0, 1, 1);
  wait(kDelayedStartMs);
  EXPECT_FALSE(recording());
  EXPECT_EQ(sounds(), QStringList());
  EXPECT_FALSE(fRoom->VoiceHold());
}

TEST_F(VoiceKeys, ALongerStatusBarPressRecordsUntilItsRelease)
{
  talk(voice_keys::kStatusBar);
  fRoom->StatusBarMouseDown(fRoom, TMouseButton::mbLeft, 0, 1, 1);
  wait(kDelayedStartMs);
  ASSERT_TRUE(recording());
  capture(kShortestBlocks);
  fRoom->StatusBarMouseUp(fRoom, TMouseButton::mbLeft, 0, 1, 1);
  EXPECT_FALSE(recording());
  EXPECT_EQ(fRoom->Sent().size(), 1u);
}

TEST_F(VoiceKeys, AnInvisibleMemberStartsNothingByKeysOrStatusBar)
{
  talk(7);
  fRoom->User()->SetInvisible(true);
  tap('A');
  hold({S::LeftAlt, S::RightAlt});
  EXPECT_FALSE(recording());
  closeAll();
  talk(voice_keys::kStatusBar);
  fRoom->User()->SetInvisible(true);
  fRoom->StatusBarMouseDown(fRoom, TMouseButton::mbLeft, 0, 1, 1);
  wait(kDelayedStartMs);
  EXPECT_FALSE(recording());
}

// Kept quirk TChatRoomQuirk::ShortCutUnreached, whatever the voice method: the script's onShortCut hears
// nothing, while the chat switch of the manage menu still answers its shortcut.
class ShortCutUnreachedQuirk : public VoiceKeys, public testing::WithParamInterface<qint32> {};

TEST_P(ShortCutUnreachedQuirk, ScriptsShortCutUnreachedWhileMenuShortCutsWork)
{
  constexpr quint16 kCtrlS = kShortCutCtrl | 'S';
  talk(GetParam());
  // The script takes the shortcut when it is asked (its answer consumes a key)...
  ASSERT_TRUE(fRoom->DoShortCut(kCtrlS));
  // ...but the window's keys never ask it: the key goes on to the control.
  EXPECT_NE(keys().keyDown('S', kShiftCtrl), 0);
  TConfigParam* chat = fRoom->User()->PublicSection()->find(u"chat"_s);
  ASSERT_NE(chat, nullptr);
  const bool chatBefore = varToBoolean(chat->GetValue());
  ASSERT_TRUE(fPlatform->pressShortCut(fRoom->ScreenForm()->NativeWindow(), kShortCutCtrl | (kVkF1 + 4)));
  wait(200);
  EXPECT_NE(varToBoolean(chat->GetValue()), chatBefore);
}

INSTANTIATE_TEST_SUITE_P(Methods,
                         ShortCutUnreachedQuirk,
                         testing::Values(0, 9, voice_keys::kStatusBar),
                         [](const testing::TestParamInfo<qint32>& aInfo) {
                           return "Method" + std::to_string(aInfo.param);
                         });

} // namespace
} // namespace room_test
