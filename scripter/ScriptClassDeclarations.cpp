// The member listing of a script class for editor completion.
#include "scripter/ScriptClass.h"

#include "scripter/ScriptFunc.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// A property's accessor routines ("Name", "Name__set", the default property's "[") are
// listed through the property, not as routines of their own.
bool isAccessor(const TScriptClass& cls, const TScriptFunc* func)
{
  if (func->FunName.contains(u"__"_s) || func->FunName.startsWith(u'['))
    return true;
  for (const std::unique_ptr<THtClassProperty>& property : cls.Properties())
    if (property->Getter == func || property->Setter == func)
      return true;
  return false;
}

} // namespace

void TScriptClass::GetDeclarations(QStringList& L, bool ClassMethods, const QString& Filter) const
{
  const QString filter = Filter.toLower();
  for (const TScriptClass* cls = this; cls; cls = cls->Parent) {
    for (const std::unique_ptr<TScriptFunc>& func : cls->Methods().All()) {
      if (func->Declaration.isEmpty() || !func->FunName.startsWith(filter) || isAccessor(*cls, func.get()))
        continue;
      if (ClassMethods && func->IsMethod && !func->IsConstructor)
        continue;
      L.append(func->Declaration);
    }
    if (ClassMethods)
      continue;
    for (const std::unique_ptr<THtClassProperty>& property : cls->Properties())
      if (property->LName.startsWith(filter))
        L.append(u"property "_s + (property->Declaration.isEmpty() ? property->Name : property->Declaration));
  }
}
