// The sample chess game played by a blind user against the lobby's bot while Orca reads it, in
// English and in Russian. The program is vynd_seeded with a fixed seed, so that the bot's drawn
// name, and with it the whole transcript, is the same in every run; the bot's moves come from the
// engine's search, which has no chance in it, so its replies to the same moves are the same. From
// the offline screen, on "Chess" (the games list's first row): Enter opens the room on its
// settings panel, Enter confirms them and the lobby comes with "Start [2]" focused; Enter starts
// the game with the local player as White and the status line gives him the move. Tab reaches
// the board; each move is made by keys: the arrows, diagonals (Alt and Ctrl with an arrow) and
// Home, End, Page Up and Page Down walk to the piece, each square read as the focus reaches it by
// its content and name ("white knight G1", or only "C3" when it is empty), Enter picks the piece
// ("Picked white knight G1"), the walk goes on to the target and Enter plays the move, heard as
// the status line's new text; the bot's reply follows as the next one. A capture is heard with
// the piece taken, a check with "check", and the mate with the winner. The menu bar's "close"
// leads back to the offline screen, where "quit" ends the program with status 0. Every square's
// expected caption is computed from the languages' texts and the test's own board, which plays
// the same moves. The transcript is compared with tests/e2e/orca/chess-<language>.txt; within a
// key nothing is said twice, and no control is read without its name.
#include "OrcaSeededGame.h"

#include "lang/TextProcessor.h"

#include <array>
#include <deque>
#include <optional>

using namespace orca_e2e;

namespace {

// The seed of the scripts' random generator (the bot's drawn name).
constexpr quint32 kSeed = 82;
constexpr int kFiles = 8;
constexpr int kRanks = 8;
// The board's start, rank 8 first: upper case White, lower case Black, "." empty.
constexpr std::array<const char*, kRanks> kStart = {
    "rnbqkbnr", "pppppppp", "........", "........", "........", "........", "PPPPPPPP", "RNBQKBNR"};

// One move of the game: White's by keys, then the bot's reply (none after the mate), and whether
// each gives check.
struct TRound {
  const char* White;
  bool Check;
  const char* Bot;
  bool BotCheck;
};
// White's moves and the bot's replies under the engine's search, to White's mate: two checks
// (e4f6, g5h6), the bot's capture of the bishop that gave the second (h8h6), and the mate that
// takes the rook back.
const TRound kGame[] = {
    {"e2e4", false, "e7e6", false},
    {"b1c3", false, "f8c5", false},
    {"d2d4", false, "c5b4", false},
    {"a2a3", false, "b4d6", false},
    {"f1d3", false, "c7c6", false},
    {"e4e5", false, "d6c7", false},
    {"d1g4", false, "g7g6", false},
    {"c1g5", false, "g8e7", false},
    {"c3e4", false, "h7h5", false},
    {"e4f6", true, "e8f8", false},
    {"g4f4", false, "a7a6", false},
    {"g5h6", true, "h8h6", false},
    {"f4h6", true, nullptr, false},
};

// A square of the board: column x from the left (file a), row y from the top (rank 8).
struct TSquareAt {
  int X = 0;
  int Y = 0;
  bool operator==(const TSquareAt&) const = default;
};
TSquareAt squareOf(const char* name)
{
  return {name[0] - 'a', kRanks - (name[1] - '0')};
}

// A key of the board's walk and where it takes the focus from a square; nothing where the key
// does not move it.
struct TWalkKey {
  const char16_t* Name; // as xdotool types it
  int Dx;
  int Dy;
  // Home, End, Page Up and Page Down: straight to the edge in the step's direction.
  bool ToEdge;
};
const TWalkKey kWalkKeys[] = {
    {u"Right", 1, 0, false},
    {u"Left", -1, 0, false},
    {u"Up", 0, -1, false},
    {u"Down", 0, 1, false},
    // Alt turns an arrow 45 degrees clockwise, Ctrl counter-clockwise.
    {u"ctrl+Right", 1, -1, false},
    {u"alt+Right", 1, 1, false},
    {u"alt+Left", -1, -1, false},
    {u"ctrl+Left", -1, 1, false},
    {u"End", 1, 0, true},
    {u"Home", -1, 0, true},
    {u"Prior", 0, -1, true},
    {u"Next", 0, 1, true},
};
std::optional<TSquareAt> stepOf(const TWalkKey& key, TSquareAt from)
{
  const auto on = [](TSquareAt s) { return s.X >= 0 && s.X < kFiles && s.Y >= 0 && s.Y < kRanks; };
  TSquareAt to{from.X + key.Dx, from.Y + key.Dy};
  if (!on(to))
    return std::nullopt;
  if (key.ToEdge)
    while (on({to.X + key.Dx, to.Y + key.Dy}))
      to = {to.X + key.Dx, to.Y + key.Dy};
  return to;
}
// The shortest walk of keys between two squares (the first key of kWalkKeys wins a tie).
QList<const TWalkKey*> walkBetween(TSquareAt from, TSquareAt to)
{
  std::array<std::optional<std::pair<TSquareAt, const TWalkKey*>>, kFiles * kRanks> cameFrom;
  const auto index = [](TSquareAt s) { return size_t(s.Y * kFiles + s.X); };
  std::deque<TSquareAt> queue{from};
  cameFrom[index(from)] = {from, nullptr};
  while (!queue.empty() && !cameFrom[index(to)]) {
    const TSquareAt at = queue.front();
    queue.pop_front();
    for (const TWalkKey& key : kWalkKeys)
      if (const std::optional<TSquareAt> next = stepOf(key, at); next && !cameFrom[index(*next)]) {
        cameFrom[index(*next)] = {at, &key};
        queue.push_back(*next);
      }
  }
  QList<const TWalkKey*> keys;
  for (TSquareAt at = to; !(at == from); at = cameFrom[index(at)]->first)
    keys.prepend(cameFrom[index(at)]->second);
  return keys;
}

class OrcaPlaysChess : public OrcaSeededGame, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(setUpRow(GetParam()));
    fGame = std::make_unique<TGameTexts>(u"chess"_s, fCode);
    for (int y = 0; y < kRanks; ++y)
      for (int x = 0; x < kFiles; ++x)
        fBoard[size_t(y)][size_t(x)] = kStart[size_t(y)][x];
  }

  char pieceAt(TSquareAt s) const { return fBoard[size_t(s.Y)][size_t(s.X)]; }
  // A piece's name as the program's language gives it: the colour word in the piece word's
  // grammatical gender (its text's gender prefix; a pawn and a rook are feminine without one),
  // then the piece word ("white knight", "белый конь", "белая пешка").
  QString pieceName(char piece)
  {
    static const QMap<char, QString> kWords = {{'p', u"pawn"_s},
                                               {'n', u"knight"_s},
                                               {'b', u"bishop"_s},
                                               {'r', u"rook"_s},
                                               {'q', u"queen"_s},
                                               {'k', u"king"_s}};
    const char type = char(QChar::fromLatin1(piece).toLower().toLatin1());
    const QString word = kWords.value(type);
    EXPECT_FALSE(word.isEmpty()) << "no piece " << piece;
    const qint8 gender = checkgender(fTexts->Source(word), type == 'p' || type == 'r' ? 1 : 0);
    QString pieceWord = fTexts->Gendered(word, 0);
    applyGenderPrefix(pieceWord, 0);
    const QString colour = fTexts->Gendered(QChar::fromLatin1(piece).isUpper() ? u"white"_s : u"black"_s, gender);
    return colour + u' ' + pieceWord;
  }
  static QString squareName(TSquareAt s) { return QChar(char16_t(u'A' + s.X)) + QString::number(kRanks - s.Y); }
  // What Orca reads of a square: its piece and name, or only its name when it is empty.
  QString caption(TSquareAt s)
  {
    const char piece = pieceAt(s);
    return piece == '.' ? squareName(s) : pieceName(piece) + u' ' + squareName(s);
  }
  // The status line's sentence of a move (before the board plays it): the piece on its target,
  // both squares, the piece taken, and the check.
  QString moveSaid(TSquareAt from, TSquareAt to, bool check)
  {
    QString said = fGame->format(u"ch_move"_s, {pieceName(pieceAt(from)), squareName(from), squareName(to)});
    if (pieceAt(to) != '.')
      said += u", "_s + fGame->format(u"ch_takes"_s, {pieceName(pieceAt(to))});
    if (check)
      said += u", "_s + (*fGame)[u"ch_check"_s];
    return said + u". "_s;
  }
  void play(TSquareAt from, TSquareAt to)
  {
    fBoard[size_t(to.Y)][size_t(to.X)] = pieceAt(from);
    fBoard[size_t(from.Y)][size_t(from.X)] = '.';
  }

  // The walk by keys from the focused square to `to`, each square read as the focus reaches
  // it.
  void walkTo(TSquareAt to)
  {
    for (const TWalkKey* key : walkBetween(fFocus, to)) {
      fFocus = *stepOf(*key, fFocus);
      ASSERT_TRUE(fScenario->press(QString::fromUtf16(key->Name), u"orca"_s, caption(fFocus)));
    }
  }
  // White's move by keys: to the piece, Enter picks it; to the target, Enter plays it; then the
  // bot's reply, or the mate.
  void round(const TRound& move)
  {
    const TSquareAt from = squareOf(move.White);
    const TSquareAt to = squareOf(move.White + 2);
    ASSERT_NO_FATAL_FAILURE(walkTo(from));
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, fGame->format(u"ch_picked"_s, {caption(from)})));
    ASSERT_NO_FATAL_FAILURE(walkTo(to));
    const QString white = moveSaid(from, to, move.Check && move.Bot);
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, white + (move.Bot ? QString() : (*fGame)[u"ch_mate_mine"_s])));
    play(from, to);
    if (!move.Bot)
      return;
    const TSquareAt botFrom = squareOf(move.Bot);
    const TSquareAt botTo = squareOf(move.Bot + 2);
    const QString reply = moveSaid(botFrom, botTo, move.BotCheck) + (*fGame)[u"ch_status_mine"_s];
    ASSERT_TRUE(fScenario->awaitSaid(u"vynd"_s, reply)) << "the bot's reply " << move.Bot;
    play(botFrom, botTo);
  }

  std::unique_ptr<TGameTexts> fGame;
  std::array<std::array<char, kFiles>, kRanks> fBoard{};
  // The square the board's walk starts from: the panel's first square (A8) until a key moves
  // the focus onto the board's squares.
  TSquareAt fFocus{0, 0};
};

TEST_P(OrcaPlaysChess, AWholeGameToTheMate)
{
  const TGameTexts& game = *fGame;
  // 1. "Chess" is the games list's first row: Enter opens its room on the settings panel, Enter
  // confirms them and the lobby comes with its start button focused.
  QString title;
  ASSERT_NO_FATAL_FAILURE(toTheLobby(kSeed, u"chess"_s, title));
  // 2. Enter starts the game: the local player, in the first seat, plays White and has the
  // move. Orca reads the playing window by the game's title; the Tab below waits for it, or
  // Orca's reading of the window would come after the Tab in some runs.
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, game[u"ch_status_mine"_s]));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, game[u"ch_title"_s]));
  // 3. Tab reaches the board; the first key walks from its first square (A8).
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, (*fGame)[u"ch_board"_s]));
  // 4. The game, move by move, to the mate.
  for (const TRound& move : kGame)
    ASSERT_NO_FATAL_FAILURE(round(move));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("play_again")));
  // 5. The bar's "close" leads back to the offline screen, on the game's row, where "quit" ends
  // the program.
  ASSERT_TRUE(fScenario->press(u"F10"_s, u"orca"_s, text("development")));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("chat") + u" Ctrl+Tab"_s));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("close") + u" Esc"_s));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, title));
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  // As the playing window opens, Orca reads the board's strips of numbers and letters in the
  // runs where they are there by then (left out of the transcript).
  QMap<QString, QString> unsteady = roomOpeningLines();
  // The chess settings panel's focused control is its kind of chess, which Orca reads as the
  // room opens in some runs only, as it does the other games' check box.
  unsteady.insert(u"orca: "_s + (*fGame)[u"ch_kind"_s] + u" combo box."_s, QString());
  QStringList strips;
  for (int pass = 0; pass < 2; ++pass)
    for (int rank = kRanks; rank >= 1; --rank)
      strips << QString::number(rank);
  for (int pass = 0; pass < 2; ++pass)
    for (int file = 0; file < kFiles; ++file)
      strips << QString(QChar(char16_t(u'A' + file)));
  unsteady.insert(u"orca: "_s + strips.join(u' ') + u'.', QString());
  checkTranscript(u"chess"_s, {}, false, unsteady);
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaPlaysChess, ::testing::Values("en", "ru"), languageRowName);

} // namespace
