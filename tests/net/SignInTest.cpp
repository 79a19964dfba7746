// The sign-in without a server: the token text and its files, the password, the account
// SetAccount gives a parked network thread, and the main package request with its reply
// against a fake of the request queue.
#include "net/SignIn.h"
#include "appcore/CoreGlobals.h"
#include "config/ConnectionSettings.h"
#include "core/Dirs.h"
#include "core/Log.h"
#include "core/VariantList.h"
#include "net/LoginToken.h"
#include "tests/net/FriendListFixture.h"
#include "tests/net/NetThreadFakes.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>

#include <sys/stat.h>

namespace {

using namespace netthread;

const QByteArray kTokenKey = QByteArrayLiteral("token-key");
const QByteArray kDeviceKey = QByteArrayLiteral("0123456789abcdef");
const QString kLogin = QStringLiteral("79001234567");
const QString kShared = QStringLiteral("70000000000");
// As a signed 32-bit number this is 3735928559 - 4294967296 = -559038737, so a test can tell which
// of the two forms a text was built from.
constexpr quint32 kMachine = 3735928559u; // the top bit set
constexpr quint32 kKey = 314159265;

// The service's token, made apart from the code under test.
QString issuedToken(quint32 key, const QString& login = kLogin, quint32 machine = kMachine)
{
  const QString k = QString::number(key);
  // The tag is an HMAC-SHA256 over "key/login/machine" with the machine unsigned, here
  // "314159265/79001234567/3735928559". Its 64 lower-case hex digits follow the key and a dot, so
  // changing the key, login or machine gives another tag.
  const QByteArray tag = QMessageAuthenticationCode::hash(
      (k + u'/' + login + u'/' + QString::number(machine)).toUtf8(), kTokenKey, QCryptographicHash::Sha256);
  return k + u'.' + QString::fromLatin1(tag.toHex());
}

QString upperSha1(const QString& text)
{
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}

mode_t modeOf(const QString& path)
{
  // lstat describes a link itself and not its target, so a link left in a file's place can't pass
  // with the target's mode. A path that can't be read gives 0, which no expected mode here equals.
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The token texts DecodeLoginToken takes or refuses.
struct TTokenRow {
  const char* name;
  QString token;
  quint32 expected;
  // Only the key used for decoding; issuedToken signs with kTokenKey in every row. The row that
  // sets an empty array here therefore presents a genuine token to a decoder without a key.
  QByteArray tokenKey = kTokenKey;
};

class DecodeLoginTokenTable : public ::testing::TestWithParam<TTokenRow> {};

TEST_P(DecodeLoginTokenTable, GivesTheKeyOrZero)
{
  // Login and machine are fixed on the decoding side, so a row for another login or machine has to
  // vary them when its token is issued.
  EXPECT_EQ(DecodeLoginToken(GetParam().token, kLogin, kMachine, GetParam().tokenKey), GetParam().expected);
}

QString flippedLast(QString text)
{
  // The replacement differs from whatever digit was there: a '0' becomes '1' and anything else
  // becomes '0'. The text keeps its length and stays hex, so only the tag's value is wrong.
  text.back() = text.back() == u'0' ? u'1' : u'0';
  return text;
}

const QString kTag = issuedToken(kKey).mid(10);

// Zero stands for refusal, so a correctly signed token for key 0 can't be told from a refused one.
// 4294967295 is the largest quint32 and still has to come back whole. The row names become parts
// of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(SignIn,
                         DecodeLoginTokenTable,
                         ::testing::Values(TTokenRow{"Issued", issuedToken(kKey), kKey},
                                           TTokenRow{"LargestKey", issuedToken(4294967295u), 4294967295u},
                                           TTokenRow{"KeyZero", issuedToken(0), 0},
                                           TTokenRow{"KeyAboveRange", u"4294967296"_qs + kTag, 0},
                                           TTokenRow{"LeadingZero", u"0"_qs + issuedToken(kKey), 0},
                                           TTokenRow{"SignedKey", u"+"_qs + issuedToken(kKey), 0},
                                           TTokenRow{"UpperCaseTag", issuedToken(kKey).toUpper(), 0},
                                           TTokenRow{"TamperedTag", flippedLast(issuedToken(kKey)), 0},
                                           TTokenRow{"OtherKeySameTag", u"314159266"_qs + kTag, 0},
                                           TTokenRow{"OtherLogin", issuedToken(kKey, u"79001234568"_qs), 0},
                                           TTokenRow{"OtherMachine", issuedToken(kKey, kLogin, kMachine - 1), 0},
                                           TTokenRow{"ShortTag", issuedToken(kKey).chopped(1), 0},
                                           TTokenRow{"TrailingSpace", issuedToken(kKey) + u' ', 0},
                                           TTokenRow{"NoDot", issuedToken(kKey).remove(u'.'), 0},
                                           TTokenRow{"Empty", QString(), 0},
                                           TTokenRow{"NoTokenKey", issuedToken(kKey), 0, QByteArray()}),
                         [](const ::testing::TestParamInfo<TTokenRow>& row) { return std::string(row.param.name); });

// A backoff that lasts until the thread stops: the thread takes its account and never
// connects.
class TParkedPacer : public INetPacer {
public:
  std::chrono::steady_clock::time_point now() const override { return fReal.now(); }
  void backoff(std::chrono::milliseconds, const std::atomic<bool>& stop) override
  {
    // The requested duration is ignored: only the stop flag ends the wait, and a wake-up without
    // it puts the thread back to sleep. If stop is already set, the predicate is true at once and
    // nothing blocks.
    std::unique_lock lock(fMutex);
    fWoken.wait(lock, [&] { return stop.load(); });
  }
  void idle(std::chrono::milliseconds wait, int descriptor) override { fReal.idle(wait, descriptor); }
  void wake() override
  {
    {
      // The empty locked block closes a gap. Without it, the notification could fall between the
      // waiter's check of stop and its going to sleep, and be lost. This relies on stop being set
      // before wake is called, because the flag itself isn't guarded by the mutex.
      const std::lock_guard lock(fMutex);
    }
    fWoken.notify_all();
    fReal.wake();
  }

private:
  std::mutex fMutex;
  std::condition_variable fWoken;
  TNetPacer fReal;
};

// One QueueRequest call.
struct TQueued {
  TObject* owner = nullptr;
  quint32 ownerKey = 0;
  TRequestEvent event;
  QString path, method, hash;
  TVariantDynArray params;
  TGetInterfaceEvent getInterface;
};

// Holds a TSignIn wired to fakes and a virtual main loop. Its requests are not sent but collected
// in queued, and a test plays the service by calling the stored callbacks itself. The screen and
// friend list fakes write to one trace, so a test can check the order of what they were told.
class SignIn : public ::testing::Test {
protected:
  SignIn() : fScreen(trace), fFriends(trace)
  {
    TSignIn::TSetup setup;
    setup.loop = &loop;
    setup.service.domain = u"vynd.test"_qs;
    setup.service.port = 5999;
    setup.service.sharedLogin = kShared;
    setup.service.platformWord = u"wind"_qs;
    setup.service.platformText = u"win64"_qs;
    setup.service.salt = u"pepper"_qs;
    setup.service.tokenKey = kTokenKey;
    setup.authFolder = auth();
    setup.machineId = kMachine;
    setup.deviceKey = kDeviceKey;
    setup.hardwareId = u"0123456789ABCDEF0123456789ABCDEF"_qs;
    setup.mainScreen = [this] { return &fScreen; };
    setup.localUser = &user;
    setup.friendList = &fFriends;
    // The callbacks are kept and not called here, so a test decides when a reply comes and with
    // which status. Returning true reports the request as accepted.
    setup.queueRequest = [this](TObject* owner,
                                quint32 key,
                                TRequestEvent event,
                                const QString& path,
                                const QString& method,
                                const QString& hash,
                                const TVariantDynArray& params,
                                TGetInterfaceEvent getInterface) {
      queued.push_back({owner, key, std::move(event), path, method, hash, params, std::move(getInterface)});
      return true;
    };
    signIn = std::make_unique<TSignIn>(std::move(setup));
    // LastAuth and SignedIn are globals shared by the tests of the process, so they are reset both
    // before and after each test.
    LastAuth.clear();
    SignedIn = false;
  }
  ~SignIn() override
  {
    // This has to come first: the thread holds plain pointers to the sign-in, the pacer and the
    // user, and its onTerminate writes to fEnded, all members that are destroyed after this body.
    stopThread();
    TConnectionSettings::publish(TConnectionSettings());
    LastAuth.clear();
    SignedIn = false;
  }

  // Only names the folder. It doesn't exist until a test or the code under test makes it, which
  // the test of the missing folder depends on.
  QString auth() const { return fDir.path() + u"/auth"_qs; }

  // A network thread that takes accounts and never connects.
  TRequest& startThread()
  {
    TRequest::TSetup setup;
    setup.loop = &loop;
    setup.links.signIn = signIn.get();
    setup.links.pacer = &fPacer;
    setup.links.localUser = &user;
    setup.sharedLogin = kShared;
    setup.onTerminate = [this](TRequest&) { fEnded = true; };
    // Reset before the thread exists; a true left by the previous thread would let the next
    // stopThread return without waiting.
    fEnded = false;
    fThread = TRequest::Create(std::move(setup));
    return *fThread;
  }
  void stopThread()
  {
    // Makes a second call harmless: a test may stop its thread itself, and the destructor calls
    // this again.
    if (!fThread)
      return;
    fThread->Stop();
    // The pointer is dropped before the wait because the thread frees itself when it ends; from
    // here only fEnded tells about it.
    fThread = nullptr;
    loop.waitServing([&] { return fEnded.load(); });
  }

  // Serves the thread's calls until it has taken its account; false when it does not.
  bool takesAccount(TRequest& thread)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExchangeTimeoutMs);
    // The deadline is part of the condition, so a thread that doesn't take its account ends the
    // wait too. The state is then read once more to tell the two outcomes apart.
    loop.waitServing([&] { return thread.IsConnectionActive() || std::chrono::steady_clock::now() >= deadline; });
    return thread.IsConnectionActive();
  }

  void saveToken(const QString& login, const QString& token)
  {
    // A failed ASSERT returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(QDir().mkpath(auth()));
    saveLoginTokenFile(signIn->tokenPath(login), token, kDeviceKey);
  }

  TVirtualMainLoop loop;
  // Declared ahead of the fakes because they are constructed with a reference to it, and members
  // are initialized in the order of declaration.
  TTrace trace;
  TFakeLocalUser user;
  std::vector<TQueued> queued;
  std::unique_ptr<TSignIn> signIn;

private:
  QTemporaryDir fDir;
  TFakeMainScreen fScreen;
  TFakeFriendList fFriends;
  TParkedPacer fPacer;
  TRequest* fThread = nullptr;
  std::atomic<bool> fEnded{false};
};

// The password: the key number of an own account, or of the shared account with "app";
// the confirmed login for the shared account with a user's login as resource.
TEST_F(SignIn, ThePasswordTakesTheKeyOrTheConfirmedLogin)
{
  const struct {
    const char* name;
    QString login, resource, k;
  } rows[] = {
      {"own account", kLogin, u"app"_qs, u"314159265"_qs},
      {"shared account with app", kShared, u"app"_qs, u"314159265"_qs},
      {"shared account confirming a login", kShared, kLogin, kLogin},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TNetAccount account;
    account.login = row.login;
    account.resource = row.resource;
    // Set in each row, also where the confirmed login is expected in its place, so that row shows
    // the key number is left out of the password.
    account.keyNumber = kKey;
    // The machine identifier is unsigned in the password.
    const QString prefix = u"wind/3735928559/"_qs + row.k + u'/';
    EXPECT_EQ(signIn->BuildPassword(account), prefix + upperSha1(prefix + row.login + u"pepper"_qs));
  }
}

TEST_F(SignIn, TheTokenFileNameTakesTheSignedMachineIdentifier)
{
  // The file name hashes "79001234567/-559038737", the signed form, while the password writes the
  // same identifier as 3735928559. Changing the sign here would give saved tokens another file
  // name, and they would no longer be found.
  EXPECT_EQ(loginTokenFileName(kLogin, kMachine), upperSha1(kLogin + u"/-559038737"_qs) + u".key"_qs);
  EXPECT_EQ(signIn->tokenPath(kLogin), auth() + u'/' + upperSha1(kLogin + u"/-559038737"_qs) + u".key"_qs);
}

// The account SetAccount gives the thread.
TEST_F(SignIn, SetAccountGivesTheThreadItsAccount)
{
  // The order of the rows matters, since they share one folder: the token saved for "saved
  // sign-in" stays there, so "no saved sign-in" has to come before it. The row by IP address then
  // runs with that token present and still expects key 7, so a key passed in wins over a saved
  // one. In the first row "+7 (900) 12-34" keeps only its digits, 79001234, and the empty resource
  // becomes "app".
  const struct {
    const char* name;
    QString login;
    quint32 key;
    QString resource;
    bool savedToken;
    TConnectionSettings connection;
    QString expectedLogin, expectedResource;
    quint32 expectedKey;
    QString expectedLastAuth;
    QString expectedIp = QString();
  } rows[] = {
      {"typed login with a key",
       u"+7 (900) 12-34"_qs,
       5,
       QString(),
       false,
       {},
       u"79001234"_qs,
       u"app"_qs,
       5,
       u"79001234"_qs},
      {"no saved sign-in", kLogin, 0, QString(), false, {}, kShared, kLogin, 0, kLogin},
      {"saved sign-in", kLogin, 0, QString(), true, {}, kLogin, u"app"_qs, kKey, kLogin},
      {"shared account itself", kShared, 0, QString(), false, {}, kShared, u"app"_qs, 0, QString()},
      {"by IP address",
       kLogin,
       7,
       u"app"_qs,
       false,
       {true, u"10.0.0.1"_qs},
       kLogin,
       u"app"_qs,
       7,
       kLogin,
       u"10.0.0.1"_qs},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this, the row of the shared account, which expects LastAuth to stay empty, would see
    // the login of the row before it.
    LastAuth.clear();
    if (row.savedToken)
      saveToken(row.expectedLogin, issuedToken(kKey));
    // Published for each row, also with default settings, so no address carries over from another
    // row.
    TConnectionSettings::publish(row.connection);
    TRequest& thread = startThread();
    signIn->SetAccount(thread, row.login, row.key, row.resource);
    const TNetAccount account = thread.account();
    EXPECT_EQ(account.login, row.expectedLogin);
    EXPECT_EQ(account.resource, row.expectedResource);
    EXPECT_EQ(account.keyNumber, row.expectedKey);
    EXPECT_EQ(account.host, u"vynd.test");
    EXPECT_EQ(account.port, u"5999"); // the service's port
    EXPECT_EQ(account.ip, row.expectedIp);
    EXPECT_EQ(thread.Login(), row.expectedLogin);
    EXPECT_EQ(LastAuth, row.expectedLastAuth);
    EXPECT_TRUE(takesAccount(thread));
    stopThread();
  }
}

TEST_F(SignIn, SetAccountIgnoresALoginWithoutDigitsAndAnActiveConnection)
{
  TRequest& thread = startThread();
  signIn->SetAccount(thread, u"+ -"_qs, 5, QString());
  EXPECT_TRUE(thread.account().login.isEmpty());
  EXPECT_FALSE(thread.IsConnectionActive());
  signIn->SetAccount(thread, kLogin, 5, QString());
  // A second account is ignored only once the connection is active, so the test has to wait for
  // that before it tries one.
  ASSERT_TRUE(takesAccount(thread));
  signIn->SetAccount(thread, u"79005550000"_qs, 6, QString());
  EXPECT_EQ(thread.account().login, kLogin);
}

// A token file reads back as its key only when it is this user's, as written.
TEST_F(SignIn, OnlyAnIntactTokenFileOfThisDeviceReadsAsItsKey)
{
  const QString path = signIn->tokenPath(kLogin);
  // Saves a genuine token sealed with the given key and returns the file's bytes. It uses EXPECT
  // because an ASSERT can't be used in a function that returns a value.
  const auto sealed = [&](const QByteArray& key) {
    saveLoginTokenFile(path, issuedToken(kKey), key);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const auto write = [&](const QByteArray& bytes) {
    // Removing the path first gives a new file; opening a link left there would write to its
    // target.
    QFile::remove(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  ASSERT_TRUE(QDir().mkpath(auth()));
  const QByteArray intact = sealed(kDeviceKey);
  // One bit is flipped in the decoded bytes, which are then encoded again. The file stays valid
  // Base64, so the refusal has to come from its content and not from its encoding.
  QByteArray tampered = QByteArray::fromBase64(intact.trimmed());
  tampered[20] = char(tampered[20] ^ 1);
  const struct {
    const char* name;
    std::function<void()> prepare;
    quint32 expected;
  } rows[] = {
      {"intact", [&] { write(intact); }, kKey},
      {"missing", [&] { QFile::remove(path); }, 0},
      {"garbled", [&] { write("not a sealed token\n"); }, 0},
      {"tampered", [&] { write(tampered.toBase64()); }, 0},
      {"another device's", [&] { write(sealed("fedcba9876543210")); }, 0},
      {"the token as received", [&] { write(issuedToken(kKey).toLatin1()); }, 0},
      {"a link to an intact one",
       [&] {
         // The target holds intact bytes, so the expected 0 can only come from the path being a
         // link. An old target is removed because QFile::rename doesn't overwrite an existing
         // file.
         const QString target = auth() + u"/elsewhere"_qs;
         QFile::remove(target);
         write(intact);
         QFile::rename(path, target);
         QFile::link(target, path);
       },
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.prepare();
    EXPECT_EQ(signIn->readLoginToken(kLogin), row.expected);
  }
}

TEST_F(SignIn, ASavedTokenIsPrivateAndReplacesALinkWithoutFollowingIt)
{
  TRequest& thread = startThread();
  // No account is set on this thread, so LastAuth is what tells SaveLoginToken whose token it is.
  // Afterwards the thread's own Login() gives that login.
  LastAuth = kLogin;
  // A link put where the token goes, to a file of the user's.
  const QString victim = QFileInfo(auth()).path() + u"/victim"_qs;
  {
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  const QString path = signIn->tokenPath(kLogin);
  // The folder is made beforehand only so that the link can be placed in it.
  ASSERT_TRUE(makePrivateDirs(auth()));
  ASSERT_TRUE(QFile::link(victim, path));

  signIn->SaveLoginToken(thread, issuedToken(kKey));
  EXPECT_FALSE(QFileInfo(path).isSymLink());
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(modeOf(auth()), 0700u);
  QFile kept(victim);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "kept");
  EXPECT_EQ(thread.Login(), kLogin);
  EXPECT_EQ(signIn->ReadLoginToken(thread), kKey);
}

TEST_F(SignIn, ASavedTokenMakesAMissingPerUserFolderPrivate)
{
  TRequest& thread = startThread();
  LastAuth = kLogin;
  signIn->SaveLoginToken(thread, issuedToken(kKey));
  EXPECT_EQ(modeOf(auth()), 0700u);
  EXPECT_EQ(modeOf(signIn->tokenPath(kLogin)), 0600u);
  EXPECT_EQ(signIn->ReadLoginToken(thread), kKey);
}

// The main package request, and what its reply does.
TEST_F(SignIn, TheMainPackageCompletesTheSignIn)
{
  QTemporaryDir logs;
  setLogFolder(logs.path());
  TRequest& thread = startThread();
  signIn->SetAccount(thread, kLogin, kKey, QString());
  user.name = u"Ann"_qs;
  user.version = 42;

  signIn->RequestMainPackage(thread);
  ASSERT_EQ(queued.size(), 1u);
  // This refers into the vector, so it stays valid only while nothing more is queued; a callback
  // below that queued another request could leave it dangling.
  const TQueued& q = queued.front();
  EXPECT_EQ(q.owner, nullptr);
  EXPECT_EQ(q.ownerKey, 0u);
  EXPECT_EQ(q.path, u"mwnd/vynd");
  EXPECT_EQ(q.method, u"get");
  EXPECT_EQ(q.hash, u"*");
  // Whole hours, with the division cutting toward zero: an offset of 19800 seconds (5:30) gives 5,
  // and -12600 (-3:30) gives -3.
  const int bias = QDateTime::currentDateTime().offsetFromUtc() / 3600;
  EXPECT_EQ(varArrayToStr(q.params),
            varArrayToStr({TVariant(u"0123456789ABCDEF0123456789ABCDEF"_qs),
                           TVariant(u"win64"_qs),
                           TVariant(u"1.0.9.7"_qs),
                           TVariant(u"wind/3735928559/%1"_qs.arg(bias))}));
  QString package = u"body"_qs;
  q.getInterface(package);
  EXPECT_TRUE(trace.has(u"package body"_qs));

  // A failure leaves the sign-in as it was.
  q.event(TRequestStatus::rsFail, u"mwnd/vynd/get"_qs, QString());
  EXPECT_FALSE(SignedIn);
  q.event(TRequestStatus::rsSuccess, u"mwnd/vynd/get"_qs, u"done"_qs);
  EXPECT_TRUE(SignedIn);
  EXPECT_TRUE(thread.signedIn());
  EXPECT_FALSE(thread.quiet());
  // The list starts right after the package line, so it also covers the failed reply: anything
  // that reply had told the screens would stand here before the three lines of the successful one.
  EXPECT_EQ(trace.lines.mid(trace.lines.indexOf(u"package body"_qs) + 1),
            (QStringList{u"completed mwnd/vynd/get done"_qs, u"onOnline"_qs, u"RosterLoaded"_qs}));
  QFile log(logs.path() + u"/vynd.log"_qs);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("Authorization by Ann appVer#42"));
  setLogFolder(QString());
}

// A connection status announced since the last sign-in is followed by the own presence, once.
TEST_F(SignIn, TheMainPackageAfterAnAnnouncedStatusSaysTheOwnPresence)
{
  friendlist::TProgramValues values;
  TRequest& thread = startThread();
  thread.friendState().announced = true;
  // The first reply says the presence and clears the flag; the second finds it cleared, so one
  // announcement and one sound remain after two successful replies.
  for (int reply = 0; reply < 2; ++reply)
    signIn->MainPackageReply(thread, TRequestStatus::rsSuccess, u"mwnd/vynd/get"_qs, u"done"_qs);
  EXPECT_EQ(trace.count(u"announce _app_userstatus_online"_qs), 1) << trace.lines.join(u'\n').toStdString();
  EXPECT_EQ(values.sounds.played, QStringList{u"friend_online.ogg"_qs});
  EXPECT_FALSE(thread.friendState().announced);
}

TEST_F(SignIn, ABlockedUsersPackageTellsTheScreensNothing)
{
  TRequest& thread = startThread();
  // The spaces around the word are deliberate: the reply has to be recognized with them. The user
  // still counts as signed in, but not even the completion of the request reaches the trace.
  signIn->MainPackageReply(thread, TRequestStatus::rsSuccess, u"mwnd/vynd/get"_qs, u" block "_qs);
  EXPECT_TRUE(SignedIn);
  EXPECT_TRUE(trace.lines.isEmpty()) << trace.lines.join(u'\n').toStdString();
}

TEST_F(SignIn, ASignedInUserAsksForNoMainPackage)
{
  TRequest& thread = startThread();
  // With role 2 and id 7 no request is made; with the id back at 0 and the role unchanged one is,
  // so the role alone doesn't hold the request back.
  user.role = 2;
  user.id = 7;
  signIn->RequestMainPackage(thread);
  EXPECT_TRUE(queued.empty());
  user.id = 0;
  signIn->RequestMainPackage(thread);
  EXPECT_EQ(queued.size(), 1u);
}

} // namespace
