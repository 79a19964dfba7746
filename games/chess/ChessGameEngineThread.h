// The worker thread of a chess engine's move search: it searches a private copy of the
// position and of the game's move history and leaves its choice as a text.
//
// Two flags, never one for both: the stop flag is the owner's request to end early (the
// search then returns the empty result), the done flag is the thread's report that its result
// is written. The owner polls Done() on its own thread and reads Result() only after it; an
// owner that would rather be told gives a callback, which the thread calls once Done() holds.
#pragma once

#include "games/chess/ChessPosition.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class TChessGameEngineThread {
public:
  // Called on the search thread as its last act, after Done() has turned true (also when the
  // search was stopped), so it must be safe on any thread: typically it posts to the owner's
  // main loop. It is never called after the destructor has returned.
  using EndedCallback = std::function<void()>;

  // Copies the position and the history (move texts, oldest first); the thread starts at once.
  TChessGameEngineThread(const TChessPosition& position, std::vector<std::string> history, EndedCallback ended = {});
  // Tells a running search to stop and waits for its end.
  ~TChessGameEngineThread();
  TChessGameEngineThread(const TChessGameEngineThread&) = delete;
  TChessGameEngineThread& operator=(const TChessGameEngineThread&) = delete;

  // Asks the search to stop; it returns the empty result soon after.
  void Terminate() { fThread.request_stop(); }
  bool Terminated() const { return fThread.get_stop_token().stop_requested(); }
  // The result is written; Result() may be read.
  bool Done() const { return fDone.load(std::memory_order_acquire); }
  // The chosen move in coordinate form ("4/1/4/3/e2e4"), empty when stopped or when there is
  // no move. Read it only after Done().
  const std::string& Result() const { return fResult; }
  // Waits until the thread has ended.
  void WaitFor();

private:
  void Execute(std::stop_token stop);

  const TChessPosition fPosition;
  const std::vector<std::string> fHistory;
  const EndedCallback fEnded;
  std::string fResult;
  std::atomic<bool> fDone{false};
  std::jthread fThread; // last: it starts after every field above is set
};
