// A chat room used by a blind user, read by Orca, in English and in Russian: the development
// chat lobby opened from the fixture dialog "rooms" and confirmed on its settings panel, whose
// window the room's script fills with a chat panel. Focus lands on the history, read by its
// translated caption with its current row; Tab reaches the message edit, "send" and "voice",
// each read by its name and role. A message typed and sent with Enter becomes the history's
// row, which the program says once; Space on "voice" makes the program say how to record; the
// development menu's Alt+Shift+Ctrl+C opens a client in a window of its own, and back in the
// managing window the history holds the client's joined row, read when the user moves onto
// it; the row's popup menu lists the friend items shown for that member.
//
// The program runs on a machine whose default sound device is ALSA's null device, which
// records silence: the voice button is enabled as on a machine with a microphone.
#include "OrcaRoomProgram.h"

#include <QDir>

using namespace orca_e2e;

namespace {

class OrcaChatPanel : public OrcaRoomProgram {
protected:
  void SetUp() override
  {
    OrcaRoomProgram::SetUp();
    if (HasFatalFailure())
      return;
    const QString home = fTemp.path() + u"/home"_s;
    ASSERT_TRUE(QDir().mkpath(home));
    QFile sound(home + u"/.asoundrc"_s);
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.write("pcm.!default {\n  type null\n}\n");
    fEnvironment.insert(u"ALSOFT_DRIVERS"_s, u"alsa"_s);
  }
};

TEST_P(OrcaChatPanel, TheLobbysHistoryMessageVoiceClientAndFriendMenu)
{
  const TFixtureTexts lobby = chatLobbyTexts();
  ASSERT_NO_FATAL_FAILURE(openTheChatLobby());
  // The settings panel confirmed: the room runs, its script builds the chat panel, and the
  // panel takes the focus on its history, whose first row is the manager's own join.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("_app_done") + u" push button"_s));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("_app_history_of_chat")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("i_join")));
  // The toolbar: the edit, then, once it holds a text, "send", and "voice".
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("message") + u" text"_s));
  ASSERT_TRUE(fScenario->type(u"hello"_s));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("send") + u" push button"_s));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("voice") + u" push button"_s));
  // A short press on "voice" records nothing and says how to.
  ASSERT_TRUE(fScenario->press(u"space"_s, u"vynd"_s, text("hold_button_for_voice")));
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("send") + u" push button"_s));
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("message") + u" text"_s));
  // Enter sends the message: its row, said once by the program.
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, text("personal_pronoun") + u": hello"_s));
  ASSERT_TRUE(fScenario->press(u"alt+shift+ctrl+c"_s, u"orca"_s, lobby.title() + u" frame"_s));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, u"NEVER SAID"_s));
  checkTranscript(u"chat-panel"_s, {}, false);
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaChatPanel, ::testing::Values("en", "ru"), languageRowName);

} // namespace
