// The Qt-driven main loop: see QtMainLoop.h.
#include "platform/qt/QtMainLoop.h"

#include "core/Log.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

// Runs the queue of MainLoop from inside Qt's event loop. wakeUp() signals the eventfd, whose
// notifier calls process(); the single-shot timer calls the same process() when a delayed call
// falls due. Each pass runs what is ready, then either wakes itself again or sets the timer for
// the next due time.
TQtMainLoop::TQtMainLoop() : fWakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), fContext(std::make_unique<QObject>())
{
  if (!fWakeFd)
    throw std::runtime_error("cannot create the main loop's wake-up descriptor");
  fClock.start();
  fWakeNotifier = new QSocketNotifier(fWakeFd.get(), QSocketNotifier::Read, fContext.get());
  QObject::connect(fWakeNotifier, &QSocketNotifier::activated, fContext.get(), [this] { process(); });
  fDueTimer = new QTimer(fContext.get());
  fDueTimer->setSingleShot(true);
  fDueTimer->setTimerType(Qt::PreciseTimer);
  QObject::connect(fDueTimer, &QTimer::timeout, fContext.get(), [this] { process(); });
}

TQtMainLoop::~TQtMainLoop()
{
  close();
  fContext.reset(); // no notifier or timer reaches a half-destroyed loop
}

// Coalesces wake-ups: one pending signal at a time, whatever the number of posts.
void TQtMainLoop::wakeUp()
{
  if (fWakePending.exchange(true))
    return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(fWakeFd.get(), &one, sizeof one); // never full: one at a time
}

void TQtMainLoop::process()
{
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(fWakeFd.get(), &count, sizeof count); // EAGAIN: timer tick
  // Cleared before runReady(), so that a wake-up during the run writes a new signal and gets a
  // pass of its own; cleared afterwards, it could be lost.
  fWakePending.store(false);
  runReady();
  if (hasImmediateWork()) {
    wakeUp();
    return;
  }
  // Due at 1500 with the clock at 1200 waits 300 ms; an overdue time clamps to 0 and fires on the
  // next turn of the event loop.
  if (const auto due = nextDueTime())
    fDueTimer->start(static_cast<int>(std::clamp<qint64>(*due - clockNow(), 0, INT_MAX)));
  else
    fDueTimer->stop();
}

void TQtMainLoop::taskFailed(std::exception_ptr error)
{
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    writeLog(QStringLiteral("Unhandled error in a main-thread call: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    writeLog(QStringLiteral("Unhandled error in a main-thread call"));
  }
}
