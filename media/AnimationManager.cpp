// The animation manager: pacing on the main loop, Prepare, Start, Stop, Remove and the board
// pieces' moves. The card moves are in AnimationCards.cpp. The file ends with the registration
// table.
#include "media/AnimationManager.h"

#include "appcore/CoreGlobals.h"
#include "appcore/MainThreadCall.h"
#include "cross_controls/forms/Container.h"
#include "media/AnimationCarrier.h"
#include "media/BitMapImage.h"
#include "platform/GuiPlatform.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

TAnimationManager::TAnimationManager(TContainer* aOwner, MainLoop& aLoop, bool aFreesItself)
    : fOwner(aOwner), fLoop(aLoop), fFreesItself(aFreesItself)
{}

TAnimationManager::~TAnimationManager()
{
  if (fTimer != 0)
    fLoop.stopTimer(std::exchange(fTimer, 0));
  if (fStarted)
    --gAnimationCount;
  fStarted = false;
  freeAll();
}

TContainer* TAnimationManager::Owner() const
{
  return fOwner.get();
}

// --- Pacing ---

int TAnimationManager::pace() const
{
  // Only the running animations share the frame: queued ones that wait for their start time
  // wake the manager at that time, so a deal of many cards does not pass at every turn of the
  // loop while a few of them fly.
  const auto running =
      std::count_if(fItems.begin(), fItems.end(), [](const auto& a) { return a->fRunning && !a->fCancelled; });
  return running == 0 ? kFrameMs : kFrameMs / int(running);
}

void TAnimationManager::arm(qint64 aDelayMs)
{
  if (fTimer != 0)
    fLoop.stopTimer(fTimer);
  fTimer = fLoop.startTimer(aDelayMs, false, [this] {
    fTimer = 0;
    pass();
  });
}

void TAnimationManager::wake()
{
  if (fStarted && !fTerminated && fBusy == 0)
    arm(0);
}

// One pass:
// 1. An empty list ends the manager.
// 2. Each animation in order: a cancelled one is freed; one not prepared is skipped; one
//    waiting for its start time is skipped (it still counts as work); one whose time came
//    begins and takes a step; a running one past its end takes its last step, ends and is
//    freed; any other running one takes a step, which sets the pace.
// 3. No prepared animation seen: the manager ends. Else the next pass comes at the pace after
//    a pass that moved something, at the earliest start time otherwise.
void TAnimationManager::pass()
{
  ++fPasses;
  fWait = 0;
  // 1.
  if (fItems.empty()) {
    release();
    return;
  }
  // 2.
  ++fBusy;
  const qint64 now = fLoop.now();
  bool seenPrepared = false;
  bool moved = false;
  qint64 earliest = std::numeric_limits<qint64>::max();
  for (size_t i = 0; i < fItems.size() && !fTerminated;) {
    TAnimation& a = *fItems[i];
    if (a.fCancelled) {
      fWait = 0;
      moved = true;
      freeAt(i);
      continue;
    }
    if (!a.fPrepared) {
      ++i;
      continue;
    }
    seenPrepared = true;
    if (now < a.fStartTime) {
      earliest = std::min(earliest, a.fStartTime);
      ++i;
      continue;
    }
    moved = true;
    if (!a.fRunning) {
      fWait = 0;
      a.begin();
      a.Step(now);
      ++i;
    } else if (now >= a.fEndTime) {
      fWait = 0;
      a.Step(now);
      a.end();
      freeAt(i);
    } else {
      fWait = a.Step(now);
      ++i;
    }
  }
  --fBusy;
  // 3.
  if (fTerminated || !seenPrepared) {
    if (fStopAsked)
      stopAll();
    release();
    return;
  }
  arm(moved ? fWait : std::max(kMinIdleWaitMs, earliest - now));
}

void TAnimationManager::release()
{
  if (fTimer != 0)
    fLoop.stopTimer(std::exchange(fTimer, 0));
  fTerminated = true;
  // The container forgets its own manager only.
  if (TContainer* owner = fOwner.get(); owner && fFreesItself)
    owner->ClearAnimationManager();
  fOwner.reset();
  freeAll();
  if (fStarted)
    --gAnimationCount;
  fStarted = false;
  if (fFreesItself)
    delete this;
}

// --- The list ---

TAnimation* TAnimationManager::queue(std::unique_ptr<TAnimation> aAnimation)
{
  fItems.push_back(std::move(aAnimation));
  return fItems.back().get();
}

void TAnimationManager::freeAt(size_t aIndex)
{
  std::unique_ptr<TAnimation> gone = std::move(fItems[aIndex]);
  fItems.erase(fItems.begin() + qsizetype(aIndex));
  // Freeing its carrier may come back through Remove: the list is already without it.
  gone.reset();
}

void TAnimationManager::drop(size_t aIndex)
{
  if (fBusy > 0)
    fItems[aIndex]->fCancelled = true; // the walk under way frees it
  else
    freeAt(aIndex);
}

void TAnimationManager::freeAll()
{
  ++fBusy;
  while (!fItems.empty())
    freeAt(fItems.size() - 1);
  --fBusy;
}

void TAnimationManager::stopAll()
{
  fStopAsked = false;
  ++fBusy;
  while (!fItems.empty()) {
    TAnimation& a = *fItems.front();
    if (!a.fCancelled && a.fPrepared && a.fRunning)
      a.end();
    freeAt(0);
  }
  --fBusy;
}

void TAnimationManager::delayFromDeck(TAnimation& aAnimation, qint64 aNow)
{
  aAnimation.setTimes(aNow, fDelayForDeck);
  if (aAnimation.fFrequency > 0)
    fDelayForDeck += aAnimation.fDuration / aAnimation.fFrequency;
}

// --- What the screen and the container do ---

// Cancelled animations are freed; card animations not yet prepared are prepared, or freed when
// they cannot be; a card dealt from the deck without a follow-up starts after the earlier ones
// (the deck delay grows by the duration div the frequency).
TAnimationManager* TAnimationManager::Prepare()
{
  ++fBusy;
  const qint64 now = fLoop.now();
  for (size_t i = 0; i < fItems.size();) {
    TAnimation& a = *fItems[i];
    if (a.fCancelled) {
      freeAt(i);
      continue;
    }
    if (a.fKind == TAnimationKind::Card && !a.fPrepared) {
      if (!a.canPrepare()) {
        freeAt(i);
        continue;
      }
      a.prepare(now);
      if (a.fFrequency > 0 && a.fFromDeck && !a.fNext)
        delayFromDeck(a, now);
    }
    ++i;
  }
  --fBusy;
  wake();
  return this;
}

void TAnimationManager::Start()
{
  if (fTerminated || fStarted)
    return;
  fStarted = true;
  ++gAnimationCount;
  wake();
}

void TAnimationManager::Stop()
{
  fTerminated = true;
  if (fBusy > 0) {
    fStopAsked = true; // the walk under way ends the animations, then the manager
    return;
  }
  stopAll();
  release();
}

bool TAnimationManager::isStart() const
{
  return std::any_of(fItems.begin(), fItems.end(), [](const std::unique_ptr<TAnimation>& a) {
    return !a->fCancelled && (a->fRunning || !a->fPrepared);
  });
}

// A control leaves the container: follow-ups that use it are freed, an animation it carries
// loses it and goes, one heading for it loses its destination, a card one coming from it
// forgets its source. The owner itself leaving frees every animation.
void TAnimationManager::Remove(TCustomControl* aControl)
{
  if (!aControl)
    return;
  if (aControl == fOwner.object()) {
    if (fBusy > 0)
      for (const std::unique_ptr<TAnimation>& a : fItems)
        a->fCancelled = true; // the walk under way frees them
    else
      freeAll();
    return;
  }
  ++fBusy;
  for (size_t i = 0; i < fItems.size(); ++i) {
    TAnimation& a = *fItems[i];
    for (std::unique_ptr<TAnimation>* link = &a.fNext; *link; link = &(*link)->fNext) {
      TAnimation& next = **link;
      if (next.fCarrier == aControl || next.fToControl.object() == aControl || next.fFromControl.object() == aControl) {
        link->reset();
        break;
      }
    }
    if (a.fCarrier == aControl) {
      a.fCarrier->SetPicture(nullptr);
      a.fCarrier = nullptr;
      a.fImage.reset();
      a.fNextImage.reset();
      a.fCancelled = true;
      continue;
    }
    if (a.fToControl.object() == aControl) {
      a.fToControl.reset();
      a.fHasDestination = false;
    }
    if (a.fKind == TAnimationKind::Card && a.fFromControl.object() == aControl)
      a.fFromControl.reset();
  }
  --fBusy;
  // Outside a walk, the animations that lost their carrier go at once.
  if (fBusy == 0)
    for (size_t i = fItems.size(); i-- > 0;)
      if (fItems[i]->fCancelled)
        freeAt(i);
}

// --- Board pieces ---

// 1. A piece whose picture another animation is carrying to it takes that carrier over where it
//    stands (that animation ends and goes). 2. The new animation from aFrom to aTo (nil: the
//    picture vanishes at the end); aTo without a picture places aFrom's. 3. Its geometry and
//    times; it is queued prepared.
TAnimation* TAnimationManager::ChangePosition(TCustomControl* aFrom, TCustomControl* aTo, bool aRaise)
{
  auto* fromItem = dynamic_cast<IAnimationItem*>(aFrom);
  // 1.
  TAnimationCarrier* taken = nullptr;
  std::unique_ptr<TBitMapImage> takenImage;
  if (fromItem && fromItem->isHidden()) {
    for (size_t i = 0; i < fItems.size(); ++i) {
      TAnimation& a = *fItems[i];
      if (a.fCancelled || a.fToControl.object() != aFrom)
        continue;
      taken = std::exchange(a.fCarrier, nullptr);
      takenImage = std::move(a.fImage);
      a.end();
      drop(i);
      break;
    }
  }
  // 2.
  auto made = std::make_unique<TAnimation>(*this, TAnimationKind::ControlMove, aFrom);
  TAnimation& a = *made;
  a.fFromControl.reset(aFrom);
  a.fToControl.reset(aTo);
  a.fHasSource = true;
  a.fHasDestination = true;
  auto* toItem = dynamic_cast<IAnimationItem*>(aTo);
  if (toItem && !toItem->Picture() && fromItem && fromItem->Picture())
    toItem->placeImage(*fromItem->Picture());
  a.fRaise = aRaise;
  a.fCarrier = taken;
  a.fImage = std::move(takenImage);
  // 3.
  a.prepare(fLoop.now());
  if (a.fCarrier)
    a.fCarrier->SetPicture(a.fImage.get());
  queue(std::move(made));
  if (taken && fromItem)
    fromItem->setHidden(false);
  wake();
  return &a;
}

// --- Script class ---

namespace {

TAnimationManager* createForScript(TObject* aOwner)
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  Q_ASSERT_X(platform, "TAnimationManager", "animation needs an installed platform");
  return new TAnimationManager(dynamic_cast<TContainer*>(aOwner), platform->mainLoop(), false);
}

IAnimationManager* makeContainerManager(TContainer& aOwner)
{
  return new TAnimationManager(&aOwner, TGuiPlatform::installed()->mainLoop(), true);
}

} // namespace

const TClassInfo& TAnimationManager::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TAnimationManager>(u"TAnimationManager"_s, u"animation"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createForScript>>(u"Create(aOwner: TObject)"_s)
          .Build());
  return filed.Info;
}

void RegisterAnimationScripts(THtScriptParser* global)
{
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  ControlClasses::SetAnimationManagerMaker(&makeContainerManager);
  global->RegisterClass(TAnimationManager::ScriptClassInfo());
}
