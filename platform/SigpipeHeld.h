// A scope in which a write to a pipe or socket whose reader has gone fails with EPIPE instead
// of ending the process with SIGPIPE: for writes through code that does not ask for
// MSG_NOSIGNAL itself (C libraries that use plain write(), pipes to child programs).
//
// Any thread; it holds the signal for the calling thread only.
#pragma once

#include <csignal>
#include <ctime>
#include <pthread.h>

class TSigpipeHeld {
public:
  TSigpipeHeld()
  {
    sigemptyset(&fPipe);
    sigaddset(&fPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &fPipe, &fOld);
  }
  // A SIGPIPE raised meanwhile is taken back before the old mask returns.
  ~TSigpipeHeld()
  {
    const timespec now{};
    while (sigtimedwait(&fPipe, nullptr, &now) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &fOld, nullptr);
  }
  TSigpipeHeld(const TSigpipeHeld&) = delete;
  TSigpipeHeld& operator=(const TSigpipeHeld&) = delete;

private:
  sigset_t fPipe;
  sigset_t fOld;
};
