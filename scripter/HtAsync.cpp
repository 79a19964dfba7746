// Asynchronous routines and timers of script engines: see HtAsync.h.
#include "scripter/HtAsync.h"

#include "core/Log.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "scripter/AsyncWorkerPool.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MagicArgs.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptMainLoop.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The worker threads of all engines. An ended thread is joined by the next start or by
// THtAsync::WaitForWorkers, never by itself. Made once and never freed: a worker may still
// be ending while the process exits.
struct TWorkerThreads {
  std::mutex Lock;
  std::condition_variable Ended;
  std::unordered_map<std::thread::id, std::thread> Live;
  std::vector<std::thread> Done;
  qint32 Running = 0;
};

TWorkerThreads& workerThreads()
{
  static auto* const threads = new TWorkerThreads;
  return *threads;
}

// Joins the threads that have ended.
void joinEnded()
{
  std::vector<std::thread> done;
  {
    TWorkerThreads& threads = workerThreads();
    const std::lock_guard guard(threads.Lock);
    done.swap(threads.Done);
  }
  for (std::thread& thread : done)
    thread.join();
}

// The last step of a worker thread: it is counted out and left for joining.
void workerEnded()
{
  TWorkerThreads& threads = workerThreads();
  const std::lock_guard guard(threads.Lock);
  auto node = threads.Live.extract(std::this_thread::get_id());
  if (!node.empty())
    threads.Done.push_back(std::move(node.mapped()));
  --threads.Running;
  threads.Ended.notify_all();
}

// Starts body on a worker thread; std::system_error when the system has no thread to give.
void startWorker(std::function<void()> body)
{
  joinEnded();
  TWorkerThreads& threads = workerThreads();
  // Held while the thread starts, so that it is listed before it can end.
  const std::lock_guard guard(threads.Lock);
  std::thread thread([body = std::move(body)] {
    body();
    workerEnded();
  });
  ++threads.Running;
  threads.Live.emplace(thread.get_id(), std::move(thread));
}

// The threads of every engine's asynchronous routines, started as worker threads above. Made
// once and never freed, as the thread list.
TAsyncWorkerPool& asyncWorkers()
{
  static auto* const pool = new TAsyncWorkerPool(kMaxAsyncWorkers, kMaxQueuedAsyncCalls, startWorker);
  return *pool;
}

// The refusal of an asynchronous call that would pass the engine's queue.
[[noreturn]] void tooManyCalls(THtScriptParser* engine)
{
  engine->RaiseRuntimeError(u"Too many asynchronous calls"_s);
}

// The loop asynchronous work needs: "Asynchronous calls need the main loop" without one.
MainLoop& requireLoop(THtScriptParser* engine)
{
  MainLoop* loop = ScriptMainLoop();
  if (!loop)
    engine->RaiseRuntimeError(u"Asynchronous calls need the main loop"_s);
  return *loop;
}

// The message of the exception being handled.
QString describeCurrentError()
{
  try {
    throw;
  } catch (const Exception& e) {
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return u"Unknown error"_s;
  }
}

// Holds a reference on an engine for a scope.
class TEngineRef {
public:
  explicit TEngineRef(THtScriptParser* engine) : fEngine(engine) { fEngine->AddRef(); }
  ~TEngineRef() { fEngine->Release(); }
  TEngineRef(const TEngineRef&) = delete;
  TEngineRef& operator=(const TEngineRef&) = delete;

private:
  THtScriptParser* fEngine;
};

} // namespace

THtAsync::THtAsync(THtScriptParser* parser) : Res(TVariant::null()), Parser(parser), fEngine(parser) {}

THtAsync::~THtAsync() = default;

void THtAsync::SetFunc(TScriptFunc* func)
{
  fFunc = func;
  fFuncSerial = func ? func->objectSerial() : 0;
}

void THtAsync::SetAfter(TScriptFunc* after)
{
  fAfter = after;
  fAfterSerial = after ? after->objectSerial() : 0;
}

bool THtAsync::routineAlive(TScriptFunc* func, quint64 serial) const
{
  return func && TObject::liveObject(quintptr(func), serial) == func;
}

void THtAsync::Start()
{
  MainLoop& loop = requireLoop(fEngine);
  const std::weak_ptr<THtAsync> weak = weak_from_this();
  if (IsTimer()) {
    fTimer = loop.startTimer(SleepTime, false, [weak] {
      if (const std::shared_ptr<THtAsync> self = weak.lock())
        self->ExecAfter();
    });
    return;
  }
  fEngine->AddRef();
  bool taken = false;
  try {
    taken = asyncWorkers().Submit(fEngine, [self = shared_from_this(), loop = &loop]() mutable {
      self->Execute();
      // The completion step runs on the main thread while this thread waits; the worker and
      // the engine reference go there too, so that the engine is freed on the main thread.
      bool released = false;
      try {
        loop->callSync([&self, &released] {
          THtScriptParser* engine = self->fEngine;
          // An error out of the step (a host's report that raises) is logged: raised here it
          // would come back to this thread, which has no caller to take it.
          try {
            self->ExecAfter();
          } catch (...) {
            writeLog(u"Error in the completion of an asynchronous call: "_s + describeCurrentError());
          }
          self.reset();
          released = true;
          engine->Release();
        });
      } catch (const EMainLoopClosed&) {
      }
      if (!released) {
        // The loop has ended: nothing runs on the main thread any more.
        THtScriptParser* engine = self->fEngine;
        self.reset();
        engine->Release();
      }
      // The loop is not touched any more: once no worker runs, its owner may free it.
    });
  } catch (const std::system_error&) {
    fEngine->Release();
    fEngine->Workers().Remove(this);
    fEngine->RaiseRuntimeError(u"No thread for an asynchronous call"_s);
  }
  if (!taken) {
    fEngine->Release();
    fEngine->Workers().Remove(this);
    tooManyCalls(fEngine);
  }
}

void THtAsync::Execute()
{
  if (!routineAlive(fFunc, fFuncSerial) || fEngine->Halted())
    return;
  const std::lock_guard lock(fEngine->Lock());
  try {
    Res = fEngine->RunFunction(fFunc, Params);
  } catch (...) {
    Res = TVariant::null();
    fError = CurrentScriptErrorReport(*fEngine);
  }
}

void THtAsync::Cancel()
{
  fCleared = true;
  if (!IsTimer())
    return; // the routine runs on to its end; only its completion is dropped
  MainLoop* loop = ScriptMainLoop();
  const MainLoop::TimerId timer = fTimer.exchange(0);
  if (!loop || timer == 0)
    return;
  // Woken at once: the completion step takes the timer out of the pending list.
  loop->stopTimer(timer);
  loop->post(this, [weak = weak_from_this()] {
    if (const std::shared_ptr<THtAsync> self = weak.lock())
      self->ExecAfter();
  });
}

void THtAsync::Detach()
{
  Parser = nullptr;
  const MainLoop::TimerId timer = fTimer.exchange(0);
  if (MainLoop* loop = ScriptMainLoop()) {
    if (timer != 0)
      loop->stopTimer(timer);
    loop->removePosted(this);
  }
}

void THtAsync::ExecAfter()
{
  // 1. A detached worker, or one whose completion step ran already: nothing.
  THtScriptParser* engine = Parser.load();
  if (!engine || !engine->Workers().Remove(this))
    return;
  // The completion may close the engine: it stays until the step ends.
  const TEngineRef hold(engine);
  // 2. The routine's error is reported; it has no result to complete with.
  if (!fError.isEmpty()) {
    engine->ReportScriptError(fError);
    return;
  }
  if (!fAfter || Cleared())
    return;
  // 3. A timer: its notification before and after the completion routine, also when the
  // routine raised.
  if (IsTimer()) {
    engine->beginTimeout = true;
    if (onInterf)
      onInterf(engine);
    runAfter(engine);
    engine->beginTimeout = false;
    if (onInterf)
      onInterf(engine);
    return;
  }
  // 4. An asynchronous routine completes only with a value, which follows the arguments.
  if (Res.isEmpty() || Res.isNull())
    return;
  Params.append(Res);
  runAfter(engine);
}

void THtAsync::runAfter(THtScriptParser* engine)
{
  if (!routineAlive(fAfter, fAfterSerial))
    return;
  (void)RunScriptHandler(*engine, [&] { (void)engine->RunFunction(fAfter, Params); });
}

void THtAsync::WaitForWorkers()
{
  if (OnScriptMainThread()) {
    ScriptMainLoop()->waitServing([] { return RunningWorkers() == 0; });
  } else {
    TWorkerThreads& threads = workerThreads();
    std::unique_lock guard(threads.Lock);
    threads.Ended.wait(guard, [&] { return threads.Running == 0; });
  }
  joinEnded();
}

qint32 THtAsync::RunningWorkers()
{
  TWorkerThreads& threads = workerThreads();
  const std::lock_guard guard(threads.Lock);
  return threads.Running;
}

const TClassInfo& THtAsync::ScriptClassInfo()
{
  // Workers free themselves when they complete; scripts only hold them.
  static const TFiledClass filed(
      TClassBuilder<THtAsync>(u"THtAsync"_s, u"scripter"_s, &TObjectClassInfo()).NotFreeable().Build());
  return filed.Info;
}

// --- The magic bodies -----------------------------------------------------------------------

namespace {

// The routine argument k holds: nullptr for no object, "Invalid class typecast" for an
// object that is no routine.
TScriptFunc* routineArgument(const TMagicArgs& args, qint32 k)
{
  TObject* object = VarToObject(args.Value(k));
  if (!object)
    return nullptr;
  auto* func = dynamic_cast<TScriptFunc*>(object);
  if (!func)
    args.Fail(u"Invalid class typecast"_s);
  return func;
}

} // namespace

std::shared_ptr<THtAsync> StartScriptTimer(THtScriptParser* engine, TScriptFunc* after, qint32 ms)
{
  (void)requireLoop(engine);
  auto worker = std::make_shared<THtAsync>(engine);
  worker->SetAfter(after);
  worker->SleepTime = ms;
  worker->onInterf = engine->onInterf;
  engine->Workers().Add(worker);
  worker->Start();
  return worker;
}

void MagicAsync(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant&)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(2, u"Async"_s);
  // Every argument is checked before anything starts.
  TScriptFunc* func = routineArgument(args, 0);
  TScriptFunc* after = routineArgument(args, 1);
  QList<TVariant> params;
  if (ParamCount >= 3) {
    const TVariant value = args.Value(2);
    params = value.isArray() ? value.items() : QList<TVariant>{value};
  }
  (void)requireLoop(Sender);
  // Refused before it cancels a pending call with the same completion routine.
  if (func && !asyncWorkers().HasRoom(Sender))
    tooManyCalls(Sender);
  // Without a routine, a timer of 0 ms runs the completion with the parameters.
  auto worker = std::make_shared<THtAsync>(Sender);
  worker->SetFunc(func);
  worker->SetAfter(after);
  worker->Params = std::move(params);
  Sender->Workers().Add(worker);
  worker->Start();
}

void MagicStartTimer(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(2, u"SetTimeout"_s);
  TScriptFunc* after = routineArgument(args, ParamCount - 2);
  const qint32 ms = varToInteger(args.Value(ParamCount - 1));
  Res = VarFromObject(StartScriptTimer(Sender, after, ms).get());
}

void MagicClearInterval(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant&)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"ClearInterval"_s);
  // Only the engine's pending workers are cancelled; any other value does nothing. The
  // value's object is never touched: a completed worker is gone.
  const TVariant value = args.Value(ParamCount - 1);
  quintptr address = 0;
  quint64 serial = 0;
  if (value.isObject()) {
    address = value.objectAddress();
    serial = value.objectSerial();
  } else if (value.type() == varInteger || value.type() == varInt64) {
    address = quintptr(value.rawInt());
  }
  if (address == 0)
    return;
  const std::shared_ptr<THtAsync> worker = Sender->Workers().Find(address);
  if (worker && (serial == 0 || worker->objectSerial() == serial))
    worker->Cancel();
}
