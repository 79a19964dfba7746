// The game room screen's synchronisation on the rooms' headless harness: nim21 (content/games)
// served in-process by the managing instance of a development room, with a client instance of
// the same room linked as the development loaders link them. TSynchRoom is the real game room
// screen with its announcements, the game status announcements and the turn time-out re-arming
// recorded (the status line and the time-outs are other steps' own); the application log goes
// to a folder of the test's own.
#pragma once

#include "config/ConfigParam.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "net/NetScripts.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameRoomInterfFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace game_synch_test {

using namespace Qt::StringLiterals;
using C = TControlRequestMode;
using game_interf_test::GameRoomInterfFixture;

class TSynchRoom : public TGameRoomInterf {
public:
  explicit TSynchRoom(const TRoomStart& aStart) : TGameRoomInterf(aStart) {}

  // Scripts see it as the game room screen it is.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TSynchRoom>(u"TSynchRoom"_s, u"tests"_s, &TGameRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

  // "<text as shown> | <lifetime>" for every announcement.
  using TGameRoomInterf::Announcement;
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override
  {
    Heard << u"%1 | %2"_s.arg(LangGet(aText)).arg(aLifetime);
    TGameRoomInterf::Announcement(aText, aLifetime, aInterupt);
  }
  void restartTimeout(quint32 aElapsed, bool aAnnounce) override
  {
    Hooks << u"restartTimeout %1 %2"_s.arg(aElapsed).arg(aAnnounce);
  }
  void announceGameStatus(qint32 aDelay) override { Hooks << u"announceGameStatus %1"_s.arg(aDelay); }
  void addCandidate(TUser* u) override
  {
    Hooks << u"addCandidate %1"_s.arg(u ? u->ID() : 0);
    TGameRoomInterf::addCandidate(u);
  }
  // The connection as the connection's events leave it.
  void SetConnected(bool aValue) { fConnected = aValue; }
  // The game data's status reset raises while this is set (an exception inside synchPrepare).
  void statusExDataReset() override
  {
    if (RaiseInStatusReset)
      throw Exception(u"status reset failed"_s);
    TGameRoomInterf::statusExDataReset();
  }
  bool RaiseInStatusReset = false;

  QStringList Heard;
  QStringList Hooks;
};

class GameSynchFixture : public GameRoomInterfFixture {
protected:
  void SetUp() override
  {
    GameRoomInterfFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TSynchRoom::ScriptClassInfo());
      // The members of TUser, as the program registers them (a package's user-done function
      // reads them).
      RegisterGlobalNetScripts();
      return true;
    }();
    (void)registered;
    setLogFolder(fLog.path());
  }
  void TearDown() override
  {
    GameRoomInterfFixture::TearDown();
    setLogFolder(QString());
  }

  // The managing instance of "@" + aGame with a game on these seats (the local user first)
  // started by Done; the records are empty.
  TSynchRoom* serving(const QList<quint32>& aOtherSeats, const QString& aGame = u"nim21"_s)
  {
    TSynchRoom* room = openIn<TSynchRoom>(u"@"_s + aGame, C::crmDevel, 0, true);
    game_room_test::TGameRoom::afford(*room->User());
    game_interf_test::startGame(*room, QList<quint32>{room->User()->ID()} + aOtherSeats);
    confirmSettings(*room);
    forget(*room);
    return room;
  }
  // The managing instance of "@nim21" in its lobby (no game).
  TSynchRoom* lobby()
  {
    TSynchRoom* room = openIn<TSynchRoom>(u"@nim21"_s, C::crmDevel, 0, true);
    confirmSettings(*room);
    forget(*room);
    return room;
  }
  // A client of a running nim21 game whose local user holds the second seat (the first is the
  // serving instance's user), with the room's counter at 5, no active player and the heap full;
  // the records are empty.
  TSynchRoom* playingClient()
  {
    TSynchRoom* room = serving({0});
    TSynchRoom* member = room ? client(*room) : nullptr;
    if (!member)
      return nullptr;
    set(*member, u"p__1.id"_s, TVariant(member->User()->ID()));
    set(*member, u"c__.id"_s, TVariant(quint64(5)));
    set(*member, u"c__.activeplayer"_s, TVariant(qint64(0)));
    set(*member, u"c__.heap"_s, TVariant(qint32(21)));
    member->GameRoom()->resetChanged();
    forget(*member);
    return member;
  }
  // A client instance of the serving instance's room, linked and run to Done.
  TSynchRoom* client(TGameRoomInterf& aServing, const QString& aGame = u"nim21"_s)
  {
    TSynchRoom* member = openIn<TSynchRoom>(u"@"_s + aGame, C::crmInternet, aServing.ServerID(), false);
    aServing.RoomDev()->addClient(member->RoomDev());
    drain();
    EXPECT_EQ(member->roomState(), TRoomState::rsDone);
    EXPECT_FALSE(member->GameRoom()->isServer());
    forget(*member);
    return member;
  }
  // The files of the test data folder aOverlay put over the development folder of nim21, each
  // replacing the sample game's file of that name.
  static void overlayNim(const QString& aOverlay)
  {
    const QString from = QStringLiteral(VYND_TEST_DATA "/overlays/") + aOverlay;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString target = Dirs.Dev + u"/rgam/nim21/"_s + QDir(from).relativeFilePath(file);
      QFile::remove(target);
      ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
      ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
  }
  // The room's counter c__.id as text.
  static QString counter(TGameRoomInterf& aRoom) { return QString::number(number(aRoom, u"c__.id"_s)); }
  // The room's audio store plays the sound.
  static bool screenPlays(TGuiInterf& aRoom, const QString& aName) { return aRoom.Audio().GetSounds(aName)->isPlay(); }

  void forget(TSynchRoom& aRoom)
  {
    drain();
    aRoom.Heard.clear();
    aRoom.Hooks.clear();
    screen_fakes::trace().clear();
  }

  static void set(TGameRoomInterf& aRoom, const QString& aPath, const TVariant& aValue)
  {
    game_room_test::setAsServer(*aRoom.GameRoom(), aPath, aValue);
  }
  static TConfigParam* param(TGameRoomInterf& aRoom, const QString& aPath)
  {
    return game_room_test::paramAt(*aRoom.GameRoom(), aPath);
  }
  static qint64 number(TGameRoomInterf& aRoom, const QString& aPath)
  {
    return varToInt64(param(aRoom, aPath)->GetValue());
  }
  // The sounds the main screen played since the last forget.
  static QStringList sounds() { return screen_fakes::trace().filter(u"sound "_s); }

  // The application log's lines that begin with aPrefix.
  QStringList logLines(const QString& aPrefix) const
  {
    QFile file(fLog.filePath(u"vynd.log"_s));
    if (!file.open(QIODevice::ReadOnly))
      return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u"\r\n"_s))
      if (line.startsWith(aPrefix))
        lines << line;
    return lines;
  }

private:
  QTemporaryDir fLog;
};

// The test package "secret" (every player has a private "secret") as a development folder.
class SecretGameFixture : public GameSynchFixture {
protected:
  void SetUp() override
  {
    GameSynchFixture::SetUp();
    screen_test::copyTree(QStringLiteral(VYND_TEST_DATA "/packages/secret"), Dirs.Dev + u"/rgam/secret"_s);
  }
  // A client of "@secret" served with a game of the local user and a bot; its local user has
  // no player yet.
  TSynchRoom* secretClient()
  {
    TSynchRoom* room = serving({0}, u"secret"_s);
    return room ? client(*room, u"secret"_s) : nullptr;
  }
};

} // namespace game_synch_test
