// The main screen's values and status: the values scripts read and set, Me and the rooms'
// copies of Me, the saved key files, the audio restart, the subtitle and the announcements on
// status panel 1 with their speech.
#include "config/SettingsFile.h"
#include "media/SoundLibrary.h"
#include "media/Speech.h"
#include "net/LoginToken.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "tests/TestRowName.h"
#include "tests/screens/main/MainInterfFixture.h"

namespace screen_test {
namespace {

using screen_fakes::TTestMainScreen;

// --- Values scripts set, Me and the key files ---

TEST_F(MainInterfTest, FriendFiltersKeepTheFlagsAndStoreTheValue)
{
  TTestMainScreen* s = mainScreen();
  // 33 is 32 + 1: the getter gives back 1, while the setting and the saved file keep the whole 33.
  // Both sides are checked because masking the value before storing it would lose the 32.
  s->SetfriendFilters(33);
  EXPECT_EQ(s->friendFilters(), 1);
  EXPECT_EQ(varToInt64(Conf->get(u"init"_s)->find(u"friendfilters"_s)->GetValue()), 33);
  // The general settings are saved with the new value.
  QFile saved(TSettingsFile::defaultFolder() + u'/' + kGeneralSettingsName + u".ini"_s);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("friendfilters=33"));
}

TEST_F(MainInterfTest, ADialogsPackageIsFoundUnderItsNameAndItsDataUnderItsParametersSuffix)
{
  TTestMainScreen* s = mainScreen();
  const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
  // The suffix is built from the same parameter and the same -1 that the calls below pass, so the
  // data file made here gets the name the lookup searches for.
  const QString withSuffix = u"dlgs_rules"_s + TGuiInterf::ParamsSuffix({TVariant(u"rgam_x"_s)}, -1);
  ASSERT_TRUE(QDir().mkpath(folder));
  // Opening a temporary QFile for writing creates an empty file, and its destructor closes it at
  // the end of the statement. The lookup goes by the file's presence, so no content is needed.
  QFile(folder + u"/dlgs_rules.cin"_s).open(QIODevice::WriteOnly);
  EXPECT_TRUE(s->cacheDialogExists(u"rules"_s, false, QStringList{u"rgam_x"_s}, -1));
  // With true as the second argument the package alone is not enough: the answer stays false until
  // the data file for these parameters exists too.
  EXPECT_FALSE(s->cacheDialogExists(u"rules"_s, true, QStringList{u"rgam_x"_s}, -1));
  QFile(folder + u'/' + withSuffix + u".cda"_s).open(QIODevice::WriteOnly);
  EXPECT_TRUE(s->cacheDialogExists(u"rules"_s, true, QStringList{u"rgam_x"_s}, -1));
  // The data cached for rgam_x does not count for rgam_y, since other parameters give another
  // suffix.
  EXPECT_FALSE(s->cacheDialogExists(u"rules"_s, true, QStringList{u"rgam_y"_s}, -1));
  // The marker of a package whose data is not cached counts as its data.
  const QString otherSuffix = u"dlgs_rules"_s + TGuiInterf::ParamsSuffix({TVariant(u"rgam_y"_s)}, -1);
  QFile(folder + u'/' + otherSuffix + u".ncd"_s).open(QIODevice::WriteOnly);
  EXPECT_TRUE(s->cacheDialogExists(u"rules"_s, true, QStringList{u"rgam_y"_s}, -1));
}

TEST_F(MainInterfTest, ShareFriendComparesTrimmedWithoutCase)
{
  TTestMainScreen* s = mainScreen();
  const QStringList saved = ShareFriendLogins;
  // The second entry matches only after its surrounding spaces are trimmed.
  ShareFriendLogins = {u"70000000001"_s, u" 79001234567 "_s};
  EXPECT_TRUE(s->isShareFriend());
  // This is the same number without its last digit, so a listed prefix of the login must not
  // match.
  ShareFriendLogins = {u"7900123456"_s};
  EXPECT_FALSE(s->isShareFriend());
  ShareFriendLogins = saved;
}

TEST_F(MainInterfTest, VersionIsAValidOffersOrTheProgramsOwn)
{
  TTestMainScreen* s = mainScreen();
  Updater.version = u" 9.8.7.6 "_s;
  // A version text alone changes nothing: while Exists is false the program's own version is
  // returned, and once it is true the offered one is, without its spaces.
  Updater.Exists = false;
  EXPECT_EQ(s->Version(), AppVersion);
  Updater.Exists = true;
  EXPECT_EQ(s->Version(), u"9.8.7.6"_s);
  // Updater is global, so it is reset to keep this offer out of later tests.
  Updater = TUpdater();
}

TEST_F(MainInterfTest, ShowShowsOrRaisesTheWindow)
{
  TTestMainScreen* s = mainScreen();
  // Clearing here drops what creating the screen has traced, so the comparison sees the effect of
  // Show() alone.
  trace().clear();
  s->Show();
  EXPECT_EQ(traced({u"window "_s}), QStringList{u"window show"_s});
}

TEST_F(MainInterfTest, TesterIsTheSharedAccountsThread)
{
  TTestMainScreen* s = mainScreen();
  EXPECT_FALSE(s->isTester());
  Network.CurrentLogin = Network.SharedLogin;
  EXPECT_TRUE(s->isTester());
  // The login is still the shared one here, so the answer turns false through the missing thread
  // alone.
  Network.Present = false;
  EXPECT_FALSE(s->isTester());
}

struct TInvisibleRow {
  const char* name;
  bool invisible;
  // The traced entries in the order they must happen: the sound comes before the presence.
  QStringList expected;
};
// GoogleTest finds this overload through the row's namespace and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const TInvisibleRow& row, std::ostream* out)
{
  *out << row.name;
}

// MainInterfTest is already a test fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class InvisibleRows : public MainInterfTest, public ::testing::WithParamInterface<TInvisibleRow> {};

TEST_P(InvisibleRows, PlaysItsSoundAndSendsThePresence)
{
  TTestMainScreen* s = mainScreen();
  me().SetInvisible(GetParam().invisible);
  CoreStarted = true;
  trace().clear();
  s->InvisibleChanged(Me);
  EXPECT_EQ(traced({u"net "_s, u"sound "_s}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Invisible,
                         InvisibleRows,
                         ::testing::Values(TInvisibleRow{"Invisible", true, {u"sound cap_on.ogg"_s, u"net presence"_s}},
                                           TInvisibleRow{
                                               "Visible", false, {u"sound cap_off.ogg"_s, u"net presence"_s}}),
                         test_rows::TNameFrom<&TInvisibleRow::name>());

TEST_F(MainInterfTest, MeBecomingInvisibleReachesTheMainScreen)
{
  TUser& user = me();
  mainScreen();
  CoreStarted = true;
  TUser record(false);
  record.SetInvisible(true);
  trace().clear();
  // The change arrives here through the user's own data: reading a record whose invisible flag
  // differs calls the handler the main screen has put on Me, with no direct call to
  // InvisibleChanged.
  user.Unserialize(record.Serialize());
  EXPECT_EQ(traced({u"sound "_s}), QStringList{u"sound cap_on.ogg"_s});
  closeAll();
  // Closing the screen must take its handler off, because the user object outlives it and would
  // otherwise call into a destroyed screen.
  EXPECT_FALSE(user.InvisibleChangedHandler);
}

TEST_F(MainInterfTest, UpdateMeWithAnotherIdClosesEveryRoom)
{
  TUser& user = me();
  user.SetID(5);
  TTestMainScreen* s = mainScreen();
  auto* room = new screen_fakes::TTestRoomScreen(*fHost, u"rooms_a"_s, 7);
  TUser other(false);
  other.SetID(6);
  // The record carries ID 6 while Me has 5, so it counts as another user: Me takes the new ID and
  // the room is closed. The room is looked up after drain(), once pending work has run.
  s->UpdateMe(other.Serialize());
  drain();
  EXPECT_EQ(user.ID(), 6u);
  EXPECT_FALSE(listed(room));
}

TEST_F(MainInterfTest, UpdateMeFillsMeInEveryRoom)
{
  TUser& user = me();
  user.SetID(5);
  TTestMainScreen* s = mainScreen();
  // The rooms get plain pointers to these locals, so closeAll() at the end closes the rooms while
  // the users still exist.
  TUser roomOwn(false), controlUser(false), stranger(false);
  roomOwn.SetID(5);
  controlUser.SetID(5);
  stranger.SetID(9);
  auto* first = new screen_fakes::TTestRoomScreen(*fHost, u"rooms_a"_s, 7);
  first->Own = &roomOwn;
  auto* second = new screen_fakes::TTestRoomScreen(*fHost, u"rooms_b"_s, 8);
  // In this room the matching user is reachable only through Others. Own has ID 9 and must keep
  // rank 0, which shows that copies are matched by ID and not by their place in the room.
  second->Own = &stranger;
  second->Others = {&controlUser};
  TUser record(false);
  record.SetID(5);
  record.SetRank(4);
  s->UpdateMe(record.Serialize());
  EXPECT_EQ(user.Rank(), 4);
  EXPECT_EQ(roomOwn.Rank(), 4);
  EXPECT_EQ(controlUser.Rank(), 4);
  EXPECT_EQ(stranger.Rank(), 0);
  closeAll();
}

struct TRankRow {
  const char* name;
  quint16 rank;
  quint32 growth;
  bool fires;
};
void PrintTo(const TRankRow& row, std::ostream* out)
{
  *out << row.name;
}

class RankRows : public MainInterfTest, public ::testing::WithParamInterface<TRankRow> {};

TEST_P(RankRows, UpdateMeFiresOnRankChangedOnAChange)
{
  TUser& user = me();
  user.SetID(5);
  user.SetRank(2);
  user.SetGrowthRate(10);
  // The screen is built by hand here so that the script can be put in place before drain() lets
  // the login dialog run. The script engine is therefore asserted only after drain().
  auto* form = new TMirvoForm();
  auto* s = new TTestMainScreen(form, form->NativeWindow(), Window, Network);
  putText(*s,
          u"login.pas"_s,
          u"procedure ranked(Sender: TObject); begin print('ranked'); end; "
          u"self.onNotification := @ranked;"_s);
  drain();
  ASSERT_NE(s->Scripter(), nullptr);
  user.onRankChanged.Bind(s->Scripter()->Engine().FindProc(u"ranked"_s));
  TUser record(false);
  record.SetID(5);
  record.SetRank(GetParam().rank);
  record.SetGrowthRate(GetParam().growth);
  trace().clear();
  s->UpdateMe(record.Serialize());
  EXPECT_EQ(scriptOutcome().Output, GetParam().fires ? QStringList{u"ranked"_s} : QStringList());
  // The bound procedure belongs to this screen's script engine, so the binding is removed before
  // the test ends.
  user.onRankChanged.Clear();
}

// The rows are measured against the starting rank 2 and growth rate 10. An equal record stays
// silent, and a change in either value alone, 2 to 3 or 10 to 11, fires the event.
INSTANTIATE_TEST_SUITE_P(Rank,
                         RankRows,
                         ::testing::Values(TRankRow{"Unchanged", 2, 10, false},
                                           TRankRow{"Rank", 3, 10, true},
                                           TRankRow{"GrowthRate", 2, 11, true}),
                         test_rows::TNameFrom<&TRankRow::name>());

TEST_F(MainInterfTest, RemoveAuthKeyFindsTheSignInsFileForAHighMachineId)
{
  TTestMainScreen* s = mainScreen();
  // The top bit is set: read as a signed 32-bit number this would be -2147483647 instead of
  // 2147483649. A file name built from the signed reading would miss the key file.
  machineId = 0x80000001u;
  const QString login = u"+7 900 111-22-33"_s;
  // The file is named after the bare digits, while the calls below pass the login with its plus,
  // spaces and dashes, so they have to normalise it first.
  const QString key = Dirs.Auth + u'/' + loginTokenFileName(u"79001112233"_s, machineId);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(key).path()));
  QFile file(key);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file is closed before the removal, since Windows refuses to delete a file that is still
  // open.
  file.close();
  const QString cache = Dirs.Cache + u'/' + getCacheFolderName(u"79001112233"_s);
  ASSERT_TRUE(QDir().mkpath(cache));
  EXPECT_TRUE(s->authKeyExists(login));
  EXPECT_TRUE(s->RemoveAuthKey(login));
  EXPECT_FALSE(QFile::exists(key));
  EXPECT_FALSE(QDir(cache).exists());
  // Key and cache folder are gone by now, so a second removal finds nothing and reports false.
  EXPECT_FALSE(s->RemoveAuthKey(login));
}

TEST_F(MainInterfTest, ReinitAudioPassesTheSettingsMinusOne)
{
  TTestMainScreen* s = mainScreen();
  THeadlessAudio& audio = fPlatform->audioRecorder();
  // Three devices on one side and two on the other make the chosen settings the last valid ones: 3
  // becomes index 2 of three, and 2 becomes index 1 of two.
  audio.setDevices({u"a"_s, u"b"_s, u"c"_s}, {u"x"_s, u"y"_s});
  setSetting(u"init"_s, u"audiodevice_out"_s, TVariant(3));
  setSetting(u"init"_s, u"audiodevice_in"_s, TVariant(2));
  setSetting(u"init"_s, u"audiochannel_in"_s, TVariant(2));
  s->ReinitAudio();
  EXPECT_EQ(audio.log(), QStringList()) << "nothing before the core started";
  CoreStarted = true;
  s->ReinitAudio();
  // The log is copied before AudioDone(), so closing the audio cannot add to what is compared.
  const QStringList log = audio.log();
  AudioDone();
  // The settings 3, 2 and 2 reach the library as 2, 1 and 1 (the input fails: the test's
  // device has none).
  EXPECT_EQ(log, (QStringList{u"open output 2"_s, u"open capture 1"_s, u"input 1 failed"_s}));
}

TEST_F(MainInterfTest, ScriptsReadAndWriteThePublishedValues)
{
  setOffline(false);
  auto* form = new TMirvoForm();
  auto* s = new TTestMainScreen(form, form->NativeWindow(), Window, Network);
  putText(*s,
          u"login.pas"_s,
          u"print(self.Version = self.appVersionStr, self.betAllowed, self.gameIsFee, self.Logged);"
          u"self.friendFilters := 33; self.unreadNotifications := 4;"
          u"print(self.friendFilters, self.unreadNotifications);"_s);
  drain();
  // A message box brought up during the run is reported with its text, which tells more than the
  // output mismatch that would follow.
  for (const auto& m : dialogs().messages())
    ADD_FAILURE() << m.Text.toStdString();
  // Each print call gives one entry with its values joined by spaces. In the second, friendFilters
  // reads back as 1 although the script set 33.
  EXPECT_EQ(scriptOutcome().Output, (QStringList{u"True False 0 False"_s, u"1 4"_s}));
  EXPECT_EQ(s->unreadNotifications(), 4u);
}

// --- Subtitle ---

struct TSubtitleRow {
  const char* name;
  bool invisible;
  bool online;
  // 0 stands for a user without a role yet; the rows then expect a text about the connection
  // instead of the user's status.
  quint8 role;
  bool presenceSent;
  TXMPPReadyState state;
  QString expected;
};
void PrintTo(const TSubtitleRow& row, std::ostream* out)
{
  *out << row.name;
}

class SubtitleRows : public MainInterfTest, public ::testing::WithParamInterface<TSubtitleRow> {};

TEST_P(SubtitleRows, FollowsMeAndTheThread)
{
  const TSubtitleRow& row = GetParam();
  TUser& user = me();
  TTestMainScreen* s = mainScreen();
  user.SetInvisible(row.invisible);
  user.SetRole(row.role);
  s->SetIWM(row.online ? TInterfaceWorkingMode::iwmOnline : TInterfaceWorkingMode::iwmOffline);
  Network.HasSentPresence = row.presenceSent;
  // Every row has psAway as the last sent presence, so NoPresenceYet shows that it is ignored
  // while HasSentPresence is false.
  Network.Sent = TXMPPPresence::psAway;
  Network.State = row.state;
  EXPECT_EQ(s->GetSubtitle(), row.expected);
}

// The rows follow the order of precedence. Invisible wins even when online, then offline mode wins
// over a connected thread, then a sent presence gives its own text. Without a role the thread's
// state decides, and a connected thread still reads as authorizing.
INSTANTIATE_TEST_SUITE_P(
    Subtitle,
    SubtitleRows,
    ::testing::Values(
        TSubtitleRow{"Invisible", true, true, 1, true, TXMPPReadyState::rsOnline, u"userstatus_invisible"_s},
        TSubtitleRow{"Offline", false, false, 1, true, TXMPPReadyState::rsOnline, u"userstatus_offline"_s},
        TSubtitleRow{"PresenceText", false, true, 1, true, TXMPPReadyState::rsOnline, u"_app_userstatus_away"_s},
        TSubtitleRow{"NoPresenceYet", false, true, 1, false, TXMPPReadyState::rsOnline, u"userstatus_online"_s},
        TSubtitleRow{"Connecting", false, true, 0, false, TXMPPReadyState::rsConnecting, u"connect"_s},
        TSubtitleRow{"Authorizing", false, true, 0, false, TXMPPReadyState::rsAuthorization, u"authorize"_s},
        TSubtitleRow{"SignedInWithoutRole", false, true, 0, false, TXMPPReadyState::rsOnline, u"authorize"_s},
        TSubtitleRow{"Disconnected", false, true, 0, false, TXMPPReadyState::rsOffline, u"userstatus_offline"_s}),
    test_rows::TNameFrom<&TSubtitleRow::name>());

// --- Announcements on status panel 1 ---

TEST_F(MainInterfTest, AnAnnouncementShowsForItsTimeAndDelayThenThePreviousText)
{
  TTestMainScreen* s = mainScreen();
  Window.Panels[1] = u"before"_s;
  // The lifetime packs two 16-bit numbers: 65537000 = 1000 * 65536 + 1000, a delay of 1000 ms in
  // the high half and a time of 1000 ms in the low half. The text appears at once and stays for
  // their sum, so it is still there at 1999 ms and gone at 2000.
  s->Announcement(u"rating up"_s, 65537000, false);
  EXPECT_EQ(s->StatusBarText(1), u"rating up"_s);
  loop().advance(1999);
  EXPECT_EQ(s->StatusBarText(1), u"rating up"_s);
  loop().advance(1);
  EXPECT_EQ(s->StatusBarText(1), u"before"_s);
}

TEST_F(MainInterfTest, LifetimeZeroStopsTheTimerAndStillWritesThePanel)
{
  TTestMainScreen* s = mainScreen();
  Window.Panels[1] = u"before"_s;
  s->Announcement(u"first"_s, 1000, false);
  // The first announcement's timer is still pending here. If it kept running, it would put the old
  // text back within the 5000 ms below and wipe out the second announcement.
  s->Announcement(u"second"_s, 0, false);
  EXPECT_EQ(s->StatusBarText(1), u"second"_s);
  loop().advance(5000);
  EXPECT_EQ(s->StatusBarText(1), u"second"_s);
}

TEST_F(MainInterfTest, AnEmptyAnnouncementDoesNothing)
{
  TTestMainScreen* s = mainScreen();
  Window.Panels[1] = u"before"_s;
  s->Announcement(QString(), 1000, false);
  loop().advance(2000);
  EXPECT_EQ(s->StatusBarText(1), u"before"_s);
}

struct TSpeechRow {
  const char* name;
  bool deactivated;
  // Packed as for the panel: the high 16 bits delay the speech, the low 16 bits are the display
  // time.
  qint32 lifetime;
  // The moments (ms after the announcement) the text is spoken at.
  QList<qint64> spoken;
};
void PrintTo(const TSpeechRow& row, std::ostream* out)
{
  *out << row.name;
}

class SpeechRows : public MainInterfTest, public ::testing::WithParamInterface<TSpeechRow> {};

TEST_P(SpeechRows, SpeaksAfterTheDelayUnlessDeactivated)
{
  // The settings and the running screen reader are in place before Init(), so speech starts under
  // them.
  setSetting(u"accessibility"_s, u"speech_mode"_s, TVariant(1));
  setSetting(u"accessibility"_s, u"blind_mode"_s, TVariant(true));
  TSpeech speech(loop());
  fPlatform->speechOutput().setScreenReaderRunning(true);
  speech.Init();
  GlobalSpeech = &speech;
  TTestMainScreen* s = mainScreen();
  if (GetParam().deactivated)
    s->Deactivate();
  // Whatever was spoken while the screen was created or deactivated is dropped, so the entries
  // below belong to the announcement.
  fPlatform->speechOutput().clearEntries();
  const qint64 start = loop().now();
  s->Announcement(u"rating up"_s, GetParam().lifetime, false);
  QList<qint64> spoken;
  qsizetype seen = 0;
  // Time moves one millisecond per pass, and new entries are read before each step, so text spoken
  // immediately is recorded at 0. The counter seen keeps an entry from being recorded twice.
  for (int ms = 0; ms <= 3000; ++ms) {
    const auto& said = fPlatform->speechOutput().entries();
    for (; seen < qsizetype(said.size()); ++seen)
      if (said[seen].Call == THeadlessSpeechOutput::TCall::Speak && said[seen].Text == u"rating up"_s)
        spoken << loop().now() - start;
    loop().advance(1);
  }
  // The pointer refers to a local object, so it is cleared before that object is destroyed.
  GlobalSpeech = nullptr;
  EXPECT_EQ(spoken, GetParam().spoken);
}

// 65537000 has 1000 in its high half, so the text is spoken at 1000 ms. 3000 is below 65536, its
// high half is 0 and the speech comes at once. A deactivated screen stays silent throughout the
// 3000 ms watched.
INSTANTIATE_TEST_SUITE_P(Speech,
                         SpeechRows,
                         ::testing::Values(TSpeechRow{"DelayedByTheHighHalf", false, 65537000, {1000}},
                                           TSpeechRow{"AtOnce", false, 3000, {0}},
                                           TSpeechRow{"Deactivated", true, 65537000, {}}),
                         test_rows::TNameFrom<&TSpeechRow::name>());

TEST_F(MainInterfTest, RealignSharesTheWidthAmongThePanels)
{
  TTestMainScreen* s = mainScreen();
  s->Realign();
  EXPECT_EQ(Window.Widths, (QList<int>{200, 200, 200}));
}

} // namespace
} // namespace screen_test
