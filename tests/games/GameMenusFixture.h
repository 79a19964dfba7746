// The game room screen's menus, views, player announcements and title on the rooms' headless
// harness: the sample game nim21 (content/games) opened through the main screen as an offline
// room from the package cache, as a development room's managing instance, or as an online room
// answered by a start reply the test gives. The screen is the real one with its announcements
// recorded (TMenusRoom); keys are pressed in its window through the headless menus and actions,
// on the virtual clock.
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "media/SoundLibrary.h"
#include "net/User.h"
#include "platform/ShortCutText.h"
#include "rooms/RoomForms.h"
#include "screens/dialogs/DialogInterf.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameLifeFixture.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace game_menus_test {

using namespace Qt::StringLiterals;

// The game room screen with what it announces recorded, one line each: the text as given, its
// lifetime and "!" when it interrupts ("game 1000 !").
class TMenusRoom : public TGameRoomInterf {
public:
  explicit TMenusRoom(const TRoomStart& aStart) : TGameRoomInterf(aStart) {}

  // Scripts see it as the game room screen it is.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TMenusRoom>(u"TMenusRoom"_s, u"tests"_s, &TGameRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

  using TGameRoomInterf::Announcement;
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override
  {
    Said << aText + u' ' + QString::number(aLifetime) + (aInterupt ? u" !"_s : QString());
    TGameRoomInterf::Announcement(aText, aLifetime, aInterupt);
  }
  // The room state as the getters see it.
  void SetRoomState(TRoomState aState) { fRoomState = aState; }
  // The screen sends a request now (the last request's time is what the chat switch waits on).
  void MarkRequest() { fLastRequest = Loop().now(); }
  // The cursor of the player announcements on a seat (-1: none, as the announce menu's rebuild
  // leaves it), last used with mode 0.
  void SetInfoCursor(qint32 aSeat)
  {
    fInfoPlayer = aSeat;
    fInfoMode = 0;
  }

  QStringList Said;
};

// --- Seats and games shared by the tests of the menus and announcements ---

// The teams of the seats in order (i__.countteams: the largest).
inline void teams(TMenusRoom& aRoom, const QList<qint32>& aTeams)
{
  TGameRoomConfig& game = *aRoom.GameRoom();
  game_room_test::setAsServer(game, u"i__.countteams"_s, TVariant(*std::max_element(aTeams.begin(), aTeams.end())));
  for (qsizetype n = 0; n < aTeams.size(); ++n)
    game_room_test::setAsServer(game, u"p__%1.team"_s.arg(n), TVariant(aTeams[n]));
}

// The game started as the serving side starts it, and really started on the screen.
inline void started(TMenusRoom& aRoom)
{
  TGameRoomConfig& game = *aRoom.GameRoom();
  const quint8 mode = game.ApplyMode();
  game.setApplyMode(2);
  game.Start();
  game.setApplyMode(mode);
  game.SetIsRealStart(true);
}

// The player at that place of the list taken out of play by the serving side, and kept as the
// last one.
inline void suspended(TMenusRoom& aRoom, qint32 aRealIndex)
{
  TGameRoomConfig& game = *aRoom.GameRoom();
  TPlayer* player = game.PlayerByRealIndex(aRealIndex);
  ASSERT_NE(player, nullptr);
  const quint8 mode = game.ApplyMode();
  game.setApplyMode(2);
  ASSERT_TRUE(player->suspend());
  game.setApplyMode(mode);
  game.setLastSuspendedPlayer(player);
}

class GameMenusFixture : public game_life_test::GameLifeFixture {
protected:
  void SetUp() override
  {
    GameLifeFixture::SetUp();
    AudioInit(-1, -1, -1);
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TMenusRoom::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    TRoomFactory factory = game_life_test::testGameRoomFactory();
    factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TMenusRoom(aStart); };
    Main->SetRoomFactory(TRoomKind::Game, factory);
  }
  void TearDown() override
  {
    setWorkingOffline(false);
    // The rooms' sounds go before the audio library.
    closeAll();
    AudioDone();
    GameLifeFixture::TearDown();
  }

  // --- Rooms of each kind, done ---
  TMenusRoom* offlineRoom() { return dynamic_cast<TMenusRoom*>(offlineNim()); }
  TMenusRoom* developmentRoom() { return dynamic_cast<TMenusRoom*>(GameLifeFixture::developmentRoom()); }
  // nim21 online (server id 15) from the package cache, done by the service's start reply: a
  // room the local user manages when aManager, else one managed by another member.
  TMenusRoom* onlineRoom(bool aManager = true)
  {
    writeRoomCache(u"rgam_nim21"_s,
                   room_fixtures::folderPackageText(game_life_test::sampleGameFolder(u"nim21"_s), u"en"_s));
    wire();
    auto* room = dynamic_cast<TMenusRoom*>(Main->startGameRoom(u"nim21"_s, kOnlineServer));
    const TLiveRef<TMenusRoom> alive(room);
    drain();
    if (!alive.get()) {
      ADD_FAILURE() << "the online room did not start";
      return nullptr;
    }
    const quint32 manager = aManager ? room->User()->ID() : room->User()->ID() + 1;
    const QString head = u"{rgam_nim21,[{i__,[{id,%1},{done,true},{manager,%2}]}]}."_s.arg(kOnlineServer).arg(manager);
    room->RequestCompleted(TRequestStatus::rsSuccess, u"rgam/nim21/get"_s, head + u"\r\rNim 21|The heap"_s);
    drain();
    if (!alive.get() || room->roomState() != TRoomState::rsDone) {
      ADD_FAILURE() << "the online room is not done";
      return nullptr;
    }
    return room;
  }

  // nim21's development room with four seats: the local user ("You") first, then the bots Bob,
  // Cid and Dan, each having taken his seat number + 1 sticks ("took 2"), the information each
  // seat has.
  TMenusRoom* fourSeats()
  {
    TMenusRoom* room = developmentRoom();
    if (!room)
      return nullptr;
    TGameRoomConfig& game = *room->GameRoom();
    game_room_test::seatIds(game, {room->User()->ID(), 0, 0, 0});
    const QStringList names{QString(), u"Bob"_s, u"Cid"_s, u"Dan"_s};
    for (qint32 n = 0; n < 4; ++n) {
      if (n > 0)
        game_room_test::setAsServer(game, u"p__%1.name"_s.arg(n), TVariant(names[n]));
      game_room_test::setAsServer(game, u"p__%1.taken"_s.arg(n), TVariant(n + 1));
    }
    return room;
  }

  // --- Settings and the cache ---
  // The general setting init.offline.
  static void setWorkingOffline(bool aValue)
  {
    if (TConfigSection* init = Conf ? Conf->findSection(u"init"_s) : nullptr)
      if (TConfigParam* offline = init->find(u"offline"))
        offline->SetValue(TVariant(aValue));
  }
  // The "info" dialog's script and its data for the room aId in the package cache, or gone.
  static void cacheRules(const QString& aId, bool aCached)
  {
    const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString script = folder + u"/dlgs_info.cin"_s;
    const QString data = folder + u"/dlgs_info"_s + TGuiInterf::ParamsSuffix({TVariant(aId)}, -1)
                         + TDialogInterf::kNoDataCacheExt.toString();
    for (const QString& path : {script, data}) {
      if (!aCached) {
        QFile::remove(path);
        continue;
      }
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(path == script ? cacheFileBytes(u"begin end."_s) : QByteArray());
    }
  }
  // A general setting of the section "games".
  static void setGamesSetting(QStringView aName, bool aValue)
  {
    Conf->get(u"games"_s)->find(aName)->SetValue(TVariant(aValue));
  }

  // --- The menu ---
  // The item of the room's menu bar named aName; nullptr when there is none.
  static TCustomMenuItem* item(TGameRoomInterf& aRoom, QStringView aName)
  {
    TMenuItemList* menu = aRoom.ScreenMenuItems();
    for (int i = 0; menu && i < menu->Count(); ++i)
      if (menu->Item(i)->Name() == aName)
        return menu->Item(i);
    return nullptr;
  }
  // The names of the game room's own items in the menu bar, in their order.
  static QStringList ownItems(TGameRoomInterf& aRoom)
  {
    static const QStringList own{
        u"development"_s, u"game"_s, u"chat"_s, u"close"_s, u"draw"_s, u"rules"_s, u"update"_s};
    QStringList names;
    TMenuItemList* menu = aRoom.ScreenMenuItems();
    for (int i = 0; menu && i < menu->Count(); ++i)
      if (own.contains(menu->Item(i)->Name()))
        names << menu->Item(i)->Name();
    return names;
  }
  // The key pressed in the room's window, then the queue run; whether anything took it.
  bool press(TGameRoomInterf& aRoom, QStringView aShortCut)
  {
    const bool taken = fPlatform->pressShortCut(aRoom.ScreenForm()->NativeWindow(), textToShortCut(aShortCut));
    drain();
    return taken;
  }
  // The virtual clock moved on by aMs, then the queue run.
  void wait(qint64 aMs)
  {
    loop().advance(aMs);
    drain();
  }

  // --- The views ---
  static bool gameViewShown(TGameRoomInterf& aRoom)
  {
    const TMirvoForm* form = aRoom.ScreenForm();
    return form && form->Container() && form->Container()->isVisible();
  }
  static bool chatViewShown(TGameRoomInterf& aRoom)
  {
    const auto* form = dynamic_cast<const TGameRoomForm*>(aRoom.ScreenForm());
    return form && form->ChatPanel().isVisible();
  }
  // The local user's chat, set as the serving side sets it.
  static void setMyChat(TGameRoomInterf& aRoom, bool aOn)
  {
    setTrusted(aRoom, u"u__%1.chat"_s.arg(aRoom.User()->ID()), TVariant(aOn));
  }

  int beeps() const { return fPlatform->desktopDialogs().beeps(); }

  static constexpr quint32 kOnlineServer = 15;
};

} // namespace game_menus_test
