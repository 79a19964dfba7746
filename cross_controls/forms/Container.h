// TContainer, the control that holds other controls: its children in one ordered list that
// always matches the child order of its layout node, the flexbox container properties, one
// factory per control kind for scripts (ContainerScripts.cpp; kinds built elsewhere come
// through ControlClasses.h), and the layout pass of its whole subtree (Realign, in
// ContainerLayout.cpp).
//
// Invariant: the i-th child is the control whose node is the i-th child of the container's
// node. Every operation changes both together.
//
// Ownership: the container owns its children and frees them (Clear, its destruction); a child
// freed by other means (a script's Free) leaves the list from its own destructor. A child that
// a script takes out with Delete goes to the screen, which frees it when it is destroyed.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/Control.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlContainer.h"

#include <limits>
#include <memory>
#include <vector>

class IAnimationManager;

class TContainer : public TControl, public IControlContainer {
public:
  // The layout placements Realign runs before it gives up: the first and this many again.
  static constexpr int kMaxLayoutRetries = 100;
  // The minimum size of a container with no host window to take its size from.
  static constexpr int kMinHostlessSize = 50;

  // TControl(aOwner, aName); no children and no animation manager.
  TContainer(TObject* aOwner, const QString& aName);
  // 1. StopAnimation. 2. Clear, last child first. 3. The named control's destruction.
  ~TContainer() override;

  static const TClassInfo& ScriptClassInfo();

  // --- Children ---
  int Count() const { return int(fChildren.size()); }
  // The child at aIndex; nullptr outside 0..Count-1.
  TCustomControl* Children(int aIndex) const;
  // -1 when absent.
  int IndexOf(const TCustomControl* aControl) const;
  // The first child whose Name equals aName trimmed and lower-cased; nullptr when none.
  TControl* Find(const QString& aName) const;
  // Appends the control (its owner must be this container) and its node; returns it.
  TCustomControl* AddControl(std::unique_ptr<TCustomControl> aControl);
  // Inserts the control and its node at aIndex (clamped to 0..Count).
  TCustomControl* InsertControl(int aIndex, std::unique_ptr<TCustomControl> aControl);
  // Makes a control of a registered class with the factory's arguments and appends it (with
  // what the class does after); raises "Control class %s is not registered" otherwise.
  TCustomControl* AddKind(const QString& aClassName, const TControlArgs& aArgs);
  // The control leaves the children (and the animations); its node leaves the container's
  // node and stays the control's. The control is not freed: the caller takes it. Nothing
  // when it is not a child.
  std::unique_ptr<TCustomControl> Delete(TCustomControl* aControl);
  // A script's Delete: the child leaves as above and is detached (no native parent,
  // Initialized cleared, no owner, hidden); the screen keeps it and frees it when it is
  // destroyed. Nothing when it is not a child.
  void Detach(TCustomControl* aControl);
  // From the last child to the first: a container child is cleared first, the child leaves
  // the animations and is freed.
  virtual void Clear();
  // While the container or a container below it clears its children, or a control listed in
  // the subtree is in its destruction: the container is then not a script's to free (a handler
  // run on the way would free the list being walked).
  bool ChildrenGoing() const;
  // A child that is not last moves to the end of the children, its node to the end of the
  // node's children, its native control in front of its native siblings.
  void bringChildToFront(TCustomControl* aControl);

  // --- Ordering by key ---
  // The key a flexOrder or flexPriority sorts by: a negative one (no place given) counts as
  // the largest.
  static int FlexOrderKey(int aKey) { return aKey < 0 ? std::numeric_limits<int>::max() : aKey; }
  // Every child's flexOrder (flexPriority) := its position among the items that are a child
  // or name one, -1 when absent.
  void SetChildrenFlexOrder(const QList<TVariant>& aItems);
  void SetChildrenFlexPriority(const QList<TVariant>& aItems);
  // The subtree's children in flexOrder (a negative key after every other), stable.
  void SortByFlexOrder();

  // --- Layout (ContainerLayout.cpp) ---
  // Sorts, measures and lays out the subtree in the host window and places every native
  // control, repeating while a control reports it is not in place; after the first placement
  // and kMaxLayoutRetries more, raises "Control location error: " + the native name.
  virtual void Realign();
  // Places aControl and (a container) its children; false when one is not in place yet.
  bool PlaceControls(TCustomControl* aControl);
  // The control's own, then every child's in order.
  void UpdateSize() override;
  // Every game panel of the subtree, in flexPriority order, refreshes itself.
  void UpdateExPanels();
  // Card items that head a game panel and are narrower than aWidth take it as their width.
  void WidenCardItems(float aWidth);

  // --- Animation ---
  // The container's animation manager, made when absent; nullptr without an animation library.
  IAnimationManager* GetAnimationManager();
  // The container's animation manager when it has one; nullptr otherwise (nothing is made).
  IAnimationManager* AnimationManager() const { return fAnimationManager; }
  // Stops the manager, when there is one, and asks its thread to end.
  void StopAnimation();
  // Forgets the manager (it ends by itself).
  void ClearAnimationManager();

  // --- Flexbox container properties ---
  TFlexDirection FlexDirection() const;
  void SetFlexDirection(TFlexDirection aValue);
  TWrap FlexWrap() const;
  void SetFlexWrap(TWrap aValue);
  TJustify JustifyContent() const;
  void SetJustifyContent(TJustify aValue);
  TAlign AlignItems() const;
  void SetAlignItems(TAlign aValue);
  TAlign AlignContent() const;
  void SetAlignContent(TAlign aValue);
  // The edges Left, Top, Right, Bottom, Start, Stop; any value is stored in points.
  float Padding(TEdge aEdge) const;
  void SetPadding(TEdge aEdge, float aValue);

  // --- IControlContainer ---
  bool HasChildren() const override { return !fChildren.empty(); }
  int ChildCount() const override { return Count(); }
  TCustomControl* Child(int aIndex) const override { return fChildren[size_t(aIndex)].get(); }
  void DeleteChild(TCustomControl& aChild) override;
  void MoveChildTo(TCustomControl& aChild, IControlContainer& aTarget) override;
  void BringChildToFront(TCustomControl& aChild) override { bringChildToFront(&aChild); }

protected:
  // Whether Realign bounds the container by its host window's size when it does not size
  // itself; false for a container whose native control scrolls (the scroll box).
  virtual bool BoundedByHost() const { return true; }

private:
  // A child, with what else it is found once when it joins (the layout pass walks every child
  // of the screen on each pass).
  struct TChild {
    std::unique_ptr<TCustomControl> Control;
    TContainer* AsContainer = nullptr;
    TControl* AsControl = nullptr;
    TCustomControl* get() const { return Control.get(); }
  };

  static TContainer* createForScript(TObject* aOwner);
  // The position of aControl among the children; end() when absent.
  std::vector<TChild>::iterator find(const TCustomControl* aControl);
  // Appends aControl and its node to the children, whatever its owner (a move's target).
  void append(std::unique_ptr<TCustomControl> aControl);
  // PlaceControls of a control given as what it is (no casts on the way down).
  static bool placeChild(TContainer* aAsContainer, TControl* aAsControl);
  // The children that the items are or name, in the items' order (duplicates kept).
  std::vector<TCustomControl*> keyedChildren(const QList<TVariant>& aItems) const;

  std::vector<TChild> fChildren;
  // Set while Clear runs (also in the destructor).
  bool fClearing = false;
  // Made on first use; it frees itself and then clears this link.
  IAnimationManager* fAnimationManager = nullptr;
};
