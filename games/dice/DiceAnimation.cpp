// The roll animation of a die (Dice.h): a timer of the main loop that shows rolling frames
// every kAnimationIntervalMs until its remaining ticks run out, one tick standing for
// kMsPerTick of the asked duration, so that startAnimation(500) shows 4 rolling ticks and the
// face at the fifth. A roll request (face 7) starts one without end; the arriving face cuts it
// down to the data's animationDuration.
//
// Each tick refreshes the die's picture: the control's copy is made anew only when the shown
// cell changed (DicePictures.cpp), so a frame costs one copy.
#include "cross_controls/forms/ControlTimer.h"
#include "games/dice/Dice.h"
#include "platform/GuiPlatform.h"

#include <limits>

namespace {

// The rolling frames of the dice sheet.
constexpr qint32 kRollingFrames = 6;

qint32 ticksFor(qint32 aDuration)
{
  return aDuration <= 0 ? std::numeric_limits<qint32>::max() : aDuration / TDice::kMsPerTick + 1;
}

} // namespace

TDice::~TDice()
{
  stopAnimation();
}

bool TDice::startAnimation(qint32 aDuration)
{
  if (animating()) {
    if (aDuration > 0)
      fRemainingTicks = ticksFor(aDuration);
    return false;
  }
  if (!TGuiPlatform::installed())
    return false;
  fRemainingTicks = ticksFor(aDuration);
  fAnimation = std::make_unique<TControlTimer>(kAnimationIntervalMs, [this] { animationTick(); });
  fAnimation->Start();
  refreshImage(false);
  return true;
}

void TDice::stopAnimation()
{
  if (fAnimation)
    fAnimation->Stop();
  fAnimation.reset();
}

bool TDice::animating() const
{
  return fAnimation && fAnimation->Running();
}

qint32 TDice::animationFrame() const
{
  return fRemainingTicks % kRollingFrames;
}

void TDice::animationTick()
{
  // The timer is freed after its tick returns: a stop from inside the tick only stops it.
  if (fRemainingTicks <= 0)
    fAnimation->Stop();
  else
    --fRemainingTicks;
  // After the stop the face shows.
  refreshImage(false);
}
