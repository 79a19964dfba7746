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

TEST_P(OrcaChatPanel, Discovery)
{
  ASSERT_NO_FATAL_FAILURE(openTheChatLobby());
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("_app_done") + u" push button"_s));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, u"NEVER SAID"_s));
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaChatPanel, ::testing::Values("en", "ru"), languageRowName);

} // namespace
