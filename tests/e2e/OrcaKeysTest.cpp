// The keyboard through every shipped window and dialog, read by Orca, in English and in
// Russian: a full Tab cycle of each screen, forwards and back, in which every stop speaks its
// name (and no container is a stop), and the help dialog's menu bar, which F10 opens on "Close"
// read with its shortcut and Escape leaves.
#include "OrcaLoopbackService.h"
#include "OrcaProgram.h"

using namespace orca_e2e;

namespace {

// The stops of a screen in Tab order, the focused one first: each what Orca says last of it, a
// language key or "#" and a literal ("%s" is the phone number typed).
using TStops = std::vector<const char*>;

const TStops kOfflineStops = {"game_row", "help_row", "go_online", "quit"};
const TStops kHelpStops = {"help_moving", "help_escape", "help_offline", "help_online"};
const TStops kSignInStops = {
    "phone", "sign_in", "sign_in_vkid", "work_offline", "register", "forgot_password", "contact_us", "news", "quit"};
const TStops kCodeStops = {"code",
                           "sign_in",
                           "sign_in_vkid",
                           "work_offline",
                           "register",
                           "forgot_password",
                           "contact_us",
                           "news",
                           "quit",
                           "#%s"};

class OrcaTabsThrough : public OrcaProgram, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(startSession(QString::fromLatin1(GetParam())));
  }

  QString stop(const char* heard) const
  {
    return heard[0] == '#' ? QString::fromUtf8(heard + 1).replace(u"%s"_s, kTypedPhone) : text(heard);
  }
  // Tab from the first stop round to it again, then Shift+Tab round back; each stop is heard
  // by its name.
  void cycle(const TStops& stops)
  {
    const size_t n = stops.size();
    for (size_t i = 1; i <= n; ++i)
      ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, stop(stops[i % n]))) << stops[i % n];
    for (size_t i = n; i-- > 0;)
      ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, stop(stops[i]))) << stops[i];
  }
  // Tab from the first stop to `last`.
  void tabTo(const TStops& stops, const char* last)
  {
    for (size_t i = 1; i < stops.size(); ++i) {
      ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, stop(stops[i])));
      if (QByteArrayView(stops[i]) == QByteArrayView(last))
        return;
    }
    FAIL() << "no stop " << last;
  }

  TLoopbackService fService;
};

// The offline screen, the help dialog with its menu bar, and the sign-in screen.
TEST_P(OrcaTabsThrough, TheFirstStartsWindowsAndDialog)
{
  ASSERT_TRUE(writeSettings());
  ASSERT_NO_FATAL_FAILURE(startOnTheOfflineScreen());
  ASSERT_NO_FATAL_FAILURE(cycle(kOfflineStops));

  // The help dialog, from its row after the games list: its topics, then its menu bar. F10 opens the bar on "Close", which Orca
  // reads with its shortcut; Escape leaves the bar for the topic, and closes the dialog then.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("help_row")));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("help_moving")));
  ASSERT_NO_FATAL_FAILURE(cycle(kHelpStops));
  ASSERT_TRUE(fScenario->press(u"F10"_s, u"orca"_s, text("close")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, u"Esc"_s));
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, text("help_moving")));
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, text("help_row")));

  // The sign-in screen.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("go_online")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, text("phone")));
  ASSERT_NO_FATAL_FAILURE(cycle(kSignInStops));
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  checkTranscript(u"tab-cycles"_s);
}

// The sign-in screen that asks for the code the service sent.
TEST_P(OrcaTabsThrough, TheSignInScreenWithItsCodeEdit)
{
  ASSERT_NE(fService.refusedPort(), 0);
  const quint16 port = fService.startScripted(TLoopbackService::refusingSignIn());
  ASSERT_NE(port, 0) << "the scripted server did not start";
  ASSERT_TRUE(writeSettings(fService.settings(port)));
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("phone")));
  // Orca has handled the typing once the focus has moved (OrcaArrivalTest.cpp says why).
  ASSERT_TRUE(fScenario->type(kTypedPhone));
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("quit")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, kTypedPhone));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, stop("confirmation_code_info").replace(u"%s"_s, kTypedPhone)));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("code")));
  ASSERT_NO_FATAL_FAILURE(cycle(kCodeStops));
  ASSERT_NO_FATAL_FAILURE(tabTo(kCodeStops, "quit"));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, u"[cancel]"_s));
  ASSERT_TRUE(fProgram->finished(kUtteranceTimeoutMs)) << "the program did not end";
  checkTranscript(u"tab-cycle-code"_s);
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaTabsThrough, ::testing::Values("en", "ru"), languageRowName);

} // namespace
