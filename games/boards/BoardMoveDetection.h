// The detection of moves between two word arrays of a board: which squares changed, how they
// pair up (a piece that moved, a capture, an exchange, a square that only changed), the move
// query that judges each pair before a change is accepted, and, after a change was applied,
// the animations of the pairs' pictures and the board's script events onMoved and onChanged.
// A word of 0 is an empty square: that is what gives a move its direction.
//
// Steps: pairMoves finds the pairs (pure), describePair fills a mover's words and mode (pure),
// detectMoves runs them through the move query or plays them (IBoardPairPlay), raiseNeeded
// decides whether a moving picture is lifted above the others.
//
// Kept quirk OneMoverPerRun: a run of the move query makes one mover for all its pairs, and its
// Allow is not reset between pairs; a pair the handler leaves untouched therefore passes when
// an earlier pair was allowed (a castling's rook passes once its king was allowed). Scripts
// rely on it; the test "OneMoverPerRun" names it.
//
// Main thread only.
#pragma once

#include "games/boards/BoardExDataMover.h"

#include <QList>

#include <memory>
#include <vector>

class TBoardExDataItem;
class TCustomRoomChanger;
class TSquare;

// One pair of a detection run, by positions on the board.
struct TBoardPair {
  // The pair's first square in position order.
  qint32 First = 0;
  // Its partner, or kNone when the square changed alone.
  qint32 Partner = kNone;
  // The two squares exchanged their words exactly (a move into an empty square is one too).
  bool Exchange = false;

  static constexpr qint32 kNone = -1;
};

// The pairs of a change from aOld to aNew over the first aSquares positions, in the order the
// detection takes them: the changed positions in increasing order; each takes as partner the
// first later changed position that exchanged words with it exactly, else the first that took
// its old word or gave it its new one. Arrays of different lengths give no pairs.
std::vector<TBoardPair> pairMoves(const QList<qint64>& aOld, const QList<qint64>& aNew, qint32 aSquares);

// What the mover of a pair holds, by positions: the source is the pair's first square when that
// square was emptied, the partner otherwise.
struct TBoardMoveDescription {
  TBoardExDataMoverMode Mode = TBoardExDataMoverMode::bmChange;
  qint32 Src = 0;
  qint32 Dst = 0;
  qint64 SrcOld = TBoardExDataMover::kNoWord;
  qint64 SrcNew = TBoardExDataMover::kNoWord;
  qint64 DstOld = TBoardExDataMover::kNoWord;
  qint64 DstNew = TBoardExDataMover::kNoWord;
};
TBoardMoveDescription describePair(const TBoardPair& aPair, const QList<qint64>& aOld, const QList<qint64>& aNew);

// Where the pairs of an applied change are played. The board's own player animates through the
// animation manager of the board's panel, runs the board's script functions and refreshes the
// squares' pictures; tests record instead.
class IBoardPairPlay {
public:
  virtual ~IBoardPairPlay() = default;
  virtual bool animationsEnabled() = 0;
  // aFrom's picture flies to aTo's control, or disappears when aTo is nullptr.
  virtual void movePicture(TSquare& aFrom, TSquare* aTo, bool aRaise) = 0;
  virtual void moved(TSquare& aSrc, TSquare& aDst, bool aNotExchange) = 0;
  virtual void changed(TSquare& aSquare) = 0;
  virtual void refreshImage(TSquare& aSquare) = 0;
};

// The board's own player: pictures move through the animation manager of the container that
// holds the source square's control (ChangePosition with the raise flag, started at once), the
// events run the board's onMoved and onChanged, the pictures come from the squares'
// refreshImage; animations are enabled as the data's animationEnabled says.
std::unique_ptr<IBoardPairPlay> makeBoardPlay(TBoardExDataItem& aBoard);

// The detection between aOld and aNew on aBoard:
// - with aChanger (a move query): arrays of different lengths are refused with
//   "invalid_board_size_change" unless aOld is empty; else each pair is put to the data's
//   onMoveQuery in one mover, the first pair left refused refuses the whole change (with the
//   mover's Error when it has one) and the pairs after it are not asked; else allowed;
// - without (an applied change): arrays of different lengths play nothing; each pair's
//   animations and event are played through aPlay, and only then the pair's pictures refreshed,
//   so that each animation starts from the picture the square showed before the change.
void detectMoves(TBoardExDataItem& aBoard,
                 const QList<qint64>& aOld,
                 const QList<qint64>& aNew,
                 TCustomRoomChanger* aChanger,
                 IBoardPairPlay& aPlay);
// The same with the board's own player.
void detectMoves(TBoardExDataItem& aBoard,
                 const QList<qint64>& aOld,
                 const QList<qint64>& aNew,
                 TCustomRoomChanger* aChanger);

// Whether a picture moving from aFrom to aTo (nullptr: it disappears) is raised above the
// others: never with amDisable or amShift, always with amRaise; with amAuto when a square is
// missing or the two lie on different boards, never between neighbours, and else when a square
// on the diagonal part of the way (from aFrom towards aTo, before aTo) shows a picture. A move
// along a row or a column is never raised; a knight's move is when the square diagonally next
// to its start, towards its target, shows a picture.
bool raiseNeeded(const TSquare* aFrom, const TSquare* aTo);

// Whether the square's control shows a picture (no control: false).
bool showsPicture(const TSquare& aSquare);
