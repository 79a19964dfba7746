// TCardsExData: widths, the card list, the private code list and the room facts of the moves
// (CardsExData.h).
#include "games/cards/CardsExData.h"

#include "config/ConfigParam.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/Container.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "games/cards/Card.h"
#include "games/cards/CardDeck.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardSounds.h"
#include "games/cards/CardsExDataItem.h"
#include "media/BitMapImage.h"
#include "rooms/RoomInterf.h"

using namespace Qt::StringLiterals;

TCardsExData::TCardsExData(TCustomInterf* aOwner, const QString& aName, const TCardsBits& aBits)
    : TCustomExData(aOwner, aName), fLayout(aBits.Index, aBits.Value, aBits.Suit)
{
  // The serving instance keeps every card's code in the private code list.
  privateDataExists = true;
}

// Each slot gives up its item before the item is destroyed, so a CardItem call made meanwhile gets
// nullptr for that slot instead of an object that is going away.
TCardsExData::~TCardsExData()
{
  // The items go first and detach their cards; the cards then find no item to leave.
  for (std::unique_ptr<TCustomExDataItem>& item : fItems)
    std::unique_ptr<TCustomExDataItem>(std::move(item)).reset();
  fItems.clear();
  // The item destructor walks the card list through CardCount and CardAt, so the cards must exist
  // until the last item is gone.
  fCards.clear();
}

// --- Widths ---

void TCardsExData::SetnumBitsOfIndex(quint8 aValue)
{
  // The sum of the three widths is checked, not aValue alone: beside a value width of 4 and a suit
  // width of 2 the index may take at most 56 bits. To change several widths use one SetWidths
  // call, since a step in between could exceed 62 and raise.
  SetWidths(aValue, fLayout.ValueBits(), fLayout.SuitBits());
}

void TCardsExData::SetnumBitsOfValue(quint8 aValue)
{
  SetWidths(fLayout.IndexBits(), aValue, fLayout.SuitBits());
}

void TCardsExData::SetnumBitsOfSuit(quint8 aValue)
{
  SetWidths(fLayout.IndexBits(), fLayout.ValueBits(), aValue);
}

void TCardsExData::SetWidths(quint8 aIndexBits, quint8 aValueBits, quint8 aSuitBits)
{
  // Only the layout changes. Words and codes already stored are not converted, so their bits are
  // read by the new widths from here on.
  fLayout.SetWidths(aIndexBits, aValueBits, aSuitBits);
}

// --- Cards ---

TCard* TCardsExData::CardAt(qint32 aGlobalIndex) const
{
  return aGlobalIndex >= 0 && aGlobalIndex < CardCount() ? fCards[size_t(aGlobalIndex)].get() : nullptr;
}

TCardsExData::TAddedCard TCardsExData::addCard(
    TCardsExDataItem* aItem, qint64 aValue, qint64 aSuit, qint64 aData, bool aDefined, bool aToPrivate)
{
  if (!fParamsRegistered)
    throw Exception(u"TCardsExData.addCard: Object not is done!"_s);
  const qint32 index = CardCount();
  TCard* card = fCards.emplace_back(std::make_unique<TCard>(this, aItem, index)).get();
  // With the default widths, index 5, value 10, suit 2 and data 0 give the code 10 + (2 << 4) = 42
  // and the shown word 5 + 64 + (42 << 7) = 5445.
  const qint64 word = cardWord(index, aDefined, aValue, aSuit, aData);
  // The code is cut out of the word, so a card with aDefined false adds 0 here. The entry's
  // position must equal the card's global index, which holds only while the list has one entry for
  // each earlier card.
  if (aToPrivate && HasPrivateCodes()) {
    QList<qint64> codes = PrivateCodes();
    codes.append(fLayout.CodeOf(word));
    SetPrivateCodes(codes);
  }
  return {card, word};
}

void TCardsExData::addBlankCards(qint32 aCount, TCardsExDataItem* aItem)
{
  // CardCount is taken before each append, so the new global indexes run on without a gap.
  for (qint32 i = 0; i < aCount; ++i)
    fCards.emplace_back(std::make_unique<TCard>(this, aItem, CardCount()));
}

void TCardsExData::registerParams()
{
  TCustomExData::registerParams();
  fParamsRegistered = true;
}

// --- Private code list ---

bool TCardsExData::HasPrivateCodes() const
{
  // Tests for the parameter, not its contents: with an empty list this is still true and
  // PrivateCode answers kNoCode.
  return PrivateParam() != nullptr;
}

QList<qint64> TCardsExData::PrivateCodes() const
{
  // A missing parameter and a value that is no array both give an empty list. The result is a
  // copy, so a change to it takes effect only through SetPrivateCodes.
  QList<qint64> codes;
  const TConfigParam* param = PrivateParam();
  if (!param || !param->GetValue().isArray())
    return codes;
  const QList<TVariant>& items = param->GetValue().items();
  codes.reserve(items.size());
  for (const TVariant& item : items)
    codes.append(varToInt64(item));
  return codes;
}

qint64 TCardsExData::PrivateCode(qint32 aGlobalIndex) const
{
  const TConfigParam* param = PrivateParam();
  if (!param || !param->GetValue().isArray() || aGlobalIndex < 0)
    return TCardWordLayout::kNoCode;
  const QList<TVariant>& items = param->GetValue().items();
  return aGlobalIndex < items.size() ? varToInt64(items[aGlobalIndex]) : TCardWordLayout::kNoCode;
}

void TCardsExData::SetPrivateCodes(const QList<qint64>& aCodes)
{
  TConfigParam* param = PrivateParam();
  if (!param)
    return;
  QList<TVariant> items;
  items.reserve(aCodes.size());
  for (const qint64 code : aCodes)
    items.append(TVariant(code));
  param->SetValue(TVariant::array(varVariant, std::move(items)));
}

// --- Items ---

TCustomExDataItem* TCardsExData::Add(TConfigParam* aParam, bool aPrivateDataExists)
{
  fItems.push_back(std::make_unique<TCardsExDataItem>(this, aParam, aPrivateDataExists));
  if (TConfigParam* status = StatusParam())
    status->SetValue(TVariant(qint64(kExDataStatusDeckCreation)));
  return fItems.back().get();
}

TCardsExDataItem* TCardsExData::CardItem(qint32 aIndex) const
{
  return aIndex >= 0 && aIndex < Count() ? dynamic_cast<TCardsExDataItem*>(fItems[size_t(aIndex)].get()) : nullptr;
}

TContainer* TCardsExData::DeckPanel() const
{
  // CardItem gives nullptr past the last item, which ends the loop.
  for (qint32 i = 0; TCardsExDataItem* item = CardItem(i); ++i) {
    auto* panel = dynamic_cast<ICardPanel*>(item->Panel());
    if (panel && panel->ViewMode() <= IAnimationCardPanel::vmDeck)
      return dynamic_cast<TContainer*>(item->Panel());
  }
  return nullptr;
}

void TCardsExData::Clear()
{
  // Taken before the base Clear, so that the choice below rests on the state before clearing. Data
  // that was not initialised keeps its card list.
  const bool wasInitialized = GetInitialized();
  TCustomExData::Clear();
  if (wasInitialized)
    fCards.clear();
}

// --- Room facts ---

TGameRoomConfig* TCardsExData::GameConfig() const
{
  TCustomRoomInterf* room = RoomScreen();
  return room ? dynamic_cast<TGameRoomConfig*>(room->Room()) : nullptr;
}

bool TCardsExData::isOwnPlayer(TObject* aPlayer) const
{
  const auto* player = dynamic_cast<const TPlayer*>(aPlayer);
  return !isServer() || !player || player->isMe();
}

// --- Sounds and seats ---

void TCardsExData::SoundCardPickPlay()
{
  playSound(TCardSound::Pick);
}

void TCardsExData::SoundCardTurnPlay()
{
  playSound(TCardSound::Turn);
}

void TCardsExData::SoundCardThrewPlay()
{
  playSound(TCardSound::Threw);
}

void TCardsExData::SoundCardMovePlay()
{
  playSound(TCardSound::Move);
}

void TCardsExData::playSound(TCardSound aKind)
{
  // Tested here because the media route below does not pass through PlayCardSound and its own
  // test.
  if (!soundEffects)
    return;
  if (!fMedia) {
    PlayCardSound(*this, aKind);
    return;
  }
  switch (aKind) {
  case TCardSound::Pick: fMedia->SoundCardPickPlay(); break;
  case TCardSound::Turn: fMedia->SoundCardTurnPlay(); break;
  case TCardSound::Threw: fMedia->SoundCardThrewPlay(); break;
  case TCardSound::Move: fMedia->SoundCardMovePlay(); break;
  }
}

IAnimationPlayer* TCardsExData::myPlayer() const
{
  const TGameRoomConfig* config = GameConfig();
  return config ? config->myPlayer() : nullptr;
}

int TCardsExData::countPlayers() const
{
  const TGameRoomConfig* config = GameConfig();
  return config ? config->countPlayers(false, 0) : 0;
}

// --- cpCard parameters ---

TObject* TCardsExData::objectAt(qint32 aIndex) const
{
  return CardAt(aIndex);
}
