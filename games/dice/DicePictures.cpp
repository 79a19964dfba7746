// The picture of a die in its control (Dice.h): the game's own picture (the data's onGetImage,
// or any picture of a dvCustom die) copied as given, or the built-in face cut from the dice
// sheet of the control's screen. The control always holds a copy, never the store's picture:
// the store frees idle pictures while they may still be shown.
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/CustomControl.h"
#include "games/CustomExDataItem.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceFaces.h"
#include "games/dice/DiceLinks.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "platform/NativePicture.h"

#include <algorithm>

namespace {

// The sheet's cells a row.
constexpr qint32 kSheetColumns = 6;

// The picture store of the screen aControl is on; nullptr off a screen with one.
TImageManager* storeOf(const TObject* aControl)
{
  const auto* control = dynamic_cast<const TCustomControl*>(aControl);
  const IControlScreen* screen = control ? control->Interf() : nullptr;
  return screen ? screen->ImageStore() : nullptr;
}

// The sheet's cell aCell (x the column, y the row) as a picture of aSide x aSide pixels, without
// a transparent colour (Resize makes a true-colour picture of the new size).
std::unique_ptr<TBitMapImage> cutCell(const TBitMapImage& aSheet, QPoint aCell, qint32 aSide)
{
  auto cell = std::make_unique<TBitMapImage>(TDice::kSheetCell, TDice::kSheetCell);
  const QRect source(
      aCell.x() * TDice::kSheetCell, aCell.y() * TDice::kSheetCell, TDice::kSheetCell, TDice::kSheetCell);
  cell->Obj()->canvas().drawPicturePart(*aSheet.Obj(), source, QPoint(0, 0));
  cell->Resize(aSide, aSide);
  return cell;
}

} // namespace

void TDice::refreshImage(bool aForce)
{
  if (!item() && !aForce)
    return;
  const TDiceExData* data = Owner();
  const TBitMapImage* picture = nullptr;
  if (data && data->onGetImage.Func())
    picture = data->onGetImage(this);
  if (item())
    drawImage(picture);
}

void TDice::clearImage()
{
  fDrawnCell = kNoCell;
  if (auto* element = fControl.as<IExDataImageElement>())
    element->SetPictureCopy(nullptr, nullptr);
}

void TDice::drawImage(const TBitMapImage* aPicture)
{
  auto* element = fControl.as<IExDataImageElement>();
  if (!element)
    return;
  // 1. The game's own picture, copied as given; none drops the copy.
  if (fVariety == TDiceVariety::dvCustom || aPicture) {
    fDrawnCell = kNoCell;
    if (aPicture ? aPicture == element->PictureSource() && element->HasPictureCopy() : !element->HasPictureCopy())
      return;
    element->SetPictureCopy(aPicture, aPicture ? aPicture->Copy() : nullptr);
    if (aPicture)
      ++fPictureCopies;
    element->Repaint();
    return;
  }
  // 2. The built-in face: a new copy only when the cell changed (face, selection, frame).
  const QPoint cell = DiceFaces::sheetCell(fVariety, face(), selected(), animating(), animationFrame());
  const qint32 key = cell.x() < 0 ? kNoCell : cell.y() * kSheetColumns + cell.x();
  if (element->HasPictureCopy() && key == fDrawnCell && !element->PictureSource())
    return;
  if (key == kNoCell) {
    // Face 0 has no cell: the control shows its background.
    const bool had = element->HasPictureCopy();
    fDrawnCell = kNoCell;
    if (had) {
      element->SetPictureCopy(nullptr, nullptr);
      element->Repaint();
    }
    return;
  }
  TImageManager* store = storeOf(fControl.object());
  const TBitMapImage* sheet = store ? store->Find(QString::fromUtf16(kSheetName)) : nullptr;
  if (!sheet)
    return;
  const TDiceExData* data = Owner();
  const qint32 side = std::clamp(data ? data->Size : TDiceExData::kDefaultSize, kMinBlankSide, kMaxMemorySide);
  element->SetPictureCopy(nullptr, cutCell(*sheet, cell, side));
  fDrawnCell = key;
  ++fPictureCopies;
  element->Repaint();
}
