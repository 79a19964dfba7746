// The event-wait thread: see EventWaitThread.h.
#include "app/EventWaitThread.h"

#include "app/SingleInstance.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The lowest priority a thread of ours may take (niceness applies per thread on Linux).
constexpr int kLowestPriorityNice = 19;

} // namespace

TEventWaitThread::TEventWaitThread(MainLoop& loop, TSingleInstance& instance, std::function<void()> onMessage)
    : fLoop(loop), fInstance(instance), fOnMessage(std::move(onMessage)), fThread([this] { Execute(); })
{}

TEventWaitThread::~TEventWaitThread()
{
  if (fThread.joinable()) {
    Terminate();
    WaitFor();
  }
}

void TEventWaitThread::WaitFor()
{
  if (!fThread.joinable())
    return;
  if (fLoop.isMainThread())
    fLoop.waitServing([this] { return fFinished.load(); });
  fThread.join();
}

void TEventWaitThread::Execute()
{
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kLowestPriorityNice);
  while (!fTerminated) {
    const std::optional<QString> message = fInstance.waitMessage(kWaitSliceMs);
    if (!message || fTerminated)
      continue;
    // One message per wake; an empty one only wakes the thread.
    if (!message->isEmpty()) {
      try {
        fLoop.callSync(fOnMessage);
      } catch (const EMainLoopClosed&) {
        break;
      } catch (...) {
        // The main thread's failure to show the window is no reason to stop listening.
      }
    }
    ++fMessagesRead;
  }
  fFinished = true;
  fLoop.wakeWaiters();
}
