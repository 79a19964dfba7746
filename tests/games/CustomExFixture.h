// What the game panel suites share on the headless recording backend: a shown form with a fake
// game room screen (a panel that is its own screen, records its soft focus control and may show
// a status button text), a game panel between two plain focusable panels, and items whose
// position text is "i of n".
#pragma once

#include "appcore/CoreGlobals.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlScripts.h"
#include "games/CustomExItem.h"
#include "games/CustomExPanel.h"
#include "games/GameRoomLinks.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GamePanelProbe.h"
#include "tests/games/cards/CardTableScreen.h"

#include <gtest/gtest.h>

namespace custom_ex_fixture {

using namespace Qt::StringLiterals;

// A game room screen as the panels see it: its status button shows StatusText (empty: none).
class TFakeRoomScreen : public TCardTableScreen, public IGameStatusButton {
public:
  explicit TFakeRoomScreen(TNativeControl& aForm) : TCardTableScreen(aForm, 400, 300) {}
  QString statusButtonText() const override { return StatusText; }
  void focusStatusButton() override { StatusButton->setFocus(); }

  QString StatusText;
  TPanel* StatusButton = nullptr;
};

// An item whose position text is its place among n, and which counts its selection toggles.
class TTestItem : public TCustomExItem {
public:
  TTestItem(TCustomExPanel* aOwner, int aIndex, int aCount)
      : TCustomExItem(aOwner), fPosition(QStringLiteral("%1 of %2").arg(aIndex + 1).arg(aCount))
  {}
  QString positionText() override { return fPosition; }
  void toggleSelected() override { ++Toggles; }
  int Toggles = 0;

private:
  QString fPosition;
};

class CustomExFixture : public testing::Test {
protected:
  CustomExFixture()
  {
    RegisterControlScripts(GetScriptGlobal());
    form->setVisible(true);
    form->setBounds(QRect(0, 0, 400, 300));
    screen = std::make_unique<TFakeRoomScreen>(*form);
    before = addPlain(u"before"_s);
    panel = static_cast<TCustomExPanel*>(
        screen->AddControl(std::make_unique<TCustomExPanel>(screen.get(), u"hand"_s, nullptr, false)));
    after = addPlain(u"after"_s);
    screen->StatusButton = addPlain(u"status"_s);
    gAnnounceCounter = 1;
  }
  ~CustomExFixture() override { gAnnounceCounter = 1; }

  TPanel* addPlain(const QString& aName)
  {
    auto* made = static_cast<TPanel*>(screen->AddControl(std::make_unique<TPanel>(screen.get(), aName)));
    made->SetFocusable(true);
    return made;
  }
  // n items captioned card1 .. cardn.
  void fill(int aCount)
  {
    for (int i = 0; i < aCount; ++i) {
      auto* item = static_cast<TTestItem*>(panel->AddControl(std::make_unique<TTestItem>(panel, i, aCount)));
      item->SetCaption(QStringLiteral("card%1").arg(i + 1));
      items.push_back(item);
    }
  }
  THeadlessNativeControl& native(const TCustomControl& aControl) const
  {
    return static_cast<THeadlessNativeControl&>(*aControl.Obj());
  }
  // The key goes to the control that has the focus; what the handlers left of it.
  quint16 press(quint16 aKey, TShiftState aShift = 0) { return game_panel_probe::press(platform, aKey, aShift); }
  int beeps() { return platform.desktopDialogs().beeps(); }
  QString nameOf(const TCustomControl& aControl) const { return game_panel_probe::nameOf(aControl); }
  // The name-change events raised for the control since the events were last cleared.
  int nameEvents(const TCustomControl& aControl) const { return game_panel_probe::nameEvents(platform, aControl); }
  bool focused(const TCustomControl& aControl) const { return aControl.Obj()->hasFocus(); }

  THeadlessGuiPlatform platform;
  std::unique_ptr<TNativeControl> form = platform.createNativeControl(TNativeKind::Form);
  std::unique_ptr<TFakeRoomScreen> screen;
  TPanel* before = nullptr;
  TCustomExPanel* panel = nullptr;
  TPanel* after = nullptr;
  std::vector<TTestItem*> items;
};

} // namespace custom_ex_fixture
