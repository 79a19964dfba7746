// The sample chess game's board on a real window: vynd_seeded with a fixed seed, started as
// ./run.sh's first start (FirstStartSettings.h) on desktop servers the test starts itself.
// Enter on the games list's row of "Chess" opens its development room; the settings' "Done" and
// the lobby's start begin a game against one bot, the local player White. The focused square
// reads its content and name ("white knight G1"); a step off the board is refused, and the same
// name is read again with two leading blanks. The board is saved as a screenshot
// (vynd-chess-board.png) with its AT-SPI tree (vynd-chess-board.txt) in the build folder; then the
// knight is played to F3 by keys, the bot answers, and the mid-game board is saved
// (vynd-chess-midgame.png) with its empty squares painted ivory and grey. A second row plays
// Black (the lobby's Alt+Up puts the bot first): the board is turned 180 (vynd-chess-turned.png).
//
// No window manager runs (DesktopProgramFixture.h).
#include "FirstStartDesktopFixture.h"

#include <QFile>
#include <QImage>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The English texts (content/lang/LANG_EN) and the sample's title (its title.dev).
const QString kGameRow = u"Chess"_s;
// The room window's title pattern, whatever its subtitle says now ("Chess, setting up").
const QString kChessRoom = u"Chess(, .*)?"_s;
constexpr quint32 kSeed = 82;
constexpr int kWidth = 900;
constexpr int kHeight = 800;

using first_start_tree::has;

// The line of the focused control whose name, blanks aside, is aName.
bool focusedNamed(const QStringList& tree, const QString& aName, QString* aFull = nullptr)
{
  static const QRegularExpression line(u"^\\s*\\S+ name='( *)([^']*)' .*\\bfocused\\b.*"_s);
  for (const QString& l : tree) {
    const QRegularExpressionMatch m = line.match(l);
    if (m.hasMatch() && m.captured(2) == aName) {
      if (aFull)
        *aFull = m.captured(1) + m.captured(2);
      return true;
    }
  }
  return false;
}

// The name of the focused square, blanks aside; empty when no list item has the focus.
QString focusedSquare(const QStringList& tree)
{
  static const QRegularExpression line(u"^\\s*list-item name=' *([^']*)' .*\\bfocused\\b.*"_s);
  for (const QString& l : tree)
    if (const QRegularExpressionMatch m = line.match(l); m.hasMatch())
      return m.captured(1);
  return QString();
}

// What a saved board shows: its pixels of the square colours (ivory and grey, the colours
// ColorFromName gives), and the dark pixels of the black pieces' bodies (darker than the grey
// squares, lighter than the pieces' outline ink) above and below the middle of the rows that
// hold square colours.
struct TBoardShot {
  qsizetype Ivory = 0;
  qsizetype Grey = 0;
  qsizetype DarkAbove = 0;
  qsizetype DarkBelow = 0;
};

TBoardShot readBoardShot(const QImage& aShot)
{
  TBoardShot shot;
  int top = aShot.height();
  int bottom = -1;
  for (int y = 0; y < aShot.height(); ++y)
    for (int x = 0; x < aShot.width(); ++x) {
      const QRgb c = aShot.pixel(x, y) & 0xFFFFFF;
      const bool square = c == 0xFFFFF0 || c == 0x808080;
      shot.Ivory += c == 0xFFFFF0;
      shot.Grey += c == 0x808080;
      if (square) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  const int middle = (top + bottom) / 2;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < aShot.width(); ++x)
      if (const QRgb c = aShot.pixel(x, y);
          std::max({qRed(c), qGreen(c), qBlue(c)}) >= 0x20 && std::max({qRed(c), qGreen(c), qBlue(c)}) <= 0x70)
        ++(y < middle ? shot.DarkAbove : shot.DarkBelow);
  return shot;
}

// About half of the 32 empty squares of an opening position in each colour, 56 px a side.
constexpr qsizetype kTwelveSquares = 12 * 56 * 56;

} // namespace

class ChessBoardDesktopTest : public FirstStartDesktopFixture {};

TEST_F(ChessBoardDesktopTest, TheFocusedSquareReadsItsPieceAndNameAndTheMidGameBoardIsShown)
{
  TSeededProgram session(fEnvironment, kSeed);
  ASSERT_TRUE(session.ready());
  TChildProcess& program = session.program;
  TReader& reader = session.reader;

  // 1. Down to the chess row; Enter opens its room; "Done" and the lobby's start.
  startGameAgainstTheBot(reader, u"chess"_s, kGameRow, kChessRoom);
  if (HasFatalFailure())
    return;

  // 2. The board takes the focus; the arrows walk to the knight on G1, which reads its content
  // and name; Down steps off the board and is refused: the same name with two leading blanks.
  QStringList tree =
      dumpUntil(reader, [](const QStringList& t) { return has(t, u"list-item"_s, u"white knight G1"_s); });
  ASSERT_TRUE(focusControl(reader, u"white knight G1"_s)) << tree.join(u'\n').toStdString();
  QString full;
  // The focus given through the accessibility bus reaches the window, not the board's walk: the
  // first arrow starts the walk on the board's first square.
  ASSERT_TRUE(key("Right"));
  runUntil([&] { return !focusedSquare(dump(reader)).endsWith(u"G1"_s); });
  for (int step = 0; step < 20; ++step) {
    tree = dump(reader);
    const QString at = focusedSquare(tree);
    if (at.endsWith(u"G1"_s))
      break;
    ASSERT_GE(at.size(), 2) << tree.join(u'\n').toStdString();
    const QChar file = at[at.size() - 2];
    const QChar rank = at[at.size() - 1];
    ASSERT_TRUE(key(file < u'G' ? "Right" : file > u'G' ? "Left" : rank > u'1' ? "Down" : "Up"));
    runUntil([&] { return focusedSquare(dump(reader)) != at; });
  }
  tree = dumpUntil(reader, [&](const QStringList& t) { return focusedNamed(t, u"white knight G1"_s, &full); });
  ASSERT_TRUE(focusedNamed(tree, u"white knight G1"_s)) << tree.join(u'\n').toStdString();
  ASSERT_TRUE(key("Down"));
  tree = dumpUntil(reader, [&](const QStringList& t) {
    return focusedNamed(t, u"white knight G1"_s, &full) && full.startsWith(u"  "_s);
  });
  EXPECT_EQ(full, u"  white knight G1"_s) << tree.join(u'\n').toStdString();

  // 3. The board at the start, saved with its tree.
  QFile saved(QStringLiteral(VYND_BINARY_DIR "/vynd-chess-board.txt"));
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.write((tree.join(u'\n') + u'\n').toUtf8());
  saved.close();
  EXPECT_TRUE(saveEnlargedScreenshot(kChessRoom, kWidth, kHeight, u"vynd-chess-board.png"_s));

  // 4. A move by keys: Enter picks the knight, the arrows walk to F3, Enter plays it (the piece
  // flies to an empty square); the bot answers with a black piece on its half's middle ranks.
  ASSERT_TRUE(focusRoomWindow(kChessRoom));
  ASSERT_TRUE(key("Return"));
  for (const char* step : {"Up", "Up", "Left"})
    ASSERT_TRUE(key(step));
  tree = dumpUntil(reader, [&](const QStringList& t) { return focusedSquare(t).endsWith(u"F3"_s); });
  ASSERT_TRUE(focusedSquare(tree).endsWith(u"F3"_s)) << tree.join(u'\n').toStdString();
  ASSERT_TRUE(key("Return"));
  static const QRegularExpression botMoved(u"^\\s*list-item name=' *black \\w+ [A-H][456]' "_s);
  tree = dumpUntil(reader, [&](const QStringList& t) {
    return has(t, u"list-item"_s, u"white knight F3"_s) && !t.filter(botMoved).isEmpty();
  });
  ASSERT_TRUE(has(tree, u"list-item"_s, u"white knight F3"_s)) << tree.join(u'\n').toStdString();
  ASSERT_FALSE(tree.filter(botMoved).isEmpty()) << tree.join(u'\n').toStdString();

  // 5. The mid-game board: its empty squares are painted ivory and grey (about half of the 32
  // empty squares each, 56 px a side), not black.
  const QString midGame = QStringLiteral(VYND_BINARY_DIR "/vynd-chess-midgame.png");
  ASSERT_TRUE(saveEnlargedScreenshot(kChessRoom, kWidth, kHeight, u"vynd-chess-midgame.png"_s));
  const TBoardShot shot = readBoardShot(QImage(midGame));
  EXPECT_GT(shot.Ivory, kTwelveSquares);
  EXPECT_GT(shot.Grey, kTwelveSquares);
  EXPECT_GT(shot.DarkAbove, shot.DarkBelow) << "Black's side is at the top";

  program.signal(SIGTERM);
  EXPECT_TRUE(runUntil([&] { return program.finished(0); }));
  EXPECT_EQ(program.exitCode(), 0);
}

// The lobby's Alt+Up moves the bot above the local player, who then plays Black: the board is
// turned 180 (White's pieces at the top), the bot opens, and the board is saved as
// vynd-chess-turned.png.
TEST_F(ChessBoardDesktopTest, TheBoardOfThePlayerOfBlackIsTurned)
{
  TSeededProgram session(fEnvironment, kSeed);
  ASSERT_TRUE(session.ready());
  TChildProcess& program = session.program;
  TReader& reader = session.reader;

  openGameLobby(reader, u"chess"_s, kGameRow, kChessRoom);
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(focusControl(reader, u"Candidate players"_s));
  const auto focusedRow = [](const QString& row) {
    static const QRegularExpression focused(u"\\[[^\\]]*\\bfocused\\b"_s);
    return [row](const QStringList& t) {
      for (const QString& l : t)
        if (l.contains(u"list-item name='"_s + row + u'\'') && l.contains(focused))
          return true;
      return false;
    };
  };
  ASSERT_TRUE(focusedRow(u"You"_s)(dumpUntil(reader, focusedRow(u"You"_s))));
  ASSERT_TRUE(key("Down"));
  ASSERT_TRUE(focusedRow(u"Bot1"_s)(dumpUntil(reader, focusedRow(u"Bot1"_s))));
  ASSERT_TRUE(key("alt+Up"));
  ASSERT_TRUE(focusControl(reader, u"Start [2]"_s));
  ASSERT_TRUE(key("Return"));

  // The bot plays White's first move.
  static const QRegularExpression botMoved(u"^\\s*list-item name=' *white \\w+ [A-H][34]' "_s);
  const QStringList tree = dumpUntil(reader, [](const QStringList& t) { return !t.filter(botMoved).isEmpty(); });
  ASSERT_FALSE(tree.filter(botMoved).isEmpty()) << tree.join(u'\n').toStdString();

  const QString turned = QStringLiteral(VYND_BINARY_DIR "/vynd-chess-turned.png");
  ASSERT_TRUE(saveEnlargedScreenshot(kChessRoom, kWidth, kHeight, u"vynd-chess-turned.png"_s));
  const TBoardShot shot = readBoardShot(QImage(turned));
  EXPECT_GT(shot.Ivory, kTwelveSquares);
  EXPECT_GT(shot.Grey, kTwelveSquares);
  EXPECT_GT(shot.DarkBelow, shot.DarkAbove) << "Black's side is at the bottom";

  program.signal(SIGTERM);
  EXPECT_TRUE(runUntil([&] { return program.finished(0); }));
  EXPECT_EQ(program.exitCode(), 0);
}
