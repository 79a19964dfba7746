// THtScriptParser, one script engine: the text of a program and its units, the routines,
// classes, constants and variables it declares, the statement tree of its main block, and
// the host's way in (run, call a routine, read and write variables, evaluate text).
// THtScriptGlobal is the one global engine that every other engine consults after its own
// lists.
//
// Files: ScriptParser.cpp (creation, lookups, registration), ScriptParserRun.cpp (running
// and the host API), ProgramParser.cpp (program and unit text), FunctionDeclParser.cpp
// (routine declarations), StatementFactory.cpp (the statement parser's dispatch).
//
// The engine does not grow: its concerns live in parts it owns, RunState.h (the run state of
// the thread holding its lock), ClassRegistry.h (its classes), WorkerList.h (its pending
// workers and timers) and DebugState.h (its stepping state); ScriptErrorReport.h hands a
// script's error to native callers that cannot take it; hosts reach engines through
// ScriptEngine.h, and the developer tools query them through scripter/devtools/.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"
#include "scripter/ClassRegistry.h"
#include "scripter/ConstTable.h"
#include "scripter/EngineLock.h"
#include "scripter/EvalBreaker.h"
#include "scripter/ExVariables.h"
#include "scripter/RunState.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptDebugger.h"
#include "scripter/ScriptFunc.h"
#include "scripter/WorkerList.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class THtBreakpoint;
class THtAsync;
class THtDebugState;
class THtConsole;
class THtScriptGlobal;
class THtScriptUnit;
class TScriptClass;
class TScriptExpression;
class TScriptFileHandles;
class TScriptStatement;
class TScriptTokenizer;
struct TScriptToken;
enum class TScriptTokenType : quint8;

// Parse nesting (statements inside statements, units using units, expressions inside
// expressions) that raises "Nesting too deep": far beyond any real script, and shallow
// enough that the recursive parsers never exhaust the native stack.
inline constexpr qint32 kMaxParseNesting = 500;

// The notification around a timer's completion routine (the rooms prepare and send their
// shared state with it).
using THtInterfEvent = std::function<void(THtScriptParser* Sender)>;
// The host's report of a script error that no caller receives (an asynchronous routine's, a
// completion routine's): the engine (its ScriptID names the screen) and the message.
using THtScriptErrorReport = std::function<void(THtScriptParser* Sender, const QString& Message)>;

// The host's source of units: true with UnitText filled when it has the unit.
using THtGetUnitEvent = std::function<bool(THtScriptParser* Sender, const QString& ScriptUnitName, QString& UnitText)>;

// Routines by case-folded name; owns them. A name may hold several routines (overloads),
// the first found first.
class THtProcList {
public:
  // Files func under its FunName, never twice; the list takes ownership.
  TScriptFunc* Add(std::unique_ptr<TScriptFunc> func);
  // Files a routine the list already owns under its (new) name.
  void Refile(TScriptFunc* func);
  TScriptFunc* Find(const QString& name) const;
  // The routines of a case-folded name in insertion order; nullptr when none.
  const QList<TScriptFunc*>* Bucket(const QString& lname) const
  {
    const auto found = fByName.constFind(lname);
    return found == fByName.cend() || found->isEmpty() ? nullptr : &*found;
  }
  // Removes (and frees) every routine of that name; false when there was none.
  bool Remove(const QString& name);
  const std::vector<std::unique_ptr<TScriptFunc>>& All() const noexcept { return fAll; }

private:
  std::vector<std::unique_ptr<TScriptFunc>> fAll;
  QHash<QString, QList<TScriptFunc*>> fByName;
};

class THtScriptParser : public TObject {
public:
  // An engine over the program text s. Engines other than the global one copy the global
  // engine's variables (values at this moment) and see themselves as the variable
  // "scripter".
  explicit THtScriptParser(const QString& s = QString());
  THtScriptParser(const THtScriptParser&) = delete;
  THtScriptParser& operator=(const THtScriptParser&) = delete;
  ~THtScriptParser() override;

  // --- Parsing (ProgramParser.cpp) ---
  // Parses the current tokenizer: the main text, or a unit's while it is being loaded.
  void Parse();
  // Binds the expressions of every routine body and of the main tree.
  void Compile();
  // Makes sure the named unit is parsed into this engine: "Unit %s not found" when neither
  // this engine's provider nor the global engine's has it, or when it is met again while
  // it is being parsed (a uses cycle).
  void LoadUsesUnit(const QString& name);
  THtScriptUnit* UnitbyName(const QString& name) const;
  THtScriptUnit* FindOrCreateUnit(const QString& name);
  qint32 UnitCount() const noexcept { return qint32(fUnits.size()); }
  // The unit at index in the table's order; nullptr out of range.
  THtScriptUnit* GetUnit(qint32 index) const;
  // The const section among declarations or statements (current token const).
  void ParseConstSection();
  // The var section of the outer level (current token var).
  void ParseVarSection();
  // An inline var group among statements: one group ended by ";", a local of the routine
  // being parsed or a global in the main block.
  void ParseInlineVar();
  // The value of one literal or constant token (the current one).
  TVariant ParseConstValue();
  // Reads on to the next significant token; when its type is not allowed, reports message
  // and gives true. At the end of the text reports message when failAtEnd, gives false.
  bool ExpectToken(std::initializer_list<TScriptTokenType> allowed, const QString& message, bool failAtEnd);
  // The same check on the current token.
  bool ExpectCurrentToken(std::initializer_list<TScriptTokenType> allowed, const QString& message);
  // Reports a parse error through the current tokenizer (raises unless tolerant mode takes it).
  void SyntaxError(const QString& message);

  // --- Routine declarations (FunctionDeclParser.cpp) ---
  // Parses a routine from its keyword (the current token). IsGlobal: it joins ProcList and
  // its name is checked against the known routines. Anonymous: no name, no ";" required,
  // the body's end stays current. Non-global routines are owned by the caller.
  TScriptFunc* ParseFunctionDeclaration(bool IsGlobal, bool Anonymous);

  // --- Statements (StatementFactory.cpp) ---
  // The statement that starts at the current token, parsed; nullptr for an empty statement,
  // a lone end, a const section or an inline var group.
  std::unique_ptr<TScriptStatement> ParseStatement(TScriptStatement* parent);
  // A new expression bound to this engine, parsed from the current token.
  std::unique_ptr<TScriptExpression> CreateExpression();

  // --- Lookups (ScriptParser.cpp) ---
  THtScriptGlobal* ScriptGlobal() const noexcept { return fScriptGlobal; }
  // The first routine of that name in this engine's own list.
  TScriptFunc* FindFunction(const QString& name) const;
  // This engine's routines, then the global engine's.
  TScriptFunc* FindProc(const QString& name) const;
  TScriptClass* FindClass(const QString& name) const;
  // This engine's constants, then the global engine's.
  bool FindConst(const QString& name, TVariant& value) const;
  // A local of LocalFunc, then of MainLocalFunc (reported through localFunc and localIndex
  // with the template cell), then the global variable, created when Add. LocalFunc comes
  // first so that the wrapper routine of Evaluate writes its own "result".
  TExVariable* FindVariable(
      const QString& Name, bool Add, bool Force, TScriptFunc** localFunc = nullptr, qint32* localIndex = nullptr);

  // --- Registration (ScriptParser.cpp) ---
  // A native routine from a declaration without its keyword ("Abs(X: double): double").
  TScriptFunc* RegisterFunc(const QString& Declaration,
                            TCallPascalFunc caller,
                            TObject* AObject,
                            bool IsGlobal,
                            bool Autofree,
                            bool AIsMethod);
  // A magic routine (AParamCount -1: any number of arguments); Declaration is display text.
  TScriptFunc* RegisterMagicFunc(const QString& AName, TMagicFunc Func, qint32 AParamCount, const QString& Declaration);
  // "Constant %s already registered" for a known name with a different value.
  void RegisterConst(const QString& name, const TVariant& value);
  // Gives the registered constant name a new value of any kind (ScriptParserConsts.cpp):
  // "Constant %s not found" for a name this engine has no constant of; nothing is added.
  void SetConst(const QString& name, const TVariant& value);
  // A class known by name only (no native class behind it): the one of that name, made when
  // absent.
  TScriptClass* RegisterClass(const QString& name);

  // --- Registration of described classes (ScriptRegistration.cpp) ---
  // The class AClass describes, with every constructor it describes; its ancestors are
  // registered first, without constructors.
  TScriptClass* RegisterClass(const TClassInfo& AClass);
  // The class with one constructor text bound to ConstPtr (nullptr: none). A text that does
  // not parse raises "Error registering function %s: %s" after the class is registered.
  TScriptClass* RegisterClass(const QString& AConstructor, TNativeThunk ConstPtr, const TClassInfo& AClass);
  TScriptClass* RegisterControlClass(TNativeThunk ConstPtr, const TClassInfo& AClass);
  // A type helper ("string", "integer", "single", "double", or a record of static methods).
  TScriptClass* RegisterHelperClass(const QString& AName, const TClassInfo* AHelperClass);
  // Every value name of the enumeration as an integer constant of its ordinal.
  void RegisterEnum(const TEnumInfo& EnumClass);
  // The parsed routine of a native declaration text, without body; the caller owns it.
  std::unique_ptr<TScriptFunc> ParseNativeDeclaration(const QString& Declaration);
  // This engine's own classes, in no particular order (the declaration listings).
  std::vector<TScriptClass*> OwnClasses() const;
  // The script class of a native class: this engine's, then the global engine's.
  TScriptClass* FindClassByNativeClass(const TClassInfo* AClass) const;
  // The nearest class along AClass and its ancestors (the root excluded) with a by-name
  // handler, else the global engine's root class.
  TScriptClass* FindGenericHandlerClass(const TClassInfo* AClass) const;
  // The enumerator of the nearest class along the object's native class and its ancestors
  // (the root excluded) that the global engine knows with one; nullptr when none has one.
  TMakeEnumerator FindEnumeratorClass(const TObject* object) const;
  // The registered routine of name for arguments of these codes along the native class
  // chain ("[" and "[__set": the default property's accessors).
  TScriptFunc*
  FindClassMethod(const TClassInfo* AClass, const QString& name, const TVarType* types, qint32 count) const;
  // The shared Free routine of every object.
  TScriptFunc* FreeMethod() const;
  // Frees object for a script: "Object %s cannot be freed" when its class, its owner or the
  // host forbids it.
  void FreeScriptObject(TObject* object);
  // Records an event property this engine bound on object, so that the binding is cleared
  // when the engine goes.
  void NoteEventBinding(TObject* object, TScriptEventSlot* slot);
  // The variable VarName holds AValue, declared of class AClass (none: untyped).
  void RegisterObject(const QString& VarName, TObject* AValue, TScriptClass* AClass);
  bool UnregisterFunc(const QString& name);
  // Adds A to the objects this engine frees with itself.
  TObject* CreateObject(TObject* A);
  // Takes A out of this engine's owned objects without freeing it; false when not owned.
  bool ReleaseObject(TObject* A);

  // --- Running and the host API (ScriptParserRun.cpp) ---
  // Parses when there is no tree yet, then runs the main block.
  void Run();
  TVariant RunFunction(TScriptFunc* Func, const QList<TVariant>& Params);
  TVariant RunFunction(const QString& FuncName, const QList<TVariant>& Params);
  // RunFunction by name; Null when there is no such routine. "Script is not parsed" before
  // the program was parsed.
  TVariant RunFunctionIfExists(const QString& FuncName, const QList<TVariant>& Params);
  // As RunFunction; then the final value of every var parameter's cell goes back into Params
  // (also when the routine raised).
  TVariant RunVarFunction(TScriptFunc* Func, QList<TVariant>& Params);
  TVariant RunVarFunction(const QString& FuncName, QList<TVariant>& Params);
  // The global variable's value (its getter runs); Null when there is none.
  TVariant GetVar(const QString& VarName);
  TObject* GetObj(const QString& ObjName);
  void SetVar(const QString& VarName, const TVariant& Value);
  // SetVar with the object; a non-nil object declares the variable as an object of the
  // script class className (registered on this engine when no engine knows it).
  void SetObj(const QString& ObjName, TObject* Value, const QString& className = QString());
  void SetProgramName(const QString& Value);
  const QString& ProgramName() const noexcept { return FProgramName; }
  // Sets the halt flag (any thread): every run of the engine stops at its next statement,
  // loop back-edge or routine call.
  void Halt() noexcept { fBreaker.Set(THtEvalBreaker::kHalt); }
  // Halted itself, or running inside a halted engine (EvalBreaker.h).
  bool Halted() const noexcept { return fBreaker.Halted(); }
  // The host is done with the engine (a screen closes): sets the halt flag, detaches the
  // workers and timers (none of their completions runs) and drops the host's reference. The
  // engine is freed now, or by the last worker still running script code in it, on the main
  // thread; this never waits for a worker. A host that started no worker may delete the
  // engine instead.
  void Close();
  // The value of the global variable named exactly Expression, else of the text evaluated
  // as an expression in the scope of the routine now running.
  TVariant Evaluate(const QString& Expression);
  // A routine from Text ("function ..."/"procedure ..." or a statement list); the caller
  // owns it unless AutoFree hands it to the engine.
  TScriptFunc* CreateAnonymousFunction(const QString& Text, bool AutoFree, const QString& AResultType);
  // Halt flag and requests to the running scripts; RunBreaker.h serves them.
  THtEvalBreaker& Breaker() noexcept { return fBreaker; }
  // Raises EHtScriptException: Msg + " at line %d %s" with the current line (1-based) and
  // CR LF + the call-stack text.
  [[noreturn]] void RaiseRuntimeError(const QString& Msg);

  // Line (0-based), source position and unit of the expression being evaluated.
  qint32 CurrentLine() const;
  qint32 CurrentPos() const;
  THtScriptUnit* CurrentUnit() const;
  void SetLastExecuted(qint32 pos) noexcept { RunState.DebugLastExecutedPos = pos; }

  // --- Debugger support (ScriptParserDebug.cpp) ---
  THtScriptDebuggerMode DebuggerMode() const noexcept { return fDebuggerMode.load(std::memory_order_relaxed); }
  // Tells the debugger when a pause starts (OnPause) or ends (OnResume).
  void SetDebuggerMode(THtScriptDebuggerMode mode);
  // The debugger of this engine (not owned), else the process-wide one; nullptr when none.
  THtScriptDebugger* InstanceDebugger = nullptr;
  THtScriptDebugger* Debugger() const noexcept;
  // Breakpoints by unit name; a unit this engine never saw is made empty first.
  THtBreakpoint* AddBreakPoint(const QString& AUnitName, qint32 ALine, qint32 APassCount, const QString& ACondition);
  THtBreakpoint* ToggleBreakpoint(const QString& AUnitName, qint32 ALine);
  void RemoveBreakpoint(const QString& AUnitName, qint32 ALine);
  bool HasCodeAt(const QString& AUnitName, qint32 ALine);
  // Stepping: each records where the run stands and sets its mode.
  void TraceInto();
  void StepOver();
  void RuntoCursor(const QString& AUnitName, qint32 ALine);
  void RunUntilReturn();
  void RuntoFirstLine();
  void Continue() { SetDebuggerMode(THtScriptDebuggerMode::sdmNone); }
  bool Paused() const noexcept { return DebuggerMode() == THtScriptDebuggerMode::sdmPaused; }
  // The local of that name of the innermost running routine that has one, else the global
  // variable; nullptr when neither exists.
  TExVariable* GetDebugVariable(const QString& Name);
  // Whether the breakpoint stops the run: counts the pass; from PassCount passes on a hit,
  // with a Condition only when it evaluates to true.
  bool BreakpointHit(THtBreakpoint& breakpoint);
  // The per-evaluation hook, reached only when the mode is not sdmNone or the unit has
  // breakpoints (see TScriptExpression's checkpoint gate). Pauses only with a debugger.
  void DebugCheckpoint();
  // A run-time error was met: with a debugger attached the run pauses on it.
  void DebugException();

  // What scripts reach of their engine (ScriptParserBinding.cpp).
  static const TClassInfo& ScriptClassInfo();
  // The engine's console, the variable "console" (none on the global engine).
  THtConsole* Console() const noexcept { return fConsole.get(); }

  // The files this engine's scripts opened with FileOpen (scripter/io/ScriptFileHandles.h);
  // made on first use, the rest closed with the engine.
  std::shared_ptr<TScriptFileHandles> FileHandles;

  // The engine lock: held by whichever thread runs this engine's script code, let go of
  // while it blocks (TEngineUnlock).
  THtEngineLock& Lock() noexcept { return fLock; }
  // Exchanges the run state of the thread holding the lock with state (EngineUnlock.cpp).
  void SwapRunState(THtRunState& state) noexcept;

  // --- Asynchronous routines and timers (ScriptParserThreads.cpp) ---
  // The pending workers (WorkerList.h): HtAsync lists and finds them there.
  THtWorkerList& Workers() noexcept { return fWorkers; }
  // The number of pending workers.
  qint32 ThreadCount() const;
  // The pending timers as text: "name/ms" items joined by "|", "*" when there is none.
  QString getListTimeOutEvents() const;
  // Starts the timers of such a text (see ScriptParserThreads.cpp for what is accepted).
  void setListTimeOutEvents(const QString& s);
  // Detaches every pending worker: none of their completions runs.
  void clearListTimeoutEvents();
  // A reference of a worker running script code in this engine (see Close).
  void AddRef() noexcept;
  void Release();
  // An error no caller receives: to OnScriptError, when set, and to the log. A native caller
  // that cannot take a script's error reaches it through ScriptErrorReport.h.
  void ReportScriptError(const QString& message);

  // --- State shared with the parsers and the expression evaluator ---
  std::unique_ptr<TScriptTokenizer> OwnTokenizer; // the main text's tokenizer
  TScriptTokenizer* Tokenizer = nullptr;          // current one (a unit's, a declaration's)
  // The run state of the thread that holds the lock (RunState.h): the expression being
  // evaluated, the routine being parsed or run, the call-stack lists, the error context.
  THtRunState RunState;
  bool TolerantMode = false;
  TExVariableEvents Events;     // OnGetVar / OnSetVar of every global variable
  TExVariables* Vars = nullptr; // the global variables (owned: fVars)
  THtScriptUnit* MainUnit = nullptr;
  std::unique_ptr<TScriptStatement> Tree;
  QString Script;
  QString ScriptID;
  THtGetUnitEvent OnGetUnit;
  THtScriptErrorReport OnScriptError;
  THtInterfEvent onInterf;   // copied into each new timer
  bool beginTimeout = false; // true while a timer's completion routine runs (main thread)
  THtProcList ProcList;
  qint32 ParseDepth = 0; // see TParseNesting

protected:
  struct TGlobalTag {};
  // The global engine's constructor: no global engine to consult or copy from.
  THtScriptParser(const QString& s, TGlobalTag);

private:
  friend class TParseNesting;
  void init(const QString& s);
  // Forgets the error context of the last run (line, line text, call stack): every host
  // entry starts clean.
  void clearErrorContext();
  void parseUses();
  // Files the main unit under a new name.
  void renameMainUnit(const QString& name);
  void parseDeclarations();
  // The type of a declaration at the current token (array of, class lookup): its code and
  // class; warnClass adds "Class %s not found" in tolerant mode.
  TVarType readTypeName(TScriptClass*& cls, bool warnClass);
  void parseLocalVarSection(TScriptFunc* func);

  // Halt flag and requests to the running scripts, set from any thread; before fLock, whose
  // waiters ask for the hand-over through it.
  THtEvalBreaker fBreaker;
  THtEngineLock fLock{fBreaker};
  THtWorkerList fWorkers;
  // The host's reference and one per running worker (Close, AddRef, Release).
  std::atomic<qint32> fRefs = 1;
  std::unique_ptr<THtConsole> fConsole;
  std::unique_ptr<TExVariables> fVars;
  THtScriptGlobal* fScriptGlobal = nullptr;
  QString FProgramName;
  // This engine's own classes (ClassRegistry.h).
  TScriptClassRegistry fClassRegistry;
  TScriptFunc* fFreeMethod = nullptr;
  // Objects the host published with SetObj: scripts may not free them (by serial). Each is
  // pinned process-wide as well, so that no owning list frees it either.
  QSet<quint64> fPinnedObjects;
  void pinObject(quint64 serial);
  void unpinObjects();
  struct TEventBinding {
    TObject* Object;
    quint64 Serial;
    TScriptEventSlot* Slot;
  };
  std::vector<TEventBinding> fEventBindings;
  TScriptClass* addClass(const QString& name, const TClassInfo* native);
  // A native declaration parsed; a global one joins ProcList, any other the caller owns.
  TScriptFunc* parseNative(const QString& Declaration, bool IsGlobal);
  TScriptConstTable fConsts;
  // Objects this engine frees with itself. An owning list may hold one of them as well and
  // free it first: each entry is freed only while its object (by address and serial) lives.
  struct TOwnedObject {
    TObject* Object;
    quint64 Serial;
  };
  std::vector<TOwnedObject> fScriptObjects;
  void freeScriptObjects();
  std::vector<TScriptFunc*> fLocalProcList; // routines with bodies, for Compile
  std::unordered_map<QString, std::unique_ptr<THtScriptUnit>> fUnits;
  QHash<QString, bool> fUnitsInProgress;

  // Debugger state: the mode (read at every checkpoint gate), and where the last stepping
  // command found the run (DebugState.h, seen only by the debugger support).
  std::atomic<THtScriptDebuggerMode> fDebuggerMode{THtScriptDebuggerMode::sdmNone};
  std::unique_ptr<THtDebugState> fDebugState;
  void recordDebugStep(bool withDepth);
  // The thread the engine was made on (the main thread): a pause there calls the debugger's
  // ProcessMessages; any other thread sleeps.
  const std::thread::id fOwnerThread = std::this_thread::get_id();
  friend class TDebugDisabled;
};

// The global engine: the built-in routines, classes and constants every engine sees. The host
// registers the built-in library on it (scripter/all/ScriptLibrary.h) before any script runs.
class THtScriptGlobal : public THtScriptParser {
public:
  THtScriptGlobal();

  // The type helpers that give simple values their members (nullptr until registered).
  TScriptClass* StringHelper = nullptr;
  TScriptClass* IntegerHelper = nullptr;
  TScriptClass* SingleHelper = nullptr;
  TScriptClass* DoubleHelper = nullptr;
};

// What a script's raise of an object that is no exception throws: it passes every except
// block and reaches the host, which reports it as a script error. It owns the object.
struct TScriptRaisedObject {
  std::shared_ptr<TObject> Object;
};

// Whether scripts may free object: its class and every ancestor allow it and no engine's host
// published it. Owning lists free only such objects.
bool ScriptMayFreeObject(const TObject* object);

// The global engine, made on first use with nothing registered.
THtScriptGlobal* GetScriptGlobal();

// Counts one level of parse nesting for its lifetime; "Nesting too deep" at kMaxParseNesting.
class TParseNesting {
public:
  explicit TParseNesting(THtScriptParser* parser);
  ~TParseNesting() { --fParser->ParseDepth; }
  TParseNesting(const TParseNesting&) = delete;
  TParseNesting& operator=(const TParseNesting&) = delete;

private:
  THtScriptParser* fParser;
};
