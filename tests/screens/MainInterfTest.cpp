// The main screen on the virtual main loop with a fake main window and a fake network thread:
// the start-up choice, the network restarts and the sign-out, the announcements on status
// panel 1, the subtitle, the values scripts set, Me and the saved key files.
#include "appcore/ShellHelpers.h"
#include "media/SoundLibrary.h"
#include "media/Speech.h"
#include "net/LoginToken.h"
#include "net/User.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "screens/PackageText.h"
#include "tests/TestRowName.h"
#include "tests/screens/GuiInterfFixture.h"
#include "tests/screens/MainScreenFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace screen_test {
namespace {

using screen_fakes::TFakeMainNetwork;
using screen_fakes::TFakeMainWindow;
using screen_fakes::TTestMainScreen;

// SetUp puts this login into LastAuth, so the start-up rows expect it in "net account" and the
// share-friend test matches against it.
constexpr QStringView kLastAuth = u"79001234567";
// The scripts the start-up choice may start, each printing its name.
constexpr QStringView kScripts[] = {u"offline", u"login", u"wait"};

// Each test gets its own fake window, fake network and user, and mainScreen() hands the two fakes
// to the screen. The rest of the state is global (Me, LastAuth, SignedIn, CoreStarted, the
// environment), so a test that changes another global has to put it back itself.
class MainInterfTest : public TGuiInterfFixture {
protected:
  void SetUp() override
  {
    TGuiInterfFixture::SetUp();
    ASSERT_TRUE(fXdg.isValid());
    // qgetenv gives a null array for a variable that is not set, and TearDown relies on that to
    // tell "unset" from "set to empty".
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      fSavedXdg.append({name, qgetenv(name)});
    // Both folders move into the temporary directory, so a test that registers the URL protocol
    // writes there and not into the home of whoever runs the tests.
    qputenv("XDG_DATA_HOME", fXdg.filePath(u"data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", fXdg.filePath(u"config"_s).toUtf8());
    // SetUp runs for every test while the script registry is global, so the static initializer
    // makes the registration happen once per process.
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TTestMainScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    fSavedLastAuth = LastAuth;
    LastAuth = kLastAuth.toString();
    // The fake network reads the virtual clock, so the times it notes can be compared with the
    // loop's advances without any real waiting.
    Network.Clock = [this] { return loop().now(); };
    trace().clear();
  }
  void TearDown() override
  {
    // The screens go first, while Me, the fakes and the settings they may use still exist. Closing
    // also detaches the main screen's handler from the user.
    closeAll();
    // Me only borrows the object that fUser owns, so it is cleared before the object is destroyed.
    Me = nullptr;
    fUser.reset();
    CoreStarted = false;
    SignedIn = false;
    LastAuth = fSavedLastAuth;
    // A null saved value means the variable did not exist, so it is removed again and not set to
    // an empty string.
    for (const auto& [name, value] : fSavedXdg)
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
    TGuiInterfFixture::TearDown();
  }

  // The main screen with the start-up scripts in its text store, after the queue ran.
  TTestMainScreen* mainScreen()
  {
    // The start-up choice runs from the loop's queue and not in the constructor, which leaves time
    // to put the scripts into the text store. Everything that steers the choice (offline flag,
    // network key, cache files) must be set before this method is called, because it drains the
    // queue.
    auto* form = new TMirvoForm();
    auto* s = new TTestMainScreen(form, form->NativeWindow(), Window, Network);
    for (QStringView name : kScripts)
      putText(*s, name + u".pas"_s, u"print('"_s + name + u"');"_s);
    // Runs the queued start-up, so a caller finds the chosen script's output already in the trace.
    drain();
    return s;
  }
  // Makes a fresh user and points Me at it; the fixture keeps ownership until TearDown. A test in
  // which the start-up or the screen's handlers must see the user calls this before mainScreen().
  TUser& me()
  {
    fUser = std::make_unique<TUser>(true);
    Me = fUser.get();
    return *fUser;
  }
  // The main screen's cache files in the current login's folder: the package (running
  // "main"), and the data text when not null.
  static void writeCache(const QString& data)
  {
    const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
    // A failed ASSERT leaves only this helper. The failure is recorded, but the calling test goes
    // on without its cache files.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile package(folder + u"/mwnd_vynd.cin"_s);
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.write(cacheFileBytes(u"main.pas=1\r\nprint('main');"_s));
    package.close();
    // Null and empty differ here: a null text leaves the data file out, while an empty one would
    // still create it.
    if (data.isNull())
      return;
    QFile file(folder + u"/mwnd_vynd.cda"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed, and so flushed, when it leaves the scope, which is before the caller
    // creates the screen that reads it.
    file.write(cacheFileBytes(data));
  }
  // The trace's lines that start with one of the prefixes.
  static QStringList traced(const QStringList& prefixes)
  {
    QStringList lines;
    for (const QString& line : trace())
      for (const QString& prefix : prefixes)
        if (line.startsWith(prefix)) {
          lines << line;
          // Without the break, a line matching two of the prefixes would be listed twice.
          break;
        }
    return lines;
  }
  // The printed script names and the network calls.
  static QStringList startLines()
  {
    // "main" is tested apart from kScripts because it is printed by the cached package and not by
    // a script that mainScreen() stores. Script names must match the whole line, network calls
    // only by their prefix.
    QStringList lines;
    for (const QString& line : trace())
      if (line.startsWith(u"net "_s) || line == u"main"_s
          || std::find(std::begin(kScripts), std::end(kScripts), line) != std::end(kScripts))
        lines << line;
    return lines;
  }

  TFakeMainWindow Window;
  TFakeMainNetwork Network;
  QTemporaryDir fXdg;

private:
  // The names are string literals, so keeping bare pointers to them is enough.
  QList<std::pair<const char*, QByteArray>> fSavedXdg;
  QString fSavedLastAuth;
  std::unique_ptr<TUser> fUser;
};

// --- The start-up choice ---

struct TStartRow {
  // One start-up situation: the first four flags and the data text are the input, expected and
  // online the outcome. The rows use {} as the null text for data.
  const char* name;
  bool offline;
  bool thread;
  quint32 key;
  bool package;
  QString data; // null: no data file
  QStringList expected;
  bool online;
};
// GoogleTest finds this overload by the argument's type and prints the row's name in place of its
// raw bytes. The row types further down have the same overload.
void PrintTo(const TStartRow& row, std::ostream* out)
{
  *out << row.name;
}

class StartRows : public MainInterfTest, public ::testing::WithParamInterface<TStartRow> {};

TEST_P(StartRows, StartsTheChosenScript)
{
  const TStartRow& row = GetParam();
  // The whole input has to be in place before mainScreen(), which already runs the choice.
  setOffline(row.offline);
  Network.Present = row.thread;
  Network.Key = row.key;
  if (row.package)
    writeCache(row.data);
  TTestMainScreen* s = mainScreen();
  EXPECT_EQ(startLines(), row.expected);
  // Among the rows only the signed-in cache ends in the online mode; the scripts "offline",
  // "login" and "wait" leave the screen out of it.
  EXPECT_EQ(s->IWM() == TInterfaceWorkingMode::iwmOnline, row.online);
}

// The trailing number is the second argument of the login call: login("79001112233", 1234) is
// traced as "net account 79001112233 1234", so a start from a saved key passes 0.
const QString kWaitAccount = u"net account 79001234567 0"_s;

// Offline wins over everything else. After that the key decides: 999999999 leads to "login" even
// with a signed-in cache, while 1000000000 is enough to go on. With such a key the cached package
// runs only if its data has a non-blank "$ni$" line; a missing file, a missing line or a blank
// value all lead to "wait".
INSTANTIATE_TEST_SUITE_P(
    Start,
    StartRows,
    ::testing::Values(
        TStartRow{"OfflineEvenWithASavedKey", true, true, 1000000000u, true, u"$ni$=5"_s, {u"offline"_s}, false},
        TStartRow{"KeyBelowTheSavedRange", false, true, 999999999u, false, {}, {u"login"_s}, false},
        TStartRow{"SavedKey", false, true, 1000000000u, false, {}, {kWaitAccount, u"wait"_s}, false},
        TStartRow{"PackageWithoutDataWithKey", false, true, 1000000000u, true, {}, {kWaitAccount, u"wait"_s}, false},
        TStartRow{"PackageWithoutDataWithoutKey", false, true, 0, true, {}, {u"login"_s}, false},
        TStartRow{"SignedInCache", false, true, 1000000000u, true, u"$ni$=5\r\nd=1"_s, {u"main"_s}, true},
        TStartRow{
            "CacheWithoutSignedInLine", false, true, 1000000000u, true, u"d=1"_s, {kWaitAccount, u"wait"_s}, false},
        TStartRow{"CacheWithBlankSignedInLine",
                  false,
                  true,
                  1000000000u,
                  true,
                  u"$ni$=  \r\nd=1"_s,
                  {kWaitAccount, u"wait"_s},
                  false},
        TStartRow{"CacheWithoutKey", false, true, 999999999u, true, u"$ni$=5"_s, {u"login"_s}, false},
        TStartRow{"NoNetworkThread", false, false, 1000000000u, false, {}, {u"login"_s}, false}),
    test_rows::TNameFrom<&TStartRow::name>());

// The user has to exist before the screen, because it is the start-up run inside mainScreen() that
// rewrites it.
TEST_F(MainInterfTest, OfflineMakesMeTheOfflineUser)
{
  TUser& user = me();
  setOffline(true);
  mainScreen();
  EXPECT_EQ(user.ID(), 1u);
  EXPECT_EQ(user.Role(), 1);
  EXPECT_EQ(user.Rating().toString(), u"1"_s);
}

TEST_F(MainInterfTest, TheOfflineSwitchStartsOfflineThenLoginOnce)
{
  IMainInterf* s = mainScreen();
  // Drops what the first start-up printed, so that each later Start call must account for exactly
  // one line.
  trace().clear();
  setOffline(true);
  s->Start(u"offline"_s);
  drain();
  setOffline(false);
  s->Start(u"login"_s);
  drain();
  EXPECT_EQ(startLines(), (QStringList{u"offline"_s, u"login"_s}));
}

// The row's sounds are the greeting, and reconnects tells whether a network restart is running
// after the start.
struct TShowRow {
  const char* name;
  bool invisible;
  bool friendList;
  QStringList sounds;
  bool reconnects;
};
void PrintTo(const TShowRow& row, std::ostream* out)
{
  *out << row.name;
}

class ShowRows : public MainInterfTest, public ::testing::WithParamInterface<TShowRow> {};

// The key and the "$ni$" line lead to the cached package, and the thread is already online. With
// the friend list in the window the screen then reconnects and plays no greeting, even for an
// invisible user.
TEST_P(ShowRows, TheShownMainPackageGreetsOrReconnects)
{
  me().SetInvisible(GetParam().invisible);
  Window.FriendList = GetParam().friendList;
  Network.Key = 1000000000u;
  Network.State = TXMPPReadyState::rsOnline;
  writeCache(u"$ni$=5"_s);
  TTestMainScreen* s = mainScreen();
  // The sounds and the restart mean something only if the package was really started, so the test
  // stops here otherwise.
  ASSERT_EQ(startLines(), QStringList{u"main"_s});
  EXPECT_EQ(traced({u"sound "_s}), GetParam().sounds);
  EXPECT_EQ(s->RestartRunning(), GetParam().reconnects);
  // SignedIn was false until now and becomes true together with the restart. reconnect() leaves an
  // online thread alone without it.
  EXPECT_EQ(SignedIn, GetParam().reconnects);
}

INSTANTIATE_TEST_SUITE_P(Show,
                         ShowRows,
                         ::testing::Values(TShowRow{"Visible", false, false, {}, false},
                                           TShowRow{"Invisible", true, false, {u"sound cap_on.ogg"_s}, false},
                                           TShowRow{"FriendListWithoutASignIn", true, true, {}, true}),
                         test_rows::TNameFrom<&TShowRow::name>());

TEST_F(MainInterfTest, CloseQuitsAndClosesTheMainScreen)
{
  TTestMainScreen* s = mainScreen();
  s->Close(false);
  // Closing completes in the queue, and the screen then frees itself. From here on the pointer may
  // only be compared, not dereferenced.
  drain();
  EXPECT_TRUE(Quitting);
  EXPECT_FALSE(listed(s));
  // Quitting is global and this fixture's TearDown does not reset it, so it would leak into the
  // next test.
  Quitting = false;
}

TEST_F(MainInterfTest, TheUrlProtocolIsRegisteredInTheUsersDataFolder)
{
  // The program's path comes from the application object, which the test host lacks.
  int argc = 1;
  // QCoreApplication keeps references to argc and argv, so both are declared before the
  // application and outlive it. The name is an array because argv needs writable characters.
  char program[] = "vynd";
  char* argv[] = {program, nullptr};
  std::optional<QCoreApplication> app;
  // Qt allows one application object per process, so a host that already has one keeps it.
  if (!QCoreApplication::instance())
    app.emplace(argc, argv);
  mainScreen();
  const QString entry = fXdg.filePath(u"data/applications/vynd-url-handler.desktop"_s);
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.toStdString();
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains(u"MimeType=x-scheme-handler/vynd;"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Name=URL:Vynd\n"_s)) << text.toStdString();
  // Closes the screen while the local application object still exists; TearDown would come only
  // after its destruction.
  closeAll();
}

// --- Restarts of the network thread ---

TEST_F(MainInterfTest, LogoutClosesTheRoomsAndEndsInLoginWithANewThread)
{
  // Logout closes rooms and leaves dialogs open, so one of each is opened. The restart itself
  // advances on timers only: after the drain no network call has been made, and the 400 ms give it
  // time to finish.
  TTestMainScreen* s = mainScreen();
  auto* room = new screen_fakes::TTestRoomScreen(*fHost, u"rooms_a"_s, 7);
  auto* dialog = new screen_fakes::TTestScreen(*fHost, u"dlgs_b"_s);
  trace().clear();
  Network.LooksUntilGone = 4;
  s->Logout();
  drain();
  EXPECT_FALSE(listed(room));
  EXPECT_TRUE(listed(dialog));
  // Nothing happens until the clock moves: no step spins.
  EXPECT_EQ(traced({u"net "_s}), QStringList());
  loop().advance(400);
  EXPECT_EQ(
      traced({u"net "_s, u"sound "_s, u"login"_s}),
      (QStringList{u"sound friend_offline.ogg"_s, u"net clear friends"_s, u"net stop"_s, u"net create"_s, u"login"_s}));
  // With fewer than two looks the loop below would compare nothing and pass without proving the
  // polling interval.
  ASSERT_GE(Network.Looks.size(), 2);
  for (qsizetype i = 1; i < Network.Looks.size(); ++i)
    EXPECT_GE(Network.Looks[i] - Network.Looks[i - 1], TMainInterf::kRestartPollMs) << i;
  // A logout forgets the login, so no "net account" line follows "net create". RestartNetwork, in
  // contrast, signs the new thread in again.
  EXPECT_EQ(Network.CurrentLogin, QString());
}

struct TRestartRow {
  const char* name;
  QString login;
  QStringList expected;
};
void PrintTo(const TRestartRow& row, std::ostream* out)
{
  *out << row.name;
}

class RestartRows : public MainInterfTest, public ::testing::WithParamInterface<TRestartRow> {};

// The login is set on the old thread, and after the restart it must come back in "net account"
// with 0 as the second argument.
TEST_P(RestartRows, KeepsTheLoginForTheNewThread)
{
  TTestMainScreen* s = mainScreen();
  trace().clear();
  Network.CurrentLogin = GetParam().login;
  s->RestartNetwork();
  loop().advance(400);
  EXPECT_EQ(traced({u"net "_s, u"sound "_s}), GetParam().expected);
}

// The two rows differ in one more point: the shared login restarts without the friend_offline
// sound.
INSTANTIATE_TEST_SUITE_P(
    Restart,
    RestartRows,
    ::testing::Values(TRestartRow{"OwnLogin",
                                  u"79005550000"_s,
                                  {u"sound friend_offline.ogg"_s,
                                   u"net clear friends"_s,
                                   u"net stop"_s,
                                   u"net create"_s,
                                   u"net account 79005550000 0"_s}},
                      TRestartRow{
                          "SharedLogin",
                          u"70000000000"_s,
                          {u"net clear friends"_s, u"net stop"_s, u"net create"_s, u"net account 70000000000 0"_s}}),
    test_rows::TNameFrom<&TRestartRow::name>());

TEST_F(MainInterfTest, RestartNetworkDeletesTheMainCache)
{
  // The data has no "$ni$" line, so the start-up does not run this package, and the files are
  // simply there to be deleted.
  writeCache(u"d=1"_s);
  TTestMainScreen* s = mainScreen();
  const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
  ASSERT_TRUE(QFile::exists(folder + u"/mwnd_vynd.cin"_s));
  s->RestartNetwork();
  // Checked before the clock moves: the files are deleted within the call itself and not in a
  // later step of the restart.
  EXPECT_FALSE(QFile::exists(folder + u"/mwnd_vynd.cin"_s));
  EXPECT_FALSE(QFile::exists(folder + u"/mwnd_vynd.cda"_s));
  // Lets the restart run on in virtual time before the screen is closed.
  loop().advance(400);
}

TEST_F(MainInterfTest, APreparedWindowWithoutItsScriptClosesTheMainScreen)
{
  TTestMainScreen* s = mainScreen();
  s->SetscriptName(u"missing"_s);
  s->PrepareWindow();
  drain();
  EXPECT_FALSE(listed(s));
  // Put back for the next test, whether or not this close has set it.
  Quitting = false;
}

struct TReconnectRow {
  const char* name;
  bool thread;
  TXMPPReadyState state;
  bool signedIn;
  bool restarts;
};
void PrintTo(const TReconnectRow& row, std::ostream* out)
{
  *out << row.name;
}

class ReconnectRows : public MainInterfTest, public ::testing::WithParamInterface<TReconnectRow> {};

// RestartRunning is read straight after the call, with no drain or advance, so the decision must
// fall inside reconnect().
TEST_P(ReconnectRows, RestartsOnlyAfterASignIn)
{
  TTestMainScreen* s = mainScreen();
  Network.Present = GetParam().thread;
  Network.State = GetParam().state;
  SignedIn = GetParam().signedIn;
  s->reconnect();
  EXPECT_EQ(s->RestartRunning(), GetParam().restarts);
}

// An existing thread is restarted only when it is online and a sign-in took place; one that is
// still connecting is left to finish. Without a thread the restart starts even though SignedIn is
// false.
INSTANTIATE_TEST_SUITE_P(
    Reconnect,
    ReconnectRows,
    ::testing::Values(TReconnectRow{"OnlineNeverSignedIn", true, TXMPPReadyState::rsOnline, false, false},
                      TReconnectRow{"OnlineSignedIn", true, TXMPPReadyState::rsOnline, true, true},
                      TReconnectRow{"ConnectingSignedIn", true, TXMPPReadyState::rsConnecting, true, false},
                      TReconnectRow{"NoThread", false, TXMPPReadyState::rsOffline, false, true}),
    test_rows::TNameFrom<&TReconnectRow::name>());

// The mode changes even when there is no thread to pass the login to. The second call shows that
// the same login does reach a present thread, together with its number.
TEST_F(MainInterfTest, LoginWithoutAThreadOnlyWorksOnline)
{
  TTestMainScreen* s = mainScreen();
  trace().clear();
  Network.Present = false;
  s->login(u"79001112233"_s, 1234);
  EXPECT_EQ(s->IWM(), TInterfaceWorkingMode::iwmOnline);
  EXPECT_EQ(traced({u"net "_s}), QStringList());
  Network.Present = true;
  s->login(u"79001112233"_s, 1234);
  EXPECT_EQ(traced({u"net "_s}), QStringList{u"net account 79001112233 1234"_s});
}

// Both sign-ins use the same mode, so the count can fall from 2 to 1 only if each owner removes
// its own entry and not every entry of that mode.
TEST_F(MainInterfTest, AnEndingWebSignInForgetsOnlyItself)
{
  TTestMainScreen* s = mainScreen();
  s->altAuth(TAltAuthMode::amVKId, nullptr, nullptr);
  s->altAuth(TAltAuthMode::amVKId, nullptr, nullptr);
  ASSERT_EQ(Network.AltAuthOwners.size(), 2);
  EXPECT_EQ(s->AltAuthCount(), 2);
  Network.AltAuthOwners[0]->ClearAltAuth();
  EXPECT_EQ(s->AltAuthCount(), 1);
  Network.AltAuthOwners[1]->ClearAltAuth();
  EXPECT_EQ(s->AltAuthCount(), 0);
}

// The sign-in holds an owner object, and starting a script through it must end in the main screen,
// whose text store has "wait".
TEST_F(MainInterfTest, AWebSignInStartsTheOwnersScript)
{
  TTestMainScreen* s = mainScreen();
  s->altAuth(TAltAuthMode::amVKId, nullptr, nullptr);
  trace().clear();
  Network.AltAuthOwners[0]->Start(u"wait"_s, {u"altauth_wait"_s});
  drain();
  EXPECT_EQ(startLines(), QStringList{u"wait"_s});
}

// --- Values scripts set, Me and the key files ---

TEST_F(MainInterfTest, FriendFiltersKeepTheFlagsAndStoreTheValue)
{
  TTestMainScreen* s = mainScreen();
  // 33 is 32 + 1: the getter gives back 1, while the setting keeps the full 33.
  s->SetfriendFilters(33);
  EXPECT_EQ(s->friendFilters(), 1);
  EXPECT_EQ(varToInt64(Conf->get(u"init"_s)->find(u"friendfilters"_s)->GetValue()), 33);
}

TEST_F(MainInterfTest, ShareFriendComparesTrimmedWithoutCase)
{
  TTestMainScreen* s = mainScreen();
  const QStringList saved = ShareFriendLogins;
  // LastAuth is 79001234567 here. The entry with spaces around it matches after trimming, while
  // the later entry, one digit shorter, does not: a common beginning is not enough.
  ShareFriendLogins = {u"70000000001"_s, u" 79001234567 "_s};
  EXPECT_TRUE(s->isShareFriend());
  ShareFriendLogins = {u"7900123456"_s};
  EXPECT_FALSE(s->isShareFriend());
  // The list is global, so the saved one goes back for the tests that follow.
  ShareFriendLogins = saved;
}

TEST_F(MainInterfTest, VersionIsAValidOffersOrTheProgramsOwn)
{
  TTestMainScreen* s = mainScreen();
  Updater.version = u" 9.8.7.6 "_s;
  // The version text is already filled in, so only the Exists flag decides: false gives the
  // program's own version, true the offered one without its spaces.
  Updater.Exists = false;
  EXPECT_EQ(s->Version(), AppVersion);
  Updater.Exists = true;
  EXPECT_EQ(s->Version(), u"9.8.7.6"_s);
  // Puts the global updater back to its default state.
  Updater = TUpdater();
}

TEST_F(MainInterfTest, ShowShowsOrRaisesTheWindow)
{
  TTestMainScreen* s = mainScreen();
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
  // The login still equals the shared one, so this shows that a missing thread alone is enough to
  // make the answer false.
  Network.Present = false;
  EXPECT_FALSE(s->isTester());
}

struct TInvisibleRow {
  const char* name;
  bool invisible;
  QStringList expected;
};
void PrintTo(const TInvisibleRow& row, std::ostream* out)
{
  *out << row.name;
}

class InvisibleRows : public MainInterfTest, public ::testing::WithParamInterface<TInvisibleRow> {};

// Calls the handler directly; the way from a changed Me to this handler has its own test below.
// Going invisible and coming back play different sounds, and both send the presence after the
// sound.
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
  // The user comes before the screen so that the screen can attach its handler to it. Reading a
  // record with the invisible flag then fires that handler, which plays the sound.
  TUser& user = me();
  mainScreen();
  CoreStarted = true;
  TUser record(false);
  record.SetInvisible(true);
  trace().clear();
  user.Unserialize(record.Serialize());
  EXPECT_EQ(traced({u"sound "_s}), QStringList{u"sound cap_on.ogg"_s});
  closeAll();
  // The user outlives the screen, so a handler left behind would call into a freed object.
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
  // The record has id 6 while Me has 5. Me takes over the new id, and the room opened under the
  // old one is closed.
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
  // Three copies of users as rooms hold them: two share the id 5 with Me, the third has 9. One
  // match sits as a room's own user and the other among another room's controls, so both places
  // must be searched.
  TUser roomOwn(false), controlUser(false), stranger(false);
  roomOwn.SetID(5);
  controlUser.SetID(5);
  stranger.SetID(9);
  auto* first = new screen_fakes::TTestRoomScreen(*fHost, u"rooms_a"_s, 7);
  first->Own = &roomOwn;
  auto* second = new screen_fakes::TTestRoomScreen(*fHost, u"rooms_b"_s, 8);
  second->Own = &stranger;
  second->Others = {&controlUser};
  TUser record(false);
  record.SetID(5);
  record.SetRank(4);
  s->UpdateMe(record.Serialize());
  EXPECT_EQ(user.Rank(), 4);
  EXPECT_EQ(roomOwn.Rank(), 4);
  EXPECT_EQ(controlUser.Rank(), 4);
  // The stranger keeps its rank 0, so the update goes by id and does not touch every user of a
  // room.
  EXPECT_EQ(stranger.Rank(), 0);
  // The rooms point to users on this test's stack, so they must be closed before the function
  // returns; TearDown would be too late.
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

// The user starts with rank 2 and growth rate 10. A record repeating both fires nothing, and a
// change of either one is enough.
TEST_P(RankRows, UpdateMeFiresOnRankChangedOnAChange)
{
  TUser& user = me();
  user.SetID(5);
  user.SetRank(2);
  user.SetGrowthRate(10);
  // Built by hand and not by mainScreen(), because "login.pas" here has to define the routine that
  // the event is bound to.
  auto* form = new TMirvoForm();
  auto* s = new TTestMainScreen(form, form->NativeWindow(), Window, Network);
  putText(*s,
          u"login.pas"_s,
          u"procedure ranked(Sender: TObject); begin print('ranked'); end; "
          u"self.onNotification := @ranked;"_s);
  drain();
  // The routine exists only once the start-up has run the script, so without a scripter the
  // binding below has no target.
  ASSERT_NE(s->Scripter(), nullptr);
  user.onRankChanged.Bind(s->Scripter()->Engine().FindProc(u"ranked"_s));
  TUser record(false);
  record.SetID(5);
  record.SetRank(GetParam().rank);
  record.SetGrowthRate(GetParam().growth);
  trace().clear();
  s->UpdateMe(record.Serialize());
  EXPECT_EQ(scriptOutcome().Output, GetParam().fires ? QStringList{u"ranked"_s} : QStringList());
  // The user lives longer than the screen and its script, so the event must not keep the routine.
  user.onRankChanged.Clear();
}

INSTANTIATE_TEST_SUITE_P(Rank,
                         RankRows,
                         ::testing::Values(TRankRow{"Unchanged", 2, 10, false},
                                           TRankRow{"Rank", 3, 10, true},
                                           TRankRow{"GrowthRate", 2, 11, true}),
                         test_rows::TNameFrom<&TRankRow::name>());

TEST_F(MainInterfTest, RemoveAuthKeyFindsTheSignInsFileForAHighMachineId)
{
  TTestMainScreen* s = mainScreen();
  // 0x80000001 is 2147483649, above the largest signed 32-bit value 2147483647. Treated as signed
  // it would turn negative and give another file name than the sign-in uses.
  machineId = 0x80000001u;
  // The screen gets the login as a person may type it, while the key file and the cache folder are
  // named after the bare digits 79001112233.
  const QString login = u"+7 900 111-22-33"_s;
  const QString key = Dirs.Auth + u'/' + loginTokenFileName(u"79001112233"_s, machineId);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(key).path()));
  QFile file(key);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString cache = Dirs.Cache + u'/' + getCacheFolderName(u"79001112233"_s);
  ASSERT_TRUE(QDir().mkpath(cache));
  EXPECT_TRUE(s->authKeyExists(login));
  EXPECT_TRUE(s->RemoveAuthKey(login));
  EXPECT_FALSE(QFile::exists(key));
  EXPECT_FALSE(QDir(cache).exists());
  // The first call has removed the key file together with the cache folder, so a second call finds
  // nothing and says so.
  EXPECT_FALSE(s->RemoveAuthKey(login));
}

TEST_F(MainInterfTest, ReinitAudioPassesTheSettingsMinusOne)
{
  TTestMainScreen* s = mainScreen();
  THeadlessAudio& audio = fPlatform->audioRecorder();
  // With three outputs and two inputs, the expected indexes 2 and 1 name the last device of each
  // list, so an index that was not lowered by one would run past its end.
  audio.setDevices({u"a"_s, u"b"_s, u"c"_s}, {u"x"_s, u"y"_s});
  setSetting(u"init"_s, u"audiodevice_out"_s, TVariant(3));
  setSetting(u"init"_s, u"audiodevice_in"_s, TVariant(2));
  setSetting(u"init"_s, u"audiochannel_in"_s, TVariant(2));
  s->ReinitAudio();
  // ReinitAudio must do nothing until the core has started, even though the settings are already
  // there.
  EXPECT_EQ(audio.log(), QStringList()) << "nothing before the core started";
  CoreStarted = true;
  s->ReinitAudio();
  // A copy taken before AudioDone, so whatever closing the devices may log stays out of the
  // comparison.
  const QStringList log = audio.log();
  AudioDone();
  // The settings 3, 2 and 2 reach the library as 2, 1 and 1 (the input fails: the test's
  // device has none).
  EXPECT_EQ(log, (QStringList{u"open output 2"_s, u"open capture 1"_s, u"input 1 failed"_s}));
}

TEST_F(MainInterfTest, ScriptsReadAndWriteThePublishedValues)
{
  // The script under test is "login.pas", and the offline choice would start another one.
  setOffline(false);
  auto* form = new TMirvoForm();
  auto* s = new TTestMainScreen(form, form->NativeWindow(), Window, Network);
  putText(*s,
          u"login.pas"_s,
          u"print(self.Version = self.appVersionStr, self.betAllowed, self.gameIsFee, self.Logged);"
          u"self.friendFilters := 33; self.unreadNotifications := 4;"
          u"print(self.friendFilters, self.unreadNotifications);"_s);
  drain();
  // An error in the script shows up as a message box. Turning each box into a failure gives the
  // reason, where the output check alone would only show missing lines.
  for (const auto& m : dialogs().messages())
    ADD_FAILURE() << m.Text.toStdString();
  // The filters were set to 33 and read back as 1, just as for the C++ caller, while the
  // notification count comes back unchanged.
  EXPECT_EQ(scriptOutcome().Output, (QStringList{u"True False 0 False"_s, u"1 4"_s}));
  EXPECT_EQ(s->unreadNotifications(), 4u);
}

// --- Subtitle ---

struct TSubtitleRow {
  const char* name;
  bool invisible;
  bool online;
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

// Mode, role and thread state are set after the start-up, so they replace whatever it chose, and
// GetSubtitle must work them out anew when called.
TEST_P(SubtitleRows, FollowsMeAndTheThread)
{
  const TSubtitleRow& row = GetParam();
  TUser& user = me();
  TTestMainScreen* s = mainScreen();
  user.SetInvisible(row.invisible);
  user.SetRole(row.role);
  s->SetIWM(row.online ? TInterfaceWorkingMode::iwmOnline : TInterfaceWorkingMode::iwmOffline);
  Network.HasSentPresence = row.presenceSent;
  // Set in every row, but it may show only where HasSentPresence is true; "NoPresenceYet" expects
  // the plain online text.
  Network.Sent = TXMPPPresence::psAway;
  Network.State = row.state;
  EXPECT_EQ(s->GetSubtitle(), row.expected);
}

// Invisible hides even a sent presence, and the offline mode wins over a thread that is online.
// With a role, the presence gives the text. Without one the thread's state does, and an online
// thread still reads "authorize" because the role has not arrived.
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
  // The lifetime packs two times: 65537000 is 1000 * 65536 + 1000, so the low half shows the text
  // for 1000 ms and the high half adds a delay of 1000 ms. The old text therefore returns at 2000
  // ms, not at 1999.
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
  // Lifetime 0 cancels the first announcement's timer and starts none. Had the old timer survived,
  // it would replace "second" during the 5000 ms below.
  s->Announcement(u"second"_s, 0, false);
  EXPECT_EQ(s->StatusBarText(1), u"second"_s);
  loop().advance(5000);
  EXPECT_EQ(s->StatusBarText(1), u"second"_s);
}

TEST_F(MainInterfTest, AnEmptyAnnouncementDoesNothing)
{
  TTestMainScreen* s = mainScreen();
  Window.Panels[1] = u"before"_s;
  // An empty text must neither blank the panel nor start a timer.
  s->Announcement(QString(), 1000, false);
  loop().advance(2000);
  EXPECT_EQ(s->StatusBarText(1), u"before"_s);
}

struct TSpeechRow {
  const char* name;
  bool deactivated;
  qint32 lifetime;
  // The moments (ms after the announcement) the text is spoken at.
  QList<qint64> spoken;
};
void PrintTo(const TSpeechRow& row, std::ostream* out)
{
  *out << row.name;
}

class SpeechRows : public MainInterfTest, public ::testing::WithParamInterface<TSpeechRow> {};

// The speech object is set up with its settings and a running screen reader before it becomes the
// global one, and the announcement is then followed millisecond by millisecond on the virtual
// clock.
TEST_P(SpeechRows, SpeaksAfterTheDelayUnlessDeactivated)
{
  setSetting(u"accessibility"_s, u"speech_mode"_s, TVariant(1));
  setSetting(u"accessibility"_s, u"blind_mode"_s, TVariant(true));
  TSpeech speech(loop());
  fPlatform->speechOutput().setScreenReaderRunning(true);
  speech.Init();
  GlobalSpeech = &speech;
  TTestMainScreen* s = mainScreen();
  if (GetParam().deactivated)
    s->Deactivate();
  // Drops what was said during the start-up, so seen can begin at 0.
  fPlatform->speechOutput().clearEntries();
  const qint64 start = loop().now();
  s->Announcement(u"rating up"_s, GetParam().lifetime, false);
  QList<qint64> spoken;
  qsizetype seen = 0;
  // The entries are read before the clock advances, so a text spoken within the call itself is
  // noted at 0. seen moves past each entry once, which keeps a text from being counted again in
  // the next round.
  for (int ms = 0; ms <= 3000; ++ms) {
    const auto& said = fPlatform->speechOutput().entries();
    for (; seen < qsizetype(said.size()); ++seen)
      if (said[seen].Call == THeadlessSpeechOutput::TCall::Speak && said[seen].Text == u"rating up"_s)
        spoken << loop().now() - start;
    loop().advance(1);
  }
  // GlobalSpeech points to a local object, so it is cleared before that object goes out of scope
  // and TearDown closes the screen.
  GlobalSpeech = nullptr;
  EXPECT_EQ(spoken, GetParam().spoken);
}

// 65537000 has 1000 in its high half and is spoken at 1000 ms; 3000 fits into the low half, so the
// delay is 0. On a deactivated screen the same announcement is not spoken within the 3 seconds
// watched.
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
  // Three equal parts, 600 in all.
  EXPECT_EQ(Window.Widths, (QList<int>{200, 200, 200}));
}

} // namespace
} // namespace screen_test
