// What the game classes' script tables share: the hand-over of a name their by-name handler
// does not take to the nearest ancestor's handler, and the script-function properties (a
// routine or nil). Main thread only.
#pragma once

#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "scripter/EventAdapters.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptFunc.h"

namespace game_scripts {

// The engine offers a name to the nearest class with a handler only; a game class passes what
// it does not take on to its parent's.
inline bool inheritedHandler(const TClassInfo& own, TMemberCall& call)
{
  for (const TClassInfo* up = own.Parent; up; up = up->Parent)
    if (up->Handler)
      return up->Handler(call);
  return false;
}

// A script-function property over the slot Slot of C: its routine, or nil.
template <class C, TScriptEventSlot C::*Slot> TVariant readRoutine(TObject* self)
{
  return VarFromObject((static_cast<C*>(self)->*Slot).Func());
}
// Binds a routine; any other value clears the slot.
template <class C, TScriptEventSlot C::*Slot> void writeRoutine(TObject* self, const TVariant& value)
{
  auto* func = dynamic_cast<TScriptFunc*>(VarToObject(value));
  callOnMainThread(runningEngine(), [&] {
    TScriptEventSlot& slot = static_cast<C*>(self)->*Slot;
    if (func)
      slot.Bind(func);
    else
      slot.Clear();
  });
}

} // namespace game_scripts
