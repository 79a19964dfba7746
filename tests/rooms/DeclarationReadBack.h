// What the interpreter reads back of the registrations of some classes of the global engine,
// in order, for the golden declaration lists under data/declarations/: each class as
// "[<name>]", then its routines and its properties as registered.
#pragma once

#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <QStringList>

namespace room_test {

inline QStringList readBackClasses(const QStringList& aClasses)
{
  THtScriptParser* global = GetScriptGlobal();
  QStringList lines;
  for (const QString& name : aClasses) {
    const TScriptClass* cls = global->FindClass(name);
    if (!cls)
      continue;
    lines << u'[' + name + u']';
    for (const auto& func : cls->Methods.All())
      if (!func->Declaration.isEmpty())
        lines << func->Declaration;
    for (const auto& property : cls->Properties)
      lines << (property->Declaration.isEmpty() ? QStringLiteral("property ") + property->Name : property->Declaration);
  }
  return lines;
}

} // namespace room_test
