// The game lobby read by a screen reader: the first start that ./run.sh prepares (as
// OfflineFirstStartTest starts it), on an X server, a D-Bus session and an AT-SPI bus the test
// starts itself. Enter on the sample game's row opens nim21's development room (the first
// start's development folder), whose settings "Done" confirms; its local manager plays against
// one bot. The lobby's list reads as a list named by "player_list" whose rows are named by their
// captions and checked, the start button as the default button "Start [2]", and Alt+Up typed
// with xdotool moves the current row up. The tree is saved as vynd-game-lobby.txt in the build
// folder.
//
// No window manager runs (DesktopProgramFixture.h).
#include "FirstStartDesktopFixture.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The English texts (content/lang/LANG_EN) and the sample game's row (its title.dev).
const QString kOfflineTitle = u"Offline"_s;
const QString kGames = u"Games"_s;
const QString kGameRow = u"Nim 21"_s;
const QString kDone = u"Done"_s;
const QString kPlayerList = u"Candidate players"_s;
const QString kMe = u"You"_s;
const QString kBot = u"Bot1"_s;
const QString kStartTwo = u"Start [2]"_s;

} // namespace

using first_start_tree::has;
using first_start_tree::lineIndex;

class GameLobbyAtSpiTest : public FirstStartDesktopFixture {
protected:
  // Every state of the first object of that name, as the reader's "states" names them
  // ("checkable", "is_default" ...); empty when there is none.
  static QStringList statesOf(TReader& reader, const QString& name)
  {
    reader.send(u"states %1"_s.arg(name).toUtf8().constData());
    const auto answer = reader.waitForOneOf({u"done"_s, u"none"_s});
    if (!answer || answer->first != u"done"_s || answer->second.isEmpty())
      return {};
    return answer->second.last().split(u' ', Qt::SkipEmptyParts).mid(1);
  }
};

TEST_F(GameLobbyAtSpiTest, TheLobbyReadsAsAListOfCheckedRowsWithTheDefaultStartButtonAndAltUpMovesARow)
{
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const std::unique_ptr<TChildProcess> program = start();
  ASSERT_TRUE(program->started());
  TReader reader(u"vynd"_s, fEnvironment);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));

  // 1. Down to nim21's row of the games list and Enter open nim21's lobby.
  dumpUntil(reader, [](const QStringList& t) { return has(t, u"list-item"_s, kGameRow); });
  ASSERT_TRUE(focusWindow(kOfflineTitle));
  ASSERT_TRUE(focusControl(reader, kGames));
  for (qsizetype i = firstStartGameRow(u"nim21"_s); i > 0; --i)
    ASSERT_TRUE(key("Down"));
  ASSERT_TRUE(key("Return"));
  // The room's settings come first: "Done" confirms them.
  dumpUntil(reader, [](const QStringList& t) { return has(t, u"push-button"_s, kDone); });
  ASSERT_TRUE(focusRoomWindow());
  ASSERT_TRUE(focusControl(reader, kDone));
  ASSERT_TRUE(key("space"));
  const QStringList tree = dumpUntil(reader, [](const QStringList& t) { return has(t, u"push-button"_s, kStartTwo); });
  QFile saved(QStringLiteral(VYND_BINARY_DIR "/vynd-game-lobby.txt"));
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.write((tree.join(u'\n') + u'\n').toUtf8());
  saved.close();
  const std::string shown = tree.join(u'\n').toStdString();

  // 2. The list, its rows and the start button as a screen reader reads them.
  ASSERT_TRUE(has(tree, u"list"_s, kPlayerList)) << shown;
  EXPECT_LT(lineIndex(tree, u"list"_s, kPlayerList), lineIndex(tree, u"list-item"_s, kMe)) << shown;
  EXPECT_LT(lineIndex(tree, u"list-item"_s, kMe), lineIndex(tree, u"list-item"_s, kBot)) << shown;
  // Both rows play. Their accessible says they are checkable too (QtAccessibleLists.cpp), but
  // Qt 6.4's AT-SPI bridge carries no "checkable" state, so over the bus a checked row shows
  // "checked" and an unchecked one nothing.
  for (const QString& row : {kMe, kBot}) {
    const QStringList states = statesOf(reader, row);
    EXPECT_TRUE(states.contains(u"checked"_s)) << row.toStdString() << ": " << states.join(u' ').toStdString();
  }
  const QStringList start = statesOf(reader, kStartTwo);
  EXPECT_TRUE(start.contains(u"is_default"_s)) << start.join(u' ').toStdString();

  // 3. Alt+Up on the bot's row moves it above the local user's: the list passes its focus to
  // its current row, the local user's, and Down makes the bot's current.
  ASSERT_TRUE(focusRoomWindow());
  // Each key waits for the focus its row reads with, so that it reaches that row.
  ASSERT_TRUE(focusControl(reader, kPlayerList));
  const auto focusedRow = [](const QString& row) {
    return [row](const QStringList& t) {
      const qsizetype at = lineIndex(t, u"list-item"_s, row);
      return at >= 0 && t[at].contains(QRegularExpression(u"\\[[^\\]]*\\bfocused\\b"_s));
    };
  };
  ASSERT_TRUE(focusedRow(kMe)(dumpUntil(reader, focusedRow(kMe))));
  ASSERT_TRUE(key("Down"));
  ASSERT_TRUE(focusedRow(kBot)(dumpUntil(reader, focusedRow(kBot))));
  ASSERT_TRUE(key("alt+Up"));
  const QStringList moved = dumpUntil(reader, [](const QStringList& t) {
    return lineIndex(t, u"list-item"_s, kBot) >= 0
           && lineIndex(t, u"list-item"_s, kBot) < lineIndex(t, u"list-item"_s, kMe);
  });
  EXPECT_LT(lineIndex(moved, u"list-item"_s, kBot), lineIndex(moved, u"list-item"_s, kMe))
      << moved.join(u'\n').toStdString();
}
