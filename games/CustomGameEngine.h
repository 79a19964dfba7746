// The base of game engines: an object attached to a game data item that computes what the
// generic data layer cannot (a card deck and its pictures, the legal moves and the computer's
// move of a chess board).
//
// The item calls Update after its parameters changed and Over at the end of a game; the
// elements of derived data ask elementImage for their pictures. An engine may run one long
// computation at a time on a worker thread (CustomGameEngineThread.h): SetThread starts it,
// ThreadDone tells the engine on the main thread that it has ended, and only while the
// engine still lives. The engine never waits for its thread: destroying it, or replacing its
// thread, asks the thread to stop and hands it to the reaper.
//
// Main thread only.
#pragma once

#include "core/Object.h"
#include "games/CustomExDataItem.h"

#include <memory>

class TBitMapImage;
class TCustomExDataItem;
class TCustomGameEngineThread;

// The item reaches it through IExDataEngine (Update and Over).
class TCustomGameEngine : public TObject, public IExDataEngine {
public:
  // The item the engine serves; derived engines build their state after this.
  explicit TCustomGameEngine(TCustomExDataItem* owner);
  // A running thread is told to stop (unless it has been already) and handed to the reaper;
  // the engine does not wait for it, and its result no longer reaches anybody.
  ~TCustomGameEngine() override;
  TCustomGameEngine(const TCustomGameEngine&) = delete;
  TCustomGameEngine& operator=(const TCustomGameEngine&) = delete;

  TCustomExDataItem* Owner() const { return fOwner; }
  // The current worker thread; nullptr when none.
  TCustomGameEngineThread* Thread() const { return fThread.get(); }

  // The item's parameters changed: recompute the engine's view of the item.
  void Update() override {}
  // The game is over: release what the game needed (menus, running searches).
  void Over() override {}
  // The picture of one element of the derived data (a card, a square); nullptr in the base.
  // The engine keeps it.
  virtual TBitMapImage* elementImage(TObject* element);

protected:
  // Makes `thread` (made with this engine as its owner, not started) the current thread and
  // starts it; a current thread before it is let go of as by DropThread. Raises what the
  // thread's Start raises, and then keeps no thread.
  void SetThread(std::unique_ptr<TCustomGameEngineThread> thread);
  // Lets go of the current thread without waiting: it is told to stop (unless it has been
  // already) and handed to the reaper, which frees it once it has ended.
  void DropThread();
  // The current thread has ended (Finished; its Result may be read). Runs on the main thread,
  // through the main loop, only while this engine holds that thread.
  virtual void ThreadDone() {}

private:
  friend class TCustomGameEngineThread;

  TCustomExDataItem* const fOwner;
  std::unique_ptr<TCustomGameEngineThread> fThread;
};
