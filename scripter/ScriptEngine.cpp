// The host's facade over one engine: see ScriptEngine.h.
#include "scripter/ScriptEngine.h"

#include "scripter/ScriptContext.h"
#include "scripter/ScriptDebugger.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <mutex>

#include <utility>

// Forwards a host's calls to one engine, which the constructor makes and Close gives up, leaving
// the pointer null. Host callbacks are wrapped to drop the engine argument, and Compile readies
// the program under the engine's lock.
TScriptEngine::TScriptEngine(const QString& text) : fEngine(new THtScriptParser(text)) {}

TScriptEngine::~TScriptEngine()
{
  Close();
}

void TScriptEngine::SetName(const QString& name)
{
  fEngine->ScriptID = name;
}

const QString& TScriptEngine::Name() const
{
  return fEngine->ScriptID;
}

void TScriptEngine::SetErrorReport(TErrorReport report)
{
  // An empty report must clear the handler: wrapped in the lambda it would look set and throw
  // std::bad_function_call when invoked.
  if (report)
    fEngine->OnScriptError = [report = std::move(report)](THtScriptParser*, const QString& message) {
      report(message);
    };
  else
    fEngine->OnScriptError = nullptr;
}

void TScriptEngine::SetConsoleSink(TConsoleSink sink)
{
  if (THtConsole* console = fEngine->Console())
    console->Sink = std::move(sink);
}

void TScriptEngine::Compile()
{
  const std::lock_guard lock(fEngine->Lock());
  // Tested under the lock, so two threads cannot both find no tree and parse twice.
  if (fEngine->Tree)
    return;
  fEngine->Parse();
  fEngine->Compile();
  // Reached only when both steps succeeded; an exception from either skips the debugger's notice.
  if (THtScriptDebugger* debugger = fEngine->Debugger())
    debugger->OnCreate(fEngine);
}

void TScriptEngine::Run()
{
  fEngine->Run();
}

bool TScriptEngine::TryRun()
{
  return RunScriptHandler(*fEngine, [this] { fEngine->Run(); });
}

TVariant TScriptEngine::Call(const QString& routine, const QList<TVariant>& args)
{
  return fEngine->RunFunction(routine, args);
}

TVariant TScriptEngine::CallIfExists(const QString& routine, const QList<TVariant>& args)
{
  return fEngine->RunFunctionIfExists(routine, args);
}

QString TScriptEngine::ExceptionLineText() const
{
  return fEngine->RunState.ExceptionLineText;
}

void TScriptEngine::SetUnitProvider(std::function<bool(const QString& unitName, QString& unitText)> provider)
{
  if (provider)
    fEngine->OnGetUnit = [provider = std::move(provider)](THtScriptParser*, const QString& name, QString& text) {
      return provider(name, text);
    };
  else
    fEngine->OnGetUnit = nullptr;
}

bool TScriptEngine::RoutineOnThisThread() const
{
  // Every frame is searched, not just the innermost, because engines can nest: if A's routine
  // leads into B's, the frames are A, B and the answer for A is still true.
  for (const TScriptFrame* frame : evalContext().Frames)
    if (frame->Func && frame->Func->Owner == fEngine)
      return true;
  return false;
}

TVariant TScriptEngine::Get(const QString& name) const
{
  return fEngine->GetVar(name);
}

void TScriptEngine::Set(const QString& name, const TVariant& value)
{
  fEngine->SetVar(name, value);
}

void TScriptEngine::Publish(const QString& name, TObject* object, const QString& className)
{
  fEngine->SetObj(name, object, className);
}

void TScriptEngine::Halt() noexcept
{
  if (fEngine)
    fEngine->Halt();
}

void TScriptEngine::Close()
{
  // The member becomes null before the engine's Close runs, so a repeated or nested call, or the
  // destructor after an explicit Close, finds nothing left to close.
  if (fEngine)
    std::exchange(fEngine, nullptr)->Close();
}

void TScriptEngine::PublishGlobal(const QString& name, TObject* object)
{
  GetScriptGlobal()->SetObj(name, object);
}

void TScriptEngine::SetGlobalConst(const QString& name, const TVariant& value)
{
  THtScriptParser* global = GetScriptGlobal();
  // Only receives what FindConst writes; the found or not found answer alone picks between setting
  // and registering.
  TVariant current;
  if (global->FindConst(name, current))
    global->SetConst(name, value);
  else
    global->RegisterConst(name, value);
}
