// The move detection of a board between two word arrays: the pairs put to the move query and
// what an applied change plays (animations, events, pictures), the run's single mover, and
// when a moving picture is raised.
#include "core/VariantConvert.h"
#include "rooms/RoomChanger.h"
#include "tests/TestRowName.h"
#include "tests/games/boards/BoardDetectionFixture.h"

namespace board_detection_test {
namespace {

// Pieces: a white pawn, a black pawn, a king, a rook (any non-zero words do).
constexpr qint64 P = 1;
// 17 is 1 plus 16, the color bit above the four piece bits, so Q differs from P in color alone.
constexpr qint64 Q = 17;
constexpr qint64 K = 6;
constexpr qint64 R = 4;

// A mover as text: "swap 12>28 -1,-1,0,1" (mode, source>destination, srcOld, srcNew, dstOld,
// dstNew).
QString moverText(const TBoardExDataMover& aMover)
{
  // Indexed by the mode's numeric value, so the names must stay in the order of the enum.
  static const char16_t* const kModes[] = {u"change", u"swap", u"move"};
  return u"%1 %2>%3 %4,%5,%6,%7"_s.arg(QString::fromUtf16(kModes[qint32(aMover.Mode())]))
      .arg(aMover.Src()->Index())
      .arg(aMover.Dst()->Index())
      .arg(aMover.SrcOld())
      .arg(aMover.SrcNew())
      .arg(aMover.DstOld())
      .arg(aMover.DstNew());
}

// Before and after list only the occupied positions; words fills the rest with 0. Each row runs
// twice, once as a question and once as an applied change.
struct DetectionRow {
  const char* name;
  std::map<qint32, qint64> before;
  std::map<qint32, qint64> after;
  qint32 afterCount;   // the new array's length
  const char* asked;   // the movers the query sees, "; " between them
  const char* refusal; // the change query's refusal ("" when allowed)
  const char* played;  // what the applied change plays, "; " between steps
};
// GoogleTest finds this overload by the argument's namespace, so it must stay beside the row type;
// without it a failing row would be printed as raw bytes.
void PrintTo(const DetectionRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.name);
}

class DetectionTable : public BoardDetectionFixture, public testing::WithParamInterface<DetectionRow> {};

TEST_P(DetectionTable, PairsMoversEventsAndAnimations)
{
  const DetectionRow& row = GetParam();
  const QList<qint64> before = words(row.before);
  const QList<qint64> after = words(row.after, row.afterCount);

  // The move query: every pair allowed, in order.
  QStringList asked;
  // The mover is the event's sender. It is written down before SetAllow, and it has to be allowed
  // because a refusal ends the run and later pairs would not be asked.
  data->onMoveQuery.Program = [&asked](TObject* aSender) {
    auto* mover = dynamic_cast<TBoardExDataMover*>(aSender);
    asked << moverText(*mover);
    mover->SetAllow(true);
  };
  TCustomRoomChanger changer(nullptr, nullptr);
  // Given a changer, the run puts pairs to the query and leaves the verdict in Allow and Error.
  // The call further down passes null instead, and the pairs are played.
  detectMoves(*board, before, after, &changer);
  EXPECT_EQ(asked.join(u"; "_s).toStdString(), row.asked);
  EXPECT_EQ(changer.Allow(), QByteArray(row.refusal).isEmpty());
  EXPECT_EQ(changer.Error().toStdString(), row.refusal);

  // The applied change, with the pictures of the old words on the squares.
  picturesOf(before);
  TRecordingPlay play;
  detectMoves(*board, before, after, nullptr, play);
  EXPECT_EQ(play.Log.join(u"; "_s).toStdString(), row.played);
}

// Positions count x + y * 8, so 12 is (4, 1) and 28 is (4, 3). A capture is reported as a move
// with all four words: square 12 goes from 1 to 0 and square 28 from 17 to 1, hence 1,0,17,1. A
// swap or change gives -1,-1 for the source and only the destination's words. In en passant 28
// pairs with 19, and 27, left without a partner, follows as a change from 17 to 0. A pair's
// squares are refreshed in ascending position, whichever is the source.
const DetectionRow kDetectionRows[] = {
    {"PieceIntoAnEmptySquareIsASwapFromItsSquare",
     {{12, P}},
     {{28, P}},
     64,
     "swap 12>28 -1,-1,0,1",
     "",
     "fly 12>28; moved 12>28 swap; refresh 12; refresh 28"},
    {"ReverseMoveHasTheLaterSquareAsSource",
     {{28, P}},
     {{12, P}},
     64,
     "swap 28>12 -1,-1,0,1",
     "",
     "fly 28>12; moved 28>12 swap; refresh 12; refresh 28"},
    {"CaptureIsAMoveAndTheCapturedPictureGoesFirst",
     {{12, P}, {28, Q}},
     {{28, P}},
     64,
     "move 12>28 1,0,17,1",
     "",
     "gone 28^; fly 12>28; moved 12>28 capture; refresh 12; refresh 28"},
    {"CaptureTowardsALowerPosition",
     {{12, Q}, {28, P}},
     {{12, P}},
     64,
     "move 28>12 1,0,17,1",
     "",
     "gone 12^; fly 28>12; moved 28>12 capture; refresh 12; refresh 28"},
    {"ExchangeOfTwoPiecesMakesTheLaterTheSource",
     {{12, P}, {28, Q}},
     {{12, Q}, {28, P}},
     64,
     "swap 28>12 -1,-1,1,17",
     "",
     "fly 12>28; fly 28>12; moved 28>12 swap; refresh 12; refresh 28"},
    {"SquareBecomingEmptyIsAChange", {{5, P}}, {}, 64, "change 5>5 -1,-1,1,0", "", "gone 5^; changed 5; refresh 5"},
    {"CastlingPairsEachPieceWithItsTarget",
     {{60, K}, {63, R}},
     {{61, R}, {62, K}},
     64,
     "swap 60>62 -1,-1,0,6; swap 63>61 -1,-1,0,4",
     "",
     "fly 60>62; moved 60>62 swap; refresh 60; refresh 62; "
     "fly 63>61; moved 63>61 swap; refresh 61; refresh 63"},
    {"EnPassantIsASwapAndAChange",
     {{27, Q}, {28, P}},
     {{19, P}},
     64,
     "swap 28>19 -1,-1,0,1; change 27>27 -1,-1,17,0",
     "",
     "fly 28>19; moved 28>19 swap; refresh 19; refresh 28; gone 27^; changed 27; refresh 27"},
    {"EqualArraysAreAllowedWithoutEvents", {{12, P}}, {{12, P}}, 64, "", "", ""},
    {"ADifferentLengthIsRefused", {{12, P}}, {{12, P}}, 63, "", "invalid_board_size_change", ""},
};
// GoogleTest builds the test names from the rows' names, so these must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Detection,
                         DetectionTable,
                         testing::ValuesIn(kDetectionRows),
                         test_rows::TNameFrom<&DetectionRow::name>());

using BoardDetection = BoardDetectionFixture;

TEST_F(BoardDetection, ABoardsFirstWordsAreAcceptedWhateverTheirLength)
{
  data->onMoveQuery.Program = [](TObject*) { ADD_FAILURE() << "no pair is asked"; };
  TCustomRoomChanger changer(nullptr, nullptr);
  // The old array is empty and the new one has 64 words, yet the change passes without a pair
  // being asked, whereas 64 words against 63 are refused in the table above.
  detectMoves(*board, {}, words({{12, P}}), &changer);
  EXPECT_TRUE(changer.Allow());
  EXPECT_EQ(changer.Error(), QString());
}

TEST_F(BoardDetection, WithoutAnimationsOnlyTheEventsAndPicturesPlay)
{
  picturesOf(words({{12, P}, {28, Q}}));
  TRecordingPlay play;
  // The same capture as in the table, less its two picture steps: gone 28^ and fly 12>28 are
  // missing.
  play.Animate = false;
  detectMoves(*board, words({{12, P}, {28, Q}}), words({{28, P}}), nullptr, play);
  EXPECT_EQ(play.Log.join(u"; "_s), u"moved 12>28 capture; refresh 12; refresh 28"_s);
}

// Kept quirk OneMoverPerRun: the run's one mover keeps its Allow from pair to pair.
struct SingleMoverRow {
  const char* name;
  bool allowFirst;   // else the first pair is refused
  const char* error; // the handler's Error on refusing ("" for none)
  qint32 asked;
  bool allowed;
  const char* refusal;
};
void PrintTo(const SingleMoverRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.name);
}

class OneMoverPerRun : public BoardDetectionFixture, public testing::WithParamInterface<SingleMoverRow> {};

TEST_P(OneMoverPerRun, TheRunsSingleMover)
{
  const SingleMoverRow& row = GetParam();
  qint32 asked = 0;
  const TBoardExDataMover* first = nullptr;
  // Only the first call sets anything. Later calls just compare the mover's address, so a second
  // pair can pass only on the Allow left from the first.
  data->onMoveQuery.Program = [&](TObject* aSender) {
    auto* mover = dynamic_cast<TBoardExDataMover*>(aSender);
    if (++asked == 1) {
      first = mover;
      if (row.allowFirst)
        mover->SetAllow(true);
      else if (*row.error)
        mover->SetError(QString::fromUtf8(row.error));
    } else {
      EXPECT_EQ(mover, first) << "one mover for the whole run";
    }
  };
  TCustomRoomChanger changer(nullptr, nullptr);
  // A castling: two pairs.
  detectMoves(*board, words({{60, K}, {63, R}}), words({{61, R}, {62, K}}), &changer);
  EXPECT_EQ(asked, row.asked);
  EXPECT_EQ(changer.Allow(), row.allowed);
  EXPECT_EQ(changer.Error().toStdString(), row.refusal);
}

// The castling holds two pairs. An allowed first pair means two calls and an allowed change; a
// refused one ends the run after one call, with the handler's text as the changer's error, or with
// none if it set none.
const SingleMoverRow kSingleMoverRows[] = {
    {"AllowingTheFirstPairLetsTheSecondPass", true, "", 2, true, ""},
    {"ARefusedFirstPairStopsWithItsError", false, "not_your_turn", 1, false, "not_your_turn"},
    {"ARefusalWithoutErrorHasNoText", false, "", 1, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Runs,
                         OneMoverPerRun,
                         testing::ValuesIn(kSingleMoverRows),
                         test_rows::TNameFrom<&SingleMoverRow::name>());

// The board's move query: external and uninitialised changes pass without asking.
TEST_F(BoardDetection, TheMoveQueryIsAskedOnlyWhenTheDataHasOne)
{
  TCustomRoomChanger changer(room->config.get(), board->Param());
  board->changeQuery(&changer);
  EXPECT_TRUE(changer.Allow()) << "no onMoveQuery: allowed";
}

// raiseNeeded: mode, from, to (none: the picture disappears), pictures on the way.
struct RaiseRow {
  const char* name;
  TAnimationMode mode;
  QPoint from;
  std::optional<QPoint> to;
  std::vector<QPoint> pictures;
  bool otherBoard; // the target lies on a second board
  bool raised;
};
void PrintTo(const RaiseRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.name);
}

class RaiseNeeded : public BoardDetectionFixture, public testing::WithParamInterface<RaiseRow> {};

TEST_P(RaiseNeeded, WhenAMovingPictureIsRaised)
{
  const RaiseRow& row = GetParam();
  TBoardExDataItem* target = board;
  if (row.otherBoard) {
    target = addBoard(u"second"_s);
    target->setSize(kSide, kSide);
    showAll(*target);
  }
  data->SetanimationMode(row.mode);
  // Pictures go on the first board only. control takes a position, so (3, 3) becomes 3 + 3 * 8 =
  // 27.
  for (const QPoint& at : row.pictures)
    control(at.x() + at.y() * kSide).Shows = true;
  const TSquare* from = board->get(row.from.x(), row.from.y());
  const TSquare* to = row.to ? target->get(row.to->x(), row.to->y()) : nullptr;
  EXPECT_EQ(raiseNeeded(from, to), row.raised);
}

// In amAuto the squares strictly between the ends of a diagonal count: from (2, 2) to (4, 4) that
// is (3, 3), and a picture there raises the mover. A move along a row or column is not raised,
// even with pictures in between. A knight's step from (2, 2) to (3, 4) looks at the diagonal
// neighbour (3, 3) and not at (2, 3). A picture that disappears or goes to another board is raised
// with nothing in the way. amShift and amDisable ignore an occupied (3, 3), and amRaise needs
// none.
const RaiseRow kRaiseRows[] = {
    {"ShiftNever", TAnimationMode::amShift, {2, 2}, QPoint(4, 4), {{3, 3}}, false, false},
    {"ShiftNeverEvenToNothing", TAnimationMode::amShift, {2, 2}, std::nullopt, {}, false, false},
    {"DisabledNever", TAnimationMode::amDisable, {2, 2}, QPoint(4, 4), {{3, 3}}, false, false},
    {"RaiseAlways", TAnimationMode::amRaise, {2, 2}, QPoint(2, 3), {}, false, true},
    {"AutoJumpOverAPiece", TAnimationMode::amAuto, {2, 2}, QPoint(4, 4), {{3, 3}}, false, true},
    {"AutoJumpOverNothing", TAnimationMode::amAuto, {2, 2}, QPoint(4, 4), {}, false, false},
    {"AutoBackwardsOverAPiece", TAnimationMode::amAuto, {5, 5}, QPoint(2, 2), {{3, 3}}, false, true},
    {"AutoAlongAColumnNever", TAnimationMode::amAuto, {2, 2}, QPoint(2, 5), {{2, 3}, {2, 4}}, false, false},
    {"AutoAlongARowNever", TAnimationMode::amAuto, {1, 4}, QPoint(6, 4), {{3, 4}}, false, false},
    {"AutoNeighbourNever", TAnimationMode::amAuto, {2, 2}, QPoint(3, 3), {{3, 3}}, false, false},
    {"AutoKnightWithItsDiagonalNeighbourOccupied", TAnimationMode::amAuto, {2, 2}, QPoint(3, 4), {{3, 3}}, false, true},
    {"AutoKnightWithAnotherNeighbourOccupied", TAnimationMode::amAuto, {2, 2}, QPoint(3, 4), {{2, 3}}, false, false},
    {"AutoTheTargetsOwnPictureDoesNotCount", TAnimationMode::amAuto, {2, 2}, QPoint(4, 4), {{4, 4}}, false, false},
    {"AutoToNothing", TAnimationMode::amAuto, {2, 2}, std::nullopt, {}, false, true},
    {"AutoOnTwoBoards", TAnimationMode::amAuto, {2, 2}, QPoint(2, 2), {}, true, true},
};
INSTANTIATE_TEST_SUITE_P(Modes, RaiseNeeded, testing::ValuesIn(kRaiseRows), test_rows::TNameFrom<&RaiseRow::name>());

} // namespace
} // namespace board_detection_test
