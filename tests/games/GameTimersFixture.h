// The game room screen's turn time-out, wake, draw offers and bot timer on the rooms' harness:
// nim21 served by the managing instance of its development room with members of its control
// (GameCtrlRequestsFixture.h), a client instance linked to it, or an online room whose start
// reply the test gives; the virtual clock and the main screen's sounds ("sound <name>").
//
// TTimersRoom is the real game room screen with its announcements ("<text> | <speech delay>")
// and its game status announcements ("status") recorded in Heard.
#pragma once

#include "core/Dirs.h"
#include "cross_controls/forms/ControlTimer.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "net/Request.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/ClassBuilder.h"
#include "tests/games/GameCtrlRequestsFixture.h"
#include "tests/rooms/RoomPackage.h"

#include <QDir>
#include <QFile>

namespace game_timers_test {

using namespace Qt::StringLiterals;
using C = TControlRequestMode;
using game_ctrl_requests_test::kOther;
using game_ctrl_requests_test::kPlayerRole;
using game_ctrl_requests_test::kThird;

// A seat whose user is not in the room.
inline constexpr quint32 kAbsent = 777;

class TTimersRoom : public TGameRoomInterf {
public:
  explicit TTimersRoom(const TRoomStart& aStart) : TGameRoomInterf(aStart) {}

  // Scripts see it as the game room screen it is.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TTimersRoom>(u"TTimersRoom"_s, u"tests"_s, &TGameRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

  using TGameRoomInterf::Announcement;
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override
  {
    Heard << u"%1 | %2"_s.arg(LangGet(aText)).arg(quint32(aLifetime) >> 16);
    TGameRoomInterf::Announcement(aText, aLifetime, aInterupt);
  }
  void announceGameStatus(qint32) override { Heard << u"status"_s; }
  // The draw item the menus would make.
  void UseDrawItem(TCustomMenuItem* aItem) { fMenuDraw = aItem; }

  QStringList Heard;
};

class GameTimersFixture : public game_ctrl_requests_test::CtrlRequestsFixture {
protected:
  void SetUp() override
  {
    CtrlRequestsFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TTimersRoom::ScriptClassInfo());
      return true;
    }();
    (void)registered;
  }

  // The managing instance of nim21 with a running game on the local user's seat and then
  // aOthers (members' ids, 0 for a bot, kAbsent for a user not in the room), resumed by Done;
  // the records empty and the clock past the screen's last request.
  TTimersRoom* serving(const QList<quint32>& aOthers)
  {
    auto* room = openIn<TTimersRoom>(u"@nim21"_s, C::crmDevel, 0, true);
    game_room_test::TGameRoom::afford(*room->User());
    for (quint32 id : aOthers)
      if (id != 0 && id != kAbsent)
        member(*room, id);
    startWithNames(*room, aOthers);
    confirmSettings(*room);
    settle(*room);
    return room;
  }
  // A client instance of the serving room, linked as the development loaders link them.
  TTimersRoom* client(TGameRoomInterf& aServing)
  {
    auto* member = openIn<TTimersRoom>(u"@nim21"_s, C::crmInternet, aServing.ServerID(), false);
    aServing.RoomDev()->addClient(member->RoomDev());
    drain();
    EXPECT_EQ(member->roomState(), TRoomState::rsDone);
    settle(*member);
    return member;
  }
  // An online room of nim21 from the package cache, done with the service's start reply, and
  // a game on the local user's seat and aOthers started on it as the service's synchronisation starts it.
  TTimersRoom* online(const QList<quint32>& aOthers)
  {
    writeRoomCache(u"rgam_nim21"_s, room_fixtures::folderPackageText(Dirs.Dev + u"/rgam/nim21"_s, u"en"_s));
    wire();
    auto* room = openIn<TTimersRoom>(u"nim21"_s, C::crmInternet, kOnlineServer, false);
    const TLiveRef<TTimersRoom> alive(room);
    drain();
    for (const auto& box : dialogs().messages())
      ADD_FAILURE() << box.Text.toStdString();
    if (!alive.get()) {
      ADD_FAILURE() << "the online room closed";
      return nullptr;
    }
    // A done room that the local user manages.
    const QString head =
        u"{rgam_nim21,[{i__,[{id,%1},{done,true},{manager,%2}]}]}."_s.arg(kOnlineServer).arg(room->User()->ID());
    room->RequestCompleted(TRequestStatus::rsSuccess, u"rgam/nim21/get"_s, head + u"\r\rNim|Sticks"_s);
    drain();
    for (const auto& box : dialogs().messages())
      ADD_FAILURE() << box.Text.toStdString();
    if (!alive.get()) {
      ADD_FAILURE() << "the online room closed at its start reply";
      return nullptr;
    }
    EXPECT_EQ(room->roomState(), TRoomState::rsDone);
    startWithNames(*room, aOthers);
    settle(*room);
    return room;
  }

  // The game started on the local user's seat and aOthers as the serving side starts it, the
  // other seats named "user<id>" ("bot" for a bot), and really started on the screen.
  static void startWithNames(TGameRoomInterf& aRoom, const QList<quint32>& aOthers)
  {
    game_interf_test::startGame(aRoom, QList<quint32>{aRoom.User()->ID()} + aOthers);
    for (qsizetype i = 0; i < aOthers.size(); ++i)
      setTrusted(aRoom, u"p__%1.name"_s.arg(i + 1), TVariant(aOthers[i] ? u"user%1"_s.arg(aOthers[i]) : u"bot"_s));
    aRoom.GameRoom()->SetIsRealStart(true);
  }
  // The records emptied, the queue run and the clock past the guard of the last request.
  void settle(TTimersRoom& aRoom)
  {
    drain();
    loop().advance(TGameRoomInterf::kDrawGuardMs + 1);
    aRoom.Heard.clear();
    screen_fakes::trace().clear();
  }
  // Writes a fragment file of nim21's development folder (before the room opens).
  static void writeFragment(const QString& aFile, const QString& aText)
  {
    QFile file(Dirs.Dev + u"/rgam/nim21/source/"_s + aFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(aText.toUtf8());
  }

  static QStringList sounds() { return screen_fakes::trace().filter(u"sound "_s); }
  static void clickStatus(TGameRoomInterf& aRoom)
  {
    auto* form = dynamic_cast<TGameRoomForm*>(aRoom.ScreenForm());
    ASSERT_NE(form, nullptr);
    static_cast<THeadlessNativeControl&>(form->StatusButton()).nativeClick();
  }
  static QString shown(TGameRoomInterf& aRoom, const QString& aKey) { return aRoom.LangGet(aKey); }
  // The realIndex + 1 of the seat whose turn it is, written as the serving side writes it.
  static void activeSeat(TGameRoomInterf& aRoom, qint32 aRealIndex)
  {
    setTrusted(aRoom, u"c__.activeplayer"_s, TVariant(aRealIndex + 1));
  }

  static constexpr quint32 kOnlineServer = 15;
};

} // namespace game_timers_test
