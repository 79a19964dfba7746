// TButton, the push button: Up and Down move the focus from it (the press machine's arrow
// navigation), its caption is the language's text of its name, and its accessible name and
// description are written with a change notification.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/LeafControl.h"

class INativeButton;

class TButton : public TLeafControl {
public:
  // TLeafControl's construction with a native push button, arrow navigation on.
  TButton(TObject* aOwner, const QString& aName);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addButton).
  static void RegisterControlClass();

  QString Caption() const;
  void SetCaption(const QString& aValue);
  INativeButton& NativeButton() const;

  // MinWidth := TW(caption) + 8, MinHeight := TH(caption) + 8 when Autosize; then MaxHeight
  // := MinHeight, and, when Autosize, MaxWidth := MinWidth: a button is as wide as its
  // caption, not stretched across the window by its container.
  void UpdateSize() override;
  // Turning Autosize off (FlexGrow above 0 does) also lets go of the width the measurement
  // pinned, so that the button can grow.
  void SetAutosize(bool aValue) override;
  // The accessible name, with a name-change notification.
  void SetaccessibilityCaption(const QString& aValue) override;
  QString GetDescription() const override;
  // The accessible description, with a description-change notification.
  void SetDescription(const QString& aValue) override;

private:
  static TButton* createForScript(TObject* aOwner, const QString& aName);
};
