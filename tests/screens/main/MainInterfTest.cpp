// The main screen on the virtual main loop with a fake main window and a fake network thread:
// the start-up choice, the shown main package, the close, the URL protocol, the network
// restarts and the sign-out, the reconnection, the sign-in and the web sign-in.
#include "tests/TestRowName.h"
#include "tests/screens/main/MainInterfFixture.h"

#include <QCoreApplication>

#include <optional>

namespace screen_test {
namespace {

using screen_fakes::TTestMainScreen;

// --- The start-up choice ---

struct TStartRow {
  const char* name;
  bool offline;
  bool thread;
  quint32 key;
  bool package;
  // Used only when package is set, because the test writes no cache at all otherwise.
  QString data; // null: no data file
  QStringList expected;
  bool online;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// row type. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const TStartRow& row, std::ostream* out)
{
  *out << row.name;
}

class StartRows : public MainInterfTest, public ::testing::WithParamInterface<TStartRow> {};

// Everything the start-up choice depends on is set before mainScreen(), because the chosen script
// is already in the trace when that call returns.
TEST_P(StartRows, StartsTheChosenScript)
{
  const TStartRow& row = GetParam();
  setOffline(row.offline);
  Network.Present = row.thread;
  Network.Key = row.key;
  if (row.package)
    writeCache(row.data);
  TTestMainScreen* s = mainScreen();
  EXPECT_EQ(startLines(), row.expected);
  EXPECT_EQ(s->IWM() == TInterfaceWorkingMode::iwmOnline, row.online);
}

// The trace line of an account handed to the network thread: the login, then the number passed
// with it. The login() rows further down show the same line with 1234 in place of the 0.
const QString kWaitAccount = u"net account 79001234567 0"_s;

// The rows fix the order of the decisions. Offline mode wins even over a saved key and a signed-in
// cache. Next comes the key: 999999999 leads to the login script with or without a cache,
// 1000000000 is the first value that counts as saved. With such a key, a non-blank $ni$ value in
// the cache starts "main" online at once, while a missing or blank one hands over the account and
// starts "wait". Without a network thread the saved key does not help and "login" starts.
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

TEST_F(MainInterfTest, OfflineMakesMeTheOfflineUser)
{
  // The reference is taken before the screen exists, so the checks below prove that start-up
  // changes this same user object.
  TUser& user = me();
  setOffline(true);
  mainScreen();
  EXPECT_EQ(user.ID(), 1u);
  EXPECT_EQ(user.Role(), 1);
  EXPECT_EQ(user.Rating().toString(), u"1"_s);
}

// The trace is cleared after start-up, and each Start is drained before the mode changes again.
// The exact list comparison fails if either script starts a second time.
TEST_F(MainInterfTest, TheOfflineSwitchStartsOfflineThenLoginOnce)
{
  IMainInterf* s = mainScreen();
  trace().clear();
  setOffline(true);
  s->Start(u"offline"_s);
  drain();
  setOffline(false);
  s->Start(u"login"_s);
  drain();
  EXPECT_EQ(startLines(), (QStringList{u"offline"_s, u"login"_s}));
}

struct TShowRow {
  const char* name;
  bool invisible;
  bool friendList;
  QStringList sounds;
  // Expected both for a running restart and for SignedIn after the main package is shown.
  bool reconnects;
};
void PrintTo(const TShowRow& row, std::ostream* out)
{
  *out << row.name;
}

class ShowRows : public MainInterfTest, public ::testing::WithParamInterface<TShowRow> {};

// The saved key together with the $ni$ line makes start-up choose "main", which the ASSERT
// confirms first. The sound and restart checks would say nothing about the shown package if
// another script had started.
TEST_P(ShowRows, TheShownMainPackageGreetsOrReconnects)
{
  me().SetInvisible(GetParam().invisible);
  Window.FriendList = GetParam().friendList;
  Network.Key = 1000000000u;
  Network.State = TXMPPReadyState::rsOnline;
  writeCache(u"$ni$=5"_s);
  TTestMainScreen* s = mainScreen();
  ASSERT_EQ(startLines(), QStringList{u"main"_s});
  EXPECT_EQ(traced({u"sound "_s}), GetParam().sounds);
  EXPECT_EQ(s->RestartRunning(), GetParam().reconnects);
  EXPECT_EQ(SignedIn, GetParam().reconnects);
}

// The last row is invisible too, yet expects no sound: with the friend list present and no sign-in
// so far, a restart takes the place of the greeting.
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
  drain();
  EXPECT_TRUE(Quitting);
  // The screen has been closed by now, so s is only passed on as a pointer and no member of it is
  // called.
  EXPECT_FALSE(listed(s));
  // The flag is put back before the fixture's teardown runs.
  Quitting = false;
}

TEST_F(MainInterfTest, TheUrlProtocolIsRegisteredInTheUsersDataFolder)
{
  // The program's path comes from the application object, which the test host lacks.
  int argc = 1;
  // QCoreApplication keeps references to argc and argv, so these three variables are declared
  // before the application object and therefore outlive it. The array is writable because argv
  // takes plain char pointers.
  char program[] = "vynd";
  char* argv[] = {program, nullptr};
  // Qt allows one application object at a time, so one is made here only if the host has none, and
  // it goes away with the test.
  std::optional<QCoreApplication> app;
  if (!QCoreApplication::instance())
    app.emplace(argc, argv);
  mainScreen();
  // The entry is written on a worker, which the main screen's end waits for.
  closeAll();
  const QString entry = fXdg.filePath(u"data/applications/vynd-url-handler.desktop"_s);
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.toStdString();
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains(u"MimeType=x-scheme-handler/vynd;"_s)) << text.toStdString();
  // The line break belongs to the check: a longer name that merely starts with this text would not
  // match.
  EXPECT_TRUE(text.contains(u"Name=URL:Vynd\n"_s)) << text.toStdString();
}

// --- Restarts of the network thread ---

TEST_F(MainInterfTest, LogoutClosesTheRoomsAndEndsInLoginWithANewThread)
{
  TTestMainScreen* s = mainScreen();
  // A room and a plain screen are open together, to tell closing the rooms from closing every
  // screen.
  auto* room = new screen_fakes::TTestRoomScreen(*fHost, u"rooms_a"_s, 7);
  auto* dialog = new screen_fakes::TTestScreen(*fHost, u"dlgs_b"_s);
  trace().clear();
  // Lets the restart look at the old thread repeatedly, so that there are intervals between looks
  // to measure below.
  Network.LooksUntilGone = 4;
  s->Logout();
  // Draining runs the work that is due without moving the clock. That is enough to close the room,
  // but not to reach the first network step.
  drain();
  EXPECT_FALSE(listed(room));
  EXPECT_TRUE(listed(dialog));
  // Nothing happens until the clock moves: no step spins.
  EXPECT_EQ(traced({u"net "_s}), QStringList());
  loop().advance(400);
  // The order matters as much as the content: the old thread is stopped before the new one is
  // created, and the login script starts only after that.
  EXPECT_EQ(
      traced({u"net "_s, u"sound "_s, u"login"_s}),
      (QStringList{u"sound friend_offline.ogg"_s, u"net clear friends"_s, u"net stop"_s, u"net create"_s, u"login"_s}));
  // With fewer than two looks the loop below would compare nothing and pass.
  ASSERT_GE(Network.Looks.size(), 2);
  for (qsizetype i = 1; i < Network.Looks.size(); ++i)
    EXPECT_GE(Network.Looks[i] - Network.Looks[i - 1], TMainInterf::kRestartPollMs) << i;
  // Logging out leaves no login behind, which is why this restart ends in the login script while
  // the RestartRows cases end in an account.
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

// The login is set after start-up and before the restart. The new thread must receive the same
// login with 0 as its number, after the old thread was stopped.
TEST_P(RestartRows, KeepsTheLoginForTheNewThread)
{
  TTestMainScreen* s = mainScreen();
  trace().clear();
  Network.CurrentLogin = GetParam().login;
  s->RestartNetwork();
  loop().advance(400);
  EXPECT_EQ(traced({u"net "_s, u"sound "_s}), GetParam().expected);
}

// Both logins go through the same network steps. The shared one differs only in that no
// friend_offline sound is played.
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

// The files are checked right after the call, with no drain and no clock step, so the deletion has
// to happen inside RestartNetwork itself.
TEST_F(MainInterfTest, RestartNetworkDeletesTheMainCache)
{
  writeCache(u"d=1"_s);
  TTestMainScreen* s = mainScreen();
  const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
  ASSERT_TRUE(QFile::exists(folder + u"/mwnd_vynd.cin"_s));
  s->RestartNetwork();
  EXPECT_FALSE(QFile::exists(folder + u"/mwnd_vynd.cin"_s));
  EXPECT_FALSE(QFile::exists(folder + u"/mwnd_vynd.cda"_s));
  // Lets the restart run on before the fixture is torn down.
  loop().advance(400);
}

TEST_F(MainInterfTest, APreparedWindowWithoutItsScriptClosesTheMainScreen)
{
  TTestMainScreen* s = mainScreen();
  s->SetscriptName(u"missing"_s);
  s->PrepareWindow();
  drain();
  EXPECT_FALSE(listed(s));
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

// The state is set after start-up, so only reconnect() reacts to it. RestartRunning is read
// without draining, so the restart has to begin within the call.
TEST_P(ReconnectRows, RestartsOnlyAfterASignIn)
{
  TTestMainScreen* s = mainScreen();
  Network.Present = GetParam().thread;
  Network.State = GetParam().state;
  SignedIn = GetParam().signedIn;
  s->reconnect();
  EXPECT_EQ(s->RestartRunning(), GetParam().restarts);
}

// An online thread is restarted only if SignedIn is set, and a connecting one is left alone even
// then. A missing thread is the exception to the test's name: it leads to a restart without any
// sign-in.
INSTANTIATE_TEST_SUITE_P(
    Reconnect,
    ReconnectRows,
    ::testing::Values(TReconnectRow{"OnlineNeverSignedIn", true, TXMPPReadyState::rsOnline, false, false},
                      TReconnectRow{"OnlineSignedIn", true, TXMPPReadyState::rsOnline, true, true},
                      TReconnectRow{"ConnectingSignedIn", true, TXMPPReadyState::rsConnecting, true, false},
                      TReconnectRow{"NoThread", false, TXMPPReadyState::rsOffline, false, true}),
    test_rows::TNameFrom<&TReconnectRow::name>());

// The sign-in always leads to an attempt: a thread that would ignore the account, or none, is
// replaced by one that takes it; when none can be made the user hears why.
struct TLoginRow {
  const char* name;
  bool thread;
  bool active; // the thread signs in or is signed in
  bool createFails;
  QStringList expected;
};
void PrintTo(const TLoginRow& row, std::ostream* out)
{
  *out << row.name;
}

class LoginRows : public MainInterfTest, public ::testing::WithParamInterface<TLoginRow> {};

// The online mode is checked before the clock moves, so login() has to switch it at once and not
// when a new thread is ready.
TEST_P(LoginRows, TheAccountReachesAThreadThatTakesIt)
{
  TTestMainScreen* s = mainScreen();
  trace().clear();
  Network.Present = GetParam().thread;
  Network.Active = GetParam().active;
  Network.CreateFails = GetParam().createFails;
  s->login(u"79001112233"_s, 1234);
  EXPECT_EQ(s->IWM(), TInterfaceWorkingMode::iwmOnline);
  loop().advance(400);
  EXPECT_EQ(traced({u"net "_s, u"sound "_s}), GetParam().expected);
  // Compared with createFails in every row, so the error text must also be absent whenever a
  // thread takes the account.
  const bool told = Window.StatusText(1) == s->LangGet(u"error_connection"_s);
  EXPECT_EQ(told, GetParam().createFails);
}

// A free thread gets the account directly. A busy one goes through the whole restart first, and
// the number 1234 must survive it. With no thread there is nothing to clear or stop, so creation
// comes first, and if it fails no account line follows, only the error sound.
INSTANTIATE_TEST_SUITE_P(
    Login,
    LoginRows,
    ::testing::Values(TLoginRow{"FreeThread", true, false, false, {u"net account 79001112233 1234"_s}},
                      TLoginRow{"BusyThread",
                                true,
                                true,
                                false,
                                {u"sound friend_offline.ogg"_s,
                                 u"net clear friends"_s,
                                 u"net stop"_s,
                                 u"net create"_s,
                                 u"net account 79001112233 1234"_s}},
                      TLoginRow{"NoThread", false, false, false, {u"net create"_s, u"net account 79001112233 1234"_s}},
                      TLoginRow{"NoThreadCanBeMade", false, false, true, {u"net create"_s, u"sound error.ogg"_s}}),
    test_rows::TNameFrom<&TLoginRow::name>());

// Working offline signs out: a thread that signs in or is signed in gives way to an idle one.
TEST_F(MainInterfTest, WorkingOfflineEndsTheSessionAndLeavesAnIdleThread)
{
  TTestMainScreen* s = mainScreen();
  trace().clear();
  Network.Active = true;
  setOffline(true);
  s->Start(u"offline"_s);
  loop().advance(400);
  // "login" is among the prefixes although it is not expected: a restart that ended in the login
  // script would show up here and fail the test.
  EXPECT_EQ(traced({u"net "_s, u"sound "_s, u"offline"_s, u"login"_s}),
            (QStringList{
                u"offline"_s, u"sound friend_offline.ogg"_s, u"net clear friends"_s, u"net stop"_s, u"net create"_s}));
  // An idle thread has nothing to end.
  trace().clear();
  // Only the activity differs from the first half, so the same Start call must now leave the
  // network untouched.
  Network.Active = false;
  s->Start(u"offline"_s);
  loop().advance(400);
  EXPECT_EQ(traced({u"net "_s}), QStringList());
}

// A reconnection's restart that ends while the user works offline leaves the new thread idle.
TEST_F(MainInterfTest, ARestartEndingWhileWorkingOfflineSignsNothingIn)
{
  // With this login a restart normally ends in "net account 79005550000 0", as in the OwnLogin
  // row. The mode changes after the restart has begun but before the clock moves, so the restart
  // has to look at the mode when it ends, not when it starts.
  TTestMainScreen* s = mainScreen();
  trace().clear();
  Network.CurrentLogin = u"79005550000"_s;
  s->RestartNetwork();
  setOffline(true);
  loop().advance(400);
  EXPECT_EQ(traced({u"net "_s}), (QStringList{u"net clear friends"_s, u"net stop"_s, u"net create"_s}));
}

// Going online signs in by the last login's saved sign-in, else on the sign-in screen.
TEST_F(MainInterfTest, GoingOnlineWaitsForTheSavedSignInOrAsks)
{
  TTestMainScreen* s = mainScreen();
  // The two keys lie on either side of the limit: kMinSavedKey itself still counts as saved, one
  // less does not.
  const struct {
    const char* name;
    quint32 key;
    QStringList expected;
  } rows[] = {
      {"saved sign-in", TMainInterf::kMinSavedKey, {kWaitAccount, u"wait"_s}},
      {"no saved sign-in", TMainInterf::kMinSavedKey - 1, {u"login"_s}},
  };
  // Both rows run on the same screen, so the trace is cleared each time to keep the first row's
  // lines out of the second.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    trace().clear();
    Network.Key = row.key;
    s->GoOnline();
    drain();
    EXPECT_EQ(startLines(), row.expected);
  }
}

// Both sign-ins use the same mode, so an ending one cannot be told apart by its mode. Each ends
// through its own owner object, and the count must go 2, 1, 0 instead of dropping to 0 at the
// first end.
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

// The script is started through the owner object given to the network, not through the screen, and
// must still arrive as a start on the main screen.
TEST_F(MainInterfTest, AWebSignInStartsTheOwnersScript)
{
  TTestMainScreen* s = mainScreen();
  s->altAuth(TAltAuthMode::amVKId, nullptr, nullptr);
  trace().clear();
  Network.AltAuthOwners[0]->Start(u"wait"_s, {u"altauth_wait"_s});
  drain();
  EXPECT_EQ(startLines(), QStringList{u"wait"_s});
}

} // namespace
} // namespace screen_test
