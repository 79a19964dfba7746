// A room prepared and run by a blind user, read by Orca, in English and in Russian: the demo
// room opened from the fixture dialog lands on its settings panel, whose controls Tab and
// Shift+Tab reach round and Orca reads by their translated names; the panel's done button (Enter) starts the room in
// the same window; F2 makes the program say the status text again, Alt+F2 walks back through
// the room's earlier texts (its done procedure keeps two) to the end of its history, and the
// menu bar, entered with F10 as the keyboard user does, reads each menu and item by its
// translated name (with its shortcut) as the arrow keys reach it; Escape leaves the bar.
#include "OrcaRoomProgram.h"

using namespace orca_e2e;

namespace {

class OrcaPreparesARoom : public OrcaRoomProgram {};

TEST_P(OrcaPreparesARoom, TheDemoRoomFromItsSettingsPanelToItsMenus)
{
  const TFixtureTexts demo = demoTexts();
  ASSERT_NO_FATAL_FAILURE(openTheDemoRoom());
  // The settings panel's Tab cycle, forwards and back: the private flag and the done button;
  // Enter on the button confirms the panel, and the room's window, which stays up, moves to the
  // room's own text.
  const QString hide = text("_app_hide") + u" check box"_s;
  const QString done = text("_app_done") + u" push button"_s;
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, done));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, hide));
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, done));
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, hide));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, done));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, demo[u"demo_hello"_s]));
  // The status bar still holds the panel's text; F2 says it once.
  ASSERT_TRUE(fScenario->press(u"F2"_s, u"vynd"_s, text("request_for_additional_parameters")));
  // That text is none of the history's: the walk starts at its oldest text and ends there.
  ASSERT_TRUE(fScenario->press(u"alt+F2"_s, u"vynd"_s, demo[u"demo_opened"_s]));
  ASSERT_TRUE(fScenario->press(u"alt+F2"_s, u"vynd"_s, text("no_more_saved_status_bars")));
  // The menu bar: the development menu, the announcements and the manager's menu, then their
  // items.
  ASSERT_TRUE(fScenario->press(u"F10"_s, u"orca"_s, text("development")));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("announce")));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("manage")));
  ASSERT_TRUE(fScenario->press(u"Down"_s, u"orca"_s, text("_app_hide_room") + u" Alt+F5"_s));
  ASSERT_TRUE(fScenario->press(u"Left"_s, u"orca"_s, text("announce_statusbar") + u" F2"_s));
  ASSERT_TRUE(fScenario->press(u"Down"_s, u"orca"_s, text("announce_prev_statusbar") + u" Alt+F2"_s));
  ASSERT_TRUE(fScenario->press(u"Left"_s, u"orca"_s, text("developmentconnect_client")));
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, text("development")));
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, demo[u"demo_hello"_s]));
  // The steps in which only the program speaks make Orca's cancels come and go.
  checkTranscript(u"room-prepare"_s, {}, false);
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaPreparesARoom, ::testing::Values("en", "ru"), languageRowName);

} // namespace
