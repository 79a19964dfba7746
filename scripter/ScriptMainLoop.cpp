// The main loop of script engines: see ScriptMainLoop.h.
#include "scripter/ScriptMainLoop.h"

#include "core/MainLoop.h"

#include <atomic>

namespace {

std::atomic<MainLoop*> gScriptMainLoop{nullptr};

} // namespace

void SetScriptMainLoop(MainLoop* loop) noexcept
{
  gScriptMainLoop.store(loop);
}

MainLoop* ScriptMainLoop() noexcept
{
  return gScriptMainLoop.load();
}

bool OnScriptMainThread() noexcept
{
  MainLoop* loop = gScriptMainLoop.load();
  return loop && loop->isMainThread();
}
