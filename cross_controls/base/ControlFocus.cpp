// TControl's focus search: the next or previous control in tab order through the control
// tree, and FindSibling.
//
// A candidate qualifies when it is enabled, visible and focusable. A control can be entered
// when it is a container with at least one child that is neither a game panel nor a game item.
// The walk goes through the owner's children from the control on, wrapping at the end (after
// climbing to the owner's own siblings when the owner has a container owner); an entered
// container is descended to its first (last) child. Each step is one call of the search on
// another control.
//
// Deviations, so that every search ends:
// - a control its owner does not list (made with an owner, never added) is its own result;
// - a step that would repeat a step still running in the same search (same control, same
//   flags: it could only come back to itself) finds nothing, and the running step goes on.
#include "cross_controls/base/Control.h"

#include "cross_controls/base/ControlContainer.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/GameControl.h"

#include <algorithm>
#include <vector>

namespace {

IControlContainer* containerOf(const TCustomControl* control)
{
  return control ? dynamic_cast<IControlContainer*>(const_cast<TCustomControl*>(control)) : nullptr;
}

bool qualifies(const TCustomControl* control)
{
  return control->Enabled() && control->Visible() && control->GetFocusable();
}

bool canEnter(const TCustomControl* control)
{
  const IControlContainer* container = containerOf(control);
  return container && !dynamic_cast<const IGameControl*>(control) && container->ChildCount() > 0;
}

int indexIn(const IControlContainer& container, const TCustomControl* control)
{
  for (int i = 0; i < container.ChildCount(); ++i)
    if (container.Child(i) == control)
      return i;
  return -1;
}

// One search, forward or backward, with the steps it is running.
class TFocusSearch {
public:
  explicit TFocusSearch(bool aForward) : fForward(aForward) {}

  TCustomControl* step(TCustomControl* aControl, bool aFlat, bool aNoClimb)
  {
    const TStep key{aControl, aFlat, aNoClimb};
    if (std::find(fRunning.begin(), fRunning.end(), key) != fRunning.end())
      return nullptr;
    fRunning.push_back(key);
    TCustomControl* found = walk(aControl, aFlat, aNoClimb);
    fRunning.pop_back();
    return found;
  }

private:
  struct TStep {
    TCustomControl* Control;
    bool Flat, NoClimb;
    bool operator==(const TStep&) const = default;
  };

  // Climbs to the owner's next (previous) sibling; nullptr when that finds nothing new.
  TCustomControl* climb(TCustomControl* owner, bool aFlat)
  {
    TCustomControl* found = step(owner, aFlat, false);
    return found != owner ? found : nullptr;
  }

  TCustomControl* walk(TCustomControl* aControl, bool aFlat, bool aNoClimb)
  {
    // 1, 2. The owner's children and the control's place among them.
    TCustomControl* owner = aControl->Owner();
    const IControlContainer* container = containerOf(owner);
    if (!container)
      return aControl;
    const int count = container->ChildCount();
    const int i0 = indexIn(*container, aControl);
    if (i0 < 0)
      return aControl;
    const bool ownerHasContainerOwner = containerOf(owner->Owner()) != nullptr;
    // 3. From the last (first) child, the search goes on after the owner.
    const int edge = fForward ? count - 1 : 0;
    if (i0 == edge && !aFlat && !aNoClimb && ownerHasContainerOwner)
      if (TCustomControl* found = climb(owner, aFlat))
        return found;
    // 5. The owner's children from the control on, wrapping around.
    int i = i0;
    do {
      i += fForward ? 1 : -1;
      if (i == count || i < 0) {
        if (!aFlat && ownerHasContainerOwner)
          if (TCustomControl* found = climb(owner, aFlat))
            return found;
        i = fForward ? 0 : count - 1;
      }
      TCustomControl* c = container->Child(i);
      if (aFlat || !canEnter(c)) {
        if (qualifies(c))
          return c;
        continue;
      }
      while (canEnter(c)) {
        const IControlContainer* inner = containerOf(c);
        c = inner->Child(fForward ? 0 : inner->ChildCount() - 1);
      }
      if (qualifies(c))
        return c;
      if (TCustomControl* found = step(c, aFlat, false); found && found != c)
        return found;
    } while (i != i0);
    // 6.
    return aControl;
  }

  const bool fForward;
  std::vector<TStep> fRunning;
};

} // namespace

TCustomControl* TControl::NextFocusable(TCustomControl* aControl, bool aFlat, bool aNoClimb)
{
  assertControlThread();
  return aControl ? TFocusSearch(true).step(aControl, aFlat, aNoClimb) : nullptr;
}

TCustomControl* TControl::PrevFocusable(TCustomControl* aControl, bool aFlat, bool aNoClimb)
{
  assertControlThread();
  return aControl ? TFocusSearch(false).step(aControl, aFlat, aNoClimb) : nullptr;
}

TCustomControl* TControl::FindSibling(const TNativeControl* aObj) const
{
  assertControlThread();
  const IControlContainer* container = containerOf(Owner());
  if (!container)
    return nullptr;
  for (int i = 0; i < container->ChildCount(); ++i)
    if (container->Child(i)->Obj() == aObj)
      return container->Child(i);
  return nullptr;
}
