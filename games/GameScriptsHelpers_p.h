// What the game classes' by-name handlers share: the hand-over of a name they do not take to
// the nearest ancestor's handler. Main thread only.
#pragma once

#include "scripter/MemberCall.h"
#include "scripter/ScriptClassInfo.h"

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

} // namespace game_scripts
