// The game room screen's harness: the chat room screen's fixture (the real main screen beside
// the room, the audio library, the shipped English language) with the game library's classes
// on the global scope, the "rgam" factory on the main screen, and the shipped sample games
// (content/games) as the development folder, as ./run.sh sets it.
//
// TProbeGameRoom is the real game room screen with its hooks (what later steps of the game
// room fill in) recorded in Hooks, one line each.
#pragma once

#include "cross_controls/lists/ListView.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/GameRoomFactory.h"
#include "games/GameRoomInterf.h"
#include "games/GameScripts.h"
#include "games/Player.h"
#include "rooms/RoomForms.h"
#include "tests/games/GameRoomFixture.h"
#include "tests/rooms/ChatRoomFixture.h"

namespace game_interf_test {

using namespace Qt::StringLiterals;

// The sample game every test opens.
inline constexpr QStringView kGame = u"nim21";

class TProbeGameRoom : public TGameRoomInterf {
public:
  explicit TProbeGameRoom(const TRoomStart& aStart) : TGameRoomInterf(aStart) {}

  bool setUserPlayer(TUser* aUser, bool aPlayer) override
  {
    Hooks << u"setUserPlayer %1 %2"_s.arg(aUser ? aUser->ID() : 0).arg(aPlayer);
    return true;
  }
  void buildLobby() override { Hooks << u"buildLobby"_s; }
  void showChat() override { Hooks << u"showChat"_s; }
  void updateStartButton() override { Hooks << u"updateStartButton"_s; }
  void restartTimeout(quint32 aElapsed, bool aAnnounce) override
  {
    Hooks << u"restartTimeout %1 %2"_s.arg(aElapsed).arg(aAnnounce);
  }
  // Done once more, as a restart of the script runs it.
  void RunDoneAgain()
  {
    fRoomState = TRoomState::rsPrepare;
    Done();
  }
  // The program's close query, as the prepared program binds it.
  void BindCloseQuery() { fCloseQueryBound = true; }

  QStringList Hooks;
};

// A running game as the serving side leaves it: the seats' ids in order (0: a bot), then
// i__.started.
inline void runGame(TGameRoomInterf& aRoom, const QList<quint32>& aSeats)
{
  TGameRoomConfig& game = *aRoom.GameRoom();
  game_room_test::seatIds(game, aSeats);
  game_room_test::setAsServer(game, u"i__.started"_s, TVariant(true));
}

// A game started as the serving side starts it (apply mode 2, TGameRoomConfig::Start): the
// seats' ids in order (0: a bot), c__.countplayers from them, and i__.started.
inline void startGame(TGameRoomInterf& aRoom, const QList<quint32>& aSeats)
{
  TGameRoomConfig& game = *aRoom.GameRoom();
  game_room_test::seatIds(game, aSeats);
  const quint8 mode = game.ApplyMode();
  game.setApplyMode(2);
  game.Start();
  game.setApplyMode(mode);
}

// The first seat moves, as nim21's start gives a new game the turn: its start scripts, run
// again for a game already started (a resumed game), leave the turn as they find it.
inline void giveTheFirstSeatTheTurn(TGameRoomInterf& aRoom)
{
  game_room_test::setAsServer(*aRoom.GameRoom(), u"c__.activeplayer"_s, TVariant(qint32(1)));
}

// A list view as the lobby makes its list of candidates ("players", no columns, no rows, in
// siExtended, whose check boxes are the rows' selected states), empty, in aScreen.
inline TListView* addLobbyLikeList(TContainer& aScreen)
{
  auto* list = static_cast<TListView*>(aScreen.AddKind(u"TListView"_s,
                                                       {TVariant(u"players"_s),
                                                        TVariant(),
                                                        TVariant(),
                                                        TVariant(qint32(-1)),
                                                        TVariant(qint32(0)),
                                                        TVariant(qint32(0))}));
  list->SetselectMode(TListItemSelectMode::Extended);
  return list;
}

class GameRoomInterfFixture : public room_test::ChatRoomFixture {
protected:
  void SetUp() override
  {
    ChatRoomFixture::SetUp();
    static const bool registered = [] {
      RegisterGameScripts(GetScriptGlobal());
      RegisterGameRoomInterfScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
    screen_test::copyTree(QStringLiteral(VYND_SOURCE_DIR "/content/games"), Dirs.Dev);
    Main->SetRoomFactory(TRoomKind::Game, gameRoomFactory());
  }

  // A probe screen in a game room's window (the window frees itself once closed); the queue
  // has run.
  TProbeGameRoom* openProbe(const QString& aName, TControlRequestMode aMode, quint32 aServerID)
  {
    return openIn<TProbeGameRoom>(aName, aMode, aServerID, true);
  }
  // The game room screen itself (scripts reach the members of its registered class, which a
  // probe's class is not); with aDrain the queue has run.
  TGameRoomInterf* openRoom(const QString& aName, TControlRequestMode aMode, quint32 aServerID, bool aDrain = true)
  {
    return openIn<TGameRoomInterf>(aName, aMode, aServerID, aDrain);
  }

protected:
  template <class R> R* openIn(const QString& aName, TControlRequestMode aMode, quint32 aServerID, bool aDrain)
  {
    auto* form = new TGameRoomForm();
    TRoomStart start;
    start.Mode = aMode;
    start.Name = aName;
    start.Form = form;
    start.Container = &form->NativeWindow();
    start.ServerId = aServerID;
    auto* room = new R(start);
    if (aDrain)
      drain();
    return room;
  }
};

} // namespace game_interf_test
