// Animated screens for a test: while a TAnimationsOn lives, screens make the animation library's
// real managers; the other suites of the same executable keep screens without one (no card is
// animated there).
//
// Main thread only.
#pragma once

#include "cross_controls/forms/ContainerAnimation.h"
#include "media/AnimationManager.h"
#include "scripter/ScriptParser.h"

namespace card_animation_test {

class TAnimationsOn {
public:
  TAnimationsOn() : fKept(ControlClasses::AnimationManagerMaker())
  {
    static const TAnimationManagerMaker maker = [] {
      const TAnimationManagerMaker kept = ControlClasses::AnimationManagerMaker();
      RegisterAnimationScripts(GetScriptGlobal());
      const TAnimationManagerMaker made = ControlClasses::AnimationManagerMaker();
      ControlClasses::SetAnimationManagerMaker(kept);
      return made;
    }();
    ControlClasses::SetAnimationManagerMaker(maker);
  }
  ~TAnimationsOn() { ControlClasses::SetAnimationManagerMaker(fKept); }
  TAnimationsOn(const TAnimationsOn&) = delete;
  TAnimationsOn& operator=(const TAnimationsOn&) = delete;

private:
  TAnimationManagerMaker fKept;
};

} // namespace card_animation_test
