// TAnimationManager, the animations of one container: the container makes it on its first
// animation and stops it with itself (ContainerAnimation.h); the game data describe moves
// through it (TAnimation), and the screen prepares and starts it.
//
// Pacing: no thread. Each pass runs on the main loop from a one-shot timer re-armed after it:
// - after a pass that moved something, the next comes kFrameMs div (number of running
//   animations) ms later (0: at the next turn of the loop, so input is still served); those
//   that wait for their start time do not count; a running animation
//   whose carrier was already in place paces as if it had moved;
// - after a pass that moved nothing while animations wait for their start times, at the
//   earliest start time, at least kMinIdleWaitMs later;
// - a pass that sees no prepared animation ends the manager.
// The end (Release): the container forgets its manager, every animation is freed and a manager
// the container made frees itself. gAnimationCount counts managers from their Start to their
// end, so speech in the live-region mode waits only while animations may run.
//
// Deviations kept on purpose:
// - a duration of 0 ends at the destination (the progress is 1 when the end is not after the
//   start);
// - the carrier is a panel that shows its parent's background for every kind (AnimationCarrier.h);
// - a card animation heading for a deck panel without items stops at the panel's own place
//   (its start size kept); with no destination control the deck panel stands for it;
// - setDestination does not count a card item of no panel as the deck.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "core/MainLoop.h"
#include "core/Object.h"
#include "cross_controls/forms/ContainerAnimation.h"
#include "media/Animation.h"

#include <memory>
#include <vector>

class TBitMapImage;
class TContainer;
class TCustomControl;
class THtScriptParser;
struct TClassInfo;

class TAnimationManager : public TObject, public IAnimationManager {
public:
  // The frame the pacing shares among the queued animations, in milliseconds.
  static constexpr int kFrameMs = 10;
  // The least wait for a start time: a pass that moved nothing never re-arms at once.
  static constexpr qint64 kMinIdleWaitMs = 1;
  // senderExists's mode bits.
  static constexpr int kSenderHasSource = 1;
  static constexpr int kSenderHasDestination = 2;

  // aOwner: the container whose children move (nullptr: the manager animates nothing). A
  // manager that frees itself at its end is the container's; any other is its maker's to free.
  TAnimationManager(TContainer* aOwner, MainLoop& aLoop, bool aFreesItself);
  TAnimationManager(const TAnimationManager&) = delete;
  TAnimationManager& operator=(const TAnimationManager&) = delete;
  ~TAnimationManager() override;

  static const TClassInfo& ScriptClassInfo();

  // --- What the game data describe ---
  TAnimation* ChangePosition(TCustomControl* aFrom, TCustomControl* aTo, bool aRaise);
  TAnimation* changeBounds(TObject* aSender, float aLeft, float aTop, float aWidth, float aHeight);
  TAnimation* CORRECTBounds(TObject* aSender, TControl* aControl, float aLeft, float aTop, float aWidth, float aHeight);
  TAnimation* setSource(TObject* aSender, TCustomControl* aControl, const TBitMapImage* aImage);
  TAnimation* setDestination(TObject* aSender, TCustomControl* aControl);
  TAnimation* setDefined(TObject* aSender, bool aValue);
  bool senderExists(TObject* aSender, int aMode) const;
  TAnimation* setFocus(TObject* aSender);

  // --- What the screen and the container do ---
  TAnimationManager* Prepare();
  // Resumes the passes (the first Start counts the manager in gAnimationCount).
  void Start();
  // Ends every running animation, frees them all, then ends the manager.
  void Stop() override;
  void RemoveControl(TCustomControl& aControl) override { Remove(&aControl); }
  // True while an animation that is not cancelled runs or is not yet prepared.
  bool isStart() const;
  void Remove(TCustomControl* aControl);

  TContainer* Owner() const;
  MainLoop& Loop() const { return fLoop; }
  bool Started() const { return fStarted; }
  bool Terminated() const { return fTerminated; }
  int Count() const { return int(fItems.size()); }
  TAnimation* Items(int aIndex) const { return fItems[size_t(aIndex)].get(); }
  // Passes run so far (the benchmark's and the tests' count).
  int Passes() const { return fPasses; }
  // The sender's current animation: the first not cancelled one with that sender.
  TAnimation* Current(TObject* aSender) const;

private:
  friend class TAnimation;
  using TPart = TAnimation::TPart;

  // One pass (algorithm of the pacing), then the timer re-armed or the end.
  void pass();
  void arm(qint64 aDelayMs);
  // A started manager passes at once (new work may be due now).
  void wake();
  // The end: the container forgets the manager, the animations are freed, the count drops; a
  // manager that frees itself is freed.
  void release();
  // Queues an animation (the manager owns it from then on).
  TAnimation* queue(std::unique_ptr<TAnimation> aAnimation);
  // A new card animation for the sender, queued.
  TAnimation* newCard(TObject* aSender);
  // The animation of the sender a call that sets aPart describes (see the card moves).
  TAnimation* target(TObject* aSender, TPart aPart);
  // The first along the chain from aFirst that is not cancelled, not prepared and lacks aPart;
  // else a new follow-up at the chain's end (queued at once behind a bounds animation, which
  // is then cancelled).
  TAnimation* followUp(TAnimation& aFirst, TPart aPart);
  // The deck delay of a card dealt from the deck, as Prepare gives it.
  void delayFromDeck(TAnimation& aAnimation, qint64 aNow);
  // Takes the animation at aIndex out of the list and frees it.
  void freeAt(size_t aIndex);
  // The same, or, while a walk of the list is under way, marks it cancelled for the walk.
  void drop(size_t aIndex);
  // Frees every animation, last first.
  void freeAll();
  // Ends every running animation and frees them all, first to last.
  void stopAll();
  int pace() const;

  TLiveRef<TContainer> fOwner;
  MainLoop& fLoop;
  std::vector<std::unique_ptr<TAnimation>> fItems;
  int fDelayForDeck = 0;
  int fWait = 0;
  MainLoop::TimerId fTimer = 0;
  int fPasses = 0;
  const bool fFreesItself;
  // Counted in gAnimationCount.
  bool fStarted = false;
  bool fTerminated = false;
  // Stop came during a walk of the list: the walk ends the manager.
  bool fStopAsked = false;
  // Walks of the list under way (a pass, Prepare, Remove, freeing): a control leaving the
  // container on the way only marks what it drops.
  int fBusy = 0;
};

// Installs the containers' manager maker and registers the script class TAnimationManager
// ("Create(aOwner: TObject)") on the scope, once per process.
void RegisterAnimationScripts(THtScriptParser* global);
