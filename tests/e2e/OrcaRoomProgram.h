// The rooms read by Orca: the program started offline in the row's language with the rooms'
// fixture folder (tests/rooms/data/dev) as its development folder, the texts of that folder's
// dialogs and rooms, and the steps by which a blind user opens the demo room or the chat lobby
// from the fixture dialog "rooms" and lands on its settings panel.
#pragma once

#include "OrcaProgram.h"

#include "tests/rooms/RoomPackage.h"

namespace orca_e2e {

// The texts of a fixture folder of the rooms' development folder, in the row's language: its
// title (as the offline screen's list shows it) and its language file.
class TFixtureTexts {
public:
  TFixtureTexts(const QString& folder, const QString& code)
  {
    const QString root = room_fixtures::fixtureDevFolder() + u'/' + folder;
    fTitle = read(root + u"/title.dev"_s).trimmed();
    fTexts = TNameValueList::fromText(read(root + u"/language/"_s + code + u".lng"_s));
  }
  QString title() const { return fTitle; }
  QString operator[](const QString& key) const
  {
    const QString text = fTexts.value(key);
    EXPECT_FALSE(text.isEmpty()) << "no text " << key.toStdString();
    return text;
  }

private:
  static QString read(const QString& path)
  {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return decodeTextFile(file.readAll());
  }

  QString fTitle;
  TNameValueList fTexts;
};

// A suite of room scenarios in each shipped language; the row's parameter is the language's
// code.
class OrcaRoomProgram : public OrcaProgram, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(startSession(QString::fromLatin1(GetParam())));
    // ./run.sh's first start in the row's language, with the rooms' fixture folder as the
    // development folder.
    const qint32 language = fTexts->IndexOf(fCode);
    ASSERT_GE(language, 0);
    ASSERT_TRUE(writeUserSettings(
        fTemp.path() + u"/data"_s,
        firstStartSettings("language=" + QByteArray::number(language) + "\r\n", room_fixtures::fixtureDevFolder())));
  }

  // From the program's start to the fixture dialog "rooms": the offline screen, on the fixture
  // dialog's row in its list; Enter opens the dialog on its first button, the lobby's.
  void openTheRoomsDialog(const TFixtureTexts& dialog)
  {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("offline_title")));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, dialog.title()));
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, dialog[u"rooms_title"_s]));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, dialog[u"rooms_lobby"_s]));
  }

  // From the program's start to the demo room's settings panel: the rooms dialog, where Tab
  // goes to the demo room's button, and Space opens the new room in its own window on its
  // settings panel. The window is titled by the development folder's title, and the panel's
  // first control, the private flag, is read by its translated name.
  void openTheDemoRoom()
  {
    const TFixtureTexts dialog = roomsDialog();
    ASSERT_NO_FATAL_FAILURE(openTheRoomsDialog(dialog));
    ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, dialog[u"rooms_demo"_s]));
    ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, demoTexts().title() + u" frame"_s));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("_app_hide") + u" check box"_s));
  }

  // From the program's start to the chat lobby's settings panel: the rooms dialog, where Tab
  // goes past the demo room's button to the chat lobby's, and Space opens the chat lobby in
  // its own window, titled by the room's translated title, on its settings panel.
  void openTheChatLobby()
  {
    const TFixtureTexts dialog = roomsDialog();
    ASSERT_NO_FATAL_FAILURE(openTheRoomsDialog(dialog));
    ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, dialog[u"rooms_demo"_s]));
    ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, dialog[u"rooms_chat"_s]));
    ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, chatLobbyTexts()[u"chat_lobby_title"_s] + u" frame"_s));
  }

  // From the program's start into the chat lobby's running room: its settings panel confirmed
  // with "done", the room's script builds the chat panel, which takes the focus on its history,
  // read by its caption with its one row, the manager's own join.
  void enterTheChatLobby()
  {
    ASSERT_NO_FATAL_FAILURE(openTheChatLobby());
    ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("_app_done") + u" push button"_s));
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("_app_history_of_chat")));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("i_join")));
  }
  // The lines of the chat lobby's arrival that vary from run to run, for checkTranscript: as
  // its window opens, Orca reads its settings panel's focused check box in about one run of
  // ten (left out), and otherwise only the window's title (read with its role).
  QMap<QString, QString> chatLobbyUnsteadyLines()
  {
    const QString title = chatLobbyTexts()[u"chat_lobby_title"_s];
    return {{u"orca: "_s + text("_app_hide") + u" check box not checked."_s, QString()},
            {u"orca: "_s + title, u"orca: "_s + title + u" frame."_s}};
  }

  TFixtureTexts roomsDialog() const { return TFixtureTexts(u"dlgs/rooms"_s, fCode); }
  // The demo room's texts in the row's language.
  TFixtureTexts demoTexts() const { return TFixtureTexts(u"rcus/demo"_s, fCode); }
  // The chat lobby's texts in the row's language.
  TFixtureTexts chatLobbyTexts() const { return TFixtureTexts(u"rcha/lobby"_s, fCode); }
};

} // namespace orca_e2e
