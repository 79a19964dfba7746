// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP): a session that ends, a
// kill, Ctrl+C in a terminal. Once installed they no longer kill the process; they make a
// descriptor readable, which the event loop watches and answers with the ordered shut-down.
// A signal that arrives before the event loop runs stays pending on the descriptor.
//
// A busy event loop (a script that spins on the main thread) would never look at the
// descriptor: a TQuitSignalWatcher acts on the signals from a thread of its own.
#pragma once

#include <functional>
#include <thread>

// Installs the handlers (again after restoreQuitSignalHandlers()); quitSignalFd() is valid
// from the first call on.
void installQuitSignalHandlers();
// Gives the signals their default action back (a later start ends as a killed process would).
void restoreQuitSignalHandlers();
// The descriptor that is readable once a quit signal arrived; -1 before installation.
int quitSignalFd();
// Whether a quit signal arrived and was not consumed yet.
bool quitSignalPending();
// Consumes the arrived signals.
void clearQuitSignals();

// Runs onQuit on a thread of its own each time quit signals arrive (once for signals that
// arrive together); a signal that arrived before the watcher started is acted on at once.
// It sees the signals only when the handlers were installed before it was made. The event
// loop still sees every signal on quitSignalFd().
class TQuitSignalWatcher {
public:
  explicit TQuitSignalWatcher(std::function<void()> onQuit);
  // Stops the thread and waits for it (for onQuit when it runs).
  ~TQuitSignalWatcher();
  TQuitSignalWatcher(const TQuitSignalWatcher&) = delete;
  TQuitSignalWatcher& operator=(const TQuitSignalWatcher&) = delete;

private:
  void run();

  std::function<void()> fOnQuit;
  int fWatchFd; // readable once quit signals arrived; -1: handlers not installed
  int fStopFd;  // readable once the watcher is to stop
  std::thread fThread;
};
