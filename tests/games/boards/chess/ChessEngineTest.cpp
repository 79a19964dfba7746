// The chess engine on a board of a plain parameter set (the serving side, no screen): the
// set-ups of the five kinds, the random lines, the status word and the hash after a move, the
// moves it plays and refuses, the search's polling protocol, pictures and the move query.
#include "games/CustomExDataMover.h"
#include "games/boards/ChessBoardMirror.h"
#include "games/boards/ChessGameEngine.h"
#include "games/boards/ChessPieceCaptions.h"
#include "games/boards/ChessRandomLine.h"
#include "games/boards/ChessStatusWord.h"
#include "games/chess/ChessMoves.h"
#include "games/chess/testkit/ChessFen.h"
#include "scripter/lib/ScriptRandom.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/TestRowName.h"
#include "tests/games/boards/BoardFixture.h"
#include "tests/screens/base/ShippedLanguage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

namespace chess_engine_test {
namespace {

using namespace Qt::StringLiterals;
using boards_test::words;

constexpr qint32 kIvory = 87;
constexpr qint32 kGray = 131;
// How long a test waits for the search's answer at most.
constexpr int kSearchDeadlineMs = 60000;

// The variables a script hands to "bestmove"; promotion -1 until an answer sets it.
struct TBestMove {
  TObject* From = nullptr;
  TObject* To = nullptr;
  qint32 Promotion = -1;
  // The members are passed as the out variables, so one TBestMove is kept over repeated asks and
  // holds the answer once a call returns true.
  bool Ask(TChessGameEngine& engine) { return engine.bestMove(From, To, Promotion); }
};

// Holds one board data with a status and a history parameter. Tests call make first, since value,
// row and place read through the board it sets; after squares or status change, Update lets the
// engine read them.
class ChessEngine : public boards_test::BoardFixture {
protected:
  void SetUp() override
  {
    status = boards.section()->addGlobalParam(u"status"_s, TConfigParamType::cpUInt64, quint64(0), false);
    // The data gets its status parameter before a test makes an engine, which writes the start
    // position's status word there.
    data.InitConfig(nullptr, status);
    history = addArray(u"hist"_s);
    RegisterChessEngineMaker();
  }
  // The maker is registered globally, so it is taken back here to keep it out of tests that
  // follow.
  void TearDown() override { ChessEngineClass::Unregister(); }

  // A new engine of the kind on a new board "b".
  TChessGameEngine& make(qint32 kind)
  {
    board = &addBoard(u"b"_s);
    auto* made = dynamic_cast<TChessGameEngine*>(board->chessGameEngine(kind, history));
    EXPECT_NE(made, nullptr);
    return *made;
  }
  // The square value at (x, y).
  qint32 value(qint32 x, qint32 y) const { return qint32(words(board->Param()).value(x + y * board->numCols())); }
  // A row of the board as cell letters ("RNBQKBNR" for White's back rank at the start).
  QString row(qint32 y) const
  {
    // Row 0 is Black's back rank and row 7 White's. Squares beyond the written words read as 0, so
    // an unwritten board gives a row of empty squares.
    QString letters;
    for (qint32 x = 0; x < board->numCols(); ++x)
      letters += QChar(ChessBoardMirror::Letter(value(x, y)));
    return letters;
  }
  quint64 statusWord() const { return varToUInt64(status->GetValue()); }
  // A FEN position written to the squares and the status word as a script would, then loaded.
  void place(TChessGameEngine& engine, const char* fen)
  {
    const std::optional<TChessPosition> p = readFen(fen);
    // A failed ASSERT leaves this function only; the calling test goes on with the position it
    // had.
    ASSERT_TRUE(p) << fen;
    QList<qint64> all;
    for (const int code : ChessBoardMirror::StoreBoard(*p, board->numCols()))
      all << code;
    // Squares and status word are both written before Update. Changed squares under the old status
    // word would first be tried as a move made elsewhere.
    board->WritePublic(all, true);
    status->SetValue(TVariant(ChessStatusWord::encode(*p, 0)));
    engine.Update();
  }
  QStringList moves(const TChessGameEngine& engine) const
  {
    QStringList out;
    for (qint32 i = 0; i < engine.Moves()->Count(); ++i)
      out << engine.Moves()->Get(i);
    return out;
  }
  // Polls bestMove as a script's timer would, until it answers or the deadline passes.
  static bool pollBestMove(TChessGameEngine& engine, TBestMove& answer)
  {
    const QDeadlineTimer deadline(kSearchDeadlineMs);
    while (!deadline.hasExpired()) {
      if (answer.Ask(engine))
        return true;
      // The search works on another thread; yielding gives it time between two polls without a
      // fixed sleep.
      std::this_thread::yield();
    }
    return false;
  }

  TConfigParam* status = nullptr;
  TConfigParam* history = nullptr;
  // Null until make or a test sets it; the board itself belongs to its set.
  TBoardExDataItem* board = nullptr;
};

TEST_F(ChessEngine, ANewTraditionalGameOnTheServingInstance)
{
  TChessGameEngine& engine = make(0);
  EXPECT_EQ(board->numCols(), 8);
  EXPECT_EQ(board->numRows(), 8);
  EXPECT_EQ(row(0), u"rnbqkbnr"_s);
  EXPECT_EQ(row(1), u"pppppppp"_s);
  EXPECT_EQ(row(6), u"PPPPPPPP"_s);
  EXPECT_EQ(row(7), u"RNBQKBNR"_s);
  // The black king on e8: a king is 8, and a black piece is its white code plus 8.
  EXPECT_EQ(value(4, 0), 8 + 8);
  EXPECT_EQ(statusWord(), 274877931616ull);
  // The prefix names the side to move: w_ here, b_ once White has played.
  EXPECT_EQ(engine.Hash(), u"w_2A1826FAA88DC4029A4D218E4BECE290"_s);
  // Column plus row decides the colour: a1 is 0 + 7, odd and ivory; b1 is 1 + 7 and a8 is 0 + 0,
  // both even and gray.
  EXPECT_EQ(board->get(0, 7)->backgroundColor(), kIvory); // a1
  EXPECT_EQ(board->get(1, 7)->backgroundColor(), kGray);  // b1
  EXPECT_EQ(board->get(0, 0)->backgroundColor(), kGray);  // a8
  engine.Update();
  // Eight pawns with two steps each and two knights with two jumps each make 16 + 4 = 20.
  EXPECT_EQ(engine.Moves()->Count(), 20);
  EXPECT_TRUE(engine.isWhite());
}

TEST_F(ChessEngine, DoMoveWritesSquaresStatusAndHistoryOnce)
{
  TChessGameEngine& engine = make(0);
  engine.Update();
  // Read after Update, so that the difference below counts the writes of doMove alone.
  const qint64 steps = board->Param()->stepCounter();
  // Capitals are accepted; the history below holds the same move in small letters.
  EXPECT_TRUE(engine.doMove(u"E2E4"_s));
  EXPECT_EQ(board->Param()->stepCounter(), steps + 1) << "one write of the squares";
  engine.Update();
  EXPECT_EQ(statusWord(), 274894446690ull);
  EXPECT_EQ(engine.Hash(), u"b_715A77CA649CCAF77CDA5A729B3EC953"_s);
  // Row 4 is the fourth rank, as rows count down from the eighth: 8 - 4 = 4.
  EXPECT_EQ(row(4), u"....P..."_s);
  EXPECT_FALSE(engine.isWhite());
  EXPECT_EQ(varToStr(history->GetValue().items().value(0)), u"e2e4"_s);
  EXPECT_EQ(engine.Moves()->Count(), 20);
  EXPECT_TRUE(engine.checkMove(u"E7E5"_s));
}

// Covers text that is too short, a rank and a file outside the board, and a start from an empty
// square (e4). Squares and status are compared after each text, so a partial write shows at the
// text that caused it.
TEST_F(ChessEngine, DoMoveRefusesWhatIsNoMoveAndWritesNothing)
{
  TChessGameEngine& engine = make(0);
  engine.Update();
  const QList<qint64> before = words(board->Param());
  const quint64 word = statusWord();
  for (const QString& text : {u"e2"_s, u"*"_s, u"e2e9"_s, u"i2i4"_s, u"e4e5"_s, u"zzzz"_s}) {
    EXPECT_FALSE(engine.doMove(text)) << text.toStdString();
    EXPECT_EQ(words(board->Param()), before) << text.toStdString();
    EXPECT_EQ(statusWord(), word) << text.toStdString();
  }
  // A history never written may hold no array at all, so both that and an empty array count as no
  // entry.
  EXPECT_FALSE(history->GetValue().isArray() && !history->GetValue().items().isEmpty());
}

TEST_F(ChessEngine, APawnStepOntoTheLastRankWithoutAPiecePromotesToAQueen)
{
  TChessGameEngine& engine = make(0);
  place(engine, "8/4P2k/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_TRUE(engine.checkMove(u"e7e8"_s)) << "the plain step stays in the list";
  EXPECT_TRUE(engine.doMove(u"e7e8"_s));
  engine.Update();
  // Code 7 is the white queen, now on e8. The history entry carries the q that the caller left
  // out, so the record is complete by itself.
  EXPECT_EQ(value(4, 0), 7);
  EXPECT_TRUE(engine.isChanged());
  EXPECT_EQ(varToStr(history->GetValue().items().value(0)), u"e7e8q"_s);
}

// A kind as passed to chessGameEngine with the board it must give. The line is White's back rank
// from file a; Black's is expected to be the same in small letters.
struct TKindRow {
  const char* name;
  qint32 kind;
  qint32 columns;
  const char16_t* whiteLine;
};

class ChessEngineKinds : public ChessEngine, public testing::WithParamInterface<TKindRow> {};

TEST_P(ChessEngineKinds, SetsUpTheBoardAndItsBackRanks)
{
  const TKindRow& r = GetParam();
  TChessGameEngine& engine = make(r.kind);
  EXPECT_EQ(board->numCols(), r.columns);
  EXPECT_EQ(row(7), QString::fromUtf16(r.whiteLine));
  EXPECT_EQ(row(0), QString::fromUtf16(r.whiteLine).toLower());
  EXPECT_EQ(engine.Position().extendedPieces, r.columns == 10);
  engine.Update();
  // On ten files the pawns have 20 steps and the knights 4 jumps; the archbishop and the
  // chancellor also jump like knights, with 2 free squares each, which makes 28.
  EXPECT_EQ(engine.Moves()->Count(), r.columns == 10 ? 28 : 20);
}

// Kinds 1 and 4 draw their line at random and are tested apart. Numbers outside 0 to 4 fall back
// to the traditional game, as 7 and -1 show.
const TKindRow kKinds[] = {
    {"traditional", 0, 8, u"RNBQKBNR"},
    {"gothic", 2, 10, u"RNBQCKABNR"},
    {"capablanca", 3, 10, u"RNABQKBCNR"},
    {"kind_7_is_traditional", 7, 8, u"RNBQKBNR"},
    {"kind_minus_1_is_traditional", -1, 8, u"RNBQKBNR"},
};
INSTANTIATE_TEST_SUITE_P(Rows, ChessEngineKinds, testing::ValuesIn(kKinds), test_rows::TNameFrom<&TKindRow::name>());

class ChessEngineTenFiles : public ChessEngine, public testing::WithParamInterface<TKindRow> {};

TEST_P(ChessEngineTenFiles, KingSideCastlingEndsOnI1AndH1)
{
  TChessGameEngine& engine = make(GetParam().kind);
  engine.Update();
  // The pieces between the king (f1) and the rook (j1) leave the board.
  for (qint32 x = 6; x <= 8; ++x)
    board->get(x, 7)->setDataValue(u"val"_s, TVariant(0));
  // No legal move empties three squares, so the engine takes them as they stand and keeps the
  // status word, and with it the castling rights.
  engine.Update();
  // Castling is listed as the king moving onto its own rook (f1j1), while doMove also takes the
  // king's target square (f1i1).
  EXPECT_TRUE(engine.checkMove(u"f1j1"_s));
  EXPECT_TRUE(engine.doMove(u"f1i1"_s));
  engine.Update();
  // The king (8) stands on i1, the rook (4) beside it on h1, and the rook's corner j1 is empty.
  EXPECT_EQ(value(8, 7), 8);
  EXPECT_EQ(value(7, 7), 4);
  EXPECT_EQ(value(9, 7), 0);
  EXPECT_TRUE(engine.isShortCastling());
}

// Picked by position, gothic and capablanca: a row inserted before them in kKinds changes what
// runs here.
const TKindRow kTenFileKinds[] = {kKinds[1], kKinds[2]};
INSTANTIATE_TEST_SUITE_P(Rows,
                         ChessEngineTenFiles,
                         testing::ValuesIn(kTenFileKinds),
                         test_rows::TNameFrom<&TKindRow::name>());

// Over many seeds the random lines keep the rules of their kinds.
TEST(ChessRandomLine, KeepsBishopsArchbishopAndKingInPlaceOverAThousandSeeds)
{
  for (const int files : {8, 10}) {
    for (quint32 seed = 1; seed <= 1000; ++seed) {
      // Seeding before each draw makes a line repeatable from the seed alone, which the messages
      // below print.
      TScriptRandom::Seed(seed);
      const QList<int> line = ChessRandomLine::Draw(files);
      ASSERT_EQ(line.size(), files);
      QList<int> bishops, rooks;
      // The columns start at -1, so a queen or chancellor that was never drawn fails the checks
      // for at least 0. On eight files the archbishop and chancellor are not looked at.
      int king = -1, queen = -1, archbishop = -1, chancellor = -1, knights = 0;
      for (int c = 0; c < files; ++c) {
        switch (TChessPieceType(line[c])) {
        case TChessPieceType::cptBishop: bishops << c; break;
        case TChessPieceType::cptRook: rooks << c; break;
        case TChessPieceType::cptKing: king = c; break;
        case TChessPieceType::cptQueen: queen = c; break;
        case TChessPieceType::cptArchbishop: archbishop = c; break;
        case TChessPieceType::cptChancelor: chancellor = c; break;
        case TChessPieceType::cptKnight: ++knights; break;
        default: FAIL() << "no piece at " << c;
        }
      }
      ASSERT_EQ(bishops.size(), 2);
      ASSERT_EQ(rooks.size(), 2);
      // On one rank the column's parity is the square's colour: bishops on 2 and 5 stand on
      // different colours, on 2 and 4 they would not.
      EXPECT_NE(bishops[0] % 2, bishops[1] % 2) << files << " seed " << seed;
      // The king needs a rook on each side to be able to castle both ways.
      EXPECT_TRUE(rooks[0] < king && king < rooks[1]) << files << " seed " << seed;
      EXPECT_EQ(knights, 2);
      EXPECT_GE(queen, 0);
      if (files == 10) {
        EXPECT_NE(archbishop % 2, queen % 2) << "seed " << seed;
        EXPECT_GE(chancellor, 0);
      }
    }
  }
}

TEST_F(ChessEngine, ARandomKindDrawsItsLineAndBlackMirrorsWhite)
{
  for (const qint32 kind : {1, 4}) {
    TScriptRandom::Seed(42);
    const QList<int> expected = ChessRandomLine::Draw(kind == 1 ? 8 : 10);
    // The same seed again, so the engine's own draw repeats the expected line. Anything that takes
    // a random number between here and chessGameEngine would shift it.
    TScriptRandom::Seed(42);
    // The board of the round before went with its set, so the pointer is cleared until this
    // round's board is ready.
    board = nullptr;
    boards_test::TBoardSet set;
    TConfigParam* param =
        set.section()->addGlobalParam(u"b"_s, TConfigParamType::cpExData, static_cast<TObject*>(&set.Data), false);
    auto* own = dynamic_cast<TBoardExDataItem*>(param->Obj());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->chessGameEngine(kind, nullptr), nullptr);
    board = own;
    for (qint32 x = 0; x < board->numCols(); ++x) {
      EXPECT_EQ(value(x, 7), expected[x]) << "kind " << kind;
      // Black's piece faces the same white piece: a knight 2 at the bottom is 10 at the top.
      EXPECT_EQ(value(x, 0), expected[x] + 8) << "kind " << kind;
    }
  }
}

// The status word keeps every field at its width and bit 0 as it was.
struct TStatusRow {
  const char* name;
  const char* fen;
  // Both counters replace those read from the FEN, so rows can reach values the texts do not
  // carry.
  int halfmove;
  int fullmove;
  uint8_t lastCapture;
  bool flags; // all five after-move flags set
};

class ChessStatusWordRows : public testing::TestWithParam<TStatusRow> {};

TEST_P(ChessStatusWordRows, RoundTripsEveryField)
{
  const TStatusRow& r = GetParam();
  std::optional<TChessPosition> p = readFen(r.fen);
  ASSERT_TRUE(p);
  p->halfmove = r.halfmove;
  p->fullmove = r.fullmove;
  p->lastCapture = r.lastCapture;
  p->afterShortCastling = p->afterLongCastling = p->afterEnpassant = p->isCheck = p->afterTrans = r.flags;
  // Encode gets the previous word only for what it must carry over; both values of bit 0 are
  // tried.
  for (const quint64 previous : {quint64(0), quint64(1)}) {
    const quint64 word = ChessStatusWord::encode(*p, previous);
    EXPECT_EQ(word & 1, previous) << "bit 0 is kept";
    EXPECT_EQ(word >> 60, 0u);
    TChessPosition back = *p;
    // These fields are set to something other than the expected result, so decode has to write
    // them for the comparison to hold. The side to move is simply flipped.
    back.castling = {-1, -1, -1, -1};
    back.enpassant = TChessSquareText();
    back.halfmove = back.fullmove = 0;
    back.color = !p->color;
    ChessStatusWord::decode(word, back);
    EXPECT_EQ(back.color, p->color);
    EXPECT_EQ(back.castling, p->castling);
    EXPECT_EQ(back.enpassant.view(), p->enpassant.view());
    EXPECT_EQ(back.halfmove, r.halfmove);
    EXPECT_EQ(back.fullmove, r.fullmove);
    EXPECT_EQ(back.lastCapture, r.lastCapture);
    EXPECT_EQ(back.afterShortCastling, r.flags);
    EXPECT_EQ(back.afterLongCastling, r.flags);
    EXPECT_EQ(back.afterEnpassant, r.flags);
    EXPECT_EQ(back.isCheck, r.flags);
    EXPECT_EQ(back.afterTrans, r.flags);
  }
}

// The large values try the widths: 4095 needs twelve bits in each counter and a lastCapture of 31
// needs five. The ten-file rows reach file j, the last one.
const TStatusRow kStatusRows[] = {
    {"no_castling_no_en_passant", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 1, 0, false},
    {"castling_on_a", "r3k3/8/8/8/8/8/8/R3K3 b Qq - 0 1", 1, 2, 1, true},
    {"castling_on_j", "4k4r/10/10/10/10/10/10/4K4R w JJjj - 0 1", 4095, 4095, 16, false},
    {"en_passant_a3", "4k3/8/8/8/P7/8/8/4K3 b - a3 0 1", 7, 9, 9, true},
    {"en_passant_j6", "4k5/10/10/9p/10/10/10/4K5 w - j6 0 1", 50, 100, 31, true},
};
INSTANTIATE_TEST_SUITE_P(Rows,
                         ChessStatusWordRows,
                         testing::ValuesIn(kStatusRows),
                         test_rows::TNameFrom<&TStatusRow::name>());

TEST_F(ChessEngine, BestMoveStartsTheSearchThenGivesItsMove)
{
  TChessGameEngine& engine = make(0);
  // The rook mates on a8, because the black king is shut in by its own pawns; this gives the
  // search one clear best move.
  place(engine, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  TBestMove answer;
  EXPECT_FALSE(answer.Ask(engine));
  EXPECT_TRUE(engine.SearchRunning());
  ASSERT_TRUE(pollBestMove(engine, answer));
  EXPECT_EQ(answer.From, board->get(0, 7)); // a1
  EXPECT_EQ(answer.To, board->get(0, 0));   // a8
  // 0 means the move promotes nothing, as opposed to the -1 that stands until an answer arrives.
  EXPECT_EQ(answer.Promotion, 0);
  EXPECT_FALSE(engine.SearchRunning());
}

TEST_F(ChessEngine, BestMoveWithoutALegalMoveStartsNoSearch)
{
  TChessGameEngine& engine = make(0);
  // Black's king on h8 is not attacked, but g8, g7 and h7 are all covered: stalemate, not mate.
  place(engine, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  TBestMove answer;
  EXPECT_FALSE(answer.Ask(engine));
  EXPECT_FALSE(engine.SearchRunning());
  EXPECT_EQ(answer.From, nullptr);
  EXPECT_TRUE(engine.isStealmate());
  EXPECT_FALSE(engine.isMat());
}

TEST_F(ChessEngine, FreeingTheEngineDuringASearchJoinsIt)
{
  TChessGameEngine& engine = make(0);
  engine.Update();
  TBestMove answer;
  EXPECT_FALSE(answer.Ask(engine));
  // If the search had already ended, freeing the engine would not exercise the join, so the test
  // stops here.
  ASSERT_TRUE(engine.SearchRunning());
  board->SetEngine(nullptr); // stops and joins the search before the engine goes
  EXPECT_EQ(board->Engine(), nullptr);
}

TEST_F(ChessEngine, TheServingInstanceDerivesTheStatusOfAMoveMadeElsewhere)
{
  TChessGameEngine& engine = make(0);
  engine.Update();
  // Another window's e2e4 arrives as squares alone: the status word is the old one.
  QList<qint64> all = words(board->Param());
  // Index 4 + 6 * 8 = 52 is e2 and 4 + 4 * 8 = 36 is the empty e4, so the swap moves the pawn.
  std::swap(all[4 + 6 * 8], all[4 + 4 * 8]);
  board->WritePublic(all, true);
  engine.Update();
  // The same word and hash as after doMove plays e2e4: the engine finds the move between the old
  // and new squares and completes the status from it.
  EXPECT_EQ(statusWord(), 274894446690ull);
  EXPECT_EQ(engine.Hash(), u"b_715A77CA649CCAF77CDA5A729B3EC953"_s);
  // Squares no legal move produces are taken as they stand with the status word as it is.
  board->get(0, 0)->setDataValue(u"val"_s, TVariant(0));
  engine.Update();
  EXPECT_EQ(statusWord(), 274894446690ull);
  // Cells count ranks up from White's side and squares count rows down from Black's, so
  // chessCell(0, 7) and get(0, 0) are both a8.
  EXPECT_EQ(engine.Position().board[size_t(chessCell(0, 7))], '.');
}

TEST_F(ChessEngine, PicturesBySquareValue)
{
  // White's codes run from 1 to 8 and Black's from 9 to 16, so 10 is 2 + 8, a black knight. 0 and
  // 17 lie outside and have no picture.
  const struct {
    qint32 code;
    const char16_t* name;
  } rows[] = {
      {0, u""},
      {1, u"chess/tournament_metal/wP.png"},
      {5, u"chess/tournament_metal/wB.png"}, // an archbishop is drawn as a bishop
      {6, u"chess/tournament_metal/wQ.png"}, // a chancellor as a queen
      {8, u"chess/tournament_metal/wK.png"},
      {10, u"chess/tournament_metal/bN.png"},
      {12, u"chess/tournament_metal/bR.png"},
      {17, u""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TChessGameEngine::PictureName(u"tournament_metal"_s, r.code), QString::fromUtf16(r.name)) << r.code;
}

TEST_F(ChessEngine, AnUnknownPieceSetRaisesAndTheSameNameDoesNothing)
{
  TChessGameEngine& engine = make(0);
  EXPECT_EQ(engine.PieceSet(), u"tournament_metal"_s);
  EXPECT_NO_THROW(engine.setPieceSet(u"tournament_metal"_s));
  try {
    engine.setPieceSet(u"x"_s);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TBoardGameEngine.setOfChessPieces: Invalid value \"x\"!"_s);
  }
  // The refused name leaves the set in use as it was.
  EXPECT_EQ(engine.PieceSet(), u"tournament_metal"_s);
}

TEST_F(ChessEngine, TheMoveQueryRefusesAMoverThatIsNotTheActivePlayer)
{
  // The engine itself is not needed here: making it is what binds the data's onMoveQuery, asserted
  // below before it is called.
  make(0);
  TCustomExDataMover mover(board);
  ASSERT_TRUE(data.onMoveQuery.Program);
  data.onMoveQuery(&mover);
  EXPECT_FALSE(mover.Allow());
  EXPECT_EQ(mover.Error(), u"not_your_turn"_s);
}

// Captions in the shipped languages: the colour word takes the piece word's gender.
TEST(ChessPieceCaptions, NameThePieceInTheLanguage)
{
  const struct {
    const char* name;
    const char16_t* language;
    qint32 code;
    const char16_t* caption;
  } rows[] = {
      {"white_knight_en", u"en", 2, u"white knight"},
      {"black_chancellor_en", u"en", 14, u"black chancellor"},
      {"white_pawn_ru", u"ru", 1, u"белая пешка"},
      {"black_knight_ru", u"ru", 10, u"чёрный конь"},
      {"black_rook_ru", u"ru", 12, u"чёрная ладья"},
      {"no_piece", u"en", 0, u""},
      {"beyond_black_king", u"en", 17, u""},
  };
  screen_test::TShippedLanguage shipped;
  auto* lang = dynamic_cast<TCustomLang*>(GlobalLang);
  ASSERT_NE(lang, nullptr);
  for (const auto& r : rows) {
    ASSERT_TRUE(shipped.Use(QString::fromUtf16(r.language))) << r.name;
    EXPECT_EQ(ChessPieceCaptions::Caption(lang, r.code), QString::fromUtf16(r.caption)) << r.name;
  }
  // Without a language the keys stand for the words; a key's text takes the caption.
  EXPECT_EQ(ChessPieceCaptions::Caption(nullptr, 9, u"took %s"_s), u"took black pawn"_s);
}

// A language written right to left (here the shipped Russian texts with the option
// "direction=rtl") names the piece first.
TEST(ChessPieceCaptions, ThePieceComesFirstInARightToLeftLanguage)
{
  QTemporaryDir folder;
  ASSERT_TRUE(QDir().mkpath(folder.path() + u"/config"_s));
  QFile options(folder.path() + u"/config/ru.ini"_s);
  ASSERT_TRUE(options.open(QIODevice::WriteOnly));
  options.write("[main]\r\ndirection=rtl\r\n");
  // Closed before the language object is made, so the option is on disk when the folder is read.
  options.close();
  TCustomLang lang(TLangSetup{folder.path() + u"/langs"_s, folder.path() + u"/config"_s, u"en"_s});
  qint32 russian = -1;
  for (qint32 i = 0; i < lang.GetCount(); ++i)
    if (lang.nameFromIndex(i) == u"ru"_s)
      russian = i;
  // If no "ru" was found, the index is still -1 and the check stops before init is called with it.
  ASSERT_TRUE(russian >= 0 && lang.init(russian));
  ASSERT_TRUE(lang.isRTL());
  EXPECT_EQ(ChessPieceCaptions::Caption(&lang, 1), u"пешка белая"_s);
  EXPECT_EQ(ChessPieceCaptions::Caption(&lang, 10), u"конь чёрный"_s);
}

// An engine made without a board must answer each call with an empty or false result instead of
// reaching for squares, and an Update changes nothing about that.
TEST(ChessEngineScriptMade, AnEngineWithoutABoardAnswersNothing)
{
  TChessGameEngine engine;
  TBestMove answer;
  EXPECT_EQ(engine.Hash(), QString());
  EXPECT_EQ(engine.Moves()->Count(), 0);
  EXPECT_FALSE(engine.isWhite());
  EXPECT_FALSE(engine.doMove(u"e2e4"_s));
  EXPECT_FALSE(answer.Ask(engine));
  EXPECT_FALSE(engine.decodeMove(u"e2e4"_s, answer.From, answer.To, answer.Promotion));
  EXPECT_FALSE(engine.SearchRunning());
  engine.Update();
  EXPECT_EQ(engine.Moves()->Count(), 0);
}

} // namespace
} // namespace chess_engine_test
