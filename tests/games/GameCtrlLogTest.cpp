// The game room control's log in a served development room, compared as bytes with golden
// files: the entries of broadcasts in their order ("u" and that user's "p" per user in room
// order, the remaining players' "p" by seat, then "c"), the file's name, and that neither an
// offline room nor a log folder that cannot be written changes a step.
#include "config/ConfigParam.h"
#include "tests/games/GameCtrlStepsFixture.h"
#include "tests/games/GameLogFolders.h"

namespace game_ctrl_test {
namespace {

using game_log_test::golden;

class GameLogFixture : public GameStepsFixture {
protected:
  // A served development room (this instance manages it) of the secret package: member 3
  // (with a private section of his own) on seat 0, a bot on seat 1, member 4 on seat 2; the
  // changes so far reset and logging on, as a start leaves them.
  void prepare(TGameCtrlRoom& aRoom)
  {
    loadSecret(aRoom);
    startGame(aRoom, {3, 0, 4});
    TConfigSection* own = aRoom.config->get(u"r__3"_s);
    own->addGlobalParam(u"note"_s, TConfigParamType::cpInt, qint32(0), false);
    aRoom.control->findUserByID(3)->SetPrivateSection(own);
    aRoom.config->resetChanged();
    aRoom.control->SetLogEnabled(true);
  }

  QByteArray fileBytes(const QString& aName) const { return fFolders.FileBytes(aName); }
  qsizetype appLogLines() const { return fFolders.AppLogLines(); }

  game_log_test::TLogFolders fFolders;
};

const TGameCtrlSetup kServedDevelopment{.Mode = TControlRequestMode::crmDevel, .DevLoader = true, .PrivateData = true};

TEST_F(GameLogFixture, TwoBroadcastsInAServedDevelopmentRoom)
{
  TGameCtrlRoom room(kServedDevelopment);
  prepare(room);
  room.set(u"r__3.note"_s, TVariant(1));
  room.set(u"t__0.secret"_s, TVariant(5));
  room.set(u"t__1.secret"_s, TVariant(6));
  room.set(u"p__1.score"_s, TVariant(2));
  room.control->sendRoomConfigNotification(nullptr, true, true);
  room.set(u"t__2.secret"_s, TVariant(3));
  room.set(u"p__0.score"_s, TVariant(1));
  room.control->sendRoomConfigNotification(nullptr, true, true);
  drain();
  // The identifier of a development instance carries no "@".
  EXPECT_EQ(fileBytes(u"rgam_room77.log"_s), golden("two_broadcasts.bin"));
}

TEST_F(GameLogFixture, AnOfflineRoomWritesNoFile)
{
  TGameCtrlRoom room({.PrivateData = true});
  prepare(room);
  room.set(u"t__0.secret"_s, TVariant(5));
  room.control->sendRoomConfigNotification(nullptr, true, true);
  drain();
  EXPECT_FALSE(room.control->LogOpen());
  EXPECT_FALSE(QFile::exists(Dirs.Log));
}

TEST_F(GameLogFixture, AnEntryBeforeAnyStartWritesNothing)
{
  TGameCtrlRoom room(kServedDevelopment);
  loadSecret(room);
  room.control->Log(u"c {c__,[{id,1}]}"_s);
  drain();
  EXPECT_FALSE(room.control->LogEnabled());
  EXPECT_FALSE(QFile::exists(Dirs.Log));
}

TEST_F(GameLogFixture, ALogFolderThatCannotBeWrittenLeavesTheStepOk)
{
  fFolders.BlockLogFolder();
  TGameCtrlRoom room(kServedDevelopment);
  prepare(room);
  room.member(5);
  const QString reply = room.control->requestProcessing(u"en"_s, u"out"_s, {TVariant(u"user"_s)}, u"4"_s);
  EXPECT_EQ(reply, u"ok"_s);
  EXPECT_EQ(custom(room, u"giveup"_s), 3);
  EXPECT_FALSE(room.control->LogOpen());
  EXPECT_EQ(appLogLines(), 1);
}

} // namespace
} // namespace game_ctrl_test
