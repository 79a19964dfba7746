// The game reactions' harness: nim21 served in-process by the managing instance of a
// development room (the local user on the first seat, other seats by id: 0 a bot, any other a
// human whose user is not in the room) and, where a test needs one, a client instance of that
// room; the real main screen records the sounds it plays ("sound <name>"), and the screens record
// their announcements and the link calls whose screen side later steps fill in.
#pragma once

#include "config/ConfigParam.h"
#include "core/VariantConvert.h"
#include "tests/games/GameRoomInterfFixture.h"

#include <QStringList>

namespace game_reactions_test {

using namespace Qt::StringLiterals;
using C = TControlRequestMode;
using game_interf_test::GameRoomInterfFixture;
using game_interf_test::startGame;

// The users of the other human seats; none of them is in the room.
inline constexpr quint32 kBob = 777;
inline constexpr quint32 kCarl = 778;

// The game room screen with its announcements ("<text> | <delay> <shown> | <interrupt>", the
// text as the screen shows it) and the link calls that later steps fill in recorded.
class TReactionRoom : public TGameRoomInterf {
public:
  explicit TReactionRoom(const TRoomStart& aStart) : TGameRoomInterf(aStart) {}

  using TGameRoomInterf::Announcement;
  void Announcement(const QString& aText, quint32 aLifetime, bool aInterrupt) override
  {
    Heard << u"%1 | %2 %3 | %4"_s.arg(LangGet(aText)).arg(aLifetime >> 16).arg(aLifetime & 0xFFFF).arg(aInterrupt);
    TGameRoomInterf::Announcement(aText, aLifetime, aInterrupt);
  }
  void prepareGameView() override { Hooks << u"prepareGameView"_s; }
  void titleUpdate() override
  {
    Hooks << u"titleUpdate"_s;
    TGameRoomInterf::titleUpdate();
  }
  void restartTimeout(quint32 aElapsed, bool aAnnounce) override
  {
    Hooks << u"restartTimeout %1 %2"_s.arg(aElapsed).arg(aAnnounce);
  }
  void updateDrawMenu() override { Hooks << u"updateDrawMenu"_s; }
  void showDrawOffer(bool aShow) override { Hooks << u"showDrawOffer %1"_s.arg(aShow); }
  void userPlayerChanged(TUser* u) override { Hooks << u"userPlayerChanged %1"_s.arg(u ? u->ID() : 0); }
  void userChatChanged(TUser* u) override { Hooks << u"userChatChanged %1"_s.arg(u ? u->ID() : 0); }

  QStringList Heard;
  QStringList Hooks;
};

class GameReactionsFixture : public GameRoomInterfFixture {
protected:
  // The managing instance of @nim21 with a game on these seats (the local user first) started
  // by Done; the records are empty.
  TReactionRoom* serving(const QList<quint32>& aOtherSeats)
  {
    TReactionRoom* room = openIn<TReactionRoom>(u"@nim21"_s, C::crmDevel, 0, true);
    game_room_test::TGameRoom::afford(*room->User());
    startGame(*room, QList<quint32>{room->User()->ID()} + aOtherSeats);
    confirmSettings(*room);
    forget(*room);
    return room;
  }
  // A client instance of the serving instance's room, linked as the development loaders link
  // them and run to Done; nullptr, with the failure reported, when it did not get there.
  TReactionRoom* client(TGameRoomInterf& aServing)
  {
    TReactionRoom* member = openIn<TReactionRoom>(u"@nim21"_s, C::crmInternet, aServing.ServerID(), false);
    aServing.RoomDev()->addClient(member->RoomDev());
    drain();
    EXPECT_EQ(member->roomState(), TRoomState::rsDone);
    EXPECT_FALSE(member->GameRoom()->isServer());
    forget(*member);
    return member;
  }
  void forget(TReactionRoom& aRoom)
  {
    drain();
    aRoom.Heard.clear();
    aRoom.Hooks.clear();
    screen_fakes::trace().clear();
  }

  // Sets section.name as a synchronisation from the serving side applies it (apply mode 2).
  static void set(TGameRoomInterf& aRoom, const QString& aPath, const TVariant& aValue)
  {
    game_room_test::setAsServer(*aRoom.GameRoom(), aPath, aValue);
  }
  static TVariant value(TGameRoomInterf& aRoom, const QString& aPath)
  {
    return game_room_test::paramAt(*aRoom.GameRoom(), aPath)->GetValue();
  }
  static TPlayer& player(TGameRoomInterf& aRoom, qint32 aRealIndex)
  {
    return *aRoom.GameRoom()->PlayerByRealIndex(aRealIndex);
  }
  // The sounds the main screen played since the last forget.
  static QStringList sounds() { return screen_fakes::trace().filter(u"sound "_s); }
};

} // namespace game_reactions_test
