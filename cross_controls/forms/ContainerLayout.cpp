// TContainer's layout pass (Realign and PlaceControls), the measuring of the subtree, and the
// two walks over the game panels of the subtree.
#include "cross_controls/forms/Container.h"

#include "config/LiveRef.h"
#include "core/Exception.h"
#include "core/TypeCast.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/GameControl.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether a host window lays out containers inside it (panels' host windows, plain native
// panels), so that a container takes its size from it.
bool sizesContainers(const TNativeControl& host)
{
  return host.kind() == TNativeKind::Panel || host.kind() == TNativeKind::Layout;
}

TContainer* layoutContainerOf(TCustomControl* control)
{
  return cachedCast<TContainer>(control);
}

} // namespace

// Realign:
// 1. Sort the subtree by flexOrder; measure it.
// 2. The host: the owner's native control, else the Container window of the screen's form.
// 3-5. Minimum kMinHostlessSize square; in a host that sizes containers (unless the container
//    sizes itself or scrolls), exactly the host's size less the own host window's inset on
//    each side (minimum and maximum).
// 6. Lay the node out.
// 7. The host becomes the native parent (the first time only).
// 8. Place every control; while one is not in place, lay out and place again, at most
//    kMaxLayoutRetries times after the first.
void TContainer::Realign()
{
  assertControlThread();
  // 1.
  SortByFlexOrder();
  UpdateSize();
  // 2.
  TNativeControl* host = nullptr;
  if (TCustomControl* owner = Owner())
    host = owner->Obj();
  else if (IControlScreen* screen = Interf())
    host = screen->ContainerWindow();
  // 3, 4.
  float w = kMinHostlessSize, h = kMinHostlessSize;
  TFlexBox& node = *FlexBox();
  if (host && !GetAutosize() && BoundedByHost() && sizesContainers(*host)) {
    const int inset = Obj() ? Obj()->inset() : 0;
    w = float(host->bounds().width() - 2 * inset);
    h = float(host->bounds().height() - 2 * inset);
    node.SetMaxWidth(TValue(w, TUnit::Point));
    node.SetMaxHeight(TValue(h, TUnit::Point));
  }
  // 5, 6.
  node.SetMinWidth(TValue(w, TUnit::Point));
  node.SetMinHeight(TValue(h, TUnit::Point));
  node.CalculateLayout();
  // 7. (Without a host the native parent stays as it is.)
  if (host)
    SetParent(host);
  // 8.
  int retries = 0;
  while (!PlaceControls(this)) {
    if (++retries > kMaxLayoutRetries)
      throw Exception(QStringLiteral("Control location error: ") + (Obj() ? Obj()->componentName() : QString()));
    node.CalculateLayout();
  }
}

bool TContainer::PlaceControls(TCustomControl* aControl)
{
  assertControlThread();
  return placeChild(layoutContainerOf(aControl), cachedCast<TControl>(aControl));
}

bool TContainer::placeChild(TContainer* aAsContainer, TControl* aAsControl)
{
  if (aAsContainer) {
    // The children in order; the first not in place stops the rest until the next pass.
    for (size_t i = 0; i < aAsContainer->fChildren.size(); ++i) {
      const TChild& child = aAsContainer->fChildren[i];
      TContainer* childContainer = child.AsContainer;
      TControl* childControl = child.AsControl;
      child.get()->SetParent(aAsContainer->Obj());
      if (!placeChild(childContainer, childControl))
        return false;
    }
  }
  return !aAsControl || aAsControl->ApplyLayout();
}

void TContainer::UpdateSize()
{
  assertControlThread();
  TControl::UpdateSize();
  for (int i = 0; i < Count(); ++i)
    Child(i)->UpdateSize();
}

namespace {

// The game panels of the subtree below container, depth first, each before its own subtree.
void collectGamePanels(const TContainer& container, std::vector<TLiveRef<TCustomControl>>& panels)
{
  for (int i = 0; i < container.Count(); ++i) {
    TCustomControl* child = container.Child(i);
    if (dynamic_cast<IGamePanel*>(child))
      panels.emplace_back(child);
    if (const TContainer* inner = layoutContainerOf(child))
      collectGamePanels(*inner, panels);
  }
}

} // namespace

void TContainer::UpdateExPanels()
{
  assertControlThread();
  std::vector<TLiveRef<TCustomControl>> panels;
  collectGamePanels(*this, panels);
  std::stable_sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) {
    return FlexOrderKey(a.get()->flexPriority()) < FlexOrderKey(b.get()->flexPriority());
  });
  // A panel's update may free another panel: a freed one is skipped.
  for (const TLiveRef<TCustomControl>& panel : panels)
    if (auto* gamePanel = panel.as<IGamePanel>())
      gamePanel->Update(false);
}

void TContainer::WidenCardItems(float aWidth)
{
  assertControlThread();
  for (int i = 0; i < Count(); ++i) {
    TCustomControl* child = Child(i);
    TContainer* inner = layoutContainerOf(child);
    if (inner && dynamic_cast<IGamePanel*>(child) && inner->Count() > 0) {
      TCustomControl* first = inner->Child(0);
      const auto* item = dynamic_cast<const IGameItem*>(first);
      if (item && item->IsCardItem() && std::trunc(first->SizeLimit(TSizeLimit::MinWidth)) < std::trunc(aWidth)) {
        first->SetSizeLimit(TSizeLimit::MinWidth, aWidth);
        first->SetSizeLimit(TSizeLimit::MaxWidth, aWidth);
        continue;
      }
    }
    if (inner)
      inner->WidenCardItems(aWidth);
  }
}
