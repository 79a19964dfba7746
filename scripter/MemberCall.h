// TMemberCall, one call of a class's by-name member handler: the engine, the instance, the
// member's name, its arguments, whether it is a write, and where its value goes. A handler
// answers members that no registration describes (ScriptClassInfo.h); it never pushes or pops
// cells.
#pragma once

#include "core/Variant.h"
#include "scripter/ScriptArgs.h"

#include <QString>

class THtScriptParser;
class TObject;

struct TMemberCall {
  THtScriptParser* Engine;
  // nullptr for a use through the class name.
  TObject* Instance;
  // The member's name as the script wrote it.
  const QString& Name;
  TScriptArgs Args;
  // A write: Result holds the value written.
  bool IsSetter;
  // A read or call: the member's value goes here (it holds the receiver on entry).
  TVariant& Result;

  // "Parameter count mismatch for function <Name>" unless at least n arguments were written.
  void RequireAtLeast(qint32 n) const;
  // The last n arguments, after RequireAtLeast(n): a member that reads its arguments from the
  // end passes what a longer call writes before them unread.
  TScriptArgs Last(qint32 n) const
  {
    RequireAtLeast(n);
    return Args.Last(n);
  }
  // Raises message as a script error at the call's line.
  [[noreturn]] void Fail(const QString& message) const;
};
