// The least screen a card table needs on a real backend: a panel on a form that is its own
// screen, so that controls on it take the native focus (a control focuses only on the shown
// form of its screen) and the panels' soft focus control is kept.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/forms/Panel.h"

class TCardTableScreen : public TPanel, public IControlScreen {
public:
  TCardTableScreen(TNativeControl& aForm, int aWidth, int aHeight)
      : TPanel(aForm, QStringLiteral("table"), TPanelPlace{false, true, 0, 0, aWidth, aHeight}), fForm(aForm)
  {
    SetOwnScreen(this);
  }
  bool Destroyed() const override { return false; }
  TNativeControl* Form() const override { return &fForm; }
  TCustomControl* GetFocusControl() const override { return fSoftFocus.get(); }
  void setSoftFocusControl(TCustomControl* aControl) override { fSoftFocus.reset(aControl); }
  void ClearActiveControl() override {}
  void Announcement(const QString&, int, bool) override {}
  void KeepDetached(TCustomControl&) override {}

private:
  TNativeControl& fForm;
  TLiveRef<TCustomControl> fSoftFocus;
};
