// A saved offline game: what a game room writes with saveRoomData is listed by the main
// screen's offline games, restores at the room's activation (the control's end of a start, the
// room's Done, both with the screen's sounds off, on again after) and leaves no file behind;
// restored rooms that name one server id each get their own.
#include "appcore/ShellHelpers.h"
#include "config/ConfigSection.h"
#include "core/Codecs.h"
#include "core/VariantConvert.h"
#include "media/AudioManager.h"
#include "scripter/ClassBuilder.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/ScriptParser.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <QDir>
#include <QFile>

namespace room_test {
namespace {

using C = TControlRequestMode;

// The kind prefix of game rooms, whose saved games the main screen lists.
constexpr QStringView kGameKind = u"rgam";

// The game's package in the cache: its interface, its shared choice, its control's end of the
// room and the room's Done, each told to the recorder.
QString cachedGame()
{
  return u"lobby.interface.pas=1\r\n// the cached game\r\n"
         u"config.custom.pas=1\r\nself.addGlobalParam('topic', cpStr, 'cards', false);\r\n"
         u"lobby.control.pas=1\r\n"
         u"self.onDone := procedure(sender) begin TestRestoreControlDone(sender); end;\r\n"
         u"lobby.done.interface.pas=1\r\nTestRestoreRoomDone(self);"_s;
}

// What the game's program told, with whether the room's sounds were on then.
QStringList& told()
{
  static QStringList lines;
  return lines;
}
QString soundsText(bool on)
{
  return on ? u"sounds on"_s : u"sounds off"_s;
}
void recordControlDone(TObject* sender)
{
  auto* control = dynamic_cast<TCustomRoomCtrl*>(sender);
  told() << u"control done, "_s + soundsText(control && control->Host()->SoundsEnabled());
}
void recordRoomDone(TObject* sender)
{
  auto* room = dynamic_cast<TCustomRoomInterf*>(sender);
  told() << u"room done, "_s + soundsText(room && room->Audio().Enabled());
}

// A game room: the kind "rgam", which writes its running offline game.
class TSavedGameRoom : public TCustomRoomInterf {
public:
  explicit TSavedGameRoom(const TRoomStart& start) : TCustomRoomInterf(start, kGameKind)
  {
    constructRoom(start, start.Params, start.Count);
  }
  // The room program finds its screen's members through the class.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TSavedGameRoom>(u"TSavedGameRoom"_s, u"tests"_s, &TCustomRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }
  bool saveRoomData() override { return writeRoomData(u"Lobby game\rone"_s); }
};

class RoomRestoreTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TSavedGameRoom::ScriptClassInfo());
      RegisterFunction<&recordControlDone>(*GetScriptGlobal(), u"TestRestoreControlDone(Sender: TObject);"_s);
      RegisterFunction<&recordRoomDone>(*GetScriptGlobal(), u"TestRestoreRoomDone(Sender: TObject);"_s);
      return true;
    }();
    (void)registered;
    told().clear();
  }
  // The offline game from the package cache, run to its activation.
  TSavedGameRoom* offlineGame()
  {
    writeRoomCache(u"rgam_lobby"_s, cachedGame());
    wire();
    TSavedGameRoom* room = open<TSavedGameRoom>(u"lobby"_s, C::crmOffline, 0);
    wire().sendNext();
    drain();
    return room;
  }
  // A game saved with the topic "chess", its room closed: the saved file's bytes.
  QByteArray savedGame()
  {
    TSavedGameRoom* room = offlineGame();
    EXPECT_EQ(room->Id(), u"rgam_lobby"_s);
    confirmSettings(*room);
    room->Room()->get(u"c__")->pSetParamValue(u"topic"_s, TVariant(u"chess"_s));
    EXPECT_TRUE(room->saveRoomData());
    EXPECT_EQ(Main->getOfflineGames(), QStringList()) << "a game whose room is open is not offered";
    room->Close(true);
    drain();
    QFile file(savedFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static void writeSaved(const QByteArray& bytes)
  {
    QFile file(savedFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QString savedFile() { return getOfflineDir() + u"/rgam_lobby.dat"_s; }
};

TEST_F(RoomRestoreTest, SavedGameIsListedRestoredQuietlyAndDeleted)
{
  const QByteArray bytes = savedGame();
  ASSERT_TRUE(bytes.startsWith("Lobby game one\r")) << bytes.left(40).toStdString();
  EXPECT_EQ(Main->getOfflineGames(), QStringList{u"lobby|Lobby game one"_s});

  told().clear();
  TSavedGameRoom* room = offlineGame();
  EXPECT_TRUE(room->Restored());
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_EQ(varToStr(room->Room()->get(u"c__")->pGetParamValue(u"topic")), u"chess"_s);
  // The control's end of a start (not after a restart: its onDone runs), then the room's Done,
  // both while the screen's sounds are off; they are on again afterwards.
  EXPECT_EQ(told(), (QStringList{u"control done, sounds off"_s, u"room done, sounds off"_s}));
  EXPECT_TRUE(room->Audio().Enabled());
  EXPECT_FALSE(QFile::exists(savedFile()));
  EXPECT_FALSE(QFile::exists(savedFile() + u".bak"_s));
  EXPECT_EQ(Main->getOfflineGames(), QStringList());
}

// Three rooms restored from one saved game: each takes the first server id that no open room
// holds, the third passing over the two before it.
TEST_F(RoomRestoreTest, RestoredRoomsOfOneServerIdEachGetTheirOwn)
{
  const QByteArray bytes = savedGame();
  ASSERT_FALSE(bytes.isEmpty());
  QList<TSavedGameRoom*> rooms;
  for (int i = 0; i < 3; ++i) {
    writeSaved(bytes);
    rooms << offlineGame();
    ASSERT_TRUE(rooms.last()->Restored()) << i;
  }
  const quint32 saved = rooms[0]->ServerID();
  EXPECT_EQ(rooms[1]->ServerID(), saved + 1);
  EXPECT_EQ(rooms[2]->ServerID(), saved + 2);
  EXPECT_EQ(rooms[2]->Control()->serverID(), saved + 2) << "the control takes the room's id";
  EXPECT_NE(rooms[1]->GetuniqueID(), rooms[2]->GetuniqueID());
}

// A saved game that inflates but whose state names no room of this kind and name (here one
// cut short): it stays set aside, byte for byte, and the room starts afresh, as a room that
// restored nothing, reaching Done once the user confirms its settings panel.
TEST_F(RoomRestoreTest, StateOfNoSuchRoomStaysAsideAndTheRoomStartsAfresh)
{
  struct TRow {
    const char* name;
    QString state;
  };
  const TRow rows[] = {
      {"CutShort", u"{rgam_lobby,[{i__,[{id,"_s},
      {"AnotherRoom", u"{rgam_other,[{i__,[{id,4},{done,true}]}]}."_s},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(QDir().mkpath(getOfflineDir()));
    const QByteArray bytes = "Broken game\r" + compressStr(row.state).toUtf8();
    writeSaved(bytes);
    TSavedGameRoom* room = offlineGame();
    EXPECT_FALSE(room->Restored());
    EXPECT_TRUE(room->Audio().Enabled());
    EXPECT_FALSE(QFile::exists(savedFile()));
    QFile kept(savedFile() + u".bak"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    kept.remove();
    confirmSettings(*room);
    EXPECT_EQ(room->roomState(), TRoomState::rsDone);
    room->Close(true);
    drain();
  }
}

} // namespace
} // namespace room_test
