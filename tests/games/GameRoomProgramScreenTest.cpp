// The game room screen's program with the real screen: nim21 opened as a development room,
// once on the instance that manages (serves) it and once on a client its loader connects. On
// both the glued program compiles and its initialisation binds the generated routines; the
// presence flags and the control's bots follow the package; the game's own routines run (the
// status text, the bot's rule).
#include "config/LiveRef.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/GameRoomInterf.h"
#include "games/GameScripts.h"
#include "rooms/CustomRoomFactory.h"
#include "rooms/RoomForms.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameRoomProgramFixture.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <algorithm>

namespace room_test {
namespace {

// The program binds self.onStart and self.onOver: it runs once the screen's script interface
// registers them.
bool screenEventsRegistered()
{
  const auto& events = TGameRoomInterf::ScriptClassInfo().Events;
  return std::any_of(events.begin(), events.end(), [](const TEventInfo& e) {
    return e.Name.compare(u"OnStart"_s, Qt::CaseInsensitive) == 0;
  });
}

class GameRoomProgramScreenTest : public RoomInterfFixture, public testing::WithParamInterface<bool> {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    if (!screenEventsRegistered())
      GTEST_SKIP() << "the game room screen's script interface (OnStart, OnOver) has not landed";
    static const bool registered = [] {
      RegisterGlobalGameScripts();
      RegisterGameRoomInterfScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
    screen_test::copyTree(game_program_test::nim21Dir(), Dirs.Dev + u"/rgam/nim21"_s);
    Main->SetRoomFactory(
        TRoomKind::Game,
        roomFactoryOf(
            TGameRoomInterf::kKind,
            []() -> TMirvoForm* { return new TGameRoomForm(); },
            [](const TRoomStart& aStart) -> TGuiInterf* { return new TGameRoomInterf(aStart); },
            [](const TGuiInterf& aScreen) { return dynamic_cast<const TGameRoomInterf*>(&aScreen) != nullptr; }));
  }

  // The room of the instance the row asks for, after the queue ran; nullptr (with the message
  // boxes as failures) when it closed.
  TGameRoomInterf* openNim21(bool aServer)
  {
    auto* manager = dynamic_cast<TGameRoomInterf*>(Main->startGameRoom(u"@nim21"_s, 0));
    const TLiveRef<TGameRoomInterf> managerAlive(manager);
    drain();
    TGameRoomInterf* room = managerAlive.get();
    if (room && !aServer) {
      confirmSettings(*room);
      std::vector<TGameRoomInterf*> before = openRooms();
      room->RoomDev()->ConnectClient();
      drain();
      room = nullptr;
      for (TGameRoomInterf* open : openRooms())
        if (std::find(before.begin(), before.end(), open) == before.end())
          room = open;
    }
    // A room whose program fails closes with the error in a message box.
    for (const auto& box : dialogs().messages())
      ADD_FAILURE() << box.Text.toStdString();
    return room;
  }

  static std::vector<TGameRoomInterf*> openRooms()
  {
    std::vector<TGameRoomInterf*> rooms;
    for (int i = 0; InterfaceList && i < InterfaceList->Count(); ++i)
      if (auto* room = dynamic_cast<TGameRoomInterf*>(InterfaceList->GetObject(i)))
        rooms.push_back(room);
    return rooms;
  }
};

TEST_P(GameRoomProgramScreenTest, Nim21CompilesAndBindsItsRoutines)
{
  TGameRoomInterf* room = openNim21(GetParam());
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->Room()->isServer(), GetParam());
  ASSERT_NE(room->Scripter(), nullptr);
  THtScriptParser& engine = room->Scripter()->Engine();
  for (const QString& routine : {u"___nim21_player_turn"_s,
                                 u"___nim21_bot_control"_s,
                                 u"___nim21_start_control"_s,
                                 u"___nim21_start_interface"_s,
                                 u"___get_timeout_num"_s,
                                 u"___get_status_str_interface"_s,
                                 u"nim21ShowView"_s})
    EXPECT_NE(engine.FindFunction(routine), nullptr) << routine.toStdString();
  EXPECT_EQ(engine.FindFunction(u"___get_timeout_bool"_s), nullptr);
  EXPECT_TRUE(room->StatusStrExists());
  EXPECT_TRUE(room->PlayerPublicExists());
  EXPECT_TRUE(room->StartExists());
  EXPECT_TRUE(room->TurnFlag());
  EXPECT_FALSE(room->PlayerPrivateExists());
  EXPECT_FALSE(room->GiveUpExists());
  EXPECT_TRUE(room->GameCtrl()->BotsSupported());
  EXPECT_EQ(room->GameCtrl()->botWorkMode(), TBotWorkMode::bwmWhenActivated);
  // The status text of a heap of 17 with nobody to move.
  const TVariant status = engine.RunFunction(u"___get_status_str_interface"_s, {TVariant(qint64(17)), TVariant(true)});
  EXPECT_EQ(varToStr(status), u"17 sticks left"_s);
}

INSTANTIATE_TEST_SUITE_P(Instances,
                         GameRoomProgramScreenTest,
                         testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& aInfo) { return aInfo.param ? "Serving" : "Client"; });

// The bot's rule: on a heap of 8 or fewer it leaves 4k + 1 sticks where it can (at least one
// taken); on a larger heap it takes 1 to 3 at random.
class GameRoomBotRuleTest : public GameRoomProgramScreenTest {};

TEST_F(GameRoomBotRuleTest, TheBotTakesTheWinningTakeOnASmallHeap)
{
  TGameRoomInterf* room = openNim21(true);
  ASSERT_NE(room, nullptr);
  THtScriptParser& engine = room->Scripter()->Engine();
  const auto take = [&engine](qint32 aHeap) {
    return varToInteger(engine.RunFunction(u"nim21BotTake"_s, {TVariant(aHeap)}));
  };
  struct TRow {
    qint32 Heap, Take;
  };
  for (const TRow row :
       {TRow{1, 1}, TRow{2, 1}, TRow{3, 2}, TRow{4, 3}, TRow{5, 1}, TRow{6, 1}, TRow{7, 2}, TRow{8, 3}})
    EXPECT_EQ(take(row.Heap), row.Take) << "heap " << row.Heap;
  for (qint32 heap : {9, 13, 21}) {
    const qint32 n = take(heap);
    EXPECT_TRUE(n >= 1 && n <= 3) << "heap " << heap << " took " << n;
  }
}

} // namespace
} // namespace room_test
