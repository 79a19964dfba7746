// The dealt card table of the sample card game on a real window: vynd_seeded with a fixed seed,
// started as ./run.sh's first start (FirstStartSettings.h) on desktop servers the test starts
// itself. Enter on the games list's first row, "Matching cards", opens its development room;
// the settings' "Done" and the lobby's start deal the cards against one bot. The dealt table is
// saved as a screenshot (vynd-card-table.png) and its AT-SPI tree (vynd-card-table.txt) in the
// build folder; the tree shows the table's panels as groupings named by their captions (the
// hand, the deck, the bot's panel, the centre), and the hand as the panel that holds the focus,
// on one of its cards, a list item.
//
// No window manager runs (DesktopProgramFixture.h).
#include "FirstStartDesktopFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The English texts (content/lang/LANG_EN) and the sample card game's title (its title.dev).
const QString kOfflineTitle = u"Offline"_s;
const QString kGames = u"Games"_s;
const QString kGameRow = u"Matching cards"_s;
// The room window's title pattern, whatever its subtitle says now ("Matching cards, setting up").
const QString kCardRoom = u"Matching cards(, .*)?"_s;
const QString kDone = u"Done"_s;
const QString kStartTwo = u"Start [2]"_s;
const QString kMe = u"You"_s;
const QString kHand = u"My cards"_s;
const QString kDeck = u"Deck"_s;
const QString kCentre = u"On the table"_s;
// The seed the bot's draws and the shuffle start from.
constexpr quint32 kSeed = 74;
// The hand the deal gives each seat.
constexpr int kDealt = 7;
// The size the table's window is given for its screenshot: the room's window keeps the size of
// the settings panel it opened with, and no window manager runs to let a user enlarge it.
constexpr int kWidth = 1000;
constexpr int kHeight = 700;

using first_start_tree::has;
using first_start_tree::lineIndex;

qsizetype indentOf(const QString& line)
{
  qsizetype at = 0;
  while (at < line.size() && line[at] == u' ')
    ++at;
  return at;
}

// The lines nested below the line at aAt (its descendants in the dump).
QStringList childrenOf(const QStringList& tree, qsizetype aAt)
{
  QStringList below;
  if (aAt < 0)
    return below;
  const qsizetype indent = indentOf(tree[aAt]);
  for (qsizetype i = aAt + 1; i < tree.size() && indentOf(tree[i]) > indent; ++i)
    below << tree[i];
  return below;
}

// The accessible name of a dump line.
QString nameOf(const QString& line)
{
  static const QRegularExpression name(u"name='([^']*)'"_s);
  return name.match(line).captured(1);
}

// The names of the players' panels: a player's panel starts with the line "<name>:".
QStringList playerPanels(const QStringList& tree)
{
  QStringList players;
  for (qsizetype i = 0; i + 1 < tree.size(); ++i)
    if (tree[i].trimmed().startsWith(u"panel "_s) && nameOf(tree[i + 1]) == nameOf(tree[i]) + u':')
      players << nameOf(tree[i]);
  return players;
}

bool isFocused(const QString& line)
{
  static const QRegularExpression focused(u"\\[[^\\]]*\\bfocused\\b"_s);
  return line.contains(focused);
}

// The hand's panel and the focused list item below it.
bool handHasTheFocus(const QStringList& tree)
{
  const QStringList hand = childrenOf(tree, lineIndex(tree, u"panel"_s, kHand));
  return std::ranges::any_of(
      hand, [](const QString& line) { return line.trimmed().startsWith(u"list-item "_s) && isFocused(line); });
}

} // namespace

class CardTableDesktopTest : public FirstStartDesktopFixture {};

TEST_F(CardTableDesktopTest, TheDealtTableShowsItsPanelsByCaptionWithTheFocusInTheHand)
{
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  TChildProcess program(seededProgram(), {u"--seed"_s, QString::number(kSeed)}, fEnvironment.toStringList());
  ASSERT_TRUE(program.started());
  TReader reader(u"vynd"_s, fEnvironment);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));

  // 1. Down from the games list's first row to the card game's; Enter opens its room.
  dumpUntil(reader, [](const QStringList& t) { return has(t, u"list-item"_s, kGameRow); });
  ASSERT_TRUE(focusWindow(kOfflineTitle));
  ASSERT_TRUE(focusControl(reader, kGames));
  for (qsizetype i = firstStartGameRow(u"matchcards"_s); i > 0; --i)
    ASSERT_TRUE(key("Down"));
  ASSERT_TRUE(key("Return"));
  // 2. The room's settings, confirmed by "Done"; the lobby's start deals.
  dumpUntil(reader, [](const QStringList& t) { return has(t, u"push-button"_s, kDone); });
  ASSERT_TRUE(focusRoomWindow(kCardRoom));
  ASSERT_TRUE(focusControl(reader, kDone));
  ASSERT_TRUE(key("space"));
  const QStringList lobby = dumpUntil(reader, [](const QStringList& t) { return has(t, u"push-button"_s, kStartTwo); });
  ASSERT_TRUE(has(lobby, u"push-button"_s, kStartTwo)) << lobby.join(u'\n').toStdString();
  ASSERT_TRUE(focusControl(reader, kStartTwo));
  ASSERT_TRUE(key("Return"));

  // 3. The dealt table, once the hand holds its cards and the focus.
  const QStringList tree = dumpUntil(reader, [](const QStringList& t) { return handHasTheFocus(t); });
  QFile saved(QStringLiteral(VYND_BINARY_DIR "/vynd-card-table.txt"));
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.write((tree.join(u'\n') + u'\n').toUtf8());
  saved.close();
  // The window enlarged as a user would, and the screen grabbed once the table fills it (the
  // window's far corner no longer shows the screen's black) and two grabs in a row are alike.
  // The cards' flight to their places in the new size may start only after that: the picture
  // can show them still at their old places.
  const QByteArray window = xdotool({"search", "--name", "^" + kCardRoom.toUtf8() + "$"})
                                .value_or(QByteArray())
                                .split('\n')
                                .value(0)
                                .trimmed();
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(xdotool({"windowsize", "--sync", window, QByteArray::number(kWidth), QByteArray::number(kHeight)}));
  QImage shot;
  EXPECT_TRUE(runUntil([&] {
    const QImage before = shot;
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return shot.pixel(kWidth - 20, kHeight - 60) != qRgb(0, 0, 0) && shot == before;
  }));
  EXPECT_TRUE(shot.save(QStringLiteral(VYND_BINARY_DIR "/vynd-card-table.png")));
  const std::string shown = tree.join(u'\n').toStdString();

  // 4. The panels, each a grouping named by its caption.
  for (const QString& panel : {kHand, kDeck, kCentre})
    EXPECT_TRUE(has(tree, u"panel"_s, panel)) << panel.toStdString() << "\n" << shown;
  // One panel for each player, the local one first; the bot plays under a nickname drawn at the
  // start, not the lobby's "Bot1".
  const QStringList players = playerPanels(tree);
  ASSERT_EQ(players.size(), 2) << shown;
  EXPECT_EQ(players.first(), kMe) << shown;
  EXPECT_NE(players.last(), kMe) << shown;
  // The hand holds the focus on one of its dealt cards.
  EXPECT_TRUE(handHasTheFocus(tree)) << shown;
  const QStringList hand = childrenOf(tree, lineIndex(tree, u"panel"_s, kHand));
  EXPECT_EQ(std::ranges::count_if(hand, [](const QString& l) { return l.trimmed().startsWith(u"list-item "_s); }),
            kDealt)
      << shown;

  program.signal(SIGTERM);
  EXPECT_TRUE(runUntil([&] { return program.finished(0); }));
  EXPECT_EQ(program.exitCode(), 0);
}
