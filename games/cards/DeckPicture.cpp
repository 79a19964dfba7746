// The deck picture of a card item (CardsExDataItem.h): how a deck view shows a whole item as one
// control, a stack whose edges grow with the count, its top card and its count.
#include "games/CustomExPanel.h"
#include "games/cards/Card.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExItem.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "media/Painter.h"
#include "screens/gui/GuiInterf.h"

using namespace Qt::StringLiterals;

namespace {

// Palette colours (core/NamedColors.h) of the picture's parts.
constexpr TColor kGroundColor = 97;   // green, the card table
constexpr TColor kOddEdgeColor = 131; // gray
constexpr TColor kEvenEdgeColor = 0;  // black
constexpr TColor kCountColor = 68;    // orange
constexpr TColor kCaptionColor = 85;  // yellow
constexpr quint16 kCountTextSize = 15;
constexpr quint16 kCaptionTextSize = 10;
// The count's top left corner, and the room left under the caption.
constexpr qint32 kCountAt = 2;
constexpr qint32 kCaptionBottomGap = 4;
// The nearest edge drawn of the stack: edges 1 and 0 would lie under the top card.
constexpr qint32 kLastEdge = 2;

} // namespace

void TCardsExDataItem::paint(TObject* aPainter)
{
  auto* painter = dynamic_cast<TPainter*>(aPainter);
  auto* item = painter ? dynamic_cast<TCardsExDataItem*>(painter->Owner()) : nullptr;
  TCardsExData* data = item ? item->CardsOwner() : nullptr;
  if (!data)
    return;
  const qint32 w = painter->Width();
  const qint32 h = painter->Height();
  // 1.
  painter->SetStyle(TPaintStyle::psFill);
  painter->SetColor(kGroundColor);
  painter->drawRectangle(0, 0, w, h);
  // 2.
  const qint32 n = item->Count();
  const qint32 cw = data->CardWidthPx;
  const qint32 ch = data->CardHeightPx;
  bool faceDrawn = false;
  // 3.
  if (n > 0) {
    TBitMapImage* back = data->BackPicture();
    const qint32 x = (w - cw) / 2;
    const qint32 y = (h - ch) / 2;
    if (n > 1) {
      painter->SetStyle(TPaintStyle::psStroke);
      qint32 k = n - 1;
      if (x + k + cw > w)
        k = w - x - cw;
      if (y + k + ch > h)
        k = h - y - ch;
      for (; k >= kLastEdge; --k) {
        painter->SetColor(k % 2 != 0 ? kOddEdgeColor : kEvenEdgeColor);
        painter->drawRectangle(x + k, y + k, cw, ch);
      }
    }
    TCard* top = item->Get(-1);
    if (top && top->GetDefined()) {
      painter->DrawBitmap(top->getImage(), x, y);
      faceDrawn = true;
    } else {
      painter->DrawBitmap(back, x, y);
    }
  }
  // 4.
  painter->SetTextSize(kCountTextSize);
  painter->SetColor(kCountColor);
  painter->DrawText(u"["_s + QString::number(n) + u"]"_s, kCountAt, kCountAt);
  // 5.
  const auto* panel = dynamic_cast<const TCustomExPanel*>(item->Panel());
  const QString caption = panel ? panel->Caption() : QString();
  if (!faceDrawn && !caption.isEmpty()) {
    painter->SetTextSize(kCaptionTextSize);
    painter->SetColor(kCaptionColor);
    painter->DrawText(
        caption, (w - painter->TextWidth(caption)) / 2, h - painter->TextHeight(caption) - kCaptionBottomGap);
  }
}

TBitMapImage* TCardsExDataItem::getImage(TObject* aOwner)
{
  const TCardsExData* data = CardsOwner();
  auto* screen = data ? dynamic_cast<TGuiInterf*>(data->OwnerScreen()) : nullptr;
  if (!data || data->cardBackName.isEmpty() || !screen)
    return TCustomExDataItem::getImage(aOwner);
  // One picture per name and count: a new count replaces the name's old picture in the store.
  const QString key = name() + u'#' + QString::number(cardCount());
  TBitMapImage* picture = screen->Image().Memory(
      data->CardWidthPx + TCardsExItem::kDeckMargin, data->CardHeightPx + TCardsExItem::kDeckMargin, key);
  // Modify draws a picture once in its life: a reused picture stays as drawn.
  return picture->Modify([this](TPainter& painter) { paint(&painter); }, false, aOwner);
}
