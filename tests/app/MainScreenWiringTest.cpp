// The program's main screen in the core start-up: the script-built main screen in the main
// window, which it drives as its window, and the network thread's link reaching it.
#include "CoreFixture.h"

#include "app/ProgramScripts.h"
#include "app/ProgramSubsystems.h"
#include "appcore/TextManager.h"
#include "config/ConfigManager.h"
#include "config/SettingsFile.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/lists/ListView.h"
#include "net/NetThreadLinks.h"
#include "rooms/RoomForms.h"
#include "rooms/RoomInterf.h"
#include "screens/main/MainInterf.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptStringList.h"

#include <QDir>
#include <QFile>

#include <QSettings>

namespace {

using namespace Qt::StringLiterals;

// The fakes, except for the main screen, which is the program's.
class TRealMainScreenSubsystems : public TFakeSubsystems {
public:
  using TFakeSubsystems::TFakeSubsystems;
  IMainInterf* createMainScreen(TMainForm& form) override
  {
    fTrace << u"create main screen"_s;
    return fReal.createMainScreen(form);
  }

  TProgramSubsystems fReal{fLoop};
};

class MainScreenWiring : public CoreFixture {
protected:
  // The shipped screens' scripts see what the program registers.
  static void SetUpTestSuite() { RegisterProgramScripts(); }
  void start()
  {
    fTray = std::make_unique<TTrayForm>(fPlatform, fReal, nullptr);
    fTray->FormCreate();
    fPlatform.mainLoop().drain();
  }
  TMainInterf* mainScreen() const { return dynamic_cast<TMainInterf*>(MainInterf); }

  TRealMainScreenSubsystems fReal{fTrace, fPlatform.mainLoop()};
};

TEST_F(MainScreenWiring, TheMainScreenIsTheScriptBuiltOneUntilQuit)
{
  start();
  TMainInterf* screen = mainScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(InterfaceList->GetObject(0), screen);
  EXPECT_EQ(fTray->mainForm()->Interf(), screen);
  // No saved sign-in: the shipped sign-in script is chosen.
  EXPECT_EQ(screen->scriptName(), u"login"_s);
  EXPECT_TRUE(fTrace.contains(u"push handler"_s));
  trayIcon().chooseMenuItem(TTrayForm::menuQuit);
  fPlatform.mainLoop().drain();
  EXPECT_EQ(MainInterf, nullptr);
  EXPECT_TRUE(fTray->mainForm() == nullptr || fTray->mainForm()->closed());
}

// "work_offline" on the shipped sign-in screen: the saved setting reaches the main window's
// handler of the offline switch, which starts the shipped offline screen, and the general
// settings file holds the switch for the next start.
TEST_F(MainScreenWiring, WorkOfflineOnTheSignInScreenStartsTheOfflineScreenAndIsSaved)
{
  start();
  TMainInterf* screen = mainScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->scriptName(), u"login"_s);
  auto* button = dynamic_cast<TButton*>(screen->Find(u"work_offline"_s));
  ASSERT_NE(button, nullptr);
  fTrace.clear();
  button->Click();
  fPlatform.mainLoop().drain();
  EXPECT_EQ(screen->scriptName(), u"offline"_s);
  // The shipped offline screen's own controls, the sign-in screen's gone.
  EXPECT_NE(dynamic_cast<TButton*>(screen->Find(u"go_online"_s)), nullptr);
  EXPECT_EQ(screen->Find(u"work_offline"_s), nullptr);
  // Offline, the local user is the one of ID 1.
  EXPECT_TRUE(fTrace.contains(u"me id 1"_s)) << fTrace.join(u'\n').toStdString();
  const QSettings saved(TSettingsFile::defaultFolder() + u'/' + Conf->Name() + u".ini"_s, QSettings::IniFormat);
  EXPECT_EQ(saved.value(u"init/offline"_s).toString(), u"1"_s);
}

TEST_F(MainScreenWiring, TheThreadsLinkReachesTheCurrentMainScreenAndNothingWithoutIt)
{
  INetMainScreen& link = mainScreenLink();
  EXPECT_EQ(link.CacheHash(u"main"_s), u"*"_s);
  EXPECT_EQ(link.friendFilters(), 0);
  EXPECT_FALSE(link.formIsActive());
  link.Announcement(u"nobody"_s, 0, false);
  EXPECT_EQ(link.LangText(u"connect"_s), u"connect"_s);

  start();
  TMainInterf* screen = mainScreen();
  ASSERT_NE(screen, nullptr);
  // An offline script of the test's own, whatever the program ships.
  screen->Text().setResourceMode(false);
  screen->Text().GetItems(u"offline.pas"_s)->SetText(u"// offline"_s);
  screen->Text().setResourceMode(true);
  link.Start(u"offline"_s, {});
  fPlatform.mainLoop().drain();
  EXPECT_EQ(screen->scriptName(), u"offline"_s);
  link.Announcement(u"The news of the day"_s, 0, false);
  EXPECT_EQ(mainWindow().statusText(1), u"The news of the day"_s);
  screen->SetfriendFilters(33);
  EXPECT_EQ(link.friendFilters(), 1);
  EXPECT_EQ(link.CacheHash(u"main"_s), u"*"_s);
  // The friend list's texts are the main screen's language.
  EXPECT_NE(screen->LangGet(u"connect"_s), u"connect"_s);
  EXPECT_EQ(link.LangText(u"connect"_s), screen->LangGet(u"connect"_s));
}

TEST_F(MainScreenWiring, TheThreadsLinkSeesTheBoundFriendListAndThePresenceOfTheRooms)
{
  INetMainScreen& link = mainScreenLink();
  EXPECT_EQ(link.FriendList(), nullptr);
  EXPECT_FALSE(link.showsFriendList());
  EXPECT_EQ(link.PresenceFromRooms(), TXMPPPresence::psChat);

  start();
  TMainInterf* screen = mainScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(link.FriendList(), nullptr);
  EXPECT_FALSE(link.showsFriendList());
  TMainForm& form = *fTray->mainForm();
  auto panel = std::make_unique<TPanel>(*form.Container(), u"lists"_s, TPanelPlace{false, true, 0, 0, 100, 100});
  auto list = std::make_unique<TListView>(panel.get(), u"friends"_s);
  screen->friendList(list.get());
  EXPECT_EQ(link.FriendList(), list.get());
  EXPECT_TRUE(link.showsFriendList());
  // No room is open.
  EXPECT_EQ(link.PresenceFromRooms(), TXMPPPresence::psChat);
  screen->friendList(nullptr);
  EXPECT_EQ(link.FriendList(), nullptr);
  EXPECT_FALSE(link.showsFriendList());
}

// The program's start gives the scripts the room screen's class and the main screen the custom
// rooms' factory: a development room opens as a room screen in a custom room's window, and one
// whose folder does not exist is reported in an error box and opens nothing.
TEST_F(MainScreenWiring, TheStartRegistersTheRoomScreensClassAndTheCustomRoomsFactory)
{
  EXPECT_NE(GetScriptGlobal()->FindClass(u"TCustomRoomInterf"_s), nullptr);
  start();
  TMainInterf* screen = mainScreen();
  ASSERT_NE(screen, nullptr);
  const QString folder = Dirs.Dev + u"/rcus/demo/source"_s;
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(QStringLiteral(VYND_SOURCE_DIR "/tests/rooms/data/dev/rcus/demo/source/interface.pas"),
                          folder + u"/interface.pas"_s));

  auto* room = dynamic_cast<TCustomRoomInterf*>(screen->startCustomRoom(u"@demo"_s, 0, {}, -1));
  ASSERT_NE(room, nullptr);
  EXPECT_NE(dynamic_cast<TCustomRoomForm*>(room->ScreenForm()), nullptr);
  EXPECT_TRUE(fPlatform.desktopDialogs().messages().empty());

  EXPECT_EQ(screen->startCustomRoom(u"@nosuchroom"_s, 0, {}, -1), nullptr);
  ASSERT_EQ(fPlatform.desktopDialogs().messages().size(), 1u);
  EXPECT_EQ(fPlatform.desktopDialogs().messages()[0].Text, TCustomRoomInterf::kDevelopmentError.toString());
  room->Close(true);
  fPlatform.mainLoop().drain();
}

} // namespace
