// The game room screen's life cycle on the rooms' headless harness: the real TGameRoomInterf in
// a TGameRoomForm opened through the main screen's "rgam" factory, the game library's classes
// on the global scope, and the sample game nim21 read from content/games (the development
// folder ./run.sh gives) as a development folder and as a cached package.
//
// A running game is set up as the serving side sets it (apply mode 2): two seats, the local
// user's first and a bot's, and i__.started. Script members are called from an engine of the
// test's own, which sees the screen as "screen".
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "core/Exception.h"
#include "core/FileWrite.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/GameRoomInterf.h"
#include "games/GameScripts.h"
#include "rooms/CustomRoomFactory.h"
#include "rooms/RoomForms.h"
#include "scripter/ScriptEngine.h"
#include "tests/games/GameRoomFixture.h"
#include "tests/rooms/RoomInterfFixture.h"
#include "tests/rooms/RoomPackage.h"

#include <QFile>

#include <memory>
#include <vector>

namespace game_life_test {

using namespace Qt::StringLiterals;

// The sample game's development folder as ./run.sh gives it.
inline QString sampleGameFolder(const QString& aName)
{
  return QStringLiteral(VYND_SOURCE_DIR "/content/games/rgam/") + aName;
}

// The main screen's factory of game rooms, as the program registers it.
inline TRoomFactory testGameRoomFactory()
{
  return roomFactoryOf(
      TGameRoomInterf::kKind,
      []() -> TMirvoForm* { return new TGameRoomForm(); },
      [](const TRoomStart& aStart) -> TGuiInterf* { return new TGameRoomInterf(aStart); },
      [](const TGuiInterf& aScreen) { return dynamic_cast<const TGameRoomInterf*>(&aScreen) != nullptr; });
}

class GameLifeFixture : public room_test::RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    static const bool registered = [] {
      RegisterGameScripts(GetScriptGlobal());
      RegisterGameRoomInterfScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
    screen_test::copyTree(sampleGameFolder(u"nim21"_s), Dirs.Dev + u"/rgam/nim21"_s);
    Main->SetRoomFactory(TRoomKind::Game, testGameRoomFactory());
  }
  void TearDown() override
  {
    setBeforePublishHook(nullptr);
    for (const std::unique_ptr<TScriptEngine>& engine : fEngines)
      engine->Close();
    fEngines.clear();
    RoomInterfFixture::TearDown();
  }

  // A game room opened through the main screen, run until the room is done (the settings
  // panel confirmed); nullptr, with the failure reported, when it did not get there.
  TGameRoomInterf* openedRoom(const QString& aName, quint32 aServerID)
  {
    return settled(Main->startGameRoom(aName, aServerID));
  }
  // nim21 as an offline room whose package is in the cache, as the offline screen opens it;
  // its start request goes out (an offline room's only request to the service).
  TGameRoomInterf* offlineNim() { return offlineGame(sampleGameFolder(u"nim21"_s), u"nim21"_s); }
  // The game of the development folder aFolder as the offline room aName from the cache, its
  // package in the language of code aLanguage (the global language's, which names the cache).
  TGameRoomInterf* offlineGame(const QString& aFolder, const QString& aName, const QString& aLanguage = u"en"_s)
  {
    writeRoomCache(u"rgam_"_s + aName, room_fixtures::folderPackageText(aFolder, aLanguage));
    wire();
    TGuiInterf* screen = Main->startGameRoom(aName, TMainInterf::ROOM_OFFLINE);
    wire().sendNext();
    return settled(screen);
  }
  // The managing development instance of a game of the development folder ("@" + aName).
  TGameRoomInterf* developmentRoom(const QString& aName = u"nim21"_s) { return openedRoom(u"@"_s + aName, 0); }

  // Two seats, the local user's first and a bot's, and the game running.
  static void runGame(TGameRoomInterf& aRoom)
  {
    game_room_test::seatIds(*aRoom.Room(), {aRoom.User()->ID(), 0});
    setTrusted(aRoom, u"i__.started"_s, TVariant(true));
  }
  // Sets section.name as the serving side does (apply mode 2 while it is set).
  static void setTrusted(TGameRoomInterf& aRoom, const QString& aPath, const TVariant& aValue)
  {
    game_room_test::setAsServer(*aRoom.Room(), aPath, aValue);
  }

  // A script of the test's own that sees aRoom as "screen" (declared a TGameRoomInterf), run
  // once.
  TScriptEngine& script(TGameRoomInterf& aRoom, const QString& aText)
  {
    auto& made = fEngines.emplace_back(std::make_unique<TScriptEngine>(aText));
    made->Publish(u"screen"_s, &aRoom, u"TGameRoomInterf"_s);
    made->Run();
    return *made;
  }

  // The saved-room file of a game room, and its bytes ("" when there is none).
  static QString savedFile(const TGameRoomInterf& aRoom) { return aRoom.dataFileName(false); }
  static QByteArray savedBytes(const TGameRoomInterf& aRoom)
  {
    QFile file(savedFile(aRoom));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

private:
  TGameRoomInterf* settled(TGuiInterf* aScreen)
  {
    auto* room = dynamic_cast<TGameRoomInterf*>(aScreen);
    const TLiveRef<TGameRoomInterf> alive(room);
    drain();
    if (!alive.get()) {
      ADD_FAILURE() << "the game room did not start";
      for (const auto& box : dialogs().messages())
        ADD_FAILURE() << box.Text.toStdString();
      return nullptr;
    }
    if (room->roomState() == TRoomState::rsPrepare)
      confirmSettings(*room);
    EXPECT_EQ(room->roomState(), TRoomState::rsDone);
    return room;
  }

  std::vector<std::unique_ptr<TScriptEngine>> fEngines;
};

} // namespace game_life_test
