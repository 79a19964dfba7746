// The built-ins of the container classes: the owning object list, stack and queue (the zip
// archive, which registers after them, is the io library's).
#include "scripter/BuiltinGroups.h"
#include "scripter/OrderedObjects.h"
#include "scripter/ScriptObjectList.h"
#include "scripter/ScriptParser.h"

void RegisterContainers(THtScriptGlobal& global)
{
  global.RegisterClass(TObjectList::ScriptClassInfo());
  global.RegisterClass(TObjectStack::ScriptClassInfo());
  global.RegisterClass(TObjectQueue::ScriptClassInfo());
}
