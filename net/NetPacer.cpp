// The network thread's real waits: see NetPacer.h.
#include "net/NetPacer.h"

#include "core/Exception.h"

#include <cerrno>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Ends a wait early by polling an eventfd beside the caller's descriptor. The eventfd counts
// wakes, so one sent before a wait begins ends the next wait. idle waits once, while backoff
// repeats until its deadline or stop.
TNetPacer::TNetPacer() : fWake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
  if (!fWake)
    throw Exception(QStringLiteral("Cannot create the network thread's wake descriptor"));
}

bool TNetPacer::waitOnce(std::chrono::milliseconds wait, int descriptor)
{
  pollfd fds[2] = {{fWake.get(), POLLIN, 0}, {descriptor, POLLIN, 0}};
  const int count = ::poll(fds, descriptor >= 0 ? 2 : 1, int(wait.count()));
  if (count > 0 && (fds[0].revents & POLLIN)) {
    // Reading resets the counter, so several wakes end one wait together.
    eventfd_t value = 0;
    ::eventfd_read(fWake.get(), &value);
    return true;
  }
  return false;
}

void TNetPacer::idle(std::chrono::milliseconds wait, int descriptor)
{
  waitOnce(wait, descriptor);
}

void TNetPacer::backoff(std::chrono::milliseconds wait, const std::atomic<bool>& stop)
{
  // Commands wake the descriptor too: only `stop` ends the back-off early.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!stop.load()) {
    // Rounding up matters: 0.4 ms left becomes 1 ms, where 0 would end the back-off early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return;
    waitOnce(left, -1);
  }
}

void TNetPacer::wake()
{
  ::eventfd_write(fWake.get(), 1);
}
