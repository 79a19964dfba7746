// Execution state of script code on one thread: see ScriptContext.h.
#include "scripter/ScriptContext.h"

#include <pthread.h>

#include <algorithm>
#include <exception>

constinit thread_local TEvalContext* tEvalContext = nullptr;

namespace {

// The lowest address a script call may start at on this thread: the end of its stack plus
// room for one call's deepest nesting of statements and expressions (a quarter of the
// stack, at least 256 KiB, at most 16 MiB). 0 when the stack's bounds are unknown.
uintptr_t nativeStackLimit()
{
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0)
    return 0;
  void* address = nullptr;
  size_t size = 0;
  const int found = pthread_attr_getstack(&attributes, &address, &size);
  pthread_attr_destroy(&attributes);
  if (found != 0 || !address || size == 0)
    return 0;
  const size_t margin = std::clamp(size / 4, size_t(256) * 1024, size_t(16) * 1024 * 1024);
  return size > margin ? uintptr_t(address) + margin : 0;
}

} // namespace

TEvalContext& makeEvalContext()
{
  // The pointer is cleared when the thread's context goes, at the thread's end.
  struct THolder {
    TEvalContext Context;
    ~THolder() { tEvalContext = nullptr; }
  };
  thread_local THolder holder;
  tEvalContext = &holder.Context;
  holder.Context.NativeStackLimit = nativeStackLimit();
  return holder.Context;
}

namespace {

// Native stack of a thread that runs scripts to kMaxCallDepth: a script call costs a few
// kilobytes of native stack in an optimised build and several times that under the
// sanitizers. The memory is reserved, not committed, until used.
constexpr size_t kLargeStackBytes = size_t(512) * 1024 * 1024;

struct TLargeStackJob {
  const std::function<void()>* Body;
  std::exception_ptr Error;
};

void* runLargeStackJob(void* argument)
{
  auto* job = static_cast<TLargeStackJob*>(argument);
  try {
    (*job->Body)();
  } catch (...) {
    job->Error = std::current_exception();
  }
  return nullptr;
}

} // namespace

void runOnLargeStack(const std::function<void()>& body)
{
  // A plain thread joined to its very end: its thread-local state (the evaluation context)
  // is gone when this returns.
  TLargeStackJob job{&body, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kLargeStackBytes);
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, runLargeStackJob, &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    body(); // no thread to be had: run here, on the stack there is
    return;
  }
  pthread_join(thread, nullptr);
  if (job.Error)
    std::rethrow_exception(job.Error);
}
