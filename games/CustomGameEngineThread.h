// The worker thread base of game engines, and the reaper that reclaims the threads that
// engines let go of.
//
// A game engine (CustomGameEngine.h) runs a long computation (a move search) on a worker. The
// worker never touches the engine: it reads what it was given, leaves its outcome in Result,
// and ends. The engine learns of the end through the main loop, and only while it still
// lives: the thread and the engine share a block holding the owner link (atomic, cleared by
// the engine's destruction), the stop request and the result.
//
// Nobody waits for a thread it lets go of. An engine that is destroyed, or that replaces its
// thread, hands the old one to the reaper, which joins it from the main loop once it has
// ended and frees it. At shut-down the reaper asks every thread started under it to stop and
// joins them all. The program's reaper is owned by the core (GameThreadReaper in
// appcore/CoreGlobals.h); tests make their own on their virtual loop.
#pragma once

#include "core/Exception.h"
#include "core/Object.h"

#include <QString>

#include <atomic>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class MainLoop;
class TCustomGameEngine;
class TGameThreadReaper;
class TCustomGameEngineThread;

// What a worker thread shares with its engine and with the calls it posts to the main loop.
// The posted calls hold the block, so they stay safe after the thread object has gone.
struct TGameThreadBlock {
  // The engine that started the thread; cleared on the main thread when the engine lets go
  // of it. A worker may test it for null, never follow it.
  std::atomic<TCustomGameEngine*> Owner{nullptr};
  std::stop_source Stop;
  // Written by the worker before Ended; read by others only after Ended.
  QString Result;
  std::atomic<bool> Ended{false};
  // Main thread only: the thread object (cleared by its destruction), the reaper it was
  // started under (cleared when the reaper goes), and whether its end reached the main loop.
  TCustomGameEngineThread* Thread = nullptr;
  TGameThreadReaper* Reaper = nullptr;
  bool EndSeen = false;
};

// Main thread, except Execute and what it calls (Terminated, HasOwner, SetResult), which run
// on the worker. Created suspended; Start runs Execute on a new thread.
//
// A running thread is never freed by its destructor alone (the derived part would be gone
// while Execute runs): its owner either hands it to the reaper or calls WaitFor first.
class TCustomGameEngineThread : public TObject {
public:
  explicit TCustomGameEngineThread(TCustomGameEngine* owner);
  ~TCustomGameEngineThread() override;
  TCustomGameEngineThread(const TCustomGameEngineThread&) = delete;
  TCustomGameEngineThread& operator=(const TCustomGameEngineThread&) = delete;

  // Runs Execute on a new thread under the program's reaper. Raises EGameThreadError when
  // there is no reaper (the core has not started) or the thread was started before.
  void Start();
  // Asks Execute to end early; any thread.
  void Terminate() { fBlock->Stop.request_stop(); }
  // The stop request; any thread.
  bool Terminated() const { return fBlock->Stop.stop_requested(); }
  // Whether the engine that started the thread still holds it; any thread.
  bool HasOwner() const { return fBlock->Owner.load(std::memory_order_acquire) != nullptr; }
  // Execute has returned: Result may be read.
  bool Finished() const { return fBlock->Ended.load(std::memory_order_acquire); }
  // The outcome of Execute; empty until it has finished (and when it left none).
  QString Result() const { return Finished() ? fBlock->Result : QString(); }
  bool Started() const { return fThread.joinable() || fJoined; }
  // Waits until the thread has ended, serving the main loop's synchronous calls meanwhile;
  // does nothing for a thread never started or joined already.
  void WaitFor();

protected:
  // The computation, on the worker: it reads only its own fields, checks Terminated now and
  // then, and leaves its outcome with SetResult. An exception it raises is logged and ends it.
  virtual void Execute() = 0;
  void SetResult(const QString& result) { fBlock->Result = result; }
  // The stop request as a token, for waits that must end when it comes.
  std::stop_token StopToken() const { return fBlock->Stop.get_token(); }

private:
  friend class TCustomGameEngine;
  friend class TGameThreadReaper;

  // The worker's whole life: Execute, then the end posted to the main loop.
  void run(MainLoop& loop);
  // Main thread: the end of the thread, posted by the worker.
  static void ended(const std::shared_ptr<TGameThreadBlock>& block);
  // Main thread: the engine lets go of the thread (owner link cleared, stop requested).
  void detach();
  void join();

  const std::shared_ptr<TGameThreadBlock> fBlock;
  std::thread fThread;
  bool fJoined = false;
};

class EGameThreadError : public Exception {
public:
  using Exception::Exception;
};

// Main thread only. Joins and frees the threads handed to it once they have ended, and at its
// destruction stops and joins every thread started under it that is still running.
class TGameThreadReaper {
public:
  explicit TGameThreadReaper(MainLoop& loop);
  ~TGameThreadReaper();
  TGameThreadReaper(const TGameThreadReaper&) = delete;
  TGameThreadReaper& operator=(const TGameThreadReaper&) = delete;

  MainLoop& Loop() const { return fLoop; }
  // Takes a thread nobody waits for; it is freed once it has ended (at once when it never
  // started). Its owner link must be cleared already.
  void Adopt(std::unique_ptr<TCustomGameEngineThread> thread);
  // Threads started under the reaper and not joined yet, whoever holds them.
  qsizetype RunningCount() const { return qsizetype(fStarted.size()); }
  // Threads handed to the reaper and not freed yet.
  qsizetype AdoptedCount() const { return qsizetype(fAdopted.size()); }

private:
  friend class TCustomGameEngineThread;

  void started(TCustomGameEngineThread& thread);
  void forget(TCustomGameEngineThread& thread);
  // The thread has ended (its end reached the main loop): an adopted one is joined and freed.
  void ended(TCustomGameEngineThread& thread);
  // Joins and frees the adopted threads whose end reached the main loop.
  void reapEnded();

  MainLoop& fLoop;
  std::vector<TCustomGameEngineThread*> fStarted;
  std::vector<std::unique_ptr<TCustomGameEngineThread>> fAdopted;
};
