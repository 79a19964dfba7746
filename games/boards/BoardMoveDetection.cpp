// The move detection of a board (BoardMoveDetection.h), with the board's move query
// (TBoardExDataItem::changeQuery) and update (TBoardExDataItem::UpdateData).
//
// Mended here: the data updates all its boards when any of its parameters changed, and a
// parameter keeps its old value until its next change, so an update for another board's
// change would play this board's last change again (its onMoved twice, its animations
// twice); a board plays a change only when its words differ from those it played last.
//
// Left open and decided here: a pair whose first square was emptied while its partner, empty
// before, received a different word (a piece that changes on its way towards higher positions)
// is reported as the pairing gives it, the emptied square as the source; no extra rule.
#include "games/boards/BoardMoveDetection.h"

#include "config/ConfigParam.h"
#include "core/ObjectValue.h"
#include "cross_controls/base/CustomControl.h"
#include "cross_controls/forms/Container.h"
#include "games/ExDataWords.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/Square.h"
#include "media/AnimationManager.h"
#include "rooms/RoomChanger.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The refusal of a change of a board's number of words.
constexpr QStringView kInvalidSizeChange = u"invalid_board_size_change";

// Runs a board's script function with its arguments; a script error is reported, not passed.
void runEvent(const TScriptEventSlot& aSlot, const QList<TVariant>& aArgs)
{
  TScriptFunc* func = aSlot.Func();
  if (!func || !func->Owner)
    return;
  RunScriptHandler(*func->Owner, [&] { func->Owner->RunFunction(func, aArgs); });
}

// The board's own player: the animation manager of the container that holds the source
// square's control, the board's script functions, the squares' pictures.
class TBoardPlay : public IBoardPairPlay {
public:
  explicit TBoardPlay(TBoardExDataItem& aBoard) : fBoard(aBoard) {}

  bool animationsEnabled() override
  {
    const TBoardExData* data = fBoard.BoardOwner();
    return data && data->animationEnabled();
  }
  void movePicture(TSquare& aFrom, TSquare* aTo, bool aRaise) override
  {
    auto* from = dynamic_cast<TCustomControl*>(aFrom.item());
    auto* holder = from ? dynamic_cast<TContainer*>(from->Owner()) : nullptr;
    auto* manager = holder ? dynamic_cast<TAnimationManager*>(holder->GetAnimationManager()) : nullptr;
    if (!manager)
      return;
    auto* to = aTo ? dynamic_cast<TCustomControl*>(aTo->item()) : nullptr;
    manager->ChangePosition(from, to, aRaise)->Start();
  }
  void moved(TSquare& aSrc, TSquare& aDst, bool aNotExchange) override
  {
    runEvent(fBoard.onMoved, {VarFromObject(&aSrc), VarFromObject(&aDst), TVariant(aNotExchange)});
  }
  void changed(TSquare& aSquare) override { runEvent(fBoard.onChanged, {VarFromObject(&aSquare)}); }
  void refreshImage(TSquare& aSquare) override { aSquare.refreshImage(); }

private:
  TBoardExDataItem& fBoard;
};

// The animations and the event of one pair of an applied change.
void playPair(const TBoardPair& aPair,
              TSquare& s1,
              TSquare* s2,
              const QList<qint64>& aOld,
              const QList<qint64>& aNew,
              IBoardPairPlay& aPlay)
{
  const qint32 i = aPair.First;
  const bool animate = aPlay.animationsEnabled();
  if (!s2) {
    if (animate && aNew[i] == 0 && showsPicture(s1))
      aPlay.movePicture(s1, nullptr, raiseNeeded(&s1, nullptr));
    aPlay.changed(s1);
    return;
  }
  const qint32 j = aPair.Partner;
  if (aNew[i] == 0) {
    // s1 was emptied: a captured piece on s2 disappears, then s1's piece flies to s2.
    if (animate) {
      if (!aPair.Exchange && aOld[j] != 0 && showsPicture(*s2))
        aPlay.movePicture(*s2, nullptr, raiseNeeded(s2, nullptr));
      if (showsPicture(s1))
        aPlay.movePicture(s1, s2, raiseNeeded(&s1, s2));
    }
    aPlay.moved(s1, *s2, !aPair.Exchange);
    return;
  }
  // s1 received s2's piece: what stood on s1 disappears (or, exchanged, flies to s2), then s2's
  // piece flies to s1.
  if (animate) {
    if (!aPair.Exchange && aOld[i] != 0 && showsPicture(s1))
      aPlay.movePicture(s1, nullptr, raiseNeeded(&s1, nullptr));
    if (aPair.Exchange && aNew[j] != 0 && showsPicture(s1))
      aPlay.movePicture(s1, s2, raiseNeeded(&s1, s2));
    if (showsPicture(*s2))
      aPlay.movePicture(*s2, &s1, raiseNeeded(s2, &s1));
  }
  aPlay.moved(*s2, s1, !aPair.Exchange);
}

// Whether the data has a move query to ask.
bool hasMoveQuery(const TBoardExData& aData)
{
  return aData.onMoveQuery.Func() || aData.onMoveQuery.Program;
}

} // namespace

std::vector<TBoardPair> pairMoves(const QList<qint64>& aOld, const QList<qint64>& aNew, qint32 aSquares)
{
  std::vector<TBoardPair> pairs;
  if (aOld.size() != aNew.size())
    return pairs;
  // 2. The changed positions.
  const qint32 n = std::min(qint32(aOld.size()), std::max(aSquares, 0));
  std::vector<qint32> left;
  for (qint32 i = 0; i < n; ++i)
    if (aOld[i] != aNew[i])
      left.push_back(i);
  // 4. The first left takes its partner among the later ones.
  while (!left.empty()) {
    TBoardPair pair;
    pair.First = left.front();
    const qint32 i = pair.First;
    auto partner = left.end();
    for (auto at = left.begin() + 1; at != left.end(); ++at)
      if (aOld[i] == aNew[*at] && aOld[*at] == aNew[i]) {
        partner = at;
        pair.Exchange = true;
        break;
      }
    if (partner == left.end())
      for (auto at = left.begin() + 1; at != left.end(); ++at)
        if (aOld[i] == aNew[*at] || aOld[*at] == aNew[i]) {
          partner = at;
          break;
        }
    if (partner != left.end()) {
      pair.Partner = *partner;
      left.erase(partner);
    }
    left.erase(left.begin());
    pairs.push_back(pair);
  }
  return pairs;
}

TBoardMoveDescription describePair(const TBoardPair& aPair, const QList<qint64>& aOld, const QList<qint64>& aNew)
{
  const qint32 i = aPair.First;
  const qint32 j = aPair.Partner;
  TBoardMoveDescription d;
  if (j == TBoardPair::kNone) {
    d.Mode = TBoardExDataMoverMode::bmChange;
    d.Src = d.Dst = i;
    d.DstOld = aOld[i];
    d.DstNew = aNew[i];
    return d;
  }
  const bool firstEmptied = aNew[i] == 0;
  d.Src = firstEmptied ? i : j;
  d.Dst = firstEmptied ? j : i;
  d.DstOld = aOld[d.Dst];
  d.DstNew = aNew[d.Dst];
  if (aPair.Exchange) {
    d.Mode = TBoardExDataMoverMode::bmSwap;
    return d;
  }
  d.Mode = TBoardExDataMoverMode::bmMove;
  d.SrcOld = aOld[d.Src];
  d.SrcNew = aNew[d.Src];
  return d;
}

void detectMoves(TBoardExDataItem& aBoard,
                 const QList<qint64>& aOld,
                 const QList<qint64>& aNew,
                 TCustomRoomChanger* aChanger,
                 IBoardPairPlay& aPlay)
{
  TBoardExData* data = aBoard.BoardOwner();
  // 1.
  if (aOld.size() != aNew.size()) {
    if (aChanger && aOld.isEmpty())
      aChanger->SetAllow(true);
    else if (aChanger)
      aChanger->SetError(kInvalidSizeChange.toString());
    return;
  }
  // 2.
  const std::vector<TBoardPair> pairs = pairMoves(aOld, aNew, aBoard.numCols() * aBoard.numRows());
  const auto square = [&](qint32 aPosition) { return aBoard.get(aPosition, 0); };
  // 3. One mover for the whole run (OneMoverPerRun): its Allow is not reset between pairs.
  std::unique_ptr<TBoardExDataMover> mover;
  if (aChanger && data && !pairs.empty())
    mover = std::make_unique<TBoardExDataMover>(&aBoard, aChanger);
  bool allowed = true;
  // 4.
  for (const TBoardPair& pair : pairs) {
    TSquare* s1 = square(pair.First);
    TSquare* s2 = pair.Partner == TBoardPair::kNone ? nullptr : square(pair.Partner);
    if (aChanger) {
      if (!mover)
        break;
      const TBoardMoveDescription d = describePair(pair, aOld, aNew);
      TSquare* src = square(d.Src);
      TSquare* dst = square(d.Dst);
      switch (d.Mode) {
      case TBoardExDataMoverMode::bmChange: mover->initChange(src, d.DstOld, d.DstNew); break;
      case TBoardExDataMoverMode::bmSwap: mover->initSwap(src, dst, d.DstOld, d.DstNew); break;
      case TBoardExDataMoverMode::bmMove: mover->initMove(src, dst, d.SrcOld, d.SrcNew, d.DstOld, d.DstNew); break;
      }
      data->onMoveQuery(mover.get());
      if (!mover->Allow()) {
        allowed = false;
        if (!mover->Error().isEmpty())
          aChanger->SetError(mover->Error());
        break;
      }
      continue;
    }
    playPair(pair, *s1, s2, aOld, aNew, aPlay);
    aPlay.refreshImage(*s1);
    if (s2)
      aPlay.refreshImage(*s2);
  }
  // 5. and 6.
  mover.reset();
  if (aChanger)
    aChanger->SetAllow(allowed);
}

void detectMoves(TBoardExDataItem& aBoard,
                 const QList<qint64>& aOld,
                 const QList<qint64>& aNew,
                 TCustomRoomChanger* aChanger)
{
  TBoardPlay play(aBoard);
  detectMoves(aBoard, aOld, aNew, aChanger, play);
}

std::unique_ptr<IBoardPairPlay> makeBoardPlay(TBoardExDataItem& aBoard)
{
  return std::make_unique<TBoardPlay>(aBoard);
}

bool showsPicture(const TSquare& aSquare)
{
  const auto* control = dynamic_cast<const IExDataImageElement*>(aSquare.item());
  return control && control->HasPictureCopy();
}

bool raiseNeeded(const TSquare* aFrom, const TSquare* aTo)
{
  const TBoardExData* data = aFrom ? aFrom->Owner() : aTo ? aTo->Owner() : nullptr;
  if (!data)
    return false;
  // 1.
  switch (data->animationMode()) {
  case TAnimationMode::amDisable:
  case TAnimationMode::amShift: return false;
  case TAnimationMode::amRaise: return true;
  case TAnimationMode::amAuto: break;
  }
  // 2.
  const TBoardExDataItem* board = aFrom && aTo ? aFrom->Board() : nullptr;
  if (!board || aTo->Board() != board)
    return true;
  // 3.
  const qint32 x2 = aTo->X();
  const qint32 y2 = aTo->Y();
  qint32 x = aFrom->X();
  qint32 y = aFrom->Y();
  if (std::abs(x - x2) <= 1 && std::abs(y - y2) <= 1)
    return false;
  // 4. The diagonal part of the way, before the target.
  while (x != x2 && y != y2) {
    x += x < x2 ? 1 : -1;
    y += y < y2 ? 1 : -1;
    if (x == x2 && y == y2)
      break;
    if (const TSquare* passed = board->get(x, y); passed && showsPicture(*passed))
      return true;
  }
  // 5.
  return false;
}

// --- The board's move query and update ---

void TBoardExDataItem::changeQuery(TCustomRoomChanger* aChanger)
{
  if (!aChanger)
    return;
  const TBoardExData* data = BoardOwner();
  // 1. and 3.
  if (isExternalChange(aChanger) || !data || !data->GetInitialized() || !hasMoveQuery(*data)) {
    aChanger->SetAllow(true);
    return;
  }
  // 2.
  detectMoves(*this, ExDataWords::Of(aChanger->GetoldVal()), ExDataWords::Of(aChanger->GetnewVal()), aChanger);
}

void TBoardExDataItem::UpdateData()
{
  // 1. The data updates every board when any of its parameters changed, and a parameter keeps
  //    its old value until its next change: a board whose words are those it played already
  //    did not change, and its last change is not played again.
  const TBoardExData* data = BoardOwner();
  const TConfigParam* param = Param();
  if (data && param && data->GetInitialized() && isDone()) {
    QList<qint64> now = ExDataWords::Of(param->GetValue());
    if (now != fPlayed) {
      fPlayed = now;
      detectMoves(*this, ExDataWords::Of(param->oldValue()), now, nullptr);
    }
  }
  // 2.
  TCustomExDataItem::UpdateData();
}
