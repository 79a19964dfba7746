// A game room on real room screens of the rooms' headless harness: a custom room's screen whose
// configuration is a game room configuration with private player data (what a game room
// screen adds to a room screen, as its configuration and game data ask it), its announcements
// and the steps of its synchronisation counted, and a hook that makes synchPrepare fail.
//
// The fixture makes every custom room such a screen, opens the managing development instance
// of the room "exdata" (data/dev) run to Done and its members' instances, records each "synch"
// the serving control takes, seats the local user at seat 0 and user kOtherId at seat 1 of a
// running game, and runs game scripts on the real interpreter with the configuration
// published as "room".
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomLinks.h"
#include "games/GameScripts.h"
#include "rooms/CustomRoomFactory.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/ClassBuilder.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <memory>
#include <vector>

namespace game_screen_test {

using namespace Qt::StringLiterals;

// The user who plays seat 1; not in the room.
inline constexpr quint32 kOtherId = 777;

class TGameScreen : public TCustomRoomInterf, public IGameRoomScreen, public IGameDataScreen {
public:
  explicit TGameScreen(const TRoomStart& aStart) : TCustomRoomInterf(aStart, kKind)
  {
    constructRoom(aStart, aStart.Params, aStart.Count);
  }

  // Scripts see it as a room screen.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TGameScreen>(u"TGameScreen"_s, u"tests"_s, &TCustomRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

  TGameRoomConfig& Game() const { return static_cast<TGameRoomConfig&>(*Room()); }

  bool synchPrepare(bool resetchangeflag) override
  {
    ++Prepares;
    return !RefusePrepare && TCustomRoomInterf::synchPrepare(resetchangeflag);
  }
  bool synchDone(bool synchd) override
  {
    ++Dones;
    return TCustomRoomInterf::synchDone(synchd);
  }
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override
  {
    Announced << aText;
    TCustomRoomInterf::Announcement(aText, aLifetime, aInterupt);
  }

  // --- IGameRoomScreen: players have private sections; the reactions do nothing here ---
  bool PlayerPrivateExists() const override { return true; }
  bool GiveUpExists() const override { return false; }
  bool IndividualTeamParams() const override { return false; }
  bool DefaultChat() const override { return false; }
  void PostPrepareGameView() override {}
  void titleUpdate() override { TCustomRoomInterf::titleUpdate(); }
  void userPlayerChanged(TUser*) override {}
  void userChatChanged(TUser*) override {}
  void restartTimeout(quint32, bool) override {}
  void updateDrawMenu() override {}
  void showDrawOffer(bool) override {}
  void Announcement(const QString& aText, quint32, bool) override { Announced << aText; }
  void PlaySound(const QString&) override {}
  void PostUpdatePresence() override {}

  // --- IGameDataScreen ---
  bool isGameViewActive() const override { return true; }
  bool isGameStarted() const override { return Game().isStart(); }

  qint32 Prepares = 0;
  qint32 Dones = 0;
  bool RefusePrepare = false;
  QStringList Announced;

protected:
  std::unique_ptr<TCustomRoomConfig> createRoomConfig() override
  {
    return std::make_unique<TGameRoomConfig>(this, Id());
  }
};

// The parameters of each "synch" the serving control took, joined by blanks.
inline QStringList& synchsSent()
{
  static QStringList sent;
  return sent;
}

inline void recordSynch(TObject* aSender)
{
  auto* intercept = dynamic_cast<TRequestIntercept*>(aSender);
  if (!intercept)
    return;
  QStringList parts;
  for (const TVariant& param : intercept->Params)
    parts << varToStr(param);
  synchsSent() << parts.join(u' ');
}

class GameScreenFixture : public room_test::RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    static const bool registered = [] {
      RegisterGameScripts(GetScriptGlobal());
      GetScriptGlobal()->RegisterClass(TGameScreen::ScriptClassInfo());
      RegisterFunction<&recordSynch>(*GetScriptGlobal(), u"GameScreenRecordSynch(Sender: TObject);"_s);
      return true;
    }();
    (void)registered;
    TRoomFactory factory = customRoomFactory();
    factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TGameScreen(aStart); };
    Main->SetRoomFactory(TRoomKind::Custom, factory);
    synchsSent().clear();
  }
  void TearDown() override
  {
    for (const std::unique_ptr<TScriptEngine>& engine : fEngines)
      engine->Close();
    fEngines.clear();
    RoomInterfFixture::TearDown();
  }

  // The managing development instance of "exdata" (the development server), run to Done; its
  // control's "synch" requests are recorded.
  TGameScreen* manager()
  {
    auto* room = dynamic_cast<TGameScreen*>(Main->startCustomRoom(u"@exdata"_s, 0));
    const TLiveRef<TGameScreen> alive(room);
    drain();
    // A room whose program fails closes with the error in a message box.
    if (!alive.get()) {
      ADD_FAILURE() << "the room did not start";
      for (const auto& box : dialogs().messages())
        ADD_FAILURE() << box.Text.toStdString();
      return nullptr;
    }
    confirmSettings(*room);
    EXPECT_EQ(room->roomState(), TRoomState::rsDone);
    room->Control()
        ->requestIntercept(u"synch"_s)
        ->onRequest.Bind(GetScriptGlobal()->FindProc(u"GameScreenRecordSynch"_s));
    return room;
  }
  // A member's instance of the manager's room, which the development loader connects.
  TGameScreen* client(TGameScreen& aManager)
  {
    aManager.Room()->get(u"i__")->pSetParamValue(u"done", TVariant(true));
    drain();
    const qint32 before = InterfaceList->Count();
    aManager.RoomDev()->ConnectClient();
    drain();
    if (InterfaceList->Count() != before + 1) {
      ADD_FAILURE() << "no member's instance";
      return nullptr;
    }
    return dynamic_cast<TGameScreen*>(InterfaceList->GetObject(InterfaceList->Count() - 1));
  }

  // Sets section.name as the serving side does (apply mode 2 while it is set).
  static void setTrusted(TGameScreen& aRoom, const QString& aPath, const TVariant& aValue)
  {
    TCustomRoomConfig& config = *aRoom.Room();
    const quint8 mode = config.ApplyMode();
    config.setApplyMode(2);
    param(aRoom, aPath)->SetValue(aValue);
    config.setApplyMode(mode);
  }
  static TConfigParam* param(TGameScreen& aRoom, const QString& aPath)
  {
    const qsizetype dot = aPath.indexOf(u'.');
    TConfigSection* section = aRoom.Room()->findSection(aPath.left(dot));
    TConfigParam* found = section ? section->find(aPath.mid(dot + 1)) : nullptr;
    if (!found)
      throw Exception(aPath + u": no such parameter"_s);
    return found;
  }
  // Two seats, the local user's first, and the game running.
  static void seat(TGameScreen& aRoom)
  {
    setTrusted(aRoom, u"i__.countplayers"_s, TVariant(qint32(2)));
    setTrusted(aRoom, u"p__0.id"_s, TVariant(aRoom.User()->ID()));
    setTrusted(aRoom, u"p__1.id"_s, TVariant(kOtherId));
    setTrusted(aRoom, u"i__.started"_s, TVariant(true));
  }

  // A game script over the room's configuration ("room"), run once; aData, when given, is
  // published as "deck".
  TScriptEngine& script(TGameScreen& aRoom, const QString& aText, TObject* aData = nullptr)
  {
    auto& made = fEngines.emplace_back(std::make_unique<TScriptEngine>(aText));
    made->Publish(u"room"_s, aRoom.Room(), u"TGameRoomConfig"_s);
    if (aData)
      made->Publish(u"deck"_s, aData);
    made->Run();
    return *made;
  }

private:
  std::vector<std::unique_ptr<TScriptEngine>> fEngines;
};

} // namespace game_screen_test
