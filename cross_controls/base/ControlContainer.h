// What a control needs of the container that owns it: its children in order (the focus
// search walks them), leaving them, moving into another container and coming to the front.
// The container control implements it.
//
// Main thread only.
#pragma once

class TCustomControl;

class IControlContainer {
public:
  virtual ~IControlContainer() = default;
  virtual bool HasChildren() const = 0;
  virtual int ChildCount() const = 0;
  // The child at aIndex, 0 <= aIndex < ChildCount().
  virtual TCustomControl* Child(int aIndex) const = 0;
  // The child leaves the children and its node leaves the container's node (the control keeps
  // its node, see TCustomControl::TakeNodeBack); the child itself is not freed. Nothing when
  // there are no children.
  virtual void DeleteChild(TCustomControl& aChild) = 0;
  // Takes the child and its node out of this container and appends both to aTarget (callers
  // ask only a container that has children).
  virtual void MoveChildTo(TCustomControl& aChild, IControlContainer& aTarget) = 0;
  // Moves the child to the end of the children, its node to the end of the node's children
  // and its native control in front of its native siblings; nothing when it is already last.
  virtual void BringChildToFront(TCustomControl& aChild) = 0;
};
