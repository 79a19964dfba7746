// TCard: reading a card's state from its item's words and writing it back (Card.h).
#include "games/cards/Card.h"

#include "games/GameRoomConfig.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "media/BitMapImage.h"

namespace {

// A negative index, or one at or past the end of the words, counts as "no word here". The callers
// rely on this for cards without a place and for arrays left empty on purpose.
bool validAt(const QList<qint64>& aWords, qint32 aIndex)
{
  return aIndex >= 0 && aIndex < aWords.size();
}

} // namespace

// fAttached is set only for a card made with an item, and the destructor detaches nothing without
// it.
TCard::TCard(TCardsExData* aData, TCardsExDataItem* aItem, qint32 aGlobalIndex)
    : fAttached(aItem != nullptr), fData(aData), fItem(aItem), fGlobalIndex(aGlobalIndex)
{}

TCard::~TCard()
{
  // Both references are live ones and give nullptr once their object is gone, so a card that
  // outlives its data or item skips the detaching.
  TCardsExData* data = Owner();
  TCardsExDataItem* item = Item();
  if (data && item && fAttached)
    data->detachCard(item, this, false);
}

TCardsExData* TCard::Owner() const
{
  return fData.as<TCardsExData>();
}

TCardsExDataItem* TCard::Item() const
{
  return fItem.as<TCardsExDataItem>();
}

TCardsExDataItem* TCard::PrevItem() const
{
  return fPrevItem.as<TCardsExDataItem>();
}

void TCard::setItem(TCardsExDataItem* aItem)
{
  TCardsExDataItem* current = Item();
  if (current == aItem)
    return;
  // Only a real item is remembered. A card moved from A to nullptr and then to B still has A as
  // its PrevItem, because the step out of nullptr leaves fPrevItem alone.
  if (current)
    fPrevItem.reset(current);
  fItem.reset(aItem);
}

// --- Reading ---

qint64 TCard::readState(bool& aDefined) const
{
  const TCardsExDataItem* item = Item();
  if (!item) {
    aDefined = fDefined;
    return TCardWordLayout::kNoCode;
  }
  return readStateIn(item->ReadableWords(), aDefined);
}

// Reads code and face state from words the caller already holds. The defined state comes from the
// word, while the code comes from the data's private code list when there is one. Without data, an
// item or a valid index the result is kNoCode and aDefined keeps the card's own fDefined; a listed
// code is then dropped as well.
qint64 TCard::readStateIn(const QList<qint64>& aReadable, bool& aDefined) const
{
  aDefined = fDefined;
  const TCardsExData* data = Owner();
  if (!data)
    return TCardWordLayout::kNoCode;
  // 1.
  const bool listed = data->HasPrivateCodes();
  qint64 code = listed ? data->PrivateCode(fGlobalIndex) : TCardWordLayout::kNoCode;
  // 2. and 3.
  if (!Item())
    return TCardWordLayout::kNoCode;
  if (!validAt(aReadable, fIndex))
    return TCardWordLayout::kNoCode;
  const qint64 word = aReadable[fIndex];
  aDefined = data->Layout().DefinedOf(word);
  if (!listed)
    code = data->Layout().CodeOf(word);
  return code;
}

// Unlike readStateIn, this needs neither an item nor a valid index when the data lists private
// codes, and it never looks at the readable words.
qint64 TCard::getCode() const
{
  const TCardsExData* data = Owner();
  if (!data)
    return TCardWordLayout::kNoCode;
  if (data->HasPrivateCodes())
    return data->PrivateCode(fGlobalIndex);
  const TCardsExDataItem* item = Item();
  if (!item)
    return TCardWordLayout::kNoCode;
  // The private array of own private data, else the public one: the array this side writes.
  const bool own = item->PrivateDataState() == TCustomExDataItem::kOwnPrivateData;
  const QList<qint64> words = own ? item->PrivateWords() : item->PublicWords();
  return validAt(words, fIndex) ? data->Layout().CodeOf(words[fIndex]) : TCardWordLayout::kNoCode;
}

// A code held in fCode wins over the stored words, so whoever changes the stored code must clear
// fCode first, as SetData does.
qint64 TCard::knownCode() const
{
  return fCode != TCardWordLayout::kNoCode ? fCode : getCode();
}

// -1 stands for an unknown face or missing data, which keeps it apart from a real value of 0.
qint32 TCard::Value() const
{
  const qint64 code = knownCode();
  const TCardsExData* data = Owner();
  return code == TCardWordLayout::kNoCode || !data ? -1 : data->Layout().ValueOfCode(code);
}

qint32 TCard::Suit() const
{
  const qint64 code = knownCode();
  const TCardsExData* data = Owner();
  return code == TCardWordLayout::kNoCode || !data ? -1 : data->Layout().SuitOfCode(code);
}

qint64 TCard::Data() const
{
  const qint64 code = knownCode();
  const TCardsExData* data = Owner();
  return code == TCardWordLayout::kNoCode || !data ? -1 : data->Layout().DataOfCode(code);
}

bool TCard::GetDefined() const
{
  const TCardsExDataItem* item = Item();
  const TCardsExData* data = Owner();
  if (!item || !data || fIndex < 0)
    return fDefined;
  const QList<qint64> words = item->ReadableWords();
  // A card with an item but an index beyond the words is reported as not defined; fDefined answers
  // only while the card has no item, data or index.
  return validAt(words, fIndex) && data->Layout().DefinedOf(words[fIndex]);
}

// --- Writing ---

void TCard::SetDefined(bool aValue)
{
  TCardsExDataItem* item = Item();
  if (!item || fIndex < 0)
    return;
  // Each array is read once and handed on to the write.
  QList<qint64> pub = item->PublicWords();
  const bool own = item->PrivateDataState() == TCustomExDataItem::kOwnPrivateData;
  QList<qint64> priv = own ? item->PrivateWords() : QList<qint64>();
  bool defined = false;
  // priv is empty unless the private data is this side's own. For an item that is mine without
  // such data, the lookup therefore fails and yields kNoCode with fDefined.
  const qint64 code = readStateIn(item->isMine() ? priv : pub, defined);
  if (aValue != defined)
    item->setCardDefinedIn(code, fIndex, aValue, pub, priv);
}

// Replaces the data part of the card's code and keeps value, suit and face state. The new code
// goes to the own private word, the public word and the private code list, as far as each exists.
void TCard::SetData(qint64 aValue)
{
  TCardsExData* data = Owner();
  if (!data)
    return;
  // Value, Suit and Data prefer fCode, so a code left here would hide the one written below.
  fCode = TCardWordLayout::kNoCode;
  const TCardWordLayout& layout = data->Layout();
  TCardsExDataItem* item = Item();
  const bool own = item && item->PrivateDataState() == TCustomExDataItem::kOwnPrivateData;
  QList<qint64> pub = item ? item->PublicWords() : QList<qint64>();
  QList<qint64> priv = own ? item->PrivateWords() : QList<qint64>();
  // 1. Value and suit as the readers take them, and the face state as read.
  const bool listed = data->HasPrivateCodes();
  QList<qint64> codes = listed ? data->PrivateCodes() : QList<qint64>();
  // The old code is taken from the array this side writes, but the face state below from the one
  // chosen by isMine; the two can be different arrays.
  const QList<qint64>& written = own ? priv : pub;
  const qint64 old = listed ? (fGlobalIndex >= 0 && fGlobalIndex < codes.size() ? codes[fGlobalIndex] : -1)
                     : validAt(written, fIndex) ? layout.CodeOf(written[fIndex])
                                                : TCardWordLayout::kNoCode;
  const QList<qint64>& readable = item && item->isMine() ? priv : pub;
  const bool defined = item ? validAt(readable, fIndex) && layout.DefinedOf(readable[fIndex]) : fDefined;
  // An unknown face keeps value and suit 0 rather than all bits of their masks.
  const qint64 value = old == TCardWordLayout::kNoCode ? 0 : layout.ValueOfCode(old);
  const qint64 suit = old == TCardWordLayout::kNoCode ? 0 : layout.SuitOfCode(old);
  // 2. The code always travels whole in the private word and the private code list; only the
  // defined bit says whether the face counts as shown (an index-only word here would lose the
  // face of a face-down card).
  const qint64 code = layout.Code(value, suit, aValue);
  const qint64 word = layout.WordOfCode(fGlobalIndex, code, defined);
  // Only the local copy changes here; the whole list is handed back after the words are written.
  if (listed && fGlobalIndex >= 0 && fGlobalIndex < codes.size())
    codes[fGlobalIndex] = code;
  // 3.
  if (own && validAt(priv, fIndex) && priv[fIndex] != word) {
    priv[fIndex] = word;
    item->WritePrivate(priv, false);
  }
  if (item && validAt(pub, fIndex)) {
    // The public word carries the face only when the card is defined and there is no own private
    // array. Defined with own private data gives the index alone, and so does a face-down card in
    // either case.
    const qint64 shown = !defined || own ? layout.IndexOnly(word) : word;
    if (pub[fIndex] != shown) {
      pub[fIndex] = shown;
      item->WritePublic(pub, false);
    }
  }
  // 4.
  if (listed)
    data->SetPrivateCodes(codes);
}

// Shows the face in the public word. True means that word was changed; false covers both "not
// possible" and "already shown".
bool TCard::publish()
{
  TCardsExDataItem* item = Item();
  TCardsExData* data = Owner();
  if (!item || !data)
    return false;
  bool defined = false;
  const qint64 code = readState(defined);
  // A face this side does not know cannot be shown.
  if (code == TCardWordLayout::kNoCode)
    return false;
  // A card already defined is left alone unless its item shows every face.
  if (defined && !item->showsEveryFace())
    return false;
  QList<qint64> pub = item->PublicWords();
  if (!validAt(pub, fIndex))
    return false;
  const qint64 full = data->Layout().FullWord(fGlobalIndex, code);
  if (pub[fIndex] == full)
    return false;
  pub[fIndex] = full;
  item->WritePublic(pub, false);
  // The private word gets the same full word, so that both arrays agree on the face and its state.
  if (item->PrivateParam()) {
    QList<qint64> priv = item->PrivateWords(true);
    if (validAt(priv, fIndex) && priv[fIndex] != full) {
      priv[fIndex] = full;
      item->WritePrivate(priv, false);
    }
  }
  return true;
}

// Takes the face out of the public word only. The private word and code list stay, so a face known
// from them can be published again. A second call finds the word already stripped and returns
// false.
bool TCard::depublish()
{
  TCardsExDataItem* item = Item();
  TCardsExData* data = Owner();
  if (!item || !data)
    return false;
  QList<qint64> pub = item->PublicWords();
  if (!validAt(pub, fIndex))
    return false;
  const qint64 hidden = data->Layout().IndexOnly(pub[fIndex]);
  if (pub[fIndex] == hidden)
    return false;
  pub[fIndex] = hidden;
  item->WritePublic(pub, false);
  return true;
}
