// What a blind user hears of Vynd's first start, read by a real screen reader: Orca runs on a
// private desktop (OrcaSession.h), Vynd starts there with the settings ./run.sh seeds, and the
// test types keys as the user would, waiting after each for what it must make heard. The
// transcript of each scenario (Orca's speech and Vynd's own) is compared with its golden file
// under tests/e2e/orca, in English and in Russian; within each step nothing is said twice.
#include "OrcaProgram.h"

using namespace orca_e2e;

// The settings ./run.sh seeds, in the row's language.
class OrcaReadsTheFirstStart : public OrcaProgram, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(startSession(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(writeSettings());
  }
  void quitFromTheList() { quitBackwards(); }
  void checkTranscript(const char* scenario) { OrcaProgram::checkTranscript(QString::fromLatin1(scenario)); }
};

TEST_P(OrcaReadsTheFirstStart, TheOfflineScreenAndTheHelpDialog)
{
  ASSERT_NO_FATAL_FAILURE(startOnTheOfflineScreen());
  // Tab goes from the games list through every control and back to it, then on to the
  // dialogs list.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("help_row")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("go_online")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("quit")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("game_row")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("help_row")));
  // Enter on the row opens the sample dialog as a window of its own, on its first topic;
  // Escape closes it, and the focus is back on the row.
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("help_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("help_moving")));
  // Tab reads the next topic.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("help_escape")));
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, text("help_row")));
  // Back to the games list, the screen's first control.
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("game_row")));
  ASSERT_NO_FATAL_FAILURE(quitFromTheList());
  checkTranscript("first-start");
}

TEST_P(OrcaReadsTheFirstStart, SignInAndBackOffline)
{
  ASSERT_NO_FATAL_FAILURE(startOnTheOfflineScreen());
  // "go_online", after the dialogs list, opens the sign-in screen on its phone edit.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("help_row")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("go_online")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, text("phone")));
  // Tab comes back to the edit, read by its name and role: forwards from the last control,
  // backwards from the next one.
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("quit")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("phone")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in")));
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("phone")));
  // "sign_in" with no phone: the program itself says what is missing.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"vynd"_s, text("phone_required")));
  // "work_offline" leads back to the offline screen, on its games list.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in_vkid")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("work_offline")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, text("game_row")));
  ASSERT_NO_FATAL_FAILURE(quitFromTheList());
  checkTranscript("sign-in-offline");
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaReadsTheFirstStart, ::testing::Values("en", "ru"), languageRowName);
