// The word arrays of game data parameters (ExDataWords.h).
#include "games/ExDataWords.h"

#include "config/ConfigParam.h"
#include "core/VariantConvert.h"

namespace ExDataWords {

// Each item gives one word at the same position, so an index into the array is also an index into
// the result.
QList<qint64> Of(const TVariant& aValue)
{
  QList<qint64> words;
  if (!aValue.isArray())
    return words;
  const QList<TVariant>& items = aValue.items();
  words.reserve(items.size());
  for (const TVariant& item : items)
    words.append(varToInt64(item));
  return words;
}

QList<qint64> Read(const TConfigParam* aParam)
{
  return aParam ? Of(aParam->GetValue()) : QList<qint64>();
}

// Converts just the one item, where Read converts the whole array. With three items, positions 0
// to 2 answer and -1 or 3 gives 0, so a 0 may also be a stored word.
qint64 At(const TConfigParam* aParam, qint32 aPosition)
{
  if (!aParam || !aParam->GetValue().isArray())
    return 0;
  const QList<TVariant>& items = aParam->GetValue().items();
  return aPosition >= 0 && aPosition < items.size() ? varToInt64(items.at(aPosition)) : 0;
}

void Write(TConfigParam& aParam, const QList<qint64>& aWords, bool aStep)
{
  QList<TVariant> items;
  items.reserve(aWords.size());
  for (const qint64 word : aWords)
    items.append(TVariant(word));
  aParam.SetValue(TVariant::array(varVariant, std::move(items)));
  // Advanced after SetValue, so the new array is in place when the counter moves.
  if (aStep)
    aParam.stepSynchIncrement();
}

} // namespace ExDataWords
