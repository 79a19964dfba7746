// Execution state of script code on one thread: see ScriptContext.h.
#include "scripter/ScriptContext.h"

#include <QThread>

#include <exception>

TEvalContext& evalContext()
{
  thread_local TEvalContext context;
  return context;
}

TExVariable* frameCell(TScriptFunc* func, qint32 index)
{
  const std::vector<TScriptFrame*>& frames = evalContext().Frames;
  for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
    if ((*frame)->Func == func)
      return index >= 0 && size_t(index) < (*frame)->Cells.size() ? (*frame)->Cells[size_t(index)].get() : nullptr;
  return nullptr;
}

namespace {

// Native stack of a thread that runs scripts to kMaxCallDepth: a script call costs a few
// kilobytes of native stack in an optimised build and several times that under the
// sanitizers. The memory is reserved, not committed, until used.
constexpr uint kLargeStackBytes = 512u * 1024u * 1024u;

class TLargeStackThread : public QThread {
public:
  explicit TLargeStackThread(const std::function<void()>& body) : fBody(body) {}
  std::exception_ptr Error;

protected:
  void run() override
  {
    try {
      fBody();
    } catch (...) {
      Error = std::current_exception();
    }
  }

private:
  const std::function<void()>& fBody;
};

} // namespace

void runOnLargeStack(const std::function<void()>& body)
{
  TLargeStackThread thread(body);
  thread.setStackSize(kLargeStackBytes);
  thread.start();
  thread.wait();
  if (thread.Error)
    std::rethrow_exception(thread.Error);
}
