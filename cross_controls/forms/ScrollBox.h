// TScrollBox, the container whose content scrolls: its layout node lets the content overflow,
// and its placement shows the vertical bar the first time a child does not fit, widening the
// right padding by the bar's width and asking for one more pass. The bar then stays (scripts
// may hide it). Game panels scroll a child into view through it.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/forms/Container.h"

class INativeScrollBox;

class TScrollBox : public TContainer {
public:
  // The width the vertical bar takes once the placement shows it.
  static constexpr int kVertScrollBarSize = 16;
  // The padding each edge starts with.
  static constexpr float kStartPadding = 1;

  // 1. TContainer(aOwner, aName). 2. The native parent: the owner's native control; without
  // one, "Invalid aOwner parameter for TScrollBox constructor!". 3-8: see ScrollBox.cpp.
  TScrollBox(TObject* aOwner, const QString& aName);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addScrollBox).
  static void RegisterControlClass();

  INativeScrollBox& NativeScrollBox() const;
  // Scrolls so that aControl's native control is visible; the window repaints at once.
  void ScrollInView(TCustomControl* aControl);

  bool GetFocusable() const override;
  void SetFocusable(bool aValue) override;
  void setFocus() override;
  // The placement, then the vertical bar for the first child out of the box (see the .cpp).
  bool ApplyLayout() override;
  TColor GetbackgroundColor() const override;
  void SetbackgroundColor(TColor aColor) override;

protected:
  // Its content scrolls: the host's size does not bound it.
  bool BoundedByHost() const override { return false; }

private:
  static TScrollBox* createForScript(TObject* aOwner, const QString& aName);
};
