// The main loop of the program: the queue of MainLoop, run from the Qt event loop of the
// thread that creates it (the main thread). Other threads wake it through an eventfd that a
// socket notifier watches, so nothing but the queue itself (under its mutex) crosses threads.
#pragma once

#include "core/CHandle.h"
#include "core/MainLoop.h"

#include <QElapsedTimer>

#include <atomic>
#include <memory>

class QObject;
class QSocketNotifier;
class QTimer;

class TQtMainLoop : public MainLoop {
public:
  // Needs a QCoreApplication (or QApplication) of this thread.
  TQtMainLoop();
  ~TQtMainLoop() override;

protected:
  void wakeUp() override;
  qint64 clockNow() const override { return fClock.elapsed(); }
  // A raising task is logged; the loop goes on with the next call.
  void taskFailed(std::exception_ptr error) override;

private:
  void process();

  QElapsedTimer fClock;
  TFd fWakeFd;                       // eventfd: written by wakeUp(), read on the main thread; closed
                                     // after fContext, whose notifier watches it
  std::unique_ptr<QObject> fContext; // parent of the notifier and the timer
  QSocketNotifier* fWakeNotifier;    // owned by fContext
  QTimer* fDueTimer;                 // owned by fContext; fires at the earliest due time
  std::atomic<bool> fWakePending{false};
};
