// Building, shuffling and sorting a deck: TCardsExDataItem's AddSet, cardsGameEngine, Shuffle
// and sort, and TCardsExData's exchange of two cards. See CardDeck.h for the decisions.
#include "games/cards/CardDeck.h"

#include "config/ConfigParam.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "games/cards/Card.h"
#include "games/cards/CardWord.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsGameEngine.h"
#include "scripter/lib/ScriptRandom.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 kLargestValue = 13; // the joker
constexpr qint32 kLargestSuit = 3;
constexpr qint32 kPlainSuits = 4; // a plain value makes one card of each suit

} // namespace

quint8 BitsNeeded(quint64 aValue) noexcept
{
  return quint8(std::bit_width(aValue));
}

quint8 DeckWidthBits(quint64 aCount) noexcept
{
  if (aCount <= 1)
    return 0;
  // Between two powers of two log2(x) + 0.5 rounds up to k + 1; at x = 2^k it is k + 0.5,
  // a tie that goes to the even one of k and k + 1.
  const quint8 k = quint8(std::bit_width(aCount) - 1);
  if (std::has_single_bit(aCount))
    return k % 2 == 0 ? k : quint8(k + 1);
  return quint8(k + 1);
}

qint64 ShuffleExchanges(qint64 aCardCount) noexcept
{
  return std::min(aCardCount * kShuffleExchangesPerCard, kShuffleExchangesMax);
}

// --- AddSet and cardsGameEngine ---

QList<TCardsExDataItem::TSetElement> TCardsExDataItem::SetFromVariant(const TVariant& aValueSuits)
{
  QList<TSetElement> set;
  if (!aValueSuits.isArray())
    return set;
  for (const TVariant& element : aValueSuits.items()) {
    if (!element.isArray()) {
      set.append(TSetElement{varToInteger(element), {}});
      continue;
    }
    const QList<TVariant>& parts = element.items();
    if (parts.isEmpty())
      continue;
    TSetElement made{varToInteger(parts[0]), {}};
    for (qsizetype k = 1; k < parts.size(); ++k)
      made.Suits.append(varToInteger(parts[k]));
    set.append(made);
  }
  return set;
}

TCardsExDataItem* TCardsExDataItem::AddSet(const QList<TSetElement>& aSet, quint8 aCount)
{
  TCardsExData* data = CardsOwner();
  if (!data || aCount == 0 || aSet.isEmpty())
    return this;
  // 1. Check and measure before anything changes.
  qint64 cards = 0;
  qint32 largestValue = 0;
  qint32 suitCount = 0;
  qint32 largestSuit = 0;
  for (const TSetElement& element : aSet) {
    if (element.Value < 0 || element.Value > kLargestValue)
      throw Exception(u"TCardValue: out range"_s);
    for (const qint32 suit : element.Suits)
      if (suit < 0 || suit > kLargestSuit)
        throw Exception(u"TCardSuit: out range"_s);
    const qint32 suits = element.Suits.isEmpty() ? kPlainSuits : qint32(element.Suits.size());
    cards += suits;
    suitCount = std::max(suitCount, suits);
    largestValue = std::max(largestValue, element.Value);
    largestSuit = std::max(largestSuit,
                           element.Suits.isEmpty() ? kLargestSuit
                                                   : *std::max_element(element.Suits.begin(), element.Suits.end()));
  }
  // 2. Widths that fit the set (and every card, old and new, once cards exist).
  const qint64 existing = data->CardCount();
  const qint64 total = existing + cards * aCount;
  quint8 indexBits = std::max(DeckWidthBits(quint64(cards * aCount)), BitsNeeded(quint64(total - 1)));
  quint8 valueBits = std::max(DeckWidthBits(quint64(largestValue)), BitsNeeded(quint64(largestValue)));
  quint8 suitBits = suitCount == 0 ? 0 : std::max(DeckWidthBits(quint64(suitCount)), BitsNeeded(quint64(largestSuit)));
  if (existing > 0) {
    const TCardWordLayout& now = data->Layout();
    const bool widens = indexBits > now.IndexBits() || valueBits > now.ValueBits() || suitBits > now.SuitBits();
    if (widens)
      throw Exception(kWidthsFixedError.toString());
    indexBits = now.IndexBits();
    valueBits = now.ValueBits();
    suitBits = now.SuitBits();
  }
  data->SetWidths(indexBits, valueBits, suitBits);
  // 3. The cards, face down, aCount times over the set.
  for (quint8 round = 0; round < aCount; ++round)
    for (const TSetElement& element : aSet) {
      if (element.Suits.isEmpty()) {
        for (qint32 suit = 0; suit < kPlainSuits; ++suit)
          Add(false, element.Value, suit, 0);
      } else {
        for (const qint32 suit : element.Suits)
          Add(false, element.Value, suit, 0);
      }
    }
  return this;
}

TObject* TCardsExDataItem::cardsGameEngine(const QList<TSetElement>& aSet, quint8 aCount, quint8)
{
  // The old engine (owned) goes before the new one builds its menu, so that only one
  // "card_deck" submenu ever stands in the screen's menu.
  SetEngine(nullptr);
  auto engine = std::make_unique<TCardsGameEngine>(this, aSet, aCount);
  TObject* made = engine.get();
  SetEngine(std::move(engine));
  return made;
}

// --- Shuffle ---

void TCardsExData::Shuffle(qint32 aGi, qint32 aGj, QList<qint64>& aCodes)
{
  if (!ParamsRegistered())
    throw Exception(u"TCardsExData.Shuffle: Object not is done!"_s);
  exchangeCards(aGi, aGj, aCodes.isEmpty() ? nullptr : aCodes.data(), aCodes.size());
}

void TCardsExData::exchangeCards(qint32 aGi, qint32 aGj, qint64* aCodes, qsizetype aCodeCount) noexcept
{
  if (aGi == aGj || aGi < 0 || aGj < 0 || aGi >= CardCount() || aGj >= CardCount())
    return;
  std::unique_ptr<TCard>& a = fCards[size_t(aGi)];
  std::unique_ptr<TCard>& b = fCards[size_t(aGj)];
  std::swap(a, b);
  a->SetGlobalIndex(aGi);
  b->SetGlobalIndex(aGj);
  std::swap(a->fIndex, b->fIndex);
  if (aCodes && aGi < aCodeCount && aGj < aCodeCount)
    std::swap(aCodes[aGi], aCodes[aGj]);
}

void TCardsExDataItem::Shuffle(bool aSetCreateStatus)
{
  TCardsExData* data = CardsOwner();
  if (!data)
    return;
  // 1.
  if (TConfigParam* status = data->StatusParam()) {
    quint64 bits = varToUInt64(status->GetValue()) | kExDataStatusShuffle;
    if (aSetCreateStatus)
      bits |= kExDataStatusCreate;
    status->SetValue(TVariant(qint64(bits)));
  }
  // 2.-3.
  QList<qint64> pub = PublicWords();
  const qint32 n = qint32(pub.size());
  if (n <= 1)
    return;
  const bool hasCodes = data->HasPrivateCodes();
  QList<qint64> codes = hasCodes ? data->PrivateCodes() : QList<qint64>();
  const bool hasPrivate = PrivateParam() != nullptr;
  QList<qint64> priv = hasPrivate ? PrivateWords(true) : QList<qint64>();
  const bool privateInStep = priv.size() == n;
  // 4. Each position keeps its global index; the cards and everything above the index bits
  // move.
  const TCardWordLayout& layout = data->Layout();
  const qint64 indexMask = qint64(layout.IndexMask());
  if (!data->ParamsRegistered())
    data->Shuffle(0, 0, codes); // raises the exchange's error
  // One detach of each array before the loop: the exchanges then touch plain memory.
  qint64* const pubWords = pub.data();
  qint64* const privWords = privateInStep ? priv.data() : nullptr;
  qint64* const codeList = codes.isEmpty() ? nullptr : codes.data();
  const qsizetype codeCount = codes.size();
  const auto exchangeAbove = [indexMask](qint64* words, qint32 i, qint32 j) {
    const qint64 wi = words[i];
    const qint64 wj = words[j];
    words[i] = (wj & ~indexMask) | (wi & indexMask);
    words[j] = (wi & ~indexMask) | (wj & indexMask);
  };
  const qint64 exchanges = ShuffleExchanges(n);
  for (qint64 step = 0; step < exchanges; ++step) {
    // j may equal i (the step then leaves the cards): see CardDeck.h.
    const qint32 i = TScriptRandom::Next(n);
    const qint32 j = TScriptRandom::Next(n);
    if (i == j)
      continue;
    data->exchangeCards(layout.IndexOf(pubWords[i]), layout.IndexOf(pubWords[j]), codeList, codeCount);
    exchangeAbove(pubWords, i, j);
    if (privWords)
      exchangeAbove(privWords, i, j);
  }
  // 5.
  WritePublic(pub, true);
  if (privateInStep && PrivateDataState() == kOwnPrivateData)
    WritePrivate(priv, true);
  if (hasCodes)
    data->SetPrivateCodes(codes);
}

// --- sort ---

void TCardsExDataItem::sort(const std::function<bool(TCard&, TCard&)>& aBefore)
{
  TCardsExData* data = CardsOwner();
  if (!data)
    return;
  runInMoveBatch([&] {
    std::optional<TExDataUpdateScope> bracket;
    if (!data->Updating())
      bracket.emplace(*data);
    QList<qint64> pub = PublicWords();
    const qint32 n = qint32(pub.size());
    if (n < 2)
      return;
    const bool own = PrivateDataState() == kOwnPrivateData;
    QList<qint64> priv = own ? PrivateWords() : QList<qint64>();
    const TCardWordLayout& layout = data->Layout();
    // Every exchange restarts the pass; n² passes bound an inconsistent predicate.
    const qint64 maxPasses = qint64(n) * n;
    for (qint64 pass = 0; pass < maxPasses; ++pass) {
      bool exchanged = false;
      for (qint32 p = 0; p + 1 < n && !exchanged; ++p) {
        TCard* a = data->CardAt(layout.IndexOf(pub[p]));
        TCard* b = data->CardAt(layout.IndexOf(pub[p + 1]));
        if (!a || !b || aBefore(*a, *b) || !aBefore(*b, *a))
          continue;
        pub.swapItemsAt(p, p + 1);
        if (own && p + 1 < priv.size())
          priv.swapItemsAt(p, p + 1);
        std::swap(a->fIndex, b->fIndex);
        exchanged = true;
      }
      if (!exchanged)
        break;
    }
    WritePublic(pub, true);
    if (own)
      WritePrivate(priv, true);
  });
}
