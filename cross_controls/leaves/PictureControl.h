// TPictureControl, what the paint box and the image share: a leaf control with no margins
// that clicks through its native click alone, and binds the native mouse-down and mouse-up
// to the press handlers only while a long-click or double-click handler or its popup menu
// needs them (the mouse wiring, redone after every event writer and every Menu call).
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/LeafControl.h"

class TPictureControl : public TLeafControl {
public:
  // On the first call makes the popup menu over a native popup of the native control; then
  // the mouse wiring, and the base's item list.
  TObject* Menu() override;
  void SetonClick(TScriptFunc* aHandler) override;
  void SetonStartLongClick(TScriptFunc* aHandler) override;
  void SetonDoubleClick(TScriptFunc* aHandler) override;
  // Whether the native mouse-down and mouse-up are bound now.
  bool MouseWired() const;

protected:
  TPictureControl(TObject* aOwner, const QString& aName, TNativeKind aKind, const QString& aClassName);
  // TLeafControl's steps after construction, with all four margins 0.
  void FinishPictureConstruction();

private:
  void UpdateMouseWiring();
};
