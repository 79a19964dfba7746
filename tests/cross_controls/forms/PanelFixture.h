// What the panel and scroll box suites share on the headless backend: a shown form with a
// root panel on it (no screen: a Realign of the root takes the 50 x 50 minimum and no
// maximum), the factories' way of adding panels and scroll boxes, and a leaf that counts the
// placement passes it takes part in.
#pragma once

#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/forms/ScrollBox.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

namespace panel_fixture {

using namespace Qt::StringLiterals;

// A named control with a plain native window that counts its placements.
class TCountedLeaf : public TControl {
public:
  TCountedLeaf(TObject* aOwner, const QString& aName, int& aPlacements)
      : TControl(aOwner, aName), fPlacements(aPlacements)
  {
    SetObj(TGuiPlatform::installed()->createNativeControl(TNativeKind::Panel));
  }
  bool ApplyLayout() override
  {
    ++fPlacements;
    return TControl::ApplyLayout();
  }

private:
  int& fPlacements;
};

class PanelFixture : public testing::Test {
protected:
  PanelFixture()
  {
    RegisterControlScripts(GetScriptGlobal());
    form->setVisible(true);
    form->setBounds(QRect(0, 0, 400, 300));
    root = std::make_unique<TPanel>(*form, u"root"_s, TPanelPlace{false, true, 0, 0, 400, 300});
  }

  static TPanel& addPanel(TContainer& to, const QString& name, const TPanelPlace& place = {})
  {
    const TControlArgs args{TVariant(name),
                            TVariant(place.Transparent),
                            TVariant(place.Visible),
                            TVariant(place.Left),
                            TVariant(place.Top),
                            TVariant(place.Width),
                            TVariant(place.Height)};
    return *static_cast<TPanel*>(to.AddKind(u"TPanel"_s, args));
  }
  static TScrollBox& addScrollBox(TContainer& to, const QString& name)
  {
    return *static_cast<TScrollBox*>(to.AddKind(u"TScrollBox"_s, {TVariant(name)}));
  }
  // A leaf of that size in the flow, counting into `placements`.
  static TCountedLeaf& addLeaf(TContainer& to, int width, int height, int& placements)
  {
    auto* leaf = static_cast<TCountedLeaf*>(to.AddControl(std::make_unique<TCountedLeaf>(&to, u"leaf"_s, placements)));
    leaf->setSize(width, height);
    return *leaf;
  }

  THeadlessGuiPlatform platform;
  std::unique_ptr<TNativeControl> form = platform.createNativeControl(TNativeKind::Form);
  std::unique_ptr<TPanel> root;
};

} // namespace panel_fixture
