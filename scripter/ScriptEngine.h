// TScriptEngine, the narrow way a host (a screen, a room, a game, a tool) reaches one script
// engine: create it over a program text, run it, call a routine by name, read and write its
// variables, publish an object to it, halt and close it. Hosts use this instead of the engine
// class, which does not grow for them; the routines a host adds to its engine are registered
// on Engine() through the registration interface (FunctionBuilder.h, ClassBuilder.h).
//
// Main thread only, like the engine's host API.
#pragma once

#include "core/Variant.h"
#include "scripter/HtConsole.h"

#include <QList>
#include <QString>

#include <functional>

class THtScriptParser;
class TObject;

class TScriptEngine {
public:
  // The report of a script error that no caller receives (an asynchronous routine's, a
  // completion routine's, a handler's).
  using TErrorReport = std::function<void(const QString& message)>;

  // A new engine over the program text; it sees the global engine's built-ins.
  explicit TScriptEngine(const QString& text);
  TScriptEngine(const TScriptEngine&) = delete;
  TScriptEngine& operator=(const TScriptEngine&) = delete;
  // Closes the engine (see Close).
  ~TScriptEngine();

  // Names the engine in error reports and the log ("Script error in <name>: ...").
  void SetName(const QString& name);
  const QString& Name() const;
  // Where errors no caller receives go, beside the log.
  void SetErrorReport(TErrorReport report);
  // Where the messages of the script's console go (none: they have no visible effect).
  void SetConsoleSink(TConsoleSink sink);

  // Parses and binds the program when that has not happened yet, holding the engine's lock;
  // an error in the text raises EHtScriptException. Run does it first when it was not done.
  void Compile();
  // Parses the program when that has not happened yet, then runs its main block; a script
  // error raises EHtScriptException.
  void Run();
  // Run for a host that cannot take a script's error: an error goes to the error report (and
  // the log) with its line and call-stack text, as a script error's message has them, and the
  // answer is false.
  bool TryRun();
  // Runs the routine of that name with the arguments and gives its result; an unknown name
  // raises as a script's call would.
  TVariant Call(const QString& routine, const QList<TVariant>& args = {});
  // Call, or Null when the program has no routine of that name.
  TVariant CallIfExists(const QString& routine, const QList<TVariant>& args = {});
  // The text of the script line at which the last error arose (empty when none).
  QString ExceptionLineText() const;
  // Asked for every unit a "uses" clause names that is not loaded yet: true with the unit's
  // text filled when the host has it (false lets the global engine's provider try).
  void SetUnitProvider(std::function<bool(const QString& unitName, QString& unitText)> provider);
  // Whether a routine of this engine runs on the calling thread (its frame is on the thread's
  // call stack, whether or not the thread holds the lock at this moment).
  bool RoutineOnThisThread() const;
  // The global variable's value (Null when there is none), and its new value.
  TVariant Get(const QString& name) const;
  void Set(const QString& name, const TVariant& value);
  // The variable name holds object, declared of the script class className (empty: the
  // object's own); the script may not free it.
  void Publish(const QString& name, TObject* object, const QString& className = QString());

  // Any thread: every run of the engine stops at its next statement, loop or call.
  void Halt() noexcept;
  // The host is done with the engine: halted, its workers and timers detached, the host's
  // reference dropped; it is freed now or by its last worker. Later calls do nothing but
  // Closed(); Engine() must not be used after it.
  void Close();
  bool Closed() const noexcept { return fEngine == nullptr; }

  // The engine, for registering the host's routines and classes on it.
  THtScriptParser& Engine() const noexcept { return *fEngine; }

  // What the host publishes on the global engine, whose scope every engine consults after its
  // own: an object under its script name, and a constant (set when registered, else registered).
  static void PublishGlobal(const QString& name, TObject* object);
  static void SetGlobalConst(const QString& name, const TVariant& value);

private:
  THtScriptParser* fEngine; // the host's reference, given up by Close
};
