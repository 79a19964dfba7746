// The sample board game in mid-game on a real window: vynd_seeded with a fixed seed, started as
// ./run.sh's first start (FirstStartSettings.h) on desktop servers the test starts itself. Down
// to "Four in a row" in the games list, Enter opens its development room; the settings' "Done"
// and the lobby's start begin a game against one bot. The player drops twice by Enter on a
// square of the top row (columns D and B), and the bot answers each time (D 2, D 3). The board
// in mid-game is saved as a screenshot (vynd-board.png) and its AT-SPI tree (vynd-board.txt) in
// the build folder. The tree shows the board as a grouping of 42 list items named by their
// captions ("red, D 1"); Right raises a focus event on the next square with its name, and Right
// on the right edge, refused, gives the same square a name with two leading blanks.
//
// No window manager runs (DesktopProgramFixture.h).
#include "FirstStartDesktopFixture.h"

#include <QFile>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The sample board game's English texts (its title.dev and language/en.lng).
const QString kGameRow = u"Four in a row"_s;
// The room window's title pattern, whatever its subtitle says now ("Four in a row, setting up").
const QString kBoardRoom = u"Four in a row(, .*)?"_s;
// The board panel's name: the game's English text for the name its script adds it under
// ("fir_board").
const QString kBoard = u"Board"_s;
constexpr quint32 kSeed = 81;
constexpr int kSquares = 7 * 6;
// The screenshot's window size: the room's window keeps the size of the settings panel it
// opened with, and no window manager runs to let a user enlarge it.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// A square seen on the screen is at least this wide and high.
constexpr int kLeastSquare = 20;

using first_start_tree::descendantsOf;
using first_start_tree::lineIndex;
using first_start_tree::nameOf;

// The list items of the board panel.
QStringList squaresOf(const QStringList& tree)
{
  QStringList squares;
  for (const QString& line : descendantsOf(tree, lineIndex(tree, u"panel"_s, kBoard)))
    if (line.trimmed().startsWith(u"list-item "_s))
      squares << line;
  return squares;
}

// The square named by its caption (its leading blanks, the focused square's repeat count, left
// out) is in the tree.
bool hasSquare(const QStringList& tree, const QString& caption)
{
  return std::ranges::any_of(squaresOf(tree), [&](const QString& line) { return nameOf(line).trimmed() == caption; });
}

} // namespace

class BoardDesktopTest : public FirstStartDesktopFixture {
protected:
  // Gives the square of that caption the focus and drops into its column by Enter; the bot's
  // answer, the square `answer`, shows in the tree.
  void dropAndAwait(TReader& reader, const QString& caption, const QString& answer)
  {
    ASSERT_TRUE(focusControl(reader, caption)) << caption.toStdString();
    ASSERT_TRUE(key("Return"));
    const QStringList tree = dumpUntil(reader, [&](const QStringList& t) { return hasSquare(t, answer); });
    ASSERT_TRUE(hasSquare(tree, answer)) << answer.toStdString() << "\n" << tree.join(u'\n').toStdString();
  }
};

TEST_F(BoardDesktopTest, TheBoardInMidGameReadsAsFortyTwoNamedSquaresAndItsArrowsMoveTheFocus)
{
  TSeededProgram session(fEnvironment, kSeed);
  ASSERT_TRUE(session.ready());
  TChildProcess& program = session.program;
  TReader& reader = session.reader;

  // 1. Down to the board game's row, its room, its settings and the lobby's start.
  ASSERT_NO_FATAL_FAILURE(startGameAgainstTheBot(reader, u"fourinarow"_s, kGameRow, kBoardRoom));
  const QStringList started = dumpUntil(reader, [](const QStringList& t) { return squaresOf(t).size() == kSquares; });
  ASSERT_EQ(squaresOf(started).size(), kSquares) << started.join(u'\n').toStdString();

  // 3. Two drops and the bot's answers: mid-game.
  ASSERT_NO_FATAL_FAILURE(dropAndAwait(reader, u"empty, D 6"_s, u"yellow, D 2"_s));
  ASSERT_NO_FATAL_FAILURE(dropAndAwait(reader, u"empty, B 6"_s, u"yellow, D 3"_s));
  const QStringList tree = dumpUntil(reader, [](const QStringList& t) { return hasSquare(t, u"yellow, D 3"_s); });
  QFile saved(QStringLiteral(VYND_BINARY_DIR "/vynd-board.txt"));
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.write((tree.join(u'\n') + u'\n').toUtf8());
  saved.close();
  // The window enlarged as a user would, and the screen grabbed.
  EXPECT_TRUE(saveEnlargedScreenshot(kBoardRoom, kWidth, kHeight, u"vynd-board.png"_s));
  // The board is laid out where it is seen: each square has a size on the screen. (Their
  // colours are not checked: the squares paint black on this desktop, as the dealt cards of the
  // card table do not paint; see the notes.)
  reader.send("geometry");
  const QStringList placed = reader.waitFor(u"end"_s).value_or(QStringList());
  for (const QString& caption : {u"red, D 1"_s, u"yellow, D 2"_s, u"empty, G 6"_s}) {
    const auto line = std::ranges::find_if(placed, [&](const QString& l) {
      return l.trimmed().startsWith(u"list-item "_s) && nameOf(l).trimmed() == caption;
    });
    ASSERT_NE(line, placed.end()) << caption.toStdString();
    const QRegularExpressionMatch box = QRegularExpression(u"size=(\\d+)x(\\d+)$"_s).match(*line);
    ASSERT_TRUE(box.hasMatch()) << line->toStdString();
    EXPECT_GE(box.captured(1).toInt(), kLeastSquare) << line->toStdString();
    EXPECT_GE(box.captured(2).toInt(), kLeastSquare) << line->toStdString();
  }

  // 4. The board: a grouping of 42 list items, each named by its square's caption: every
  // square once, the four discs dropped where they fell.
  const std::string shown = tree.join(u'\n').toStdString();
  const QStringList squares = squaresOf(tree);
  ASSERT_EQ(squares.size(), kSquares) << shown;
  QSet<QString> names;
  for (const QString& line : squares)
    names.insert(nameOf(line).trimmed());
  QSet<QString> expected;
  for (const QChar column : u"ABCDEFG"_s)
    for (int row = 1; row <= 6; ++row)
      expected.insert(u"empty, "_s + column + u' ' + QString::number(row));
  for (const auto& [empty, disc] : {std::pair{u"empty, D 1"_s, u"red, D 1"_s},
                                    std::pair{u"empty, D 2"_s, u"yellow, D 2"_s},
                                    std::pair{u"empty, B 1"_s, u"red, B 1"_s},
                                    std::pair{u"empty, D 3"_s, u"yellow, D 3"_s}}) {
    expected.remove(empty);
    expected.insert(disc);
  }
  EXPECT_EQ(names, expected) << shown;

  // 5. The board's focus is on B 6, where the last drop was made: Right moves it to C 6, named
  // by its caption (after the one blank of a plain move), and on to G 6, the right edge, where
  // Right is refused and the square is named again with two leading blanks.
  ASSERT_TRUE(key("Right"));
  EXPECT_TRUE(reader.waitFor(u"event focused list-item ' empty, C 6' 1"_s));
  for (const char* column : {"D", "E", "F", "G"}) {
    ASSERT_TRUE(key("Right"));
    EXPECT_TRUE(reader.waitFor(u"event focused list-item ' empty, "_s + QLatin1StringView(column) + u" 6' 1"_s));
  }
  ASSERT_TRUE(key("Right"));
  EXPECT_TRUE(reader.waitFor(u"event name list-item '  empty, G 6'"_s));

  program.signal(SIGTERM);
  EXPECT_TRUE(runUntil([&] { return program.finished(0); }));
  EXPECT_EQ(program.exitCode(), 0);
}
