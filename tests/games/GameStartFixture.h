// The start of a game on the game room screen: the real TGameRoomInterf of the sample game nim21
// (content/games) opened through the main screen, as a development room's managing instance,
// its clients connected through the development menu, or an offline room from the package
// cache. The lobby's rows are put in by the test (TStartRoom::putRows) as the lobby leaves
// them: the candidates in seat order with their check boxes, and i__.countplayers and
// c__.countplayers written for the checked ones.
#pragma once

#include "core/Dirs.h"
#include "cross_controls/lists/ListView.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameLifeFixture.h"

#include <QFile>

#include <QDir>

#include <vector>

namespace game_start_test {

using namespace Qt::StringLiterals;

// One candidate of the lobby: a user (nullptr for a bot) and whether he is checked.
struct TCandidate {
  TUser* User;
  bool Checked;
};

class TStartRoom : public TGameRoomInterf {
public:
  explicit TStartRoom(const TRoomStart& aStart) : TGameRoomInterf(aStart) {}

  // Scripts see it as the game room screen it is.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TStartRoom>(u"TStartRoom"_s, u"tests"_s, &TGameRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

  // The lobby's rows as the test gives them, unless the room's own lobby is asked for.
  static inline bool OwnLobby = false;
  void buildLobby() override
  {
    if (OwnLobby)
      TGameRoomInterf::buildLobby();
  }
  void putRows(const std::vector<TCandidate>& aRows)
  {
    if (!fPlayerList) {
      fPlayerList = new TListView(this, u"players"_s);
      fPlayerList->SetselectMode(TListItemSelectMode::Extended);
    }
    fPlayerList->Clear();
    qint32 checked = 0;
    for (const TCandidate& row : aRows) {
      const qint32 index = fPlayerList->Add(TVariant(row.User ? row.User->Name() : u"bot"_s), row.User);
      fPlayerList->SetSelected(index, row.Checked);
      checked += row.Checked ? 1 : 0;
    }
    game_room_test::setAsServer(*Room(), u"i__.countplayers"_s, TVariant(checked));
    game_room_test::setAsServer(*Room(), u"c__.countplayers"_s, TVariant(checked));
  }
};

class GameStartFixture : public game_life_test::GameLifeFixture {
protected:
  void SetUp() override
  {
    GameLifeFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TStartRoom::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    TRoomFactory factory = game_life_test::testGameRoomFactory();
    factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TStartRoom(aStart); };
    Main->SetRoomFactory(TRoomKind::Game, factory);
    TStartRoom::OwnLobby = false;
  }
  void TearDown() override
  {
    GameLifeFixture::TearDown();
    TStartRoom::OwnLobby = false;
  }

  // The managing instance of "@" + aName, done.
  TStartRoom* managing(const QString& aName = u"nim21"_s) { return dynamic_cast<TStartRoom*>(developmentRoom(aName)); }
  // A client of the managing room, connected through its development menu's item, done.
  TStartRoom* connectClient(TStartRoom& aManaging)
  {
    std::vector<TStartRoom*> before = openRooms();
    aManaging.RoomDev()->ConnectClient();
    drain();
    for (TStartRoom* room : openRooms())
      if (std::find(before.begin(), before.end(), room) == before.end())
        return room;
    ADD_FAILURE() << "no client was connected";
    return nullptr;
  }
  static std::vector<TStartRoom*> openRooms()
  {
    std::vector<TStartRoom*> rooms;
    for (int i = 0; InterfaceList && i < InterfaceList->Count(); ++i)
      if (auto* room = dynamic_cast<TStartRoom*>(InterfaceList->GetObject(i)))
        rooms.push_back(room);
    return rooms;
  }
  // The room control's flush runs: its notifications reach the screens.
  void flush() { loop().advance(100); }

  // A user that is not in the room.
  TUser* stranger(quint32 aId, const QString& aName, quint8 aGender)
  {
    auto& made = fStrangers.emplace_back(std::make_unique<TUser>(false));
    made->SetID(aId);
    made->SetName(aName);
    made->SetGender(aGender);
    return made.get();
  }

  static TVariant value(TGameRoomInterf& aRoom, const QString& aPath)
  {
    return game_room_test::paramAt(*aRoom.Room(), aPath)->GetValue();
  }
  static QStringList sounds() { return screen_fakes::trace().filter(u"sound "_s); }

  // The entries of the game log files of the log folder (private to the test).
  static QStringList logEntries()
  {
    QStringList entries;
    const QDir folder(Dirs.Log);
    for (const QString& name : folder.entryList({u"*.log"_s}, QDir::Files)) {
      QFile file(folder.filePath(name));
      const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
      const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
      entries << text.split(u'\r', Qt::SkipEmptyParts);
    }
    return entries;
  }

private:
  std::vector<std::unique_ptr<TUser>> fStrangers;
};

} // namespace game_start_test
