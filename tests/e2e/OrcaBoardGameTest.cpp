// The sample board game, "Four in a row", played by a blind user against the lobby's bot while
// Orca reads it, in English and in Russian. The program is vynd_seeded with a fixed seed, so
// that the bot's drawn name, and with it the whole transcript, is the same in every run. From
// the offline screen: Down to the game's row, Enter opens the room on its settings panel, Enter
// confirms them and the lobby comes with "Start [2]" focused; Enter starts the game, and the
// board's square in the focus is read by its content and name ("empty, A 6"). The local player
// walks the row by Right and Left, each square read as the arrow reaches it, and drops by Enter
// into the focused square's column; his drop and the bot's answer are heard as the status
// line's new text. The bot answers by its rule (it wins when it can, blocks the player's win,
// else takes the column nearest the centre), so that the player's drops D, B, C and E give him
// four in a row along the bottom; before the last one he walks to the right edge, where Right
// is refused (the beep) and the same square is read again, once. The win is heard; the menu
// bar's "close" item leads back to the offline screen, where "quit" ends the program with
// status 0. The transcript is compared with tests/e2e/orca/fourinarow-<language>.txt; within a
// key nothing is said twice, and no control is read without its name. Orca's reading of the
// window's new title as the game starts is left out: it comes a key late or not at all in some
// runs.
#include "OrcaSeededGame.h"

using namespace orca_e2e;

namespace {

// The seed of the scripts' random generator (the bot's drawn name).
constexpr quint32 kSeed = 81;
// The board: its columns by letter; a square's row as its caption counts it (from the bottom).
const QString kColumns = u"ABCDEFG"_s;
constexpr int kTopRow = 6;

class OrcaPlaysFourInARow : public OrcaSeededGame, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(setUpRow(GetParam()));
    fGame = std::make_unique<TGameTexts>(u"fourinarow"_s, fCode);
  }

  // A square's caption: its disc ("fir_empty", "fir_red", "fir_yellow"), column letter and row
  // (counted from the bottom).
  QString square(const char* disc, int column, int row) const
  {
    return QString((*fGame)[u"fir_square"_s])
        .replace(u"%s, %s %d"_s,
                 (*fGame)[QString::fromLatin1(disc)] + u", "_s + kColumns[column] + u' ' + QString::number(row));
  }
  // Walks the top row from column `from` to column `to` by Right or Left, each square read by
  // its content and name as the arrow reaches it.
  void walk(int from, int to)
  {
    const int step = to > from ? 1 : -1;
    for (int column = from + step; column != to + step; column += step)
      ASSERT_TRUE(fScenario->press(step > 0 ? u"Right"_s : u"Left"_s, u"orca"_s, square("fir_empty", column, kTopRow)));
  }
  // Enter drops into the focused square's column: the player's red disc lands on the lowest
  // empty square, said as the status line's last drop, and the bot's yellow answer follows.
  void drop(int column, int row, int botColumn, int botRow)
  {
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, square("fir_red", column, row)));
    ASSERT_TRUE(fScenario->awaitSaid(u"vynd"_s, square("fir_yellow", botColumn, botRow)));
  }

  std::unique_ptr<TGameTexts> fGame;
};

TEST_P(OrcaPlaysFourInARow, AGameWonAlongTheBottomRow)
{
  const TGameTexts& game = *fGame;
  // 1. Down to the game's row; Enter opens its room on the settings panel, Enter confirms them
  // and the lobby comes with its start button focused.
  QString title;
  ASSERT_NO_FATAL_FAILURE(toTheLobby(kSeed, u"fourinarow"_s, title));
  // 2. Enter starts the game: the status line gives the local player the move, and Orca may
  // read the window by its new title, now or a key late, with the letters of the board's strip
  // in the runs where the strip is there by then (both left out of the transcript).
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, game[u"fir_status_mine"_s]));
  // 3. Tab reaches the board; the first Right takes its first square and steps to the next.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, (*fGame)[u"fir_board"_s]));
  ASSERT_NO_FATAL_FAILURE(walk(0, 3));
  // 4. The drops: D (the bot answers in the centre, D 2), B (D 3), C (three in a row along the
  // bottom: the bot blocks at A 1).
  ASSERT_NO_FATAL_FAILURE(drop(3, 1, 3, 2));
  ASSERT_NO_FATAL_FAILURE(walk(3, 1));
  ASSERT_NO_FATAL_FAILURE(drop(1, 1, 3, 3));
  ASSERT_NO_FATAL_FAILURE(walk(1, 2));
  ASSERT_NO_FATAL_FAILURE(drop(2, 1, 0, 1));
  // 5. Right to the right edge; one more Right is refused: the beep, the focus stays on G 6,
  // and the square is read again, once. Orca drops the name change of a list item that
  // repeats the square, so the program says it (Orca only stops speaking at the key).
  ASSERT_NO_FATAL_FAILURE(walk(2, 6));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"vynd"_s, square("fir_empty", 6, kTopRow)));
  // 6. Back to E; Enter makes four in a row along the bottom: the win is heard, and the status
  // button "Play again" takes the focus.
  ASSERT_NO_FATAL_FAILURE(walk(6, 4));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, game[u"fir_won_mine"_s]));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("play_again")));
  // 7. The bar's "close" leads back to the offline screen, on the game's row, where "quit" ends
  // the program.
  ASSERT_TRUE(fScenario->press(u"F10"_s, u"orca"_s, text("development")));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("chat") + u" Ctrl+Tab"_s));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("close") + u" Esc"_s));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, title));
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  QMap<QString, QString> unsteady = roomOpeningLines();
  unsteady.insert(u"orca: "_s + kColumns.split(QString(), Qt::SkipEmptyParts).join(u' ') + u'.', QString());
  // Orca reads the window's new title as the game starts when it gets to it: on a busy machine
  // a key late, or not at all once the focus has moved on (some runs only; left out).
  unsteady.insert(u"orca: "_s + game[u"fir_title"_s] + u", "_s + text("_app_server_status_playing") + u" frame."_s,
                  QString());
  checkTranscript(u"fourinarow"_s, {}, false, unsteady);
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaPlaysFourInARow, ::testing::Values("en", "ru"), languageRowName);

} // namespace
