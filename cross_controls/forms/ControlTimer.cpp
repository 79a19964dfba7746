// A control's timer on the main loop: see ControlTimer.h.
#include "cross_controls/forms/ControlTimer.h"

#include "cross_controls/base/ControlThread_p.h"

#include <utility>

TControlTimer::TControlTimer(qint64 aIntervalMs, std::function<void()> aTick)
    : fLoop(TGuiPlatform::installed()->mainLoop()), fIntervalMs(aIntervalMs), fTick(std::move(aTick))
{
  assertControlThread();
}

TControlTimer::~TControlTimer()
{
  Stop();
}

void TControlTimer::Start()
{
  assertControlThread();
  if (fId != 0)
    return;
  // Each tick repeats until stopped, as a window-system timer does. The loop runs its own copy
  // of the tick, which may stop or free this timer.
  fId = fLoop.startTimer(fIntervalMs, true, fTick);
}

void TControlTimer::Stop()
{
  assertControlThread();
  if (fId != 0)
    fLoop.stopTimer(std::exchange(fId, 0));
}

void TControlTimer::Restart()
{
  Stop();
  Start();
}
