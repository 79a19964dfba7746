// The base of game engines: see CustomGameEngine.h.
#include "games/CustomGameEngine.h"

#include "games/CustomGameEngineThread.h"

TCustomGameEngine::TCustomGameEngine(TCustomExDataItem* owner) : fOwner(owner) {}

TCustomGameEngine::~TCustomGameEngine()
{
  DropThread();
}

TBitMapImage* TCustomGameEngine::elementImage(TObject* /*element*/)
{
  return nullptr;
}

void TCustomGameEngine::SetThread(std::unique_ptr<TCustomGameEngineThread> thread)
{
  DropThread();
  if (!thread)
    return;
  Q_ASSERT(thread->fBlock->Owner.load() == this);
  fThread = std::move(thread);
  try {
    fThread->Start();
  } catch (...) {
    DropThread();
    throw;
  }
}

void TCustomGameEngine::DropThread()
{
  if (!fThread)
    return;
  std::unique_ptr<TCustomGameEngineThread> thread = std::move(fThread);
  thread->detach();
  // A thread that ended and was joined, or that never started, has nothing left to reclaim.
  if (thread->fBlock->Reaper && !thread->fJoined)
    thread->fBlock->Reaper->Adopt(std::move(thread));
}
