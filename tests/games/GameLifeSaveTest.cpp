// A running offline game kept across the program's end: nim21 as an offline room from its
// cached package writes "rgam_nim21.dat" (the window title, CR, the room state compressed as
// Base64) whenever its window loses the focus, replaces it atomically, writes nothing for a
// finished game, and forgets it when the window is active again; a screen destroyed while the
// file exists leaves it as it is.
#include "appcore/ShellHelpers.h"
#include "core/Codecs.h"
#include "core/FileWrite.h"
#include "tests/TestRowName.h"
#include "tests/games/GameLifeFixture.h"

#include <QDir>
#include <QFile>

namespace game_life_test {
namespace {

class GameLifeSave : public GameLifeFixture {
protected:
  // The offline nim21 room with its game running.
  TGameRoomInterf* runningNim()
  {
    TGameRoomInterf* room = offlineNim();
    if (room)
      runGame(*room);
    return room;
  }
  // The window loses the focus (having had it) and gets it again.
  static void deactivate(TGameRoomInterf& aRoom)
  {
    TMirvoForm* form = aRoom.ScreenForm();
    form->FormActivate();
    form->FormDeactivate();
  }
  static void activate(TGameRoomInterf& aRoom) { aRoom.ScreenForm()->FormActivate(); }
  // The saved file's title line and the room state it holds ("" without a file).
  static QString savedTitle(const TGameRoomInterf& aRoom)
  {
    const QString text = QString::fromUtf8(savedBytes(aRoom));
    return text.left(text.indexOf(u'\r'));
  }
  static QString savedState(const TGameRoomInterf& aRoom)
  {
    const QString text = QString::fromUtf8(savedBytes(aRoom));
    const qsizetype cr = text.indexOf(u'\r');
    // The decoder gives the lines back ended by CR LF.
    return cr < 0 ? QString() : decompressStr(text.mid(cr + 1)).replace(u"\r\n"_s, u"\r"_s).trimmed();
  }
  static QString stateOf(const TGameRoomInterf& aRoom) { return aRoom.Control()->serializeData().trimmed(); }
};

TEST_F(GameLifeSave, DeactivationWritesTitleAndStateThenReplacesIt)
{
  TGameRoomInterf* room = runningNim();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(savedFile(*room), getOfflineDir() + u"/rgam_nim21.dat"_s);
  ASSERT_FALSE(QFile::exists(savedFile(*room)));

  deactivate(*room);
  ASSERT_TRUE(QFile::exists(savedFile(*room)));
  EXPECT_FALSE(savedBytes(*room).startsWith("\xEF\xBB\xBF")) << "UTF-8 without a signature";
  EXPECT_EQ(savedTitle(*room), room->GetCaption());
  EXPECT_EQ(savedState(*room), stateOf(*room));

  // The game moves on; the next deactivation replaces the copy.
  activate(*room);
  setTrusted(*room, u"c__.heap"_s, TVariant(qint32(17)));
  deactivate(*room);
  EXPECT_EQ(savedState(*room), stateOf(*room));
  EXPECT_TRUE(savedState(*room).contains(u"{heap,17}"_s)) << savedState(*room).toStdString();
}

TEST_F(GameLifeSave, FailureBeforeTheRenameKeepsThePreviousCopy)
{
  TGameRoomInterf* room = runningNim();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->saveRoomData());
  const QByteArray before = savedBytes(*room);
  ASSERT_FALSE(before.isEmpty());

  setTrusted(*room, u"c__.heap"_s, TVariant(qint32(9)));
  setBeforePublishHook([](const QString&) { throw Exception(u"the disk is full"_s); });
  EXPECT_FALSE(room->saveRoomData());
  setBeforePublishHook(nullptr);
  EXPECT_EQ(savedBytes(*room), before);
  const QStringList left = QDir(getOfflineDir()).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(left, QStringList{u"rgam_nim21.dat"_s}) << "no temporary file stays";
}

struct TFinishedRow {
  const char* Name;
  const char* Flag; // the local player's public flag
};
void PrintTo(const TFinishedRow& row, std::ostream* out)
{
  *out << row.Name;
}

class GameLifeSaveFinished : public GameLifeSave, public ::testing::WithParamInterface<TFinishedRow> {};

TEST_P(GameLifeSaveFinished, FinishedGameWritesNothing)
{
  TGameRoomInterf* room = runningNim();
  ASSERT_NE(room, nullptr);
  setTrusted(*room, u"p__0."_s + QString::fromUtf8(GetParam().Flag), TVariant(true));
  EXPECT_FALSE(room->saveRoomData());
  deactivate(*room);
  EXPECT_FALSE(QFile::exists(savedFile(*room)));
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         GameLifeSaveFinished,
                         testing::Values(TFinishedRow{"Lost", "loss"}, TFinishedRow{"Won", "winn"}),
                         test_rows::TNameFrom<&TFinishedRow::Name>());

TEST_F(GameLifeSave, NoGameRunningWritesNothing)
{
  TGameRoomInterf* room = offlineNim();
  ASSERT_NE(room, nullptr);
  deactivate(*room);
  EXPECT_FALSE(QFile::exists(savedFile(*room)));
}

TEST_F(GameLifeSave, ActivationDuringTheGameDeletesTheCopy)
{
  TGameRoomInterf* room = runningNim();
  ASSERT_NE(room, nullptr);
  deactivate(*room);
  ASSERT_TRUE(QFile::exists(savedFile(*room)));
  activate(*room);
  EXPECT_FALSE(QFile::exists(savedFile(*room)));
}

TEST_F(GameLifeSave, DestroyWhileTheCopyExistsWritesNothing)
{
  TGameRoomInterf* room = runningNim();
  ASSERT_NE(room, nullptr);
  const QString path = savedFile(*room);
  ASSERT_TRUE(QDir().mkpath(getOfflineDir()));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept\r*");
  }
  room->Close(true);
  drain();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("kept\r*"));
}

} // namespace
} // namespace game_life_test
