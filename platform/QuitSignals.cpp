// Quit signals over an eventfd: see QuitSignals.h.
#include "platform/QuitSignals.h"

#include <csignal>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, so it must be set before the handlers are: it never changes after.
int gQuitFd = -1;

void onQuitSignal(int)
{
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(gQuitFd, &one, sizeof one); // async-signal-safe
}

} // namespace

void installQuitSignalHandlers()
{
  if (gQuitFd < 0)
    gQuitFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (gQuitFd < 0)
    return;
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kQuitSignals)
    ::sigaction(signal, &action, nullptr);
}

void restoreQuitSignalHandlers()
{
  for (int signal : kQuitSignals)
    std::signal(signal, SIG_DFL);
}

int quitSignalFd()
{
  return gQuitFd;
}

bool quitSignalPending()
{
  if (gQuitFd < 0)
    return false;
  pollfd readable{gQuitFd, POLLIN, 0};
  return ::poll(&readable, 1, 0) == 1 && (readable.revents & POLLIN);
}

void clearQuitSignals()
{
  std::uint64_t count = 0;
  if (gQuitFd >= 0) [[maybe_unused]]
    const ssize_t n = ::read(gQuitFd, &count, sizeof count);
}
