// A card item's part of the update pass (TCardsExDataItem::UpdateData) and its move query
// (TCardsExDataItem::changeQuery).
//
// Deviations kept on purpose:
// - a card already attached here takes its new position also when it has no control, so that
//   a received reordering (a sort or shuffle on the serving side) moves its reads with it; it
//   counts as seen in place unless the panel had to add its control (newly attached);
// - two items listing the same card in one pass leave it in the item updated last, and the
//   arrays of the item that claimed it first keep its word: only a broken script produces this,
//   and rewriting a received parameter here would make this member differ from the serving
//   side; the conflict is logged;
// - the move query's data check skips index-only words, which carry no data field, so that a
//   card with a data value does not ask a cmData move at every change of its item.
#include "config/ConfigParam.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "games/cards/Card.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExDataMover.h"
#include "rooms/RoomChanger.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The update pass's marks on a card (TCard::fSeen).
constexpr quint8 kSeenInPlace = 1;
constexpr quint8 kClaimed = 2;

void logConflict(const TCardsExData& aData, const TCardsExDataItem& aItem, const TCard& aCard)
{
  const TCardsExDataItem* other = aCard.Item();
  writeLog(u"Card data %1: card %2 is listed by \"%3\" and \"%4\" at once; it stays in \"%4\""_s.arg(
      aData.Name(), QString::number(aCard.GlobalIndex()), other ? other->name() : QString(), aItem.name()));
}

// The words of one side of a change (an array of integers; anything else is none).
QList<qint64> wordsOf(const TVariant& aValue)
{
  QList<qint64> words;
  if (!aValue.isArray())
    return words;
  const QList<TVariant> items = aValue.items();
  words.reserve(items.size());
  for (const TVariant& item : items)
    words.append(varToInt64(item));
  return words;
}

// The global indexes of some words, sorted for lookups.
std::vector<qint32> sortedIndexes(const TCardWordLayout& aLayout, const QList<qint64>& aWords)
{
  std::vector<qint32> indexes;
  indexes.reserve(size_t(aWords.size()));
  for (const qint64 word : aWords)
    indexes.push_back(aLayout.IndexOf(word));
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

bool listed(const std::vector<qint32>& aSorted, qint32 aIndex)
{
  return std::binary_search(aSorted.begin(), aSorted.end(), aIndex);
}

} // namespace

void TCardsExDataItem::UpdateData()
{
  TCardsExData* data = CardsOwner();
  if (!data || !isDone())
    return;
  const TCardWordLayout& layout = data->Layout();
  // 1.
  qint32 n = data->CardCount();
  const bool mine = isMine();
  const QList<qint64> words = PublicWords();
  // 2.
  for (qint32 p = 0; p < qint32(words.size()); ++p) {
    const qint64 word = words[p];
    const qint32 g = layout.IndexOf(word);
    bool changed = mine;
    TCard* card = nullptr;
    if (g >= n) {
      // A card this side has never seen: the list grows to it, blank.
      data->addBlankCards(g - n + 1, nullptr);
      n = data->CardCount();
      card = data->CardAt(g);
      data->attachCard(this, card, p);
      card->fSeen = kClaimed;
      changed = true;
    } else {
      // A word whose index bits read negative (an index mask of 32 bits) names no card.
      card = data->CardAt(g);
      if (!card)
        continue;
      if (card->Item() == this && card->fAttached) {
        if (card->fIndex != p) {
          card->fIndex = p;
          changed = true;
        }
        card->fSeen = kSeenInPlace;
        if (auto* panel = dynamic_cast<ICardPanel*>(Panel()); panel && !card->fControl.object()) {
          panel->addCard(*card, true);
          card->fSeen = kClaimed;
          changed = true;
        }
      } else if (card->Item() == this) {
        card->fIndex = p;
        card->fSeen = kSeenInPlace;
        changed = true;
      } else {
        // A card seen in place elsewhere moved here: it leaves that item's arrays. One another
        // item claimed in this pass stays in its arrays.
        if (card->fSeen == kClaimed)
          logConflict(*data, *this, *card);
        else if (TCardsExDataItem* old = card->Item())
          data->detachCard(old, card, true);
        data->attachCard(this, card, p);
        card->fSeen = kClaimed;
        changed = true;
      }
    }
    if (data->GetInitialized() && isDone() && (changed || card->needsRefresh(word)))
      card->refresh();
  }
  // 3.
  TCustomExDataItem::UpdateData();
}

void TCardsExDataItem::changeQuery(TCustomRoomChanger* aChanger)
{
  if (!aChanger)
    return;
  judgeChange(
      *aChanger,
      [this, aChanger] {
        TMoverList movers;
        const TCardsExData* data = CardsOwner();
        if (!data)
          return movers;
        const TCardWordLayout& layout = data->Layout();
        const QList<qint64> before = wordsOf(aChanger->GetoldVal());
        const QList<qint64> after = wordsOf(aChanger->GetnewVal());
        const std::vector<qint32> beforeIndexes = sortedIndexes(layout, before);
        const std::vector<qint32> afterIndexes = sortedIndexes(layout, after);
        const auto move = [&](qint32 aIndex, TCardsExDataMoverMode aMode, qint64 aNewData) {
          auto mover = std::make_unique<TCardsExDataMover>(this, aChanger);
          mover->Setup(data->CardAt(aIndex), aMode, aNewData);
          movers.push_back(std::move(mover));
        };
        // b. The cards that leave, in their old order.
        for (const qint64 word : before)
          if (const qint32 g = layout.IndexOf(word); !listed(afterIndexes, g))
            move(g, TCardsExDataMoverMode::cmGet, TCardsExDataMover::kNoNewData);
        // c. The cards that arrive, and the data fields that change, in the new order.
        for (const qint64 word : after) {
          const qint32 g = layout.IndexOf(word);
          if (!listed(beforeIndexes, g))
            move(g, TCardsExDataMoverMode::cmPut, TCardsExDataMover::kNoNewData);
          const TCard* card = data->CardAt(g);
          if (!card || !layout.DefinedOf(word))
            continue;
          if (const qint64 newData = layout.DataOfWord(word); newData != card->Data())
            move(g, TCardsExDataMoverMode::cmData, newData);
        }
        return movers;
      },
      u"error_synchronize_data"_s);
}
