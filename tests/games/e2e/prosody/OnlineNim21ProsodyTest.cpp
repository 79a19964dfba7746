// An online game room of nim21 against the test service (prosody on loopback with
// mod_vynd_service and its scripted nim21 room, started and stopped by the suite), signed in
// through the program's network thread whose pushes reach the main screen's dispatcher, as in
// the program. The service starts a two-seat game (the signed-in user and its bot) near its
// end; the user's move travels as a "synch" request, the service's steps come back as "synch"
// pushes, the bot's move answers the client's "bot" tick, and the game ends with the user the
// winner. A push carrying the service's very line but sent from another account is dropped by
// the connection and never reaches the room.
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "cross_controls/leaves/Button.h"
#include "net/RequestReply.h"
#include "tests/games/GameRoomInterfFixture.h"
#include "tests/rooms/prosody/RoomProsodyFixture.h"

#include <gtest/gtest.h>

namespace game_interf_test {
namespace {

using namespace Qt::StringLiterals;

// The room's path and the game room's manager as the service knows it (someone else).
constexpr QStringView kPath = u"rgam/nim21";
constexpr quint32 kManager = 7;
// The bot's timer interval on the virtual clock.
constexpr qint64 kBotTickMs = 3000;

// What the service pushes when the game starts: a two-seat game resumed near its end (heap 4,
// counter 7), the signed-in user (234567, "Anna") on seat 0 to move, the bot ("Max") on seat 1;
// status = heap + 256 × the active seat's realIndex + 1.
constexpr QStringView kGameStart =
    u"gamestart=15|{rgam_nim21,[{i__,[{id,15},{done,true},{view,\"main\"},{mode,2},{eternal,false},{manager,7},"
    u"{started,true},{countplayers,2},{countteams,0}]},{c__,[{status,260},{countplayers,2},{activeplayer,1},"
    u"{giveup,0},{timeout,0},{id,7},{heap,4}]},{p__0,[{id,234567},{index,0},{name,\"QW5uYQ==\"},{gender,0},"
    u"{draw,false},{loss,false},{winn,false},{hurry,5},{take,0},{taken,0},{team,0}]},{p__1,[{id,0},{index,1},"
    u"{name,\"TWF4\"},{gender,0},{draw,false},{loss,false},{winn,false},{hurry,5},{take,0},{taken,0},{team,0}]}]}.";
// The start's own step, which follows "gamestart" to every member as the serving side writes it.
constexpr QStringView kStartStep =
    u"synch=15|7|*|{rgam_nim21,[{i__,[{started,true}]},{c__,[{status,260},{activeplayer,1},{id,7},{heap,4}]}]}.";
// The service's step after the user took 3: heap 1, the bot to move.
constexpr QStringView kUserStep =
    u"synch=15|8|*|{rgam_nim21,[{c__,[{status,513},{activeplayer,2},{id,8},{heap,1}]},{p__0,[{take,0},{taken,3}]}]}.";
// The service's answer to the user's wake while the bot moves: the bot's hurries one fewer.
constexpr QStringView kWakeStep = u"synch=15|8|*|{rgam_nim21,[{p__1,[{hurry,4}]}]}.";
// The bot's step at the client's tick: it takes the last stick and loses; the game is over.
constexpr QStringView kBotStep =
    u"synch=15|9|*|{rgam_nim21,[{i__,[{started,false}]},{c__,[{status,0},{activeplayer,0},{id,9},{heap,0}]},"
    u"{p__0,[{winn,true}]},{p__1,[{loss,true},{taken,1}]}]}.";
// The user's move as the room sends it: its change, "synchd" and its counter.
constexpr QStringView kUserMove = u"{rgam_nim21,[{p__0,[{take,3}]}]}.";

class OnlineNim21Prosody : public room_test::RoomProsodyFixture<GameRoomInterfFixture> {
protected:
  static void SetUpTestSuite()
  {
    const QString package =
        kInterfBeginMarker + u"\r\n"_s
        + room_fixtures::folderPackageText(QStringLiteral(VYND_SOURCE_DIR "/content/games/rgam/nim21"), u"en"_s)
        + kInterfEndMarker + u"\r\n"_s;
    startService(u"vynd_packages = { [\"%1\"] = \"%2\" }\n"
                 "\tvynd_rooms = { [\"%1\"] = { title = \"Nim 21\", manager = %3 } }\n"
                 "\tvynd_game_rooms = { [\"%1\"] = { start = { [=[%4]=], [=[%5]=] },\n"
                 "\t\tforged = { [=[%6]=] }, synch = { { reply = \"ok\", pushes = { [=[%6]=] } } },\n"
                 "\t\twake = { { reply = \"ok\", pushes = { [=[%7]=] } } },\n"
                 "\t\tbot = { { reply = \"ok\", pushes = { [=[%8]=] } } } } }"_s.arg(kPath)
                     .arg(QString::fromLatin1(base64Encode(package.toUtf8(), TBase64LineBreak::None)))
                     .arg(kManager)
                     .arg(kGameStart, kStartStep, kUserStep, kWakeStep)
                     .arg(kBotStep));
  }

  // The online room of server id 15 once its start reply activated it; nullptr (and a failure)
  // when it closed or did not activate.
  TGameRoomInterf* startGameRoom()
  {
    auto* room = openIn<TGameRoomInterf>(u"nim21"_s, TControlRequestMode::crmInternet, kServerId, false);
    const bool settled = sendAndServeUntil([&] { return openRoom() != room || room->Control()->interfInitialized(); });
    EXPECT_TRUE(settled) << why();
    EXPECT_EQ(openRoom(), room) << "the room closed: " << why();
    return settled && openRoom() == room ? room : nullptr;
  }
  // Sends the room's request aMethod (a trigger of the service's script) and serves until its
  // reply came: what the service pushed before the reply has been handled by then.
  bool trigger(TGameRoomInterf& aRoom, const QString& aMethod)
  {
    bool answered = false;
    const std::function<void(TRequestReply&)> done = [&answered](TRequestReply&) { answered = true; };
    if (!aRoom.SendRequest(aMethod, {}, done, false))
      return false;
    return sendAndServeUntil([&] { return answered; });
  }

  static qint64 custom(TGameRoomInterf& aRoom, const QString& aName)
  {
    return varToInt64(aRoom.Room()->get(u"c__"_s)->pGetParamValue(aName));
  }
  static qint64 botHurries(TGameRoomInterf& aRoom)
  {
    return varToInt64(aRoom.Room()->get(u"p__1"_s)->pGetParamValue(u"hurry"_s));
  }
  static bool enabled(TGameRoomInterf& aRoom, const QString& aName)
  {
    const TControl* control = aRoom.Find(aName);
    return control && control->Enabled();
  }
  static QString requestLine(const QString& aMethod, const QStringList& aParams)
  {
    return RoomProsodyFixture::requestLine(kPath.toString(), aMethod, aParams);
  }
};

TEST_F(OnlineNim21Prosody, AGameFromTheServiceRunsToItsEndAndAForeignSynchNeverReachesTheRoom)
{
  TGameRoomInterf* room = startGameRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_FALSE(room->isManager());
  const qsizetype before = requests().size();
  const auto ownRequests = [&] { return requests().mid(before); };
  screen_fakes::trace().clear();

  // 1. The service starts the game: the start sound, the user's seat, the user's turn.
  ASSERT_TRUE(trigger(*room, u"trigger:game-start"_s)) << why();
  ASSERT_TRUE(room->GameRoom()->IsRealStart()) << why();
  EXPECT_EQ(sounds(), QStringList{u"sound games/start.ogg"_s});
  ASSERT_NE(room->myPlayer(), nullptr);
  EXPECT_EQ(custom(*room, u"heap"_s), 4);
  EXPECT_EQ(custom(*room, u"id"_s), 7);
  EXPECT_TRUE(enabled(*room, u"take_3"_s)) << "the user's turn";

  // 2. The service's next step, sent from another account: dropped by the connection, the
  //    room unchanged.
  ASSERT_TRUE(trigger(*room, u"trigger:game-forged"_s)) << why();
  EXPECT_TRUE(logged().contains(u"XMPP: dropped a custom request stanza (set)"_s)) << why();
  EXPECT_EQ(custom(*room, u"heap"_s), 4);
  EXPECT_EQ(custom(*room, u"id"_s), 7);
  EXPECT_EQ(custom(*room, u"activeplayer"_s), 1);
  EXPECT_TRUE(enabled(*room, u"take_3"_s));

  // 3. The user takes 3: the move goes out as one "synch", and the service's step comes back.
  auto* take = dynamic_cast<TButton*>(room->Find(u"take_3"_s));
  ASSERT_NE(take, nullptr);
  take->Click();
  ASSERT_TRUE(sendAndServeUntil([&] { return custom(*room, u"heap"_s) == 1; })) << why();
  EXPECT_EQ(
      ownRequests(),
      QStringList{requestLine(u"synch"_s, {QString::number(kServerId), kUserMove.toString(), u"synchd"_s, u"7"_s})})
      << why();
  EXPECT_EQ(custom(*room, u"id"_s), 8);
  EXPECT_EQ(custom(*room, u"activeplayer"_s), 2);
  EXPECT_FALSE(enabled(*room, u"take_1"_s)) << "the bot's turn";

  // 4. The user wakes the bot's side: "wake" goes out, and the service's answer costs the bot a
  //    hurry.
  room->sendWake(nullptr);
  ASSERT_TRUE(sendAndServeUntil([&] { return botHurries(*room) == 4; })) << why();
  EXPECT_EQ(ownRequests().value(1), requestLine(u"wake"_s, {QString::number(kServerId)})) << why();
  EXPECT_EQ(custom(*room, u"heap"_s), 1);

  // 5. The client's bot tick asks the service to move the bot; its step ends the game, which the
  //    user has won.
  loop().advance(kBotTickMs);
  ASSERT_TRUE(sendAndServeUntil([&] { return !room->GameRoom()->IsRealStart(); })) << why();
  EXPECT_EQ(ownRequests().value(2), requestLine(u"bot"_s, {QString::number(kServerId)})) << why();
  EXPECT_EQ(custom(*room, u"heap"_s), 0);
  EXPECT_EQ(custom(*room, u"id"_s), 9);
  EXPECT_TRUE(room->myPlayer()->isWinner());
  EXPECT_EQ(sounds(), (QStringList{u"sound games/start.ogg"_s, u"sound games/win.ogg"_s}));
  EXPECT_FALSE(enabled(*room, u"take_1"_s));
  room->Close(true);
  drain();
}

} // namespace
} // namespace game_interf_test
