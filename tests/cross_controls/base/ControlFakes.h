// Stand-ins for the controls' tests: a plain control with a native window, an auto-sizing one,
// a container that keeps its children in a list, and a screen with a focus control. They use
// the installed (headless) platform's native controls.
#pragma once

#include "config/LiveRef.h"
#include "cross_controls/base/ControlContainer.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/CustomControl.h"
#include "platform/GuiPlatform.h"

#include <algorithm>
#include <vector>

namespace control_fakes {

inline std::unique_ptr<TNativeControl> nativeControl()
{
  return TGuiPlatform::installed()->createNativeControl(TNativeKind::Panel);
}

// A control of the base class with a generic native window, as a concrete class would make it.
class TTestControl : public TCustomControl {
public:
  explicit TTestControl(TObject* aOwner) : TCustomControl(aOwner) { SetObj(nativeControl()); }
};

// A control that sizes itself until told otherwise.
class TAutoSizeControl : public TTestControl {
public:
  using TTestControl::TTestControl;
  bool GetAutosize() const override { return fAutosize; }
  void SetAutosize(bool aValue) override { fAutosize = aValue; }

private:
  bool fAutosize = true;
};

// A container as the base sees one: children in a list, their nodes under its node, their
// native windows under its own. Its destruction lets remaining children go first, so none
// keeps a link to it.
class TFakeContainer : public TTestControl, public IControlContainer {
public:
  using TTestControl::TTestControl;
  ~TFakeContainer() override
  {
    while (!fChildren.empty()) {
      TCustomControl* child = fChildren.back();
      DeleteChild(*child);
      child->setOwner(nullptr);
    }
  }

  // Appends the control and its node (a factory's append).
  void Add(TCustomControl& aChild)
  {
    aChild.PlaceNode(*FlexBox(), FlexBox()->ChildCount());
    fChildren.push_back(&aChild);
    aChild.SetParent(Obj());
  }
  const std::vector<TCustomControl*>& Children() const { return fChildren; }

  bool HasChildren() const override { return !fChildren.empty(); }
  int ChildCount() const override { return int(fChildren.size()); }
  TCustomControl* Child(int aIndex) const override { return fChildren.at(size_t(aIndex)); }
  void DeleteChild(TCustomControl& aChild) override
  {
    const auto it = std::find(fChildren.begin(), fChildren.end(), &aChild);
    if (it == fChildren.end())
      return;
    aChild.TakeNodeBack();
    fChildren.erase(it);
  }
  void MoveChildTo(TCustomControl& aChild, IControlContainer& aTarget) override
  {
    DeleteChild(aChild);
    static_cast<TFakeContainer&>(aTarget).Add(aChild);
  }
  void BringChildToFront(TCustomControl& aChild) override
  {
    const auto it = std::find(fChildren.begin(), fChildren.end(), &aChild);
    if (it == fChildren.end() || it + 1 == fChildren.end())
      return;
    fChildren.erase(it);
    fChildren.push_back(&aChild);
    aChild.FlexBox()->bringToFront();
    aChild.Obj()->bringToFront();
  }

private:
  std::vector<TCustomControl*> fChildren;
};

// A screen: a container that is its own screen when no control owns it. Its window is its
// own native control.
class TFakeScreen : public IControlScreen, public TFakeContainer {
public:
  explicit TFakeScreen(TObject* aOwner = nullptr) : TFakeContainer(aOwner) { SetOwnScreen(this); }
  // The detached controls that still live go with the screen.
  ~TFakeScreen() override
  {
    for (const TLiveRef<TCustomControl>& detached : fDetached)
      delete detached.get();
  }
  bool Destroyed() const override { return false; }
  TNativeControl* Form() const override { return Obj(); }
  TNativeControl* ContainerWindow() const override { return FormContainer; }
  void KeepDetached(TCustomControl& aControl) override { fDetached.emplace_back(&aControl); }
  TCustomControl* GetFocusControl() const override { return fFocusControl; }
  void setSoftFocusControl(TCustomControl* aControl) override { fFocusControl = aControl; }
  void ClearActiveControl() override { ++ActiveControlClears; }
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override
  {
    Announcements.push_back(aText + u'|' + QString::number(aLifetime) + u'|' + (aInterupt ? u"interrupt" : u"queue"));
  }

  // The form's Container window; none unless a test gives one.
  TNativeControl* FormContainer = nullptr;
  // What the screen was asked, in order.
  int ActiveControlClears = 0;
  std::vector<QString> Announcements;

private:
  TCustomControl* fFocusControl = nullptr;
  std::vector<TLiveRef<TCustomControl>> fDetached;
};

} // namespace control_fakes
