// A chat room used by a blind user, read by Orca, in English and in Russian: the development
// chat lobby opened from the fixture dialog "rooms" and confirmed on its settings panel, whose
// window the room's script fills with a chat panel. Focus lands on the history, read by its
// translated caption with its current row; Tab reaches the message edit, "send" once the edit
// holds a text, and "voice", where a short press makes the program say how to record; back in
// the edit, Enter sends the message, and the program says its row once. The development menu's
// Alt+Shift+Ctrl+C opens a client in a window of its own; back in the managing window the
// history holds the client's joined row, read when the user moves onto it, the row's popup menu
// reads its friend actions by their translated names, and Tab from the history reaches the
// edit.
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

  // The user switches back to the managing instance's window: of the two windows titled by
  // the room, the one opened first.
  void activateTheManagingWindow(const QString& title)
  {
    const QList<QByteArray> windows = fSession->awaitWindows(title, 2);
    ASSERT_EQ(windows.size(), 2) << fScenario->transcript().join(u'\n').toStdString();
    fScenario->mark(u"the managing window activated"_s);
    ASSERT_TRUE(fSession->xdotool({"windowactivate", "--sync", windows[0]}).has_value());
  }
};

TEST_P(OrcaChatPanel, TheLobbysHistoryMessageVoiceClientAndMenu)
{
  const QString title = chatLobbyTexts()[u"chat_lobby_title"_s];
  // A development instance's member is named by the role's text and his instance's number.
  const QString member = text("userrole_user");
  const QString edit = text("message") + u" text"_s;
  const QString send = text("send") + u" push button"_s;
  const QString voice = text("voice") + u" push button"_s;
  const QString message = text("personal_pronoun") + u": hello"_s;
  ASSERT_NO_FATAL_FAILURE(openTheChatLobby());
  // The settings panel confirmed: the room runs, its script builds the chat panel, and the
  // panel takes the focus on its history, read by its caption with its one row, the
  // manager's own join.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("_app_done") + u" push button"_s));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("_app_history_of_chat")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("i_join")));
  // Tab on to the edit; with a text in it, "send" is enabled and Tab goes on to it, then to
  // "voice", where a short press records nothing and says how to.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, edit));
  ASSERT_TRUE(fScenario->type(u"hello"_s));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, send));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, voice));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"vynd"_s, text("hold_button_for_voice")));
  // Back to the edit, where Enter sends the message: the program says its row once, and the
  // edit is emptied.
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, send));
  // The edit, reached by Tab, reads its text selected; sent, the text is gone (Tab passes the
  // disabled "send" below).
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, edit));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, u"hello selected"_s));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, message));
  // The development menu's key opens a client in a window of its own, on its history, whose
  // current row is the manager's join; the managing instance's panel says the client's join.
  ASSERT_TRUE(fScenario->press(u"alt+shift+ctrl+c"_s, u"orca"_s, title + u" frame"_s));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, member + u'1'));
  ASSERT_TRUE(fScenario->awaitSaid(u"vynd"_s, member + u'2'));
  // Back in the managing window, where the focus stayed in the edit; Tab goes past "voice"
  // ("send" is disabled with the edit empty) to the history, which now holds the message and,
  // as its last row, the client's join, read as the user moves onto it.
  ASSERT_NO_FATAL_FAILURE(activateTheManagingWindow(title));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, edit));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, voice));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("_app_history_of_chat")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("i_join")));
  ASSERT_TRUE(fScenario->press(u"End"_s, u"orca"_s, member + u'2'));
  ASSERT_TRUE(fScenario->press(u"Up"_s, u"orca"_s, message));
  ASSERT_TRUE(fScenario->press(u"Down"_s, u"orca"_s, member + u'2'));
  // The client's row's popup menu, opened with the Menu key on its first entry, offers the
  // friend actions on another member: asking him to be a friend, sharing the rating and
  // blocking him, read by their translated names as the menu opens and as Down reaches them;
  // Escape closes it on the row.
  ASSERT_TRUE(fScenario->press(u"Menu"_s, u"orca"_s, text("add_to_friend")));
  ASSERT_TRUE(fScenario->press(u"Down"_s, u"orca"_s, text("sharerating")));
  ASSERT_TRUE(fScenario->press(u"Down"_s, u"orca"_s, text("block_user")));
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, member + u'2'));
  // Tab from the history reaches the edit.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, edit));
  // The steps in which only the program speaks make Orca's cancels come and go. As the
  // lobby's window opens, Orca reads its settings panel's focused check box in about one run
  // of ten, and otherwise only the window's title; a window the user switches back to it
  // reads by its title alone or with its role. As the sent text leaves the edit, Orca says
  // "Text unselected.", "unselected." or nothing (in its own words, whatever the program's
  // language): which depends on whether it read the edit again before the selection's event,
  // i.e. on the machine's load, while the program's events are the same in each.
  checkTranscript(u"chat-panel"_s,
                  {},
                  false,
                  {{u"orca: "_s + text("_app_hide") + u" check box not checked."_s, QString()},
                   {u"orca: "_s + title, u"orca: "_s + title + u" frame."_s},
                   {u"orca: Text unselected."_s, QString()},
                   {u"orca: unselected."_s, QString()},
                   {u"orca: unselected"_s, QString()}});
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaChatPanel, ::testing::Values("en", "ru"), languageRowName);

} // namespace
