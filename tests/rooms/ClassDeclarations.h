// What the interpreter reads back of script classes' registrations, for the golden lists under
// data/declarations: per class, "[<class>]", then its routines' declarations and its
// properties (a property without a declaration as "property <name>"), in registration order.
#pragma once

#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <QStringList>

namespace room_test {

// The lines of the classes that are registered on the global scope, in the order given.
inline QStringList classDeclarations(const QStringList& aClasses)
{
  THtScriptParser* global = GetScriptGlobal();
  QStringList lines;
  for (const QString& name : aClasses) {
    const TScriptClass* cls = global->FindClass(name);
    if (!cls)
      continue;
    lines << QStringLiteral("[") + name + QStringLiteral("]");
    for (const auto& func : cls->Methods.All())
      if (!func->Declaration.isEmpty())
        lines << func->Declaration;
    for (const auto& property : cls->Properties)
      lines << (property->Declaration.isEmpty() ? QStringLiteral("property ") + property->Name : property->Declaration);
  }
  return lines;
}

} // namespace room_test
