// Done of the game room screen with the compiled program of nim21: the title and description a
// managing member of an online room takes from the script, a member who waits, and a room
// reopened during a game on the serving instance and on a client. The game's fragments are
// joined by the fixture's (data/overlays/nim21_steps), which record the room's events that ran
// in their order and give the players a private number.
#include "tests/games/GameRoomInterfFixture.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomPackage.h"

#include <gtest/gtest.h>

namespace game_interf_test {
namespace {

using C = TControlRequestMode;

// nim21's development folder as ./run.sh gives it.
QString nim21Folder()
{
  return QStringLiteral(VYND_SOURCE_DIR "/content/games/rgam/nim21");
}

class DoneProgram : public GameRoomInterfFixture {
protected:
  void SetUp() override
  {
    GameRoomInterfFixture::SetUp();
    screen_test::copyTree(QStringLiteral(VYND_TEST_DATA "/overlays/nim21_steps"), Dirs.Dev + u"/rgam/nim21"_s);
  }

  // The events the room's program recorded, in their order.
  QString steps(TGameRoomInterf& aRoom)
  {
    if (!aRoom.Scripter())
      return u"(no program)"_s;
    return varToStr(aRoom.Scripter()->Engine().RunFunction(u"stepsText"_s, {}));
  }
  // The managing (serving) development instance of nim21 with its settings panel open.
  TGameRoomInterf* managing()
  {
    TGameRoomInterf* room = openRoom(u"@nim21"_s, C::crmDevel, 0);
    game_room_test::TGameRoom::afford(*room->User());
    return room;
  }
  // A client of the managing instance aManager, linked as the development menu links one.
  TGameRoomInterf* client(TGameRoomInterf& aManager)
  {
    TGameRoomInterf* room = openRoom(u"@nim21"_s, C::crmInternet, aManager.ServerID());
    aManager.RoomDev()->addClient(room->RoomDev());
    drain();
    return room;
  }
  static QVariant secretOf(TGameRoomInterf& aRoom)
  {
    TPlayer* player = aRoom.myPlayer();
    TConfigSection* section = player ? player->PrivateSection() : nullptr;
    TConfigParam* secret = section ? section->find(u"secret") : nullptr;
    return secret ? QVariant(varToInteger(secret->GetValue())) : QVariant();
  }
};

// --- The title and description of an online room ---

TEST_F(DoneProgram, AnOnlineManagerTakesTheTitleAndTheDescriptionFromTheScript)
{
  writeRoomCache(u"rgam_nim21"_s, room_fixtures::folderPackageText(nim21Folder(), u"en"_s));
  wire();
  TGameRoomInterf* room = openRoom(u"nim21"_s, C::crmInternet, 15, false);
  const TLiveRef<TGameRoomInterf> alive(room);
  drain();
  for (const auto& box : dialogs().messages())
    ADD_FAILURE() << box.Text.toStdString();
  ASSERT_TRUE(alive.get());
  // The service's start reply: a done room that the local user manages.
  const QString head = u"{rgam_nim21,[{i__,[{id,15},{done,true},{manager,%1}]}]}."_s.arg(room->User()->ID());
  room->RequestCompleted(
      TRequestStatus::rsSuccess, u"rgam/nim21/get"_s, head + u"\r\rThe reply's title|The reply's description"_s);
  drain();
  ASSERT_TRUE(alive.get());
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  ASSERT_FALSE(room->GameRoom()->isServer());
  ASSERT_TRUE(room->isManager());
  EXPECT_EQ(room->GetTitle(), u"Nim 21"_s);
  const QString description = u"A heap of 21 sticks; in turn each player takes one, two or three, and whoever "
                              u"takes the last stick loses"_s;
  EXPECT_EQ(room->GetDescription(), description);
  // The lobby's summary stands in the status bar for its lifetime, then the description.
  EXPECT_EQ(room->GetstatusBar(), room->lobbySummary());
  loop().advance(10000);
  EXPECT_EQ(room->GetstatusBar(), description);
}

// --- A member who waits ---

TEST_F(DoneProgram, AMemberWhoDoesNotManageWaitsAndRunsOnDone)
{
  TGameRoomInterf* manager = managing();
  confirmSettings(*manager);
  TGameRoomInterf* member = client(*manager);
  ASSERT_EQ(member->roomState(), TRoomState::rsDone);
  ASSERT_FALSE(member->isManager());
  EXPECT_TRUE(member->Waiting());
  EXPECT_EQ(steps(*member), u"onDone;"_s);
  // The manager builds the lobby instead of waiting.
  EXPECT_FALSE(manager->Waiting());
  EXPECT_EQ(steps(*manager), QString());
}

// --- A room reopened during a game ---

TEST_F(DoneProgram, TheServingInstanceResumesTheGameThroughItsStartScripts)
{
  TGameRoomInterf* room = managing();
  startGame(*room, {room->User()->ID(), 0});
  giveTheFirstSeatTheTurn(*room);
  // As the serving side's start leaves it: the confirm's own synchronisation is then no new
  // start of the game on the control.
  room->GameRoom()->SetIsRealStart(true);
  // A pending private text of the local player, and a player's change.
  room->SetPlayerPrivate(u"{t__0,[{secret,7}]}"_s);
  game_room_test::setAsServer(*room->GameRoom(), u"p__1.taken"_s, TVariant(qint32(2)));
  confirmSettings(*room);
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_TRUE(room->GameRoom()->IsRealStart());
  // The screen's onDone, the control's start (a game already started keeps its heap and
  // turn), the screen's start, then the status reported by its one field (the heap and the
  // first seat).
  EXPECT_EQ(steps(*room), u"onDone;control.onStart;OnStart;status 277;"_s);
  EXPECT_EQ(secretOf(*room), QVariant(7));
  EXPECT_TRUE(room->PlayerPrivate().isEmpty());
  EXPECT_EQ(room->GameRoom()->changedParamCount(), 0);
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
  EXPECT_TRUE(room->CommonConf().isEmpty());
  EXPECT_TRUE(room->PrivateConf().isEmpty());
  EXPECT_FALSE(room->Waiting());
}

TEST_F(DoneProgram, AClientResumesTheGameWithoutTheControlsStart)
{
  TGameRoomInterf* manager = managing();
  confirmSettings(*manager);
  startGame(*manager, {manager->User()->ID(), 0});
  TGameRoomInterf* member = client(*manager);
  ASSERT_EQ(member->roomState(), TRoomState::rsDone);
  ASSERT_FALSE(member->GameRoom()->isServer());
  ASSERT_TRUE(member->GameRoom()->isStart());
  EXPECT_TRUE(member->GameRoom()->IsRealStart());
  EXPECT_FALSE(member->Waiting());
  EXPECT_EQ(steps(*member), u"onDone;OnStart;"_s);
}

TEST_F(DoneProgram, ADoneRoomReportsTheStatusAgainDuringAGame)
{
  TGameRoomInterf* room = managing();
  startGame(*room, {room->User()->ID(), 0});
  giveTheFirstSeatTheTurn(*room);
  room->GameRoom()->SetIsRealStart(true);
  confirmSettings(*room);
  game_room_test::setAsServer(*room->GameRoom(), u"c__.status"_s, TVariant(qint64(17 + 256)));
  room->Done();
  EXPECT_EQ(steps(*room), u"onDone;control.onStart;OnStart;status 277;status 273;"_s);
}

} // namespace
} // namespace game_interf_test
