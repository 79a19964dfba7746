// TCardsExDataItem: the two word arrays of a card item, the moves into and out of it, faces
// shown and hidden, and the lookups (CardsExDataItem.h). The item's update and move query are
// in CardsExDataItemUpdate.cpp.
#include "games/cards/CardsExDataItem.h"

#include "config/ConfigParam.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/TypeCast.h"
#include "games/ExDataWords.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "games/cards/Card.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardsExData.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomInterf.h"

#include <algorithm>
#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool validAt(const QList<qint64>& aWords, qint32 aIndex)
{
  return aIndex >= 0 && aIndex < aWords.size();
}

} // namespace

// One set of counters serves all items. A read counts even when the item has no parameter; a write
// counts only when there is a parameter to write to.
TCardArrayCounters& TCardsExDataItem::ArrayCounters()
{
  static TCardArrayCounters counters;
  return counters;
}

TCardsExDataItem::TCardsExDataItem(TCardsExData* aOwner, TConfigParam* aParam, bool aPrivateExists)
    : TCustomExDataItem(aOwner, aParam, aPrivateExists)
{
  SetdrawImageMode(kDefaultDrawImageMode);
}

TCardsExDataItem::~TCardsExDataItem()
{
  // The script events go first: detachCard runs onGet when it is assigned, and no script may be
  // called with an item that is being destroyed.
  onChanged.Clear();
  onGet.Clear();
  onPut.Clear();
  onDefined.Clear();
  // The item keeps no list of its cards, so the data's whole card list is searched for those that
  // name it. The words stay in the arrays (aRemove is false).
  if (TCardsExData* data = CardsOwner())
    for (qint32 i = 0; i < data->CardCount(); ++i)
      if (TCard* card = data->CardAt(i); card->Item() == this)
        data->detachCard(this, card, false);
}

TCardsExData* TCardsExDataItem::CardsOwner() const
{
  return cachedCast<TCardsExData>(Owner());
}

TPlayer* TCardsExDataItem::Player() const
{
  const TConfigParam* param = Param();
  return param ? dynamic_cast<TPlayer*>(param->Player()) : nullptr;
}

bool TCardsExDataItem::isMine() const
{
  // Both conditions count. On the serving side the item of a player who is not the local user is
  // not "mine" even in the state kOwnPrivateData, so ReadableWords takes its public array.
  const TCardsExData* data = CardsOwner();
  return PrivateDataState() == kOwnPrivateData && (!data || data->isOwnPlayer(Player()));
}

// --- The arrays ---

QList<qint64> TCardsExDataItem::PublicWords() const
{
  ++ArrayCounters().PublicReads;
  return ExDataWords::Read(Param());
}

QList<qint64> TCardsExDataItem::PrivateWords(bool aAnyState) const
{
  // Outside the state kOwnPrivateData the result is empty, not an error. Only a caller that passes
  // aAnyState, as publish does, reads the private array regardless of the state.
  if (!aAnyState && PrivateDataState() != kOwnPrivateData)
    return {};
  ++ArrayCounters().PrivateReads;
  return ExDataWords::Read(PrivateParam());
}

QList<qint64> TCardsExDataItem::ReadableWords() const
{
  return isMine() ? PrivateWords() : PublicWords();
}

void TCardsExDataItem::WritePublic(const QList<qint64>& aWords, bool aStep)
{
  if (TConfigParam* param = Param()) {
    ++ArrayCounters().PublicWrites;
    ExDataWords::Write(*param, aWords, aStep);
  }
}

void TCardsExDataItem::WritePrivate(const QList<qint64>& aWords, bool aStep)
{
  if (TConfigParam* param = PrivateParam()) {
    ++ArrayCounters().PrivateWrites;
    ExDataWords::Write(*param, aWords, aStep);
  }
}

qint32 TCardsExDataItem::cardCount() const
{
  // The public array alone decides how many cards the item has. Each call reads it anew, so keep
  // the result where the number cannot change.
  return qint32(PublicWords().size());
}

// --- Lookups ---

TCard* TCardsExDataItem::Get(qint32 aIndex) const
{
  const TCardsExData* data = CardsOwner();
  if (!data || data->CardCount() == 0)
    return nullptr;
  const QList<qint64> words = PublicWords();
  // A negative index means the last card: with three words -1 becomes 2. With no words it stays -1
  // and is turned away below.
  if (aIndex < 0)
    aIndex = qint32(words.size()) - 1;
  // Outside the array (an empty item, or past the end) there is no card.
  if (!validAt(words, aIndex))
    return nullptr;
  return data->CardAt(data->Layout().IndexOf(words[aIndex]));
}

TObject* TCardsExDataItem::itemAt(qint32 aIndex) const
{
  return Get(aIndex);
}

// Walks the public words from aIndexFrom and calls aMatch with each matching card until it
// answers false.
template <class F>
static void
forMatches(const TCardsExDataItem& aItem, qint32 aValue, qint32 aSuit, qint64 aData, qint32 aIndexFrom, F&& aMatch)
{
  const TCardsExData* data = aItem.CardsOwner();
  if (!data)
    return;
  // Both arrays are read once, before the walk, so a position means the same card in each
  // throughout.
  const QList<qint64> pub = aItem.PublicWords();
  const bool own = aItem.PrivateDataState() == TCustomExDataItem::kOwnPrivateData;
  const QList<qint64> priv = own ? aItem.PrivateWords() : QList<qint64>();
  const TCardWordLayout& layout = data->Layout();
  for (qint32 p = qMax(aIndexFrom, 0); p < pub.size(); ++p) {
    TCard* card = data->CardAt(layout.IndexOf(pub[p]));
    if (!card)
      continue;
    // The card's code as its readers take it, from the word at this position.
    qint64 code = card->fCode;
    // The sources are asked in a fixed order: the card's own fCode, the private code list, the
    // private word at this position, and last the public word. The private word is used only where
    // that array reaches p.
    if (code == TCardWordLayout::kNoCode)
      code = data->HasPrivateCodes()  ? data->PrivateCode(card->GlobalIndex())
             : own && p < priv.size() ? layout.CodeOf(priv[p])
                                      : layout.CodeOf(pub[p]);
    // An unknown code gives -1 in all three fields. No requested value of 0 or more equals that,
    // so such a card is found only by a search that leaves the fields open.
    const bool known = code != TCardWordLayout::kNoCode;
    const qint32 value = known ? layout.ValueOfCode(code) : -1;
    const qint32 suit = known ? layout.SuitOfCode(code) : -1;
    const qint64 cardData = known ? layout.DataOfCode(code) : -1;
    // A negative filter accepts everything. With the default widths the code 42 reads as value 10,
    // suit 2, data 0, so the filters 10, -1, -1 accept it and 10, 3, -1 do not.
    if ((aValue < 0 || aValue == value) && (aSuit < 0 || aSuit == suit) && (aData < 0 || aData == cardData))
      if (!aMatch(card))
        return;
  }
}

TCard* TCardsExDataItem::Find(qint32 aValue, qint32 aSuit, qint64 aData, qint32 aIndexFrom) const
{
  const TCardsExData* data = CardsOwner();
  if (!data || data->CardCount() == 0)
    return nullptr;
  TCard* found = nullptr;
  // Answering false ends the walk at the first match, the one nearest to aIndexFrom.
  forMatches(*this, aValue, aSuit, aData, aIndexFrom, [&found](TCard* aCard) {
    found = aCard;
    return false;
  });
  return found;
}

qint32 TCardsExDataItem::Count(qint32 aValue, qint32 aSuit, qint64 aData, qint32 aIndexFrom) const
{
  // Without a filter and from the start the length of the array is the answer, and no codes need
  // to be looked up.
  if (aValue < 0 && aSuit < 0 && aData < 0 && aIndexFrom <= 0)
    return cardCount();
  qint32 count = 0;
  forMatches(*this, aValue, aSuit, aData, aIndexFrom, [&count](TCard*) {
    ++count;
    return true;
  });
  return count;
}

// --- Move batch ---

// The room screen a move batch opens on: the item done, the data initialised, the item shown
// on a panel of a room screen whose configuration is not locked (no batch open), and, on a
// game room, the local user may move now. nullptr when a move runs without a batch.
static TCustomRoomInterf* batchScreen(const TCardsExDataItem& aItem)
{
  const TCardsExData* data = aItem.CardsOwner();
  if (!aItem.isDone() || !data || !data->GetInitialized())
    return nullptr;
  const auto* panel = dynamic_cast<const ICardPanel*>(aItem.Panel());
  auto* room = panel ? dynamic_cast<TCustomRoomInterf*>(panel->Screen()) : nullptr;
  if (!room || !room->Room() || room->Room()->Locked())
    return nullptr;
  // Only a game room is asked about the turn; other room kinds open a batch without that test.
  if (const auto* game = dynamic_cast<const TGameRoomConfig*>(room->Room()); game && !game->canTurn())
    return nullptr;
  return room;
}

template <class F> bool TCardsExDataItem::inMoveBatch(F&& aMove)
{
  TCustomRoomInterf* room = batchScreen(*this);
  // 1. Without a batch (or when the screen cannot open one) an error passes to the caller.
  if (!room || !room->synchPrepare(true)) {
    aMove();
    return true;
  }
  // The move may run scripts and close the screen, so the handler below asks this reference
  // whether the room still exists before it cancels.
  const TLiveRef<TCustomRoomInterf> alive(room);
  try {
    // 2.-4. Nested moves see the lock and join this batch.
    room->Room()->SetLocked(true);
    aMove();
    room->Room()->SetLocked(false);
    room->synchDone(true);
    return true;
  } catch (const std::exception&) {
    // 5. The room state comes back, the player hears the error, and the error ends here.
    if (TCustomRoomInterf* still = alive.get())
      still->synchCancel(true);
    // Put of a single card turns this false into nullptr. The puts of whole items return the item
    // either way, so their callers cannot tell a failed batch from a finished one.
    return false;
  }
}

bool TCardsExDataItem::runInMoveBatch(const std::function<void()>& aMove)
{
  return inMoveBatch(aMove);
}

// --- Moves ---

TCard* TCardsExDataItem::Put(TCard* aCard, bool aDefined, qint32 aIndex)
{
  TCard* result = nullptr;
  // The result of putOne is passed on only when the batch closed as well; an error raised while
  // closing gives nullptr even though the card had been placed.
  if (!inMoveBatch([&] { result = putOne(aCard, aDefined, aIndex); }))
    return nullptr;
  return result;
}

TCard* TCardsExDataItem::putOne(TCard* aCard, bool aDefined, qint32 aIndex)
{
  // A card of another data is refused because a word holds only a global index: in this data's
  // card list the same number would name a different card.
  TCardsExData* data = CardsOwner();
  if (!aCard || !data || aCard->Owner() != data)
    return nullptr;
  // 1. In an online game room a face that nobody sees yet stays hidden.
  bool mayShow = true;
  if (const TCustomRoomInterf* room = data->RoomScreen(); room && !room->IsDevelopment())
    if (const TGameRoomConfig* game = data->GameConfig(); game && !game->Offline() && !aCard->GetDefined())
      mayShow = false;
  // A card of this item moves to the new position instead of standing in the arrays twice.
  if (aCard->Item() == this)
    return moveWithin(aCard, mayShow && aDefined, aIndex);
  // 2.
  TCardsExDataItem* from = aCard->Item();
  // The code must be taken now and handed on. Delete removes the words and detaches the card,
  // after which its position in the old item is -1 and can no longer lead to a code there.
  const qint64 code = from ? from->Delete(aCard, true) : aCard->getCode();
  // 3.
  return insertCard(mayShow && aDefined && code != TCardWordLayout::kNoCode, aIndex, aCard, code);
}

TCardsExDataItem* TCardsExDataItem::Put(TCardsExDataItem* aCards, bool aDefined, qint32 aIndex)
{
  // An item put into itself would take its own first card for ever.
  if (!aCards || aCards == this || aCards->cardCount() == 0)
    return this;
  TCardsExData* data = CardsOwner();
  inMoveBatch([&] {
    // The update bracket is opened only when none is open, so a call from putAllCards shares the
    // outer one. It lives inside the lambda and therefore ends before the batch is closed, also
    // when a move raises.
    std::optional<TExDataUpdateScope> bracket;
    if (data && !data->Updating())
      bracket.emplace(*data);
    for (qint32 left = aCards->cardCount(); left > 0;) {
      // Always takes the first card, since the rest move up after each removal. The single-card
      // Put finds the room locked by this batch and joins it, so an error in one card ends the
      // whole loop.
      Put(aCards->Get(0), aDefined, aIndex);
      const qint32 now = aCards->cardCount();
      // A card that did not leave (another data's card) would be taken again and again.
      if (now >= left)
        break;
      left = now;
      // Advancing the target keeps the order: A, B, C put at 2 land at 2, 3 and 4. A negative
      // index appends each card, which keeps the order too.
      if (aIndex >= 0)
        ++aIndex;
    }
  });
  return this;
}

TCardsExDataItem* TCardsExDataItem::putAllCards(bool aDefined, qint32 aIndex)
{
  TCardsExData* data = CardsOwner();
  if (!data)
    return this;
  inMoveBatch([&] {
    std::optional<TExDataUpdateScope> bracket;
    if (!data->Updating())
      bracket.emplace(*data);
    // Each item gets the same aIndex. With -1 the items follow one another in their order, but
    // with 0 a later item lands in front of an earlier one: [A, B] and then [C] give C, A, B.
    for (qint32 i = 0; i < data->Count(); ++i)
      if (TCardsExDataItem* item = data->CardItem(i); item && item != this && item->cardCount() > 0)
        Put(item, aDefined, aIndex);
  });
  return this;
}

TCard* TCardsExDataItem::Add(bool aDefined, qint32 aValue, qint32 aSuit, qint64 aData)
{
  TCardsExData* data = CardsOwner();
  // A deck is built before the data is done.
  if (!data || data->GetInitialized())
    return nullptr;
  // The code always goes whole to the private code list; the public word hides it below.
  auto [card, word] = data->addCard(nullptr, aValue, aSuit, aData, true, true);
  // The private array gets the full word whatever aDefined says. The position set here is
  // provisional; the one in the public array replaces it below.
  if (PrivateDataState() == kOwnPrivateData) {
    QList<qint64> priv = PrivateWords();
    card->fIndex = qint32(priv.size());
    priv.append(word);
    WritePrivate(priv, false);
  }
  // Hiding keeps just the index bits: with the default widths the word 5445 of card 5 becomes 5.
  if (!aDefined)
    word = data->Layout().IndexOnly(word);
  QList<qint64> pub = PublicWords();
  card->fIndex = qint32(pub.size());
  pub.append(word);
  WritePublic(pub, false);
  // The card was created without an item, so attachCard does not take it for one already in place.
  // It sets the item and informs the panel, and by then the words are written.
  data->attachCard(this, card, card->fIndex);
  return card;
}

void TCardsExDataItem::insertWords(
    QList<qint64>& aPublic, QList<qint64>* aPrivate, bool aDefined, qint32 aIndex, TCard& aCard, qint64 aCode) const
{
  // Works on the caller's copies and writes no parameter. The caller has checked the owner and
  // brought aIndex into 0..size of aPublic. With a private array the face goes there and the
  // public word keeps only the index: a shown card 5 with code 42 becomes 5445 in private and 5 in
  // public.
  const TCardsExData* data = CardsOwner();
  const TCardWordLayout& layout = data->Layout();
  // 4.
  const qint64 word = layout.WordOfCode(aCard.GlobalIndex(), aCode, aDefined);
  // 5.
  if (aPrivate)
    aPrivate->insert(qMin(qsizetype(aIndex), aPrivate->size()), word);
  // 6.
  const bool shown = aDefined && !aPrivate && PrivateDataState() != kOthersPrivateData;
  // 7. The cards behind follow their words.
  aPublic.insert(aIndex, shown ? word : layout.IndexOnly(word));
  // The inserted card itself is left out, because attachCard sets its position and compares the
  // old one to see whether anything changed.
  for (qint32 p = aIndex + 1; p < aPublic.size(); ++p)
    if (TCard* moved = data->CardAt(layout.IndexOf(aPublic[p])); moved && moved != &aCard && moved->Item() == this)
      moved->fIndex = p;
}

TCard* TCardsExDataItem::insertCard(bool aDefined, qint32 aIndex, TCard* aCard, qint64 aCode)
{
  TCardsExData* data = CardsOwner();
  if (!aCard || !data)
    return nullptr;
  const bool own = PrivateDataState() == kOwnPrivateData;
  QList<qint64> pub = PublicWords();
  QList<qint64> priv = own ? PrivateWords() : QList<qint64>();
  // 1. Past the end is the end too.
  if (aIndex < 0 || aIndex > pub.size())
    aIndex = qint32(pub.size());
  // 2.
  if (aCard->Item() == this && aCard->fIndex == aIndex)
    return nullptr;
  // 3.
  if (aCode == TCardWordLayout::kNoCode)
    aCode = aCard->getCode();
  // kNoCode is -1 and would fill every field bit above the index, so 0 stands in for an unknown
  // code. putOne has already turned aDefined off for a card that came without a code.
  if (aCode == TCardWordLayout::kNoCode)
    aCode = 0;
  insertWords(pub, own ? &priv : nullptr, aDefined, aIndex, *aCard, aCode);
  // 8.
  WritePublic(pub, true);
  // Both arrays are written before attachCard runs, so the panel that receives the card finds the
  // item's words already holding it.
  if (own)
    WritePrivate(priv, true);
  // 9.
  data->attachCard(this, aCard, aIndex);
  return aCard;
}

TCard* TCardsExDataItem::moveWithin(TCard* aCard, bool aDefined, qint32 aIndex)
{
  TCardsExData* data = CardsOwner();
  const TCardWordLayout& layout = data->Layout();
  const bool own = PrivateDataState() == kOwnPrivateData;
  QList<qint64> pub = PublicWords();
  QList<qint64> priv = own ? PrivateWords() : QList<qint64>();
  const qint32 from = aCard->fIndex;
  // The remembered position must still point at this card's public word; if the two disagree
  // nothing is moved.
  if (!validAt(pub, from) || layout.IndexOf(pub[from]) != aCard->GlobalIndex())
    return nullptr;
  // The target is counted without the card, and clamped to the end.
  const qint32 last = qint32(pub.size()) - 1;
  // With A, B, C, D, moving A to 2 gives B, C, A, D: the target counts the cards left after A is
  // taken out. For four cards both -1 and 9 become 3.
  const qint32 to = aIndex < 0 || aIndex > last ? last : aIndex;
  if (to == from)
    return nullptr;
  // Read before the removal below, while the old position still holds the card's word.
  qint64 code = data->HasPrivateCodes()      ? data->PrivateCode(aCard->GlobalIndex())
                : own && validAt(priv, from) ? layout.CodeOf(priv[from])
                                             : layout.CodeOf(pub[from]);
  if (code == TCardWordLayout::kNoCode)
    code = 0;
  // This overload changes only the two lists, so each array is written once for the whole move.
  // The card is not detached, and onGet does not run for a change of place within the item.
  Delete(pub, priv, aCard->GlobalIndex());
  insertWords(pub, own ? &priv : nullptr, aDefined, to, *aCard, code);
  WritePublic(pub, true);
  if (own)
    WritePrivate(priv, true);
  // The card still carries its old position here, which differs from the new one, so attachCard
  // does not return early.
  data->attachCard(this, aCard, to);
  return aCard;
}

qint64 TCardsExDataItem::Delete(TCard* aCard, bool aDetach)
{
  TCardsExData* data = CardsOwner();
  if (!aCard || !data)
    return TCardWordLayout::kNoCode;
  // A card that is not in this item is not touched; the caller just learns its code.
  if (aCard->Item() != this || aCard->fIndex < 0)
    return aCard->getCode();
  const bool own = PrivateDataState() == kOwnPrivateData;
  QList<qint64> pub = PublicWords();
  QList<qint64> priv = own ? PrivateWords() : QList<qint64>();
  // The card's code, from the arrays just read (getCode's choice of array).
  const TCardWordLayout& layout = data->Layout();
  // The position is valid for the array as read, so the code has to be picked before the word is
  // removed.
  const QList<qint64>& written = own ? priv : pub;
  const qint64 code = data->HasPrivateCodes()           ? data->PrivateCode(aCard->GlobalIndex())
                      : validAt(written, aCard->fIndex) ? layout.CodeOf(written[aCard->fIndex])
                                                        : TCardWordLayout::kNoCode;
  if (Delete(pub, priv, aCard->GlobalIndex())) {
    // Detaching comes before the writes, so onGet still reads arrays that contain the card. With
    // aDetach false the card keeps its item and position: detachCard calls it that way and clears
    // both itself.
    if (aDetach)
      data->detachCard(this, aCard, false);
    WritePublic(pub, true);
    if (own)
      WritePrivate(priv, true);
  }
  return code;
}

bool TCardsExDataItem::Delete(QList<qint64>& aPublic, QList<qint64>& aPrivate, qint32 aGlobalIndex) const
{
  const TCardsExData* data = CardsOwner();
  if (!data)
    return false;
  const TCardWordLayout& layout = data->Layout();
  // Only the index bits are compared, so a hidden and a shown word of one card match alike, and
  // the public and private word can be found by the same test.
  const auto holds = [&](qint64 aWord) { return layout.IndexOf(aWord) == aGlobalIndex; };
  const qsizetype at = std::find_if(aPublic.cbegin(), aPublic.cend(), holds) - aPublic.cbegin();
  const bool found = at < aPublic.size();
  if (found) {
    aPublic.removeAt(at);
    // The cards behind the gap move up with their words: removing position 1 of four turns 2 and 3
    // into 1 and 2. These positions change at once, although the parameters are not written here.
    for (qsizetype p = at; p < aPublic.size(); ++p)
      if (TCard* moved = data->CardAt(layout.IndexOf(aPublic[p])); moved && moved->Item() == this)
        moved->fIndex = qint32(p);
  }
  // The private list is searched on its own rather than at the public position. A missing private
  // word is no failure; the result speaks of the public one.
  if (const auto priv = std::find_if(aPrivate.cbegin(), aPrivate.cend(), holds); priv != aPrivate.cend())
    aPrivate.erase(priv);
  return found;
}

// --- Faces ---

bool TCardsExDataItem::showsEveryFace() const
{
  // In this case publish also handles cards that are already defined, instead of passing over
  // them.
  const TCardsExData* data = CardsOwner();
  return PrivateDataState() == kOthersPrivateData && data && (!data->GameConfig() || data->isServer());
}

bool TCardsExDataItem::publish()
{
  const TCardsExData* data = CardsOwner();
  if (!data)
    return false;
  const bool hasPrivate = PrivateParam() != nullptr;
  QList<qint64> pub = PublicWords();
  // The private words are read in any state. Without a private parameter the public list stands
  // in, so the length test below passes.
  QList<qint64> priv = hasPrivate ? PrivateWords(true) : pub;
  // The two arrays are paired by position. With unequal lengths a face could go to the wrong card,
  // so nothing is written.
  if (priv.size() != pub.size())
    return false;
  const bool every = showsEveryFace();
  const QList<qint64>& readable = isMine() ? priv : pub;
  const TCardWordLayout& layout = data->Layout();
  bool publicChanged = false;
  bool privateChanged = false;
  for (qsizetype p = 0; p < pub.size(); ++p) {
    const TCard* card = data->CardAt(layout.IndexOf(pub[p]));
    if (!card || card->Item() != this)
      continue;
    bool defined = false;
    // readStateIn gives the code and sets defined from the array this side may read, which can
    // differ from what the public word shows.
    const qint64 code = card->readStateIn(readable, defined);
    // A face this side does not know cannot be shown.
    if ((defined && !every) || code == TCardWordLayout::kNoCode)
      continue;
    const qint64 full = layout.FullWord(card->GlobalIndex(), code);
    if (pub[p] == full)
      continue;
    pub[p] = full;
    publicChanged = true;
    // The private word gets the same full word, so both arrays show the face after publishing.
    if (hasPrivate && priv[p] != full) {
      priv[p] = full;
      privateChanged = true;
    }
  }
  if (publicChanged)
    WritePublic(pub, false);
  if (privateChanged)
    WritePrivate(priv, false);
  // Private words change only together with public ones, so this answer covers both arrays.
  return publicChanged;
}

bool TCardsExDataItem::depublish()
{
  const TCardsExData* data = CardsOwner();
  if (!data)
    return false;
  QList<qint64> pub = PublicWords();
  bool changed = false;
  // Only public words are reduced. The private array and the private code list keep their codes,
  // from which publish may later restore the faces.
  for (qint64& word : pub) {
    const qint64 hidden = data->Layout().IndexOnly(word);
    changed = changed || hidden != word;
    word = hidden;
  }
  if (changed)
    WritePublic(pub, false);
  return changed;
}

void TCardsExDataItem::setCardDefined(qint64 aCode, qint32 aPosition, bool aDefined)
{
  setCardDefinedIn(aCode, aPosition, aDefined, PublicWords(), PrivateWords());
}

void TCardsExDataItem::setCardDefinedIn(
    qint64 aCode, qint32 aPosition, bool aDefined, QList<qint64> pub, QList<qint64> priv)
{
  const TCardsExData* data = CardsOwner();
  if (!data)
    return;
  const TConfigParam* privParam = PrivateParam();
  const auto* owner = privParam ? dynamic_cast<const TPlayer*>(privParam->Player()) : nullptr;
  // Stricter than isMine: the private parameter must name a player and that player must be the
  // local user. Otherwise only the public array is checked and changed.
  const bool own = PrivateDataState() == kOwnPrivateData && owner && owner->isMe();
  // Both positions are checked before either array is written, so the two never disagree.
  if ((own && !validAt(priv, aPosition)) || !validAt(pub, aPosition))
    throw Exception(u"TCardsExDataItem.setCardDefined: Index out of bounds "_s + QString::number(aPosition));
  const TCardWordLayout& layout = data->Layout();
  // Three outcomes with the default widths: hiding turns 5445 into 5, showing without a code turns
  // 5 into 69 (just the defined bit), and showing with code 42 gives 5445.
  const auto changed = [&](qint64 aWord) {
    if (!aDefined)
      return layout.IndexOnly(aWord);
    if (aCode == TCardWordLayout::kNoCode)
      return layout.WithDefined(aWord);
    return layout.FullWord(layout.IndexOf(aWord), aCode);
  };
  // 1.
  if (own) {
    // Private and public words go through the same change, so hiding takes the code out of the
    // private word too.
    priv[aPosition] = changed(priv[aPosition]);
    WritePrivate(priv, true);
  }
  // 2.
  pub[aPosition] = changed(pub[aPosition]);
  WritePublic(pub, true);
}

void TCardsExDataItem::setFocus()
{
  if (auto* panel = dynamic_cast<ICardPanel*>(Panel()))
    panel->setFocus();
}

// --- Enumerator ---

TCardsExDataItemEnumerator::TCardsExDataItemEnumerator(TObject* aItem) : fItem(aItem)
{
  // A null object fails this cast as well and raises the same error.
  if (!dynamic_cast<TCardsExDataItem*>(aItem))
    throw EHtScriptException(u"Invalid class typecast"_s);
}

bool TCardsExDataItemEnumerator::Next()
{
  // The item is looked up again on every step, so one that is no longer there raises an error
  // instead of being used.
  const auto* item = fItem.as<TCardsExDataItem>();
  if (!item)
    throw EHtScriptException(u"Object instance expected"_s);
  ++fIndex;
  // The count is read anew each time, so cards put in or taken out during a loop move its end. If
  // the script removes the current card, the next one takes its position and is passed over.
  return fIndex < item->cardCount();
}

void TCardsExDataItemEnumerator::GetCurrent(TVariant& aValue)
{
  const auto* item = fItem.as<TCardsExDataItem>();
  if (!item)
    throw EHtScriptException(u"Object instance expected"_s);
  aValue = VarFromObject(item->Get(fIndex));
}
