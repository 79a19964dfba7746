// Quit signals over an eventfd: see QuitSignals.h.
#include "platform/QuitSignals.h"

#include <csignal>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, so they must be set before the handlers are: they never change
// after. The first is the event loop's, the second the watchers'.
int gQuitFd = -1;
int gWatchFd = -1;

// Adds one to an eventfd counter; async-signal-safe.
void signalFd(int fd)
{
  const std::uint64_t one = 1;
  if (fd >= 0) [[maybe_unused]]
    const ssize_t n = ::write(fd, &one, sizeof one);
}

// Takes an eventfd counter back to zero (it blocks no reader: the descriptors are
// non-blocking).
void drainFd(int fd)
{
  std::uint64_t count = 0;
  if (fd >= 0) [[maybe_unused]]
    const ssize_t n = ::read(fd, &count, sizeof count);
}

void onQuitSignal(int)
{
  signalFd(gQuitFd);
  signalFd(gWatchFd);
}

} // namespace

void installQuitSignalHandlers()
{
  if (gQuitFd < 0)
    gQuitFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (gWatchFd < 0)
    gWatchFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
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
  drainFd(gQuitFd);
}

TQuitSignalWatcher::TQuitSignalWatcher(std::function<void()> onQuit)
    : fOnQuit(std::move(onQuit)), fWatchFd(gWatchFd), fStopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      fThread([this] { run(); })
{}

TQuitSignalWatcher::~TQuitSignalWatcher()
{
  signalFd(fStopFd);
  fThread.join();
  if (fStopFd >= 0)
    ::close(fStopFd);
}

void TQuitSignalWatcher::run()
{
  // Without a stop descriptor there is no way to end the wait: the watcher does nothing.
  if (fStopFd < 0)
    return;
  for (;;) {
    pollfd fds[2] = {{fStopFd, POLLIN, 0}, {fWatchFd, POLLIN, 0}};
    const nfds_t count = fWatchFd >= 0 ? 2 : 1;
    if (::poll(fds, count, -1) < 0)
      continue; // interrupted, by a quit signal for instance
    if (fds[0].revents & POLLIN)
      return;
    if (count == 2 && (fds[1].revents & POLLIN)) {
      drainFd(fWatchFd);
      if (fOnQuit)
        fOnQuit();
    }
  }
}
