// What the interpreter reads back of registrations, for the goldens under data/declarations:
// the named global routines, then each named class's routines and properties in the order the
// interpreter keeps them.
#pragma once

#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <QFile>
#include <QStringList>

namespace room_test {

inline QString readBackDeclarations(const QStringList& aGlobalRoutines, const QStringList& aClasses)
{
  using namespace Qt::StringLiterals;
  THtScriptParser* global = GetScriptGlobal();
  QStringList lines;
  for (const auto& func : global->ProcList.All())
    if (aGlobalRoutines.contains(func->FunName))
      lines << func->Declaration;
  for (const QString& name : aClasses) {
    const TScriptClass* cls = global->FindClass(name);
    if (!cls)
      continue;
    lines << u"["_s + name + u"]"_s;
    for (const auto& func : cls->Methods().All())
      if (!func->Declaration.isEmpty())
        lines << func->Declaration;
    for (const auto& property : cls->Properties())
      lines << (property->Declaration.isEmpty() ? u"property "_s + property->Name : property->Declaration);
  }
  return lines.join(u'\n') + u'\n';
}

// The golden file's bytes (empty when it cannot be read).
inline QByteArray declarationsGolden(const QString& aPath)
{
  QFile golden(aPath);
  return golden.open(QIODevice::ReadOnly) ? golden.readAll() : QByteArray();
}

} // namespace room_test
