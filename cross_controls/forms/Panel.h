// TPanel, the container scripts group controls in, and the base of screens and game panels.
// Its native control is the program's host window (NativeHostWindow.h): transparent panels
// show their parent's background, and the window keeps an inset, a paint hook and its
// buffering flags. A panel that sizes itself (Autosize) only ever grows to hold its children.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/forms/Container.h"

class TNativeHostWindow;

// Where and how a panel starts: addPanel's arguments after the name, with its defaults.
struct TPanelPlace {
  bool Transparent = false;
  bool Visible = true;
  // All four at 0 or more (width and height above 0): absolute bounds; otherwise the panel is
  // in the flow.
  int Left = -1;
  int Top = -1;
  int Width = -1;
  int Height = -1;
};

class TPanel : public TContainer {
public:
  // 1. TContainer(aOwner, aName). 2. The native parent: the owner's native control; without
  // one, "Invalid aOwner parameter for TPanel constructor!" (the half-built panel is freed).
  // 3-11: see Panel.cpp.
  TPanel(TObject* aOwner, const QString& aName, const TPanelPlace& aPlace = {});
  // The same in a native window that no control owns (a screen's form).
  TPanel(TNativeControl& aNativeOwner, const QString& aName, const TPanelPlace& aPlace = {});

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addPanel).
  static void RegisterControlClass();

  TNativeHostWindow& HostWindow() const;
  // The inset, the four margins and the four paddings := 0 (transparent panels, card and dice
  // items).
  void ClearSpacing();
  // The window's accessible role becomes a grouping and aValue its name, with no change
  // notification; no visible text changes.
  virtual void SetCaption(const QString& aValue);

  bool GetFocusable() const override;
  void SetFocusable(bool aValue) override;
  bool GetAutosize() const override;
  void SetAutosize(bool aValue) override;
  void setFocus() override;
  // The placement, then (Autosize, visible, with children) growth to the children's extent.
  bool ApplyLayout() override;
  TColor GetbackgroundColor() const override;
  void SetbackgroundColor(TColor aColor) override;
  bool GetFocused() const override;

private:
  static TPanel* createForScript(TObject* aOwner, const QString& aName);
  // Steps 3 to 11 of the construction in the native parent.
  void Build(TNativeControl& aNativeParent, const QString& aName, const TPanelPlace& aPlace);
};
