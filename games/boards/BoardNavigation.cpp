// The keyboard of a board panel: the two-dimensional navigation between square controls
// (BoardExPanel.h). Both operations run the same steps:
// 1. The last-key flags. 2. Shift, or Ctrl and Alt together: not handled. 3. The panel announces
// changes again. 4. A turned board hands the key on as it points on the screen. 5. knm1D: the
// base navigation. 6. The focused item (the first that can take the focus when none). 7. The
// target by the step and edge table. 8. No step possible. 9. A target that cannot take the
// focus is passed over by searching on from it (aKey counts the depth). 10. The move, or the
// refusal (beep, the caption again with one more blank).
//
// Deviation, kept on purpose: a plain Home, End, Page Up or Page Down from a square already on
// that edge counts as "no step possible" (the edge itself is not a step): at the first level
// it is refused; deeper it turns the search back, so that End lands on the last square of the
// row that can take the focus. Counting the edge square as a step to itself made the search
// recompute the same square without end when that square could not take the focus.
#include "games/boards/BoardExPanel.h"

#include "appcore/CoreGlobals.h"
#include "appcore/ShellHelpers.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardExItem.h"
#include "games/boards/Square.h"
#include "platform/VirtualKeys.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <optional>

namespace {

struct TStep {
  qint32 Dx = 0;
  qint32 Dy = 0;
};

// The step of one key: Alt turns the arrow 45 degrees clockwise, Ctrl counter-clockwise.
TStep stepOf(bool aHorizontal, bool aForward, bool aAlt, bool aCtrl)
{
  const qint32 s = aForward ? 1 : -1;
  if (aHorizontal) {
    if (aAlt)
      return {s, s};
    if (aCtrl)
      return {s, -s};
    return {s, 0};
  }
  if (aAlt)
    return {-s, s};
  if (aCtrl)
    return {s, s};
  return {0, s};
}

// The target of step 7 from (aX, aY) on aWidth x aHeight; none when no step is possible.
std::optional<QPoint> targetOf(qint32 aX,
                               qint32 aY,
                               qint32 aWidth,
                               qint32 aHeight,
                               bool aHorizontal,
                               bool aForward,
                               bool aToEnd,
                               bool aAlt,
                               bool aCtrl)
{
  const auto onBoard = [&](qint32 x, qint32 y) { return x >= 0 && x < aWidth && y >= 0 && y < aHeight; };
  const TStep step = stepOf(aHorizontal, aForward, aAlt, aCtrl);
  const bool plain = !aAlt && !aCtrl;
  if (aToEnd && plain) {
    QPoint edge(aX, aY);
    if (aHorizontal)
      edge.setX(aForward ? aWidth - 1 : 0);
    else
      edge.setY(aForward ? aHeight - 1 : 0);
    // Already on that edge: no step (see the top of this file).
    if (edge == QPoint(aX, aY))
      return std::nullopt;
    return edge;
  }
  qint32 x = aX + step.Dx;
  qint32 y = aY + step.Dy;
  if (!onBoard(x, y))
    return std::nullopt;
  if (aToEnd)
    while (onBoard(x + step.Dx, y + step.Dy)) {
      x += step.Dx;
      y += step.Dy;
    }
  return QPoint(x, y);
}

} // namespace

bool TBoardExPanel::navigateHorizontal(TShiftState aShift, bool aForward, bool aToEnd, bool aRemapped, quint16 aKey)
{
  return navigate(true, aShift, aForward, aToEnd, aRemapped, aKey);
}

bool TBoardExPanel::navigateVertical(TShiftState aShift, bool aForward, bool aToEnd, bool aRemapped, quint16 aKey)
{
  return navigate(false, aShift, aForward, aToEnd, aRemapped, aKey);
}

bool TBoardExPanel::navigate(
    bool aHorizontal, TShiftState aShift, bool aForward, bool aToEnd, bool aRemapped, quint16 aKey)
{
  const bool alt = (aShift & kShiftAlt) != 0;
  const bool ctrl = (aShift & kShiftCtrl) != 0;
  // 1.
  fLastHorizontal = aHorizontal;
  fLastModified = alt || ctrl;
  // 2.
  if ((aShift & kShiftShift) || (alt && ctrl))
    return false;
  // 3.
  fAnnounceChanges = true;
  // 4.
  TBoardExDataItem* board = Board();
  if (!aRemapped && board) {
    switch (board->Rotation()) {
    case 90:
      return aHorizontal ? navigateVertical(aShift, !aForward, aToEnd, true, aKey)
                         : navigateHorizontal(aShift, aForward, aToEnd, true, aKey);
    case 180:
      return aHorizontal ? navigateHorizontal(aShift, !aForward, aToEnd, true, aKey)
                         : navigateVertical(aShift, !aForward, aToEnd, true, aKey);
    case 270:
      return aHorizontal ? navigateVertical(aShift, aForward, aToEnd, true, aKey)
                         : navigateHorizontal(aShift, !aForward, aToEnd, true, aKey);
    default: break;
    }
  }
  // 5.
  if (fKeyboardNavigationMode != TKeyboardNavigationMode::knm2D)
    return aHorizontal ? TCustomExPanel::navigateHorizontal(aShift, aForward, aToEnd, aRemapped, aKey)
                       : TCustomExPanel::navigateVertical(aShift, aForward, aToEnd, aRemapped, aKey);
  // The same operation again, deeper.
  const auto again = [&](bool aAgainForward, bool aAgainToEnd) {
    return aHorizontal ? navigateHorizontal(aShift, aAgainForward, aAgainToEnd, aRemapped, quint16(aKey + 1))
                       : navigateVertical(aShift, aAgainForward, aAgainToEnd, aRemapped, quint16(aKey + 1));
  };
  // 6. (The focused item is looked up once per key: each look-up costs a type check.)
  TCustomExItem* current = focusedItem();
  if (!current) {
    current = firstItem();
    fFocusedItem.reset(current);
  }
  auto* focused = dynamic_cast<TBoardExItem*>(current);
  const TSquare* square = focused ? focused->Square() : nullptr;
  if (!focused || !square || !board)
    return false;
  // 7.
  const std::optional<QPoint> step =
      targetOf(square->X(), square->Y(), board->numCols(), board->numRows(), aHorizontal, aForward, aToEnd, alt, ctrl);
  // 8.
  TBoardExItem* target = nullptr;
  if (step) {
    const TSquare* at = board->get(step->x(), step->y());
    target = at ? dynamic_cast<TBoardExItem*>(at->item()) : nullptr;
    if (!target)
      return false;
  } else if (aKey == 0) {
    target = focused;
  } else if (aToEnd && !alt && !ctrl) {
    return again(!aForward, false);
  } else {
    return false;
  }
  // 9.
  if (!target->GetFocusable()) {
    fFocusedItem.reset(target);
    const bool found = again(aForward, aToEnd);
    TCustomExItem* now = focusedItem();
    if (found && now != focused)
      return true;
    if (found && aKey > 0)
      return true;
    if (!found && aKey > 0)
      return false;
    fFocusedItem.reset(focused);
    target = focused;
  }
  // 10. The panel's focused item is `focused` again here (step 9 puts it back).
  moveOrRefuse(focused, target, aHorizontal, alt || ctrl, aKey);
  return true;
}

void TBoardExPanel::moveOrRefuse(
    TCustomExItem* focused, TCustomExItem* aTarget, bool aHorizontal, bool aModified, quint16 aKey)
{
  setAccessibleName(QString(), false);
  // The move.
  if (aTarget != focused) {
    setFocusedItem(aTarget);
    aTarget->setFocus();
    if (aKey == 0)
      gAnnounceCounter = 1;
    return;
  }
  // The refusal.
  refuse();
  if (!focused->GetFocused())
    focused->setFocus();
  QString text = counterBlanks() + focused->Caption();
  if (TScriptFunc* f = OnGetItemCaptionAccessibility.Func(); f && f->Owner) {
    const auto* item = dynamic_cast<TBoardExItem*>(focused);
    const TVariant extra = f->Owner->RunFunction(f,
                                                 {VarFromObject(Board()),
                                                  VarFromObject(item ? item->Square() : nullptr),
                                                  TVariant(aHorizontal),
                                                  TVariant(aModified)});
    text += u' ' + varToStr(extra);
  }
  focused->setAccessibleName(text, true);
}
