// TLeafControl, what every leaf control shares: a named control that owns one native control
// of a leaf kind and holds no children. It builds itself in its owner's native window (the
// owner check, the component name, the native click, in the flow with margins of 1), keeps
// the Autosize flag its measurement reads, takes the focus on a shown form, and makes its
// popup menu on first use. The kinds that run the press machine (check box, button) bind the
// native key and mouse notifications only while a handler or the menu needs them.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/Control.h"

class TLeafControl : public TControl {
public:
  // The margin each edge starts with.
  static constexpr float kStartMargin = 1;

  bool GetAutosize() const override { return fAutosize; }
  void SetAutosize(bool aValue) override;
  // The native control's font size.
  int GetfontSize() const override;
  void SetfontSize(int aValue) override;
  // The named colour nearest to the native background colour.
  TColor GetbackgroundColor() const override;
  void SetbackgroundColor(TColor aColor) override;
  // The native control takes the keyboard focus when the screen's window is shown.
  void setFocus() override;
  bool GetFocused() const override;
  // On first use makes the popup menu over a native popup of the native control; then, for a
  // kind that runs the press machine, binds or unbinds the press notifications and returns
  // the base's item list; for any other kind the item list alone.
  TObject* Menu() override;
  void SetonClick(TScriptFunc* aHandler) override;
  void SetonStartLongClick(TScriptFunc* aHandler) override;
  void SetonDoubleClick(TScriptFunc* aHandler) override;

protected:
  // The construction steps before the class's own settings: TControl(aOwner, aName), the
  // native parent (or "Invalid aOwner parameter for <aClassName> constructor!"), a native
  // control of aKind named aName when given. aPressMachine: the kind runs the press machine.
  TLeafControl(TObject* aOwner, const QString& aName, TNativeKind aKind, const QString& aClassName, bool aPressMachine);
  // The steps after them: the native click to ObjClick, Autosize True, in the flow with the
  // start margins, the native parent.
  void FinishConstruction();
  // The caption from the screen's language: get(aName) when aName is given.
  QString LangCaption(const QString& aName) const;
  // The font MeasureText measures in: the native control's, or the desktop's default one.
  enum class TMeasureFont : quint8 { Own, Default };
  // When Autosize: MinWidth := TW(aWidthText) + aWidthExtra, MinHeight := TH(aHeightText) +
  // aHeightExtra, measured in aFont.
  void MeasureText(const QString& aWidthText,
                   int aWidthExtra,
                   const QString& aHeightText,
                   int aHeightExtra,
                   TMeasureFont aFont = TMeasureFont::Own);
  // MaxHeight := MinHeight (one-line controls keep their height), when MinHeight is set.
  void PinHeight();
  // MaxWidth := MinWidth, when MinWidth is set.
  void PinWidth();
  // Binds the native key and mouse notifications to the press machine while any of onClick,
  // onStartLongClick, onDoubleClick or the menu is there; unbinds them otherwise.
  void UpdatePressEvents();

private:
  TNativeControl* fNativeParent;
  bool fPressMachine;
  bool fAutosize = false;
};
