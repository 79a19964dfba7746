// TCheckBox, the check box: its value is the native check state. A user's toggle goes through
// the press machine when a handler or the menu is there (the native toggle is undone and Click
// toggles again with onClick), and stands by itself when none is (a settings panel's handler,
// when the control has one, then reads the new state); a state written by the program stays
// and runs no event.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/LeafControl.h"

class INativeCheckBox;

class TCheckBox : public TLeafControl {
public:
  // TLeafControl's construction with a native check box; the state starts as aChecked, the
  // caption is the language's text of aName when aName is given.
  TCheckBox(TObject* aOwner, const QString& aName, bool aChecked);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addCheckBox).
  static void RegisterControlClass();

  QString Caption() const;
  void SetCaption(const QString& aValue);
  bool GetChecked() const;
  // The program's write: the state stays, no event runs.
  void SetChecked(bool aValue);

  // MinWidth := TW(caption + "**") + 4, MinHeight := TH(caption) + 8 when Autosize; then
  // MaxHeight := MinHeight.
  void UpdateSize() override;
  // Toggles the state, then the base Click (onClick), or without onClick the settings
  // panel's handler; nothing while the control toggles itself.
  void Click() override;
  // With a handler or the menu: the native toggle is undone and the press machine decides;
  // without, the toggle stands and nothing runs.
  void ObjClick() override;

private:
  static TCheckBox* createForScript(TObject* aOwner, const QString& aName, bool aChecked);
  INativeCheckBox& NativeCheckBox() const;
  // Sets the native state with fToggling set.
  void SetNativeState(bool aValue);
  bool HasPressHandling() const;

  // Set while the control itself changes the native state.
  bool fToggling = false;
};
