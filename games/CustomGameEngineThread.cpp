// The worker thread base of game engines and the reaper: see CustomGameEngineThread.h.
#include "games/CustomGameEngineThread.h"

#include "appcore/CoreGlobals.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "games/CustomGameEngine.h"

#include <algorithm>

TCustomGameEngineThread::TCustomGameEngineThread(TCustomGameEngine* owner)
    : fBlock(std::make_shared<TGameThreadBlock>())
{
  fBlock->Owner.store(owner, std::memory_order_release);
  fBlock->Thread = this;
}

TCustomGameEngineThread::~TCustomGameEngineThread()
{
  // Whoever frees a started thread has joined it (see the header); joining here is the last
  // resort, with the derived part already gone.
  Q_ASSERT(!fThread.joinable());
  if (fThread.joinable()) {
    Terminate();
    join();
  }
  fBlock->Thread = nullptr;
  if (fBlock->Reaper)
    fBlock->Reaper->forget(*this);
}

void TCustomGameEngineThread::Start()
{
  if (Started())
    throw EGameThreadError(QStringLiteral("TCustomGameEngineThread.Start: the thread has started already"));
  TGameThreadReaper* reaper = GameThreadReaper;
  if (!reaper)
    throw EGameThreadError(QStringLiteral("TCustomGameEngineThread.Start: no game thread reaper"));
  MainLoop& loop = reaper->Loop();
  fThread = std::thread([this, &loop] { run(loop); });
  fBlock->Reaper = reaper;
  reaper->started(*this);
}

void TCustomGameEngineThread::run(MainLoop& loop)
{
  try {
    Execute();
  } catch (const std::exception& e) {
    writeLog(QStringLiteral("A game engine thread failed: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    writeLog(QStringLiteral("A game engine thread failed"));
  }
  fBlock->Ended.store(true, std::memory_order_release);
  // The posted call holds the block, not the thread: the thread object may be gone by the
  // time it runs. The loop outlives every thread, since the reaper joins them all before the
  // core lets the loop go.
  std::shared_ptr<TGameThreadBlock> block = fBlock;
  loop.post(block.get(), [block] { ended(block); });
}

void TCustomGameEngineThread::ended(const std::shared_ptr<TGameThreadBlock>& block)
{
  block->EndSeen = true;
  // The check and the call are both on the main thread, where the engine is destroyed: an
  // engine that is still linked is alive.
  if (TCustomGameEngine* engine = block->Owner.load(std::memory_order_acquire)) {
    Q_ASSERT(engine->Thread() == block->Thread);
    engine->ThreadDone();
  }
  // ThreadDone may have freed the thread; the reaper frees an adopted one.
  if (block->Thread && block->Reaper)
    block->Reaper->ended(*block->Thread);
}

void TCustomGameEngineThread::detach()
{
  fBlock->Owner.store(nullptr, std::memory_order_release);
  if (!Terminated())
    Terminate();
}

void TCustomGameEngineThread::WaitFor()
{
  if (!fThread.joinable())
    return;
  if (fBlock->Reaper)
    fBlock->Reaper->Loop().waitServing([this] { return Finished(); });
  join();
}

void TCustomGameEngineThread::join()
{
  if (!fThread.joinable())
    return;
  fThread.join();
  fJoined = true;
  if (fBlock->Reaper)
    fBlock->Reaper->forget(*this);
}

TGameThreadReaper::TGameThreadReaper(MainLoop& loop) : fLoop(loop) {}

TGameThreadReaper::~TGameThreadReaper()
{
  // 1. Every thread still running is asked to stop, whoever holds it.
  for (TCustomGameEngineThread* thread : fStarted)
    thread->Terminate();
  // 2. All of them end; a worker blocked in a synchronous call of the main loop is served.
  fLoop.waitServing(
      [this] { return std::all_of(fStarted.begin(), fStarted.end(), [](const auto* t) { return t->Finished(); }); });
  // 3. Joined, then the adopted ones freed. The threads engines still hold are joined but
  //    stay theirs; nothing reaches this reaper any more.
  while (!fStarted.empty())
    fStarted.back()->join();
  for (const auto& thread : fAdopted)
    thread->fBlock->Reaper = nullptr;
  fAdopted.clear();
  fLoop.removePosted(this);
}

void TGameThreadReaper::Adopt(std::unique_ptr<TCustomGameEngineThread> thread)
{
  if (!thread)
    return;
  Q_ASSERT(!thread->HasOwner());
  if (!thread->fThread.joinable())
    return; // never started, or joined: freed here
  // A thread whose end was delivered before it was let go of posts nothing more: a pass of
  // the loop reclaims it.
  if (thread->fBlock->EndSeen)
    fLoop.post(this, [this] { reapEnded(); });
  fAdopted.push_back(std::move(thread));
}

void TGameThreadReaper::started(TCustomGameEngineThread& thread)
{
  fStarted.push_back(&thread);
}

void TGameThreadReaper::forget(TCustomGameEngineThread& thread)
{
  std::erase(fStarted, &thread);
  thread.fBlock->Reaper = thread.fThread.joinable() ? this : nullptr;
}

void TGameThreadReaper::ended(TCustomGameEngineThread& thread)
{
  const auto it =
      std::find_if(fAdopted.begin(), fAdopted.end(), [&thread](const auto& held) { return held.get() == &thread; });
  if (it == fAdopted.end())
    return;
  std::unique_ptr<TCustomGameEngineThread> done = std::move(*it);
  fAdopted.erase(it);
  done->join();
}

void TGameThreadReaper::reapEnded()
{
  std::vector<std::unique_ptr<TCustomGameEngineThread>> done;
  for (auto it = fAdopted.begin(); it != fAdopted.end();) {
    if ((*it)->fBlock->EndSeen) {
      done.push_back(std::move(*it));
      it = fAdopted.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& thread : done)
    thread->join();
}
