// The settings panel of the general settings' accessibility section on Qt's native controls
// on a real X server (Xvfb), with a D-Bus session and an AT-SPI session the suite starts
// itself: a screen reader (pyatspi) finds each control named by its label.
#include "tests/cross_controls/base/LeafControlFixture.h"
#include "tests/cross_controls/base/QtControlsApp.h"

#include "config/ConfigManager.h"
#include "config/GeneralSettings.h"
#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/forms/Panel.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/cross_controls/forms/FormDesktopSuite.h"
#include "tests/platform/AtSpiReader.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class ConfigPanelDesktop : public TFormDesktopSuite<> {
protected:
  static inline const QString kAppName = u"vynd-config-panel-desktop-test"_s;

  static void SetUpTestSuite()
  {
    startDesktop(kAppName);
    RegisterGlobalControlScripts(); // the containers' factories and the panels' builder
  }
  void SetUp() override
  {
    TAtSpiSuite::SetUp();
    if (HasFatalFailure())
      return;
    makeForm(u"Settings"_s, 500, 300);
    screen.Window = form.get();
    screen.Texts = {{u"blind_mode"_s, u"Blind mode"_s},
                    {u"prohibit_animation"_s, u"No animation"_s},
                    {u"speech_mode"_s, u"Speech"_s},
                    {u"live_regions"_s, u"Screen reader"_s},
                    {u"jfw_hwnd"_s, u"Virtual cursor"_s}};
    root->SetInterf(&screen);
    registerGeneralSettings({}, settings, {{u"en=English"_s}, u"en"_s}, nullptr);
  }

  leaf_fixture::TLeafScreen screen; // with the texts of the section's names
  TConfigManager settings{u"app"_s};
};

TEST_F(ConfigPanelDesktop, AccessibilitySectionNamesEachControlByItsLabel)
{
  ASSERT_NE(settings.Show(root.get(), u"accessibility"_s), nullptr);
  root->Realign();
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  ASSERT_TRUE(showActive());
  const auto tree = reader.dumpTree();
  ASSERT_TRUE(tree);
  EXPECT_EQ(*tree,
            "frame name='Settings' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  filler name='' description='' [enabled showing visible]\n"
            "    filler name='' description='' [enabled showing visible]\n"
            "      check-box name='Blind mode' description='' [checked enabled focusable focused showing visible]\n"
            "      check-box name='No animation' description='' [enabled focusable showing visible]\n"
            "      filler name='' description='' [enabled showing visible]\n"
            "        label name='Speech' description='' [enabled showing visible]\n"
            "        combo-box name='Speech' description='' [enabled focusable showing visible]\n"
            "          list name='' description='' [enabled focusable]\n"
            "            list-item name='Screen reader' description='' [enabled focusable showing visible]\n"
            "            list-item name='libtolk' description='' [enabled focusable selected showing visible]\n"
            "            list-item name='oldapi' description='' [enabled focusable showing visible]\n"
            "      check-box name='Virtual cursor' description='' [enabled focusable showing visible]");
  // The marker that ends the test: nothing the reader has not seen is left in flight.
  form->setAccName(u"Done"_s, true);
  ASSERT_TRUE(reader.waitFor(u"event name frame 'Done'"_s));
}

} // namespace
