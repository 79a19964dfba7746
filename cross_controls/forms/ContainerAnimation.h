// What a container needs of its animation manager, which the animation library builds: the
// manager paces the animations of the container's children on the main loop and the container
// only makes, stops and forgets it. The manager frees itself when its work ends and then tells
// the container (TContainer::ClearAnimationManager).
//
// Main thread only.
#pragma once

class TContainer;
class TCustomControl;

class IAnimationManager {
public:
  virtual ~IAnimationManager() = default;
  // Stops every animation and ends the manager.
  virtual void Stop() = 0;
  // The control takes part in no animation any more (it leaves the container or is freed).
  virtual void RemoveControl(TCustomControl& aControl) = 0;
};

// Makes the animation manager of aOwner; the animation library installs it
// (ControlClasses::SetAnimationManagerMaker). Without one, containers have no manager.
using TAnimationManagerMaker = IAnimationManager* (*)(TContainer& aOwner);

namespace ControlClasses {

void SetAnimationManagerMaker(TAnimationManagerMaker aMaker);
TAnimationManagerMaker AnimationManagerMaker();

} // namespace ControlClasses
