// The program's main screen against the test service (prosody on loopback, which the suite
// starts and stops): with a saved token the service accepts, it waits, signs in, receives its
// package and runs the package's main script; signing out closes that connection and ends in
// the package's sign-in script on a fresh network thread. Signed in, the service's pushes of
// the account reach the main screen (those forged by another account do not), and a friend
// request's reply renames the friend as the service did. Quitting while signed in ends the
// session's stream first, so the service logs a closed stream.
#include "tests/app/MainScreenProsodyFixture.h"

#include "media/AudioManager.h"
#include "media/Sound.h"
#include "net/User.h"
#include "tests/TestRowName.h"

namespace {

using namespace main_screen_prosody;

constexpr quint32 kWaitThenMain = 12;
constexpr quint32 kThenLogin = 123;

// The roster of the fixtures' account (bob is a friend both ways, carol only we are subscribed
// to, erin only is subscribed to us), and the names the service gives friends that are added.
const QString kRosterOptions = uR"(vynd_rosters = { ["%1"] = {
		["bob@vynd.test"] = { name = "Bob", subscription = "both" },
		["carol@vynd.test"] = { name = "Carol", subscription = "to" },
		["erin@vynd.test"] = { name = "erin", subscription = "from" },
	} }
	vynd_friend_names = { ["erin@vynd.test"] = "Erin Fisher", ["frank@vynd.test"] = "Frank Green" })"_s;

// The main screen's sign-out, which its script members will call (a member pointer named through
// a derived class reaches the protected operation).
struct TSignOut : TMainInterf {
  static constexpr void (TMainInterf::*kLogout)() = &TSignOut::Logout;
};

// The account has a saved sign-in; the main package holds the main and the sign-in scripts,
// then one data line.
class MainScreenProsody : public TMainScreenProsodyFixture {
protected:
  static void SetUpTestSuite()
  {
    const QString package = packageReply({{u"main"_s, kMainRan}, {u"login"_s, kLoginRan}}, u"hello"_s);
    startService(accountOptions(package) + u"\n\t"_s + kRosterOptions.arg(kProsodyLogin));
  }

  void SetUp() override
  {
    TMainScreenProsodyFixture::SetUp();
    saveToken();
  }

  // Starts the program and serves until the service's main script ran.
  TMainInterf* signIn()
  {
    TMainInterf* screen = start();
    if (!screen || !serveUntil([&] { return screen->unreadNotifications() == kWaitThenMain; }))
      return nullptr;
    return screen;
  }
  // Sends a request of the main screen's path through the network thread's queue and serves
  // until its reply; nullopt when it failed or took too long.
  std::optional<QString> ask(const QString& method, const QStringList& params = {})
  {
    TRequest* thread = networkThread();
    if (!thread || !thread->requestQueue())
      return std::nullopt;
    TVariantDynArray values;
    for (const QString& param : params)
      values.push_back(TVariant(param));
    // Shared with the reply event, which a late reply may still run after a time-out here.
    struct TAnswer {
      std::optional<TRequestStatus> status;
      QString reply;
    };
    auto answer = std::make_shared<TAnswer>();
    thread->requestQueue()->QueueRequest(
        nullptr,
        0,
        [answer](TRequestStatus rs, const QString&, const QString& text) {
          if (rs != TRequestStatus::rsWait)
            *answer = {rs, text};
        },
        u"mwnd/vynd"_s,
        method,
        QString(),
        values,
        nullptr);
    thread->wake();
    if (!serveUntil([&] { return answer->status.has_value(); }) || answer->status != TRequestStatus::rsSuccess)
      return std::nullopt;
    return answer->reply;
  }
  // Whether the main screen's sound of that name is playing (the headless channels play until
  // stopped).
  static bool playing(TMainInterf& screen, const QString& sound) { return screen.Audio().GetSounds(sound)->isPlay(); }
  // The sessions prosody has seen end by their stream's close (a dropped connection logs its
  // cause instead).
  static qsizetype endedSessions() { return sProsody->log().count(kClosedSession); }
};

TEST_F(MainScreenProsody, ASavedTokenWaitsSignsInRunsMainAndLogoutEndsInLogin)
{
  TMainInterf* screen = start();
  ASSERT_NE(screen, nullptr);

  // Signed in with the saved key, the service's package runs its main script.
  ASSERT_TRUE(serveUntil([&] { return screen->unreadNotifications() == kWaitThenMain; })) << report();
  EXPECT_EQ(screen->scriptName(), u"main"_s);
  EXPECT_TRUE(sProsody->requestLog().contains(u"|interf|mwnd/vynd|"_s)) << report();
  EXPECT_TRUE(sProsody->log().contains(u"Authenticated as %1@vynd.test"_s.arg(kProsodyLogin))) << report();
  auto* first = dynamic_cast<TRequest*>(GlobalRequest);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsSignedIn());

  // Signing out: the service sees that session's stream closed; a new thread without an account is made
  // and the package's sign-in script runs.
  const qsizetype ended = endedSessions();
  (screen->*TSignOut::kLogout)();
  ASSERT_TRUE(serveUntil([&] { return screen->unreadNotifications() == kThenLogin && endedSessions() > ended; }, true))
      << report();
  EXPECT_EQ(screen->scriptName(), u"login"_s);
  auto* next = dynamic_cast<TRequest*>(GlobalRequest);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->Login().isEmpty());
  EXPECT_FALSE(next->IsConnectionActive());
}

TEST_F(MainScreenProsody, QuittingWhileSignedInEndsTheStreamFirst)
{
  TMainInterf* screen = signIn();
  ASSERT_NE(screen, nullptr) << report();
  // The service sees the session's stream end before its connection closes.
  const qsizetype closed = sProsody->log().count(kClosedSession);
  shutDown();
  EXPECT_TRUE(waitFor([&] { return sProsody->log().count(kClosedSession) > closed; }, kExchangeTimeoutMs)) << report();
}

TEST_F(MainScreenProsody, TheServicesAccountPushesReachTheMainScreenAndForgedOnesDoNot)
{
  // The program embeds no sounds of Me's invisibility: the service's are in the sounds folder
  // (the headless audio takes any bytes for a sound).
  Dirs.SND = fTemp.path() + u"/sounds"_s;
  ASSERT_TRUE(QDir().mkpath(Dirs.SND));
  for (const QString& sound : {u"cap_on.ogg"_s, u"cap_off.ogg"_s}) {
    QFile file(Dirs.SND + u'/' + sound);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("OggS");
  }
  TMainInterf* screen = signIn();
  ASSERT_NE(screen, nullptr) << report();
  auto* me = dynamic_cast<TUser*>(Me);
  ASSERT_NE(me, nullptr);
  ASSERT_FALSE(me->Invisible());

  // The service pushes "capinv=1" and a notification counting 5 unread; then another account
  // sends the lines that would make Me visible again and count 9. The reply comes after both.
  EXPECT_EQ(ask(u"trigger:account-pushes"_s), u"pushed"_s) << report();
  EXPECT_EQ(screen->unreadNotifications(), 5u);
  EXPECT_TRUE(me->Invisible());
  EXPECT_TRUE(playing(*screen, u"notification.ogg"_s));
  EXPECT_TRUE(playing(*screen, u"cap_on.ogg"_s));
  EXPECT_FALSE(playing(*screen, u"cap_off.ogg"_s));
}

struct TAddFriendRow {
  const char* name;
  QString jid;
  bool sent;
  // The name of the friend's entry on the client and its item on the service afterwards
  // ("<name>/<subscription>").
  QString clientName;
  QString serverItem;
};

void PrintTo(const TAddFriendRow& row, std::ostream* out)
{
  *out << row.name;
}

class MainScreenAddFriend : public MainScreenProsody, public ::testing::WithParamInterface<TAddFriendRow> {};

TEST_P(MainScreenAddFriend, TheRepliedNameRenamesTheFriendOnBothSides)
{
  const TAddFriendRow& row = GetParam();
  TMainInterf* screen = signIn();
  ASSERT_NE(screen, nullptr) << report();
  // The roster has arrived: its entries decide whether the request may be sent.
  ASSERT_TRUE(serveUntil([] { return networkThread()->RosterByJID(u"bob@vynd.test"_s) != nullptr; })) << report();

  // The service renames its item and replies "ok/added/<jid>/<name>" without a roster push:
  // the client's entry takes the name only through the reply.
  EXPECT_EQ(screen->addToFriends(row.jid), row.sent);
  if (row.sent) {
    EXPECT_TRUE(serveUntil([&] {
      const TRoster* entry = networkThread()->RosterByJID(row.jid);
      return entry && entry->Name() == row.clientName;
    })) << report();
  }
  EXPECT_EQ(ask(u"roster"_s, {row.jid}), row.serverItem) << report();
  const TRoster* entry = networkThread()->RosterByJID(row.jid);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Name(), row.clientName);
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    MainScreenAddFriend,
    ::testing::Values(
        TAddFriendRow{"SubscribedToUsOnly", u"erin@vynd.test"_s, true, u"Erin Fisher"_s, u"Erin Fisher/from"_s},
        TAddFriendRow{"NotInTheRoster", u"frank@vynd.test"_s, true, u"Frank Green"_s, u"Frank Green/none"_s},
        TAddFriendRow{"OnlyWeAreSubscribed", u"carol@vynd.test"_s, false, u"Carol"_s, u"Carol/to"_s},
        TAddFriendRow{"FriendsBothWays", u"bob@vynd.test"_s, false, u"Bob"_s, u"Bob/both"_s}),
    test_rows::TNameFrom<&TAddFriendRow::name>());

} // namespace
