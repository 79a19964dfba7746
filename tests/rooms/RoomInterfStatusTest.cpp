// The room window's status bar and the room's announcements on the virtual clock with the
// speech a screen reader is given, the walk back through the announcement history, a click on
// the status bar, the room's menus after Done, the manager and the mode (hiding and showing
// the room), the connection and the server's closing of the room.
#include "appcore/EnumTexts.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "media/SoundLibrary.h"
#include "platform/ShortCutText.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessNativeMenu.h"
#include "platform/headless/HeadlessStatusBar.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomInterfFixture.h"
#include "tests/screens/base/ScreenReaderSpeech.h"

namespace room_test {
namespace {

using C = TControlRequestMode;
using M = TRoomMode;

// 3000 ms shown after a speech delay of 1000 ms.
constexpr int kShownAfterASecond = 65539000;

// A room whose synchronisation and refresh become a record once Recording is set (until then
// the room's own ones run, so that its settings panel is confirmed as a user confirms it):
// synchPrepare, synchDone and refreshRoom say what they were asked, and synchDone refuses
// (raises) when told to.
class TRecordingSynchRoom : public TCustomRoomInterf {
public:
  using TCustomRoomInterf::TCustomRoomInterf;
  bool synchPrepare(bool resetchangeflag) override
  {
    if (!Recording)
      return TCustomRoomInterf::synchPrepare(resetchangeflag);
    Synchs << (resetchangeflag ? u"prepare reset"_s : u"prepare"_s);
    return PrepareAnswer;
  }
  bool synchDone(bool synchd) override
  {
    if (!Recording)
      return TCustomRoomInterf::synchDone(synchd);
    Synchs << (synchd ? u"done synchd"_s : u"done"_s);
    if (Refuse)
      throw Exception(u"refused"_s);
    return true;
  }
  void refreshRoom(bool aAnnounce) override
  {
    if (!Recording)
      return TCustomRoomInterf::refreshRoom(aAnnounce);
    Synchs << (aAnnounce ? u"refresh announced"_s : u"refresh"_s);
  }
  bool Connected() const { return fConnected; }
  QStringList Synchs;
  bool Recording = false;
  bool PrepareAnswer = true;
  bool Refuse = false;
};

class RoomStatusTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    fSpeech = std::make_unique<screen_test::TScreenReaderSpeech>(*fPlatform);
    AudioInit(-1, -1, -1);
  }
  void TearDown() override
  {
    // The rooms' sounds go before the audio library, the library before the platform.
    closeAll();
    AudioDone();
    RoomInterfFixture::TearDown();
    fSpeech.reset();
  }

  // A managing development room, activated, its settings panel open.
  TRecordingSynchRoom* devRoom(const QString& aName = u"@probe"_s)
  {
    auto* room = open<TRecordingSynchRoom>(aName, C::crmInternet, 0);
    drain();
    return room;
  }
  // The same room once its user confirmed the settings panel: its own synchronisation takes
  // i__.done and the room is done; its synchronisation is recorded from then on.
  TRecordingSynchRoom* doneRoom(const QString& aName = u"@probe"_s)
  {
    TRecordingSynchRoom* room = devRoom(aName);
    confirmSettings(*room);
    EXPECT_EQ(room->roomState(), TRoomState::rsDone);
    room->Recording = true;
    return room;
  }
  // A development room's source file, written into the development folder.
  static void writeSource(const QString& aRoom, const QString& aFile, const QString& aText)
  {
    const QString path = Dirs.Dev + u"/rcus/"_s + aRoom + u"/source/"_s + aFile;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(aText.toUtf8());
  }
  // The texts the screen reader was given, and forgetting them.
  QStringList heard() const { return fSpeech->Heard(); }
  void forgetHeard() { fSpeech->Clear(); }
  // Whether aStore plays aName now.
  static bool playing(TAudioManager& aStore, const QString& aName) { return aStore.GetSounds(aName)->isPlay(); }
  // The room's mode, set as trusted data.
  static void setMode(TCustomRoomInterf& aRoom, M aMode)
  {
    aRoom.Room()->setApplyMode(2);
    aRoom.Room()->SetMode(aMode);
    aRoom.Room()->setApplyMode(0);
  }
  static TMenuItem* itemOf(TMenuItemList* aList, QStringView aName)
  {
    for (int i = 0; aList && i < aList->Count(); ++i)
      if (aList->Item(i)->Name() == aName)
        return dynamic_cast<TMenuItem*>(aList->Item(i));
    return nullptr;
  }
  static TMenuItemList* listOf(TMenuItemList* aList, QStringView aName)
  {
    for (int i = 0; aList && i < aList->Count(); ++i)
      if (aList->Item(i)->Name() == aName)
        return dynamic_cast<TMenuItemList*>(aList->Item(i));
    return nullptr;
  }

  // The shortcut the desktop's menu carries for the item: its action's, else its own.
  static quint16 nativeShortCut(const TMenuItem& aItem)
  {
    const auto* native = dynamic_cast<const THeadlessNativeMenuItem*>(aItem.NativeItem());
    if (!native)
      return 0;
    return native->action() ? native->action()->shortCut() : native->shortCut();
  }

private:
  std::unique_ptr<screen_test::TScreenReaderSpeech> fSpeech;
};

// --- Announcements ---------------------------------------------------------------------------------

TEST_F(RoomStatusTest, ATimedAnnouncementShowsAtOnceSpeaksAfterItsDelayAndGivesTheTextBack)
{
  TCustomRoomInterf* room = devRoom();
  room->setStatusBar(u"before"_s);
  forgetHeard();
  room->Announcement(u"probe_hello"_s, kShownAfterASecond, false);
  const QString text = room->LangGet(u"probe_hello"_s);
  ASSERT_NE(text, u"probe_hello"_s);
  EXPECT_EQ(room->GetstatusBar(), text);
  loop().advance(999);
  EXPECT_TRUE(heard().isEmpty());
  loop().advance(1);
  EXPECT_EQ(heard(), QStringList{text});
  loop().advance(2999);
  EXPECT_EQ(room->GetstatusBar(), text);
  loop().advance(1);
  EXPECT_EQ(room->GetstatusBar(), u"before"_s);
}

struct TStatusStep {
  QString text;
  int lifetime;
};
struct TStatusRow {
  const char* name;
  QString before;
  std::vector<TStatusStep> steps;
  // The status text once every time is up, and whether the bar then shows.
  QString after;
  bool barShown;
};
void PrintTo(const TStatusRow& row, std::ostream* out)
{
  *out << row.name;
}

class StatusRows : public RoomStatusTest, public ::testing::WithParamInterface<TStatusRow> {};

TEST_P(StatusRows, WhatTheStatusBarShowsOnceTheTimesAreUp)
{
  TCustomRoomInterf* room = devRoom();
  room->setStatusBar(GetParam().before);
  for (const TStatusStep& step : GetParam().steps) {
    room->Announcement(step.text, step.lifetime, false);
    loop().advance(500);
  }
  loop().advance(60000);
  EXPECT_EQ(room->GetstatusBar(), GetParam().after);
  auto* form = dynamic_cast<TDialogForm*>(room->ScreenForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->StatusBarVisible(), GetParam().barShown);
}

INSTANTIATE_TEST_SUITE_P(
    Announcements,
    StatusRows,
    ::testing::Values(TStatusRow{"ASecondTimedKeepsTheFirstSavedText",
                                 u"before"_s,
                                 {{u"first"_s, kShownAfterASecond}, {u"second"_s, kShownAfterASecond}},
                                 u"before"_s,
                                 true},
                      TStatusRow{"LifetimeZeroDropsTheSavedText",
                                 u"before"_s,
                                 {{u"first"_s, kShownAfterASecond}, {u"stays"_s, 0}},
                                 u"stays"_s,
                                 true},
                      TStatusRow{
                          "ASavedTextLosesItsGraveAccent", u"`marked"_s, {{u"first"_s, 1000}}, u"marked"_s, true},
                      TStatusRow{"AnEmptySavedTextComesBackEmpty", QString(), {{u"first"_s, 1000}}, QString(), false},
                      TStatusRow{"BlanksHideTheBar", u"   "_s, {}, u"   "_s, false},
                      TStatusRow{"AnEmptyAnnouncementTakesTheSavedText",
                                 u"before"_s,
                                 {{u"first"_s, 1000}, {QString(), 0}},
                                 u"before"_s,
                                 true}),
    test_rows::TNameFrom<&TStatusRow::name>());

TEST_F(RoomStatusTest, ADeactivatedRoomShowsButDoesNotSpeak)
{
  TCustomRoomInterf* room = devRoom();
  room->Deactivate();
  forgetHeard();
  room->Announcement(u"quiet"_s, 0, true);
  loop().advance(1000);
  EXPECT_TRUE(heard().isEmpty());
  EXPECT_EQ(room->GetstatusBar(), u"quiet"_s);
  room->Activate();
  room->announceStatusBar();
  EXPECT_EQ(heard(), QStringList{u"quiet"_s});
}

TEST_F(RoomStatusTest, AltF2WalksBackThroughTheHistoryAndRoundAgain)
{
  TCustomRoomInterf* room = devRoom();
  for (const QString& text : {u"A"_s, u"B"_s, u"C"_s})
    room->addAnnouncementHistory(text);
  room->setStatusBar(u"C"_s);
  QStringList said;
  for (int press = 0; press < 4; ++press) {
    room->announcePrevStatusBar();
    said << room->GetstatusBar();
    loop().advance(2000);
  }
  EXPECT_EQ(said, (QStringList{u"B"_s, u"A"_s, room->LangGet(u"no_more_saved_status_bars"_s), u"C"_s}));
  EXPECT_EQ(heard(), said);
  loop().advance(3000);
  EXPECT_EQ(room->GetstatusBar(), u"C"_s);
  EXPECT_EQ(room->HistoryIndex(), -1);
}

// The window's status bar (a headless status bar).
THeadlessStatusBar& statusBarOf(TCustomRoomInterf& aRoom)
{
  for (THeadlessNativeControl* child : static_cast<THeadlessForm&>(aRoom.ScreenForm()->NativeWindow()).children())
    if (child->componentName() == u"statusBar"_s)
      return static_cast<THeadlessStatusBar&>(*child);
  throw std::runtime_error("no status bar");
}

TEST_F(RoomStatusTest, AClickOnTheStatusBarRunsTheScriptsFunctionOrWalksTheHistory)
{
  // The room's function that the click runs marks the room's view.
  writeSource(u"clicker"_s, u"done.interface.pas"_s, u"base.view := 'clicked';"_s);
  TCustomRoomInterf* room = devRoom(u"@clicker"_s);
  ASSERT_TRUE(room->GetinterfInitialized());
  TScriptFunc* clicked = room->Scripter()->Engine().FindFunction(u"___clicker_done_interface"_s);
  ASSERT_NE(clicked, nullptr);
  room->statusBarOnClick.Bind(clicked);
  TConfigParam* view = room->Room()->get(u"i__")->find(u"view"_s);
  ASSERT_NE(view, nullptr);
  room->setStatusBar(u"ready"_s);
  THeadlessStatusBar& bar = statusBarOf(*room);
  bar.clickByUser(TNativeMouseButton::Right);
  drain();
  EXPECT_EQ(varToStr(view->GetValue()), u"main"_s) << "the right button runs nothing";
  bar.clickByUser(TNativeMouseButton::Left);
  drain();
  EXPECT_EQ(varToStr(view->GetValue()), u"clicked"_s);
  // With a history the click walks it instead.
  view->SetValue(TVariant(u"main"_s));
  room->addAnnouncementHistory(u"A"_s);
  room->addAnnouncementHistory(u"B"_s);
  room->setStatusBar(u"B"_s);
  bar.clickByUser(TNativeMouseButton::Left);
  drain();
  EXPECT_EQ(room->GetstatusBar(), u"A"_s);
  EXPECT_EQ(varToStr(view->GetValue()), u"main"_s);
}

// --- Menus -------------------------------------------------------------------------------------------

TEST_F(RoomStatusTest, TheMenuTreeAfterDone)
{
  TRecordingSynchRoom* room = doneRoom();
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
  TMenuItemList* bar = room->ScreenMenuItems();
  TMenuItemList* announce = listOf(bar, u"announce");
  ASSERT_NE(announce, nullptr);
  ASSERT_EQ(announce->Count(), 2) << "Done makes the announce menu again over the one its menus made";
  struct TExpected {
    TMenuItemList* list;
    QStringView name, shortCut;
    bool visible;
  };
  TMenuItemList* manage = listOf(bar, u"manage");
  ASSERT_NE(manage, nullptr);
  EXPECT_TRUE(manage->Visible());
  EXPECT_NE(listOf(bar, u"development"), nullptr);
  for (const TExpected& row : {TExpected{announce, u"announce_statusbar", u"f2", true},
                               TExpected{announce, u"announce_prev_statusbar", u"alt+f2", false},
                               TExpected{manage, u"room_hide_show", u"Alt+F5", true}}) {
    SCOPED_TRACE(row.name.toString().toStdString());
    TMenuItem* item = itemOf(row.list, row.name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ShortCut(), row.shortCut);
    EXPECT_EQ(item->Visible(), row.visible);
    EXPECT_EQ(nativeShortCut(*item), textToShortCut(row.shortCut));
    EXPECT_NE(nativeShortCut(*item), 0);
  }
  EXPECT_EQ(itemOf(manage, u"room_hide_show")->GetCaption(), room->LangGet(u"_app_hide_room"_s));
  EXPECT_EQ(room->HistoryItem(), itemOf(announce, u"announce_prev_statusbar"));
  // The history item shows once there are two texts to walk.
  room->addAnnouncementHistory(u"A"_s);
  room->addAnnouncementHistory(u"B"_s);
  EXPECT_TRUE(room->HistoryItem()->Visible());
}

TEST_F(RoomStatusTest, DoneRunsItsScriptOnceAndShowsTheRoomWithItsDescription)
{
  // The room's done procedure marks a shared parameter once for each run (the manager may
  // change it in a done room; the room's own "i__" parameters are closed once it is done).
  writeSource(u"finisher"_s, u"config.custom.pas"_s, u"self.addGlobalParam('ends', cpStr, '', false);"_s);
  writeSource(u"finisher"_s, u"done.interface.pas"_s, u"custom.ends := custom.ends + '+';"_s);
  writeSource(u"finisher"_s, u"get.description.str"_s, u"'A room that ends'"_s);
  // The confirmed settings panel brings the room to Done through its synchronisation; the
  // panel's text was taken off the status bar meanwhile.
  TRecordingSynchRoom* room = devRoom(u"@finisher"_s);
  room->setStatusBar(QString());
  confirmSettings(*room);
  TConfigParam* ends = room->Room()->get(u"c__")->find(u"ends"_s);
  ASSERT_NE(ends, nullptr);
  EXPECT_EQ(varToStr(ends->GetValue()), u"+"_s) << room->Room()->SynchError().toStdString();
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_TRUE(room->ScreenForm()->Visible());
  // An empty status bar shows the room's description.
  EXPECT_EQ(room->GetstatusBar(), u"A room that ends"_s);
  room->Done();
  drain();
  EXPECT_EQ(varToStr(ends->GetValue()), u"+"_s) << "a done room is done once";
  EXPECT_EQ(listOf(room->ScreenMenuItems(), u"announce")->Count(), 2);
}

TEST_F(RoomStatusTest, TheSettingsPanelsTextStaysOnceTheRoomIsDone)
{
  TRecordingSynchRoom* room = devRoom();
  const QString request = room->LangGet(u"request_for_additional_parameters"_s);
  ASSERT_NE(request, u"request_for_additional_parameters"_s);
  EXPECT_EQ(room->GetstatusBar(), request);
  auto* form = dynamic_cast<TDialogForm*>(room->ScreenForm());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->StatusBarVisible());
  confirmSettings(*room);
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  // Done shows the description only in an empty status bar.
  EXPECT_EQ(room->GetstatusBar(), request);
}

TEST_F(RoomStatusTest, AnOfflineRoomHasNoManageMenu)
{
  TRecordingSynchRoom* room = devRoom();
  room->Room()->get(u"i__")->addGlobalParam(u"offline"_s, TConfigParamType::cpBool, true, false);
  confirmSettings(*room);
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_EQ(listOf(room->ScreenMenuItems(), u"manage"), nullptr);
  EXPECT_EQ(room->manageMenu(), nullptr);
  EXPECT_EQ(room->MenuHideShowRoom(), nullptr);
  EXPECT_NE(listOf(room->ScreenMenuItems(), u"announce"), nullptr);
}

// --- Manager and mode ----------------------------------------------------------------------------------

TEST_F(RoomStatusTest, AManagerPushShowsTheManageMenuToTheNewManagerOnly)
{
  TRecordingSynchRoom* room = doneRoom();
  ASSERT_TRUE(room->manageMenu()->Visible());
  room->managerChanged(room->User()->ID() + 1);
  EXPECT_EQ(room->Room()->Manager(), room->User()->ID() + 1);
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  drain();
  EXPECT_FALSE(room->isManager());
  EXPECT_FALSE(room->manageMenu()->Visible());
  EXPECT_FALSE(room->MenuHideShowRoom()->Visible());
  room->managerChanged(room->User()->ID());
  drain();
  EXPECT_TRUE(room->isManager());
  EXPECT_TRUE(room->manageMenu()->Visible());
}

struct THideShowRow {
  const char* name;
  M before, after;
  QString sound;
  QStringList synchs;
};
void PrintTo(const THideShowRow& row, std::ostream* out)
{
  *out << row.name;
}

class HideShowRows : public RoomStatusTest, public ::testing::WithParamInterface<THideShowRow> {};

TEST_P(HideShowRows, TheManagerHidesAndShowsTheRoom)
{
  TRecordingSynchRoom* room = doneRoom();
  setMode(*room, GetParam().before);
  loop().advance(TCustomRoomInterf::kRequestGuardMs);
  forgetHeard();
  room->hideShowRoom();
  EXPECT_EQ(room->RoomMode(), GetParam().after);
  EXPECT_EQ(room->Synchs, GetParam().synchs);
  EXPECT_TRUE(playing(room->MainScreen()->Audio(), GetParam().sound));
  const QString modeText = room->LangGet(RoomModeToStr(qint32(GetParam().after)));
  EXPECT_EQ(room->GetstatusBar(), modeText);
  EXPECT_EQ(heard(), QStringList{modeText});
  EXPECT_EQ(room->MenuHideShowRoom()->GetCaption(),
            room->LangGet(GetParam().after == M::rmHidden ? u"_app_show_room"_s : u"_app_hide_room"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Mode,
    HideShowRows,
    ::testing::Values(
        THideShowRow{
            "PlayingIsHidden", M::rmPlaying, M::rmHidden, u"friend_offline.ogg"_s, {u"prepare reset"_s, u"done"_s}},
        THideShowRow{
            "WaitingIsHidden", M::rmWaiting, M::rmHidden, u"friend_offline.ogg"_s, {u"prepare reset"_s, u"done"_s}},
        THideShowRow{
            "HiddenWaitsAgain", M::rmHidden, M::rmWaiting, u"friend_wait.ogg"_s, {u"prepare reset"_s, u"done"_s}},
        THideShowRow{
            "NewStaysButIsHeard", M::rmNew, M::rmNew, u"friend_online.ogg"_s, {u"prepare reset"_s, u"done"_s}}),
    test_rows::TNameFrom<&THideShowRow::name>());

TEST_F(RoomStatusTest, HideShowDoesNothingForAMemberWithinASecondOrWithoutASynchronisation)
{
  TRecordingSynchRoom* room = doneRoom();
  setMode(*room, M::rmPlaying);
  loop().advance(TCustomRoomInterf::kRequestGuardMs);
  room->hideShowRoom();
  ASSERT_EQ(room->RoomMode(), M::rmHidden);
  room->Synchs.clear();
  // Within a second of the last change.
  loop().advance(TCustomRoomInterf::kRequestGuardMs - 1);
  room->hideShowRoom();
  EXPECT_EQ(room->RoomMode(), M::rmHidden);
  loop().advance(1);
  // A synchronisation that cannot open.
  room->PrepareAnswer = false;
  room->hideShowRoom();
  EXPECT_EQ(room->RoomMode(), M::rmHidden);
  EXPECT_EQ(room->Synchs, QStringList{u"prepare reset"_s});
  // A member who does not manage.
  room->PrepareAnswer = true;
  room->Synchs.clear();
  room->managerChanged(room->User()->ID() + 1);
  drain();
  room->hideShowRoom();
  EXPECT_EQ(room->RoomMode(), M::rmHidden);
  EXPECT_TRUE(room->Synchs.isEmpty());
}

TEST_F(RoomStatusTest, ARefusedModeChangePlaysTheErrorAndSaysWhy)
{
  TRecordingSynchRoom* room = doneRoom();
  setMode(*room, M::rmPlaying);
  loop().advance(TCustomRoomInterf::kRequestGuardMs);
  room->Refuse = true;
  forgetHeard();
  room->hideShowRoom();
  EXPECT_EQ(room->Synchs, (QStringList{u"prepare reset"_s, u"done"_s}));
  EXPECT_TRUE(playing(room->Audio(), u"error.ogg"_s));
  const QString why = room->LangGet(u"_app_available_to_manager_only"_s);
  EXPECT_EQ(room->GetstatusBar(), why);
  EXPECT_EQ(heard(), QStringList{why});
}

// The room's own synchronisation refuses the change of a screen that still believes it
// manages (the manager push's changeManager has not run yet): the mode goes back as it was.
TEST_F(RoomStatusTest, ARefusedModeChangeOfTheRealSynchronisationPutsTheModeBack)
{
  TRecordingSynchRoom* room = doneRoom();
  room->Recording = false;
  setMode(*room, M::rmPlaying);
  loop().advance(TCustomRoomInterf::kRequestGuardMs);
  room->Room()->setApplyMode(2);
  room->Room()->SetManager(room->User()->ID() + 1);
  room->Room()->setApplyMode(0);
  ASSERT_TRUE(room->isManager());
  forgetHeard();
  room->hideShowRoom();
  EXPECT_EQ(room->RoomMode(), M::rmPlaying);
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  EXPECT_FALSE(room->Room()->Locked());
  EXPECT_TRUE(playing(room->Audio(), u"error.ogg"_s));
  const QString why = room->LangGet(u"_app_available_to_manager_only"_s);
  EXPECT_EQ(room->GetstatusBar(), why);
  EXPECT_EQ(room->MenuHideShowRoom()->GetCaption(), room->LangGet(u"_app_hide_room"_s));
  drain();
  EXPECT_FALSE(room->isManager());
}

// --- Connection and downtime ---------------------------------------------------------------------------

struct TDowntimeRow {
  const char* name;
  QString param;
  QString key;
};
void PrintTo(const TDowntimeRow& row, std::ostream* out)
{
  *out << row.name;
}

class DowntimeRows : public RoomStatusTest, public ::testing::WithParamInterface<TDowntimeRow> {};

TEST_P(DowntimeRows, TheClosingTextStaysAndTheManageItemsAreOff)
{
  TRecordingSynchRoom* room = doneRoom();
  room->setStatusBar(u"before"_s);
  room->Announcement(u"timed"_s, 1000, false);
  room->Downtime(GetParam().param);
  const QString text = room->LangGet(GetParam().key);
  EXPECT_EQ(room->GetstatusBar(), text);
  loop().advance(60000);
  EXPECT_EQ(room->GetstatusBar(), text) << "it stays";
  EXPECT_FALSE(room->manageMenu()->Enabled());
  EXPECT_FALSE(room->MenuHideShowRoom()->Enabled());
  EXPECT_TRUE(room->ScreenForm()->Visible()) << "the room stays open";
}

INSTANTIATE_TEST_SUITE_P(Downtime,
                         DowntimeRows,
                         ::testing::Values(TDowntimeRow{"Admin", u"admin"_s, u"room_closed_by_admin"_s},
                                           TDowntimeRow{"Empty", QString(), u"room_closed_after_downtime"_s},
                                           TDowntimeRow{"Other", u"x"_s, u"room_closed_after_downtime"_s}),
                         test_rows::TNameFrom<&TDowntimeRow::name>());

TEST_F(RoomStatusTest, ADevelopmentRoomStaysConnectedAndDoesNotRefresh)
{
  TRecordingSynchRoom* room = doneRoom();
  room->fireOffline();
  EXPECT_TRUE(room->Connected());
  room->fireOnline();
  drain();
  EXPECT_TRUE(room->Connected());
  EXPECT_TRUE(room->Synchs.isEmpty()) << "no refresh";
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_TRUE(room->ScreenForm()->Visible());
}

} // namespace
} // namespace room_test
