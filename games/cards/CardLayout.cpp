// The fan layout of a card panel's list views (CardLayout.h).
#include "games/cards/CardLayout.h"

#include <cmath>

namespace {

// Rounds towards zero: 33.9 gives 33, and -0.5 gives 0 rather than -1.
int truncated(double aValue)
{
  return int(std::trunc(aValue));
}

} // namespace

TCardSteps TCardLayout::Steps(qint32 aCount, qint32 aBackCount) const
{
  TCardSteps steps;
  const double n = aCount;
  // Testing the count first keeps 0 out of this division and 1 out of the n - 1 below. A lone card
  // longer than the panel also lands here, with a negative Start.
  if (aCount <= 1 || fCard <= fMain / n) {
    // The cards fit side by side: the row is centred.
    steps.FaceStep = steps.BackStep = fCard;
    steps.Start = (fMain - fCard * n) / 2;
  } else {
    // The last card shows whole, so n - 1 steps share the rest: 11 cards of 100 in 500 advance by
    // 40 from Start 0.
    const double step = (fMain - fCard) / (n - 1);
    const double shown = fCard / kShownPart;
    steps.FaceStep = steps.BackStep = step;
    if (shown > step && aBackCount > 0 && aBackCount < aCount) {
      // Less than a sixth of a card would show: face-down cards give up their room first.
      double back = shown;
      double face = shown;
      const double b = aBackCount;
      // The last card is counted at full length and as a face-up one. With 21 cards of 120, 10 of
      // them backs, in 400, both steps begin at 20 and need 520; back drops to 8, where 80 + 200 +
      // 120 fits.
      while (b * back + (n - b - 1) * face + fCard > fMain) {
        if (back > fCard / kBackPart)
          back -= 1;
        else if (face > fCard / kFacePart)
          face -= 1;
        else if (back > 1)
          back -= 1;
        else if (face > 1)
          face -= 1;
        else
          break;
      }
      steps.FaceStep = face;
      steps.BackStep = back;
    }
  }
  if (fReverse)
    steps.Start = fMain - steps.Start - fCard;
  return steps;
}

QList<std::optional<QRect>> TCardLayout::Place(const QList<TLayoutCard>& aCards) const
{
  QList<std::optional<QRect>> bounds;
  if (aCards.isEmpty() || fCross <= 0 || fMain <= 0)
    return bounds;
  qint32 backs = 0;
  for (const TLayoutCard& card : aCards)
    if (card.HasControl && !card.FaceUp)
      ++backs;
  const TCardSteps steps = Steps(qint32(aCards.size()), backs);
  double start = steps.Start;
  bounds.reserve(aCards.size());
  for (const TLayoutCard& card : aCards) {
    if (!card.HasControl) {
      // The empty entry keeps each result at its card's index.
      bounds.append(std::nullopt);
      continue;
    }
    bounds.append(fVertical ? QRect(0, truncated(start), truncated(fCross), truncated(fCard))
                            : QRect(truncated(start), 0, truncated(fCard), truncated(fCross)));
    const double step = card.FaceUp ? steps.FaceStep : steps.BackStep;
    // The sum stays fractional and only the rectangles are truncated, so rounding does not pile
    // up: steps of 33.5 give 0, 33, 67, 100.
    start += fReverse ? -step : step;
  }
  return bounds;
}
