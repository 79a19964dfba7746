// TScriptFunc, everything a script can call: routines written in the script, magic routines
// whose native body reads the run stack, native routines and external declarations. Run() is
// the one entry of every call.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"
#include "scripter/ExVariables.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptContext.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class THtScriptParser;
class THtScriptUnit;
class TScriptClass;
class TScriptExpression;
class TScriptStatementSequence;

// The native body of a magic routine: its arguments are the ParamCount cells of Params ending at
// StackTop, already evaluated (read them through TScriptArgs or TMagicArgs); it writes its value
// (if any) into Res.
using TMagicFunc =
    void (*)(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);

// The native caller of a routine bound to a declaration (receiver, stack, top, count, result).
using TCallPascalFunc =
    std::function<void(TObject* AObject, TScriptStack& Params, qint32 StackTop, qint32 AParamCount, TVariant& Res)>;

// A routine takes at most this many parameters: the fixed parameter array of the engine's
// native callers has this size, and "Too many parameters" guards it.
inline constexpr qint32 kMaxParams = 30;

struct TFuncParam {
  TVarType ParamType = 0; // 0x2000 | element code for an array parameter; 0 while untyped
  TScriptClass* ParamClass = nullptr;
  QString Name;
  bool VarFlag = false;  // the caller's cell receives the final value
  TVariant DefaultValue; // Empty when none was declared
};

class TScriptFunc : public TObject {
public:
  explicit TScriptFunc(bool AIsExternal = false);
  TScriptFunc(const TScriptFunc&) = delete;
  TScriptFunc& operator=(const TScriptFunc&) = delete;
  ~TScriptFunc() override;

  const QString& Name() const noexcept { return fName; }
  // Sets the name as written and FunName, its case-folded key.
  void SetName(const QString& name);
  // SetName with the name's case-folded form (foldCase(name)) already at hand.
  void SetName(const QString& name, const QString& folded);

  TScriptStatementSequence* Body() const noexcept { return fBody.get(); }
  void SetBody(std::unique_ptr<TScriptStatementSequence> body);

  // Performs one call: arguments are TScriptArgs(Stack, StackTop, AParamCount); AObject
  // is the receiver of a member call (nullptr otherwise). The stack is left untouched.
  void Run(THtScriptParser* Sender,
           TObject* AObject,
           TScriptStack& Stack,
           qint32 StackTop,
           qint32 AParamCount,
           TVariant& Res);

  // Binds the expressions of the body.
  void Compile();

  // Editor support: the expression and item of the body at scriptPos (StatementsWalk.cpp).
  bool FindExpression(qint32 scriptPos, TScriptExpression*& Ex, qint32& ItemIndex) const;

  // Appends a parameter (untyped) and gives its index; "Too many parameters" is the
  // declaration parser's check, made before.
  qint32 AddParam(const QString& name, bool varFlag);
  // The index of the local (parameters included) of that name; -1 when none.
  qint32 LocalIndex(const QString& name) const;

  bool IsExternal;
  TMagicFunc MagicFunc = nullptr;
  TCallPascalFunc PascalCaller;       // native routines; empty until a registration fills it
  TNativeThunk NativeThunk = nullptr; // a described or registered method or constructor
  TScriptClass* OwnerClass = nullptr; // the class whose method list holds it
  TObject* ObjectPtr = nullptr;
  QString FunName;
  QString DllName;
  // Template cells: the parameters, then "result" when there is a result type, then the
  // locals of the var sections. Each call works on a frame of copies (ScriptContext.h).
  TExVariables LocalVars;
  QList<TVariant> LocalVarsValues; // initial value of each local by cell index; Empty: none
  THtScriptParser* Owner = nullptr;
  bool AutoFreeResult = false;
  QString Declaration;
  QString Description;
  THtScriptUnit* ScriptUnit = nullptr;
  qint32 DeclarationLine = 0;
  qint32 ImplementationLine = 0;
  bool IsPublic = false;
  bool IsConstructor = false;
  bool IsDestructor = false;
  bool IsMethod = false;
  qint32 ParamCount = 0;
  qint32 MinParamCount = 0;
  TVarType ResultType = 0;
  TScriptClass* ResultClass = nullptr;
  // The declared parameters, ParamCount of them; a magic routine's count of blank records
  // (its registration gives a count, not a declaration). Sized by the declaration: most
  // routines take a few, and every routine of every registered library has this list.
  std::vector<TFuncParam> Params;

private:
  // Runs the body on a new frame: parameters from the arguments or defaults, locals reset,
  // var parameters copied back to the argument cells.
  void CallScriptBody(TEvalContext& context, TScriptStack& Stack, qint32 StackTop, qint32 AParamCount, TVariant& Res);
  // A thunk-bound routine: each argument as a value of its declared type, var arguments
  // written back into the caller's cells (NativeCaller.cpp).
  void CallThunk(THtScriptParser* Sender,
                 TObject* AObject,
                 TScriptStack& Stack,
                 qint32 StackTop,
                 qint32 AParamCount,
                 TVariant& Res);
  void CallNative(THtScriptParser* Sender,
                  TObject* AObject,
                  TScriptStack& Stack,
                  qint32 StackTop,
                  qint32 AParamCount,
                  TVariant& Res);

  QString fName;
  std::unique_ptr<TScriptStatementSequence> fBody;
};
