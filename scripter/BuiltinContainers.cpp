// The built-ins of the container classes: the owning object list, stack and queue, and the
// zip archive.
#include "scripter/BuiltinGroups.h"
#include "scripter/OrderedObjects.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptObjectList.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptZipFile.h"

void RegisterContainers(THtScriptGlobal& global)
{
  global.RegisterClass(TObjectList::ScriptClassInfo());
  global.RegisterClass(TObjectStack::ScriptClassInfo());
  global.RegisterClass(TObjectQueue::ScriptClassInfo());
  // The zip file's class functions are callable on the class name, with no instance.
  for (const auto& method : global.RegisterClass(TZipFile::ScriptClassInfo())->Methods.All())
    if (TZipFile::IsClassFunction(method->Name()))
      method->IsMethod = false;
}
