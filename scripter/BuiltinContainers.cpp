// The built-ins of the container classes: the owning object list, stack and queue.
#include "scripter/OrderedObjects.h"
#include "scripter/ScriptObjectList.h"
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterContainers()
{
  RegisterClass(TObjectList::ScriptClassInfo());
  RegisterClass(TObjectStack::ScriptClassInfo());
  RegisterClass(TObjectQueue::ScriptClassInfo());
}
