// The built-ins of the container classes: the owning object list, stack and queue (the zip
// archive, which registers after them, is the io library's).
#include "scripter/ScriptParser.h"
#include "scripter/lib/LibGroups.h"
#include "scripter/lib/OrderedObjects.h"
#include "scripter/lib/ScriptObjectList.h"

void RegisterContainers(THtScriptGlobal& global)
{
  global.RegisterClass(TObjectList::ScriptClassInfo());
  global.RegisterClass(TObjectStack::ScriptClassInfo());
  global.RegisterClass(TObjectQueue::ScriptClassInfo());
}
