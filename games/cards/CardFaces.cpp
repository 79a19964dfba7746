// TCard's picture, name and control (Card.h), and the card data's back picture (CardsExData.h).
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/Control.h"
#include "games/CustomExDataItem.h"
#include "games/CustomGameEngine.h"
#include "games/cards/Card.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExItem.h"
#include "lang/CustomLang.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "screens/gui/GuiInterf.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

TImageManager* storeOf(const TCardsExData& aData)
{
  auto* gui = dynamic_cast<TGuiInterf*>(aData.OwnerScreen());
  return gui ? &gui->Image() : nullptr;
}

// A copy of aSource at the card size: the store's pictures are never resized in place (a store
// picture is resized once in its life and may be shown at another size elsewhere).
std::unique_ptr<TBitMapImage> cardCopy(const TBitMapImage& aSource, qint32 aWidth, qint32 aHeight)
{
  std::unique_ptr<TBitMapImage> copy = aSource.Copy();
  if (aWidth > 0 && aHeight > 0)
    copy->Resize(aWidth, aHeight);
  return copy;
}

// What a copy was made from: the source's name and the card size. A picture without a name (a
// script's own) has no key and is copied each time.
QString copyKey(const TBitMapImage& aSource, qint32 aWidth, qint32 aHeight)
{
  if (aSource.FileName().isEmpty())
    return {};
  return u"%1x%2:"_s.arg(aWidth).arg(aHeight) + aSource.FileName();
}

} // namespace

// --- The card data's back picture ---

TBitMapImage* TCardsExData::BackPicture()
{
  TImageManager* store = storeOf(*this);
  if (cardBackName.isEmpty() || !store)
    return nullptr;
  // A missing back is logged once by the store and leaves no picture.
  const TBitMapImage* source = store->Find(cardBackName);
  if (!source) {
    fBack.reset();
    fBackKey.clear();
    return nullptr;
  }
  const QString key = copyKey(*source, CardWidthPx, CardHeightPx);
  if (!fBack || key.isEmpty() || key != fBackKey) {
    fBack = cardCopy(*source, CardWidthPx, CardHeightPx);
    fBackKey = key;
  }
  return fBack.get();
}

// --- The card's picture ---

TBitMapImage* TCard::updateImage(bool aForce)
{
  TControl* shown = control();
  if (!shown && !aForce)
    return nullptr;
  TCardsExData* data = Owner();
  TCardsExDataItem* item = Item();
  TBitMapImage* picture = nullptr;
  if (data && item) {
    // The back for a face-down card while the data names one.
    if (!data->cardBackName.isEmpty() && !GetDefined()) {
      picture = data->BackPicture();
    } else {
      // The face: the first source that is set answers, even with nothing.
      TBitMapImage* source = nullptr;
      if (item->onGetImage.Func())
        source = item->onGetImage(this);
      else if (data->onGetImage.Func())
        source = data->onGetImage(this);
      else if (auto* engine = dynamic_cast<TCustomGameEngine*>(item->Engine()))
        source = engine->elementImage(this);
      if (!source) {
        fFace.reset();
        fFaceKey.clear();
      } else {
        const QString key = copyKey(*source, data->CardWidthPx, data->CardHeightPx);
        if (!fFace || key.isEmpty() || key != fFaceKey) {
          fFace = cardCopy(*source, data->CardWidthPx, data->CardHeightPx);
          fFaceKey = key;
        }
        picture = fFace.get();
      }
    }
  }
  if (shown)
    setControlImage(picture);
  return picture;
}

void TCard::setControlImage(TBitMapImage* aImage)
{
  auto* element = dynamic_cast<IExDataImageElement*>(control());
  if (!element)
    return;
  if (element->PictureSource() == aImage && element->HasPictureCopy() == (aImage != nullptr))
    return;
  element->SetPictureCopy(aImage, aImage ? aImage->Copy() : nullptr);
  element->Repaint();
}

void TCard::setControl(TControl* aControl)
{
  fControl.reset(aControl);
}

// --- IAnimationCard ---

TControl* TCard::control() const
{
  return fControl.as<TControl>();
}

IAnimationCardData* TCard::CardData() const
{
  return Owner();
}

void TCard::updateImage()
{
  updateImage(false);
}

// While an animation carries the card, its control hides its picture (and navigation skips
// it); once the card lands, the control shows its renewed picture again.
void TCard::setAnimated(bool aValue)
{
  auto* item = dynamic_cast<IAnimationItem*>(fControl.object());
  if (!item)
    return;
  if (!aValue)
    updateImage(false);
  item->setHidden(aValue);
}

// The animations read through a const interface; the card renews its own cached copy (a card
// is never a const object).
TBitMapImage* TCard::getImage() const
{
  return const_cast<TCard*>(this)->updateImage(true);
}

TBitMapImage* TCard::getBackImage() const
{
  TCardsExData* data = Owner();
  return data ? data->BackPicture() : nullptr;
}

void TCard::setFocus()
{
  if (TControl* shown = control())
    shown->setFocus();
}

// --- The card's name ---

QString TCard::caption(qint32 aMode, bool aForControl)
{
  TCardsExData* data = Owner();
  if (!data)
    return QString();
  // 1.
  if (!GetDefined()) {
    const TCustomInterf* screen = data->OwnerScreen();
    TCustomLang* lang = screen ? screen->Lang() : nullptr;
    return lang ? lang->get(u"hidden_card"_s, qint8(aMode), false) : u"hidden_card"_s;
  }
  // 2. The guard is cleared also when the script fails.
  if (TScriptFunc* func = data->onGetCardCaption.Func(); func && func->Owner && !fInCaption) {
    fInCaption = true;
    const auto clear = qScopeGuard([this] { fInCaption = false; });
    return varToStr(func->Owner->RunFunction(func, {VarFromObject(this), TVariant(aMode), TVariant(aForControl)}));
  }
  // 3. and 4.
  if (auto* faces = dynamic_cast<ICardFaces*>(data->Media()))
    return faces->cardCaption(*this, aMode, aForControl);
  return u"%1/%2"_s.arg(Value()).arg(Suit());
}

// --- Selection ---

bool TCard::selected() const
{
  const TCardsExData* data = Owner();
  const auto* faces = data ? dynamic_cast<const ICardFaces*>(data->Media()) : nullptr;
  return faces && faces->isSelected(*this);
}

void TCard::setSelected(bool aValue)
{
  TCardsExData* data = Owner();
  auto* faces = data ? dynamic_cast<ICardFaces*>(data->Media()) : nullptr;
  if (!faces || faces->isSelected(*this) == aValue)
    return;
  faces->toggleSelected(*this);
  if (auto* shown = dynamic_cast<TCardsExItem*>(control())) {
    shown->Update();
    shown->Repaint();
  }
}
