// TBoardExPanel: creation, the layout of strips and squares, the resize, the turn of the
// strips and the click (BoardExPanel.h). The keyboard is in BoardNavigation.cpp, the script
// registration in BoardPanelScripts.cpp.
#include "games/boards/BoardExPanel.h"

#include "cross_controls/base/ControlScreen.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardExItem.h"
#include "games/boards/BorderPanel.h"
#include "games/boards/Square.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 kQuarterTurn = 90;
constexpr qint32 kFullTurn = 360;

} // namespace

// 1. The game panel of aData, which shows it. 2. The resize (ApplyLayout, SetAbsoluteBounds).
// 3. Two-dimensional keys. 4. The board's rotation. 5. The border type. 6. The strips. 7. One
// control per square, row by row. 8. Native clicks; the panel's own click runs the board's
// onClick without a square. 9. Focusable. 10. The strips turned for the rotation.
TBoardExPanel::TBoardExPanel(
    TObject* aOwner, const QString& aName, TBoardExDataItem* aData, TBorderType aBorder, qint32 aRotation)
    : TCustomExPanel(aOwner, aName, aData, true)
{
  // 3.
  fKeyboardNavigationMode = TKeyboardNavigationMode::knm2D;
  // 4. There are no strips yet to turn.
  if (aData)
    aData->SetRotation(aRotation);
  // 5.
  fBorderType = aBorder;
  fBorderSize = kBorderSize;
  // 6.
  const qint32 cols = aData ? aData->numCols() : 0;
  const qint32 rows = aData ? aData->numRows() : 0;
  if (aBorder == TBorderType::btChess) {
    fBorderLeft.reset(addStrip(rows, false));
    fBorderRight.reset(addStrip(rows, false));
  }
  if (aBorder == TBorderType::btChess || aBorder == TBorderType::btTable)
    fBorderTop.reset(addStrip(cols, true));
  if (aBorder == TBorderType::btChess)
    fBorderBottom.reset(addStrip(cols, true));
  // 7.
  for (qint32 y = 0; y < rows; ++y)
    for (qint32 x = 0; x < cols; ++x) {
      TSquare* square = aData->get(x, y);
      if (!square)
        continue;
      auto control =
          std::make_unique<TBoardExItem>(this, square, u"s_%1_%2"_s.arg(QString::number(x), QString::number(y)));
      square->setItem(control.get());
      if (square->backgroundColor() != TSquare::kDefaultColor)
        control->SetbackgroundColor(TColor(square->backgroundColor()));
      square->refreshImage();
      AddControl(std::move(control));
    }
  // 8.
  if (TNativeControl* obj = Obj())
    obj->events().onClick = [this] { ObjClick(); };
  if (aData)
    onClick.Program = [this](TObject*) {
      if (TBoardExDataItem* board = Board(); board && board->onClick.Assigned())
        board->onClick(nullptr);
    };
  // 9.
  SetFocusable(true);
  // 10.
  if (aData && aData->Rotation() != 0)
    rotateBorders(0, aData->Rotation());
}

// The strips are children: the base frees them with the squares.
TBoardExPanel::~TBoardExPanel() = default;

TBorderPanel* TBoardExPanel::addStrip(qint32 aCount, bool aLetters)
{
  return static_cast<TBorderPanel*>(AddControl(std::make_unique<TBorderPanel>(this, aCount, aLetters)));
}

TBoardExDataItem* TBoardExPanel::Board() const
{
  return dynamic_cast<TBoardExDataItem*>(Data());
}

TBorderPanel* TBoardExPanel::BorderLeft() const
{
  return fBorderLeft.as<TBorderPanel>();
}

TBorderPanel* TBoardExPanel::BorderRight() const
{
  return fBorderRight.as<TBorderPanel>();
}

TBorderPanel* TBoardExPanel::BorderTop() const
{
  return fBorderTop.as<TBorderPanel>();
}

TBorderPanel* TBoardExPanel::BorderBottom() const
{
  return fBorderBottom.as<TBorderPanel>();
}

void TBoardExPanel::SetLastKey(bool aHorizontal, bool aModified)
{
  fLastHorizontal = aHorizontal;
  fLastModified = aModified;
}

// --- Layout ---

void TBoardExPanel::setSize(int aWidth, int aHeight)
{
  layoutBoard(aWidth, aHeight);
  TCustomExPanel::setSize(aWidth, aHeight);
}

// 1. Nothing without children, room or squares. 2. The rotation, strip size and free area.
// 3-6. The strips, each taking its thickness off the free area. 7. The square size; a quarter
// turn swaps columns and rows. 8. The squares by the placement of the rotation: 90 turns the
// board clockwise, square (0, 0) to the top right.
void TBoardExPanel::layoutBoard(qint32 aWidth, qint32 aHeight)
{
  // 1.
  const TBoardExDataItem* board = Board();
  if (Count() == 0 || aWidth < 1 || aHeight < 1 || !board || board->numCols() < 1 || board->numRows() < 1)
    return;
  // 2.
  const qint32 r = board->Rotation();
  const double b = fBorderSize;
  double left = 0;
  double top = 0;
  double freeWidth = aWidth;
  double freeHeight = aHeight;
  const bool columnsReversed = r == 180 || r == 270;
  const bool rowsReversed = r == 90 || r == 180;
  // 3.
  if (TBorderPanel* strip = BorderLeft()) {
    strip->SetFlexDirection(columnsReversed ? TFlexDirection::ColumnReverse : TFlexDirection::Column);
    strip->SetAbsoluteBounds(0.0f, float(b), float(b), float(aHeight - 2 * b));
    freeWidth -= b;
    left = b;
  }
  // 4.
  if (TBorderPanel* strip = BorderRight()) {
    strip->SetFlexDirection(columnsReversed ? TFlexDirection::ColumnReverse : TFlexDirection::Column);
    strip->SetAbsoluteBounds(float(aWidth - b), float(b), float(b), float(aHeight - 2 * b));
    freeWidth -= b;
  }
  // 5.
  if (TBorderPanel* strip = BorderTop()) {
    strip->SetFlexDirection(rowsReversed ? TFlexDirection::RowReverse : TFlexDirection::Row);
    strip->SetAbsoluteBounds(float(b), 0.0f, float(aWidth - 2 * b), float(b));
    freeHeight -= b;
    top = b;
  }
  // 6.
  if (TBorderPanel* strip = BorderBottom()) {
    strip->SetFlexDirection(rowsReversed ? TFlexDirection::RowReverse : TFlexDirection::Row);
    strip->SetAbsoluteBounds(float(b), float(aHeight - b), float(aWidth - 2 * b), float(b));
    freeHeight -= b;
  }
  // 7.
  const qint32 cols = board->numCols();
  const qint32 rows = board->numRows();
  const bool quarter = r == 90 || r == 270;
  const double cw = freeWidth / (quarter ? rows : cols);
  const double ch = freeHeight / (quarter ? cols : rows);
  // 8.
  for (qint32 y = 0; y < rows; ++y)
    for (qint32 x = 0; x < cols; ++x) {
      const TSquare* square = board->get(x, y);
      auto* control = square ? dynamic_cast<TControl*>(square->item()) : nullptr;
      if (!control)
        continue;
      double l = left + x * cw;
      double t = top + y * ch;
      switch (r) {
      case 90:
        l = left + freeWidth - (y + 1) * cw;
        t = top + x * ch;
        break;
      case 180:
        l = left + freeWidth - (x + 1) * cw;
        t = top + freeHeight - (y + 1) * ch;
        break;
      case 270:
        l = left + y * cw;
        t = top + freeHeight - (x + 1) * ch;
        break;
      default: break;
      }
      control->SetAbsoluteBounds(float(l), float(t), float(cw), float(ch));
    }
}

void TBoardExPanel::resized()
{
  const IControlScreen* screen = Interf();
  if ((screen && screen->Destroyed()) || PositionType() == TPositionType::Absolute || !Obj())
    return;
  const QRect bounds = Obj()->bounds();
  layoutBoard(bounds.width(), bounds.height());
}

// The window has no resize notification of its own: its size changes only when the toolkit
// places it, so the placement compares the size with the one the board was laid out for.
bool TBoardExPanel::ApplyLayout()
{
  const bool placed = TCustomExPanel::ApplyLayout();
  if (TNativeControl* obj = Obj(); obj && obj->bounds().size() != fLaidOutSize) {
    fLaidOutSize = obj->bounds().size();
    resized();
  }
  return placed;
}

void TBoardExPanel::SetAbsoluteBounds(float aLeft, float aTop, float aWidth, float aHeight)
{
  TCustomExPanel::SetAbsoluteBounds(aLeft, aTop, aWidth, aHeight);
  if (TNativeControl* obj = Obj(); obj && obj->bounds().size() != fLaidOutSize) {
    fLaidOutSize = obj->bounds().size();
    resized();
  }
}

// 1. The turn, brought to -89 ... 359. 2. Clockwise quarter turns: the left strip goes to the
// top, the top to the right, the right to the bottom, the bottom to the left.
void TBoardExPanel::rotateBorders(qint32 aFrom, qint32 aTo)
{
  // 1.
  qint32 d = aTo - aFrom;
  while (d >= kFullTurn)
    d -= kFullTurn;
  while (d < -(kQuarterTurn - 1))
    d += kFullTurn;
  // 2.
  while (d > 0) {
    TLiveRef<TObject> left = fBorderLeft;
    fBorderLeft = fBorderBottom;
    fBorderBottom = fBorderRight;
    fBorderRight = fBorderTop;
    fBorderTop = left;
    d -= kQuarterTurn;
  }
}

void TBoardExPanel::itemClicked(TCustomExItem* aItem)
{
  fAnnounceChanges = false;
  TCustomExPanel::itemClicked(aItem);
}
