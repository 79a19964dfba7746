// The main screen's friends on a fake network thread: the questions about a JID, the friend
// requests as they go out on the fake wire, their replies, the list views bound to the main
// window, the shared account's invented friends (seeded draws, fixture name lists), the blocked
// lists of Me and the rooms, and the presence the open rooms call for.
#include "appcore/EnumTexts.h"
#include "core/Log.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/lists/ListView.h"
#include "net/RequestReply.h"
#include "scripter/lib/ScriptRandom.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenWire.h"
#include "tests/screens/main/MainInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <QFile>
#include <QSet>

namespace screen_test {
namespace {

using screen_fakes::TFakeRoomForm;
using screen_fakes::TFakeRoomScreen;
using screen_fakes::TTestMainScreen;
using Sub = TXMPPSubscribe;

// kFriend is put in the roster by SetUp with csBoth. kStranger has no roster entry until a test
// adds one, so a row with nullopt really asks about an unknown JID.
constexpr QStringView kFriend = u"anna@vynd.test";
constexpr QStringView kStranger = u"zed@vynd.test";
// A seed, so that the invented friends repeat.
constexpr quint32 kSeed = 20261214;

// A list view in a form of its own, as the main script binds one.
class TListHolder {
public:
  // The form is made first because the root panel is built on it, and the list view then goes into
  // that panel. A test can so bind a real view without a whole script-built screen.
  explicit TListHolder(TGuiPlatform& aPlatform)
      : fForm(aPlatform.createNativeControl(TNativeKind::Form)),
        fRoot(*fForm, u"root"_s, TPanelPlace{false, true, 0, 0, 300, 200})
  {
    // The unique_ptr hands the view over to the panel, so List is a plain pointer that owns
    // nothing and must not be used once the holder is gone.
    List = static_cast<TListView*>(fRoot.AddControl(std::make_unique<TListView>(&fRoot, u"friends"_s)));
  }

private:
  // Keep fForm declared before fRoot: members are initialised in this order and fRoot's
  // initialiser dereferences fForm. Destruction runs the other way round, so the panel goes while
  // its form still exists.
  std::unique_ptr<TNativeControl> fForm;
  TPanel fRoot;

public:
  TListView* List = nullptr;
};

// Adds to the main screen's harness what the friend tests share: one known friend, a seeded random
// generator, a log folder of their own and, for tests that call wire(), a fake wire. Tests without
// wire() hand replies straight to the screen or never look at requests.
class FriendsTest : public MainInterfTest {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    // The current log folder is saved before it is replaced, so TearDown can put it back. The new
    // one lies in the fixture's temporary folder, which lets the reply tests read and delete
    // vynd.log without touching a real log.
    fSavedLogFolder = logFolder();
    setLogFolder(fXdg.filePath(u"log"_s));
    TScriptRandom::Seed(kSeed);
    Network.AddFriend(kFriend.toString(), u"Anna"_s, Sub::csBoth);
  }
  void TearDown() override
  {
    // The base TearDown calls closeAll() too, but by then fWire has been reset. Closing here lets
    // the screens go while the wire they were made with still exists.
    closeAll();
    // fWire is null in tests that never called wire(), so there is nothing to stop for them.
    if (fWire) {
      EXPECT_TRUE(fWire->stop());
    }
    fWire.reset();
    MainInterfTest::TearDown();
    // Restored after the base TearDown, so whatever is logged while the harness closes down still
    // goes to the temporary folder.
    setLogFolder(fSavedLogFolder);
  }

  // The main screen with the language texts of aLng (a "lng" text, as its package gives it).
  TTestMainScreen* screenWith(const QString& aLng = QString())
  {
    // Takes the same steps as mainScreen() in the base fixture, with room for a language text
    // before the queue runs.
    auto* form = new TMirvoForm();
    auto* s = new TTestMainScreen(form, form->NativeWindow(), Window, Network);
    for (QStringView name : kScripts)
      putText(*s, name + u".pas"_s, u"print('"_s + name + u"');"_s);
    // An empty aLng leaves the "lng" text out of the store altogether. When there is one it has to
    // be stored before drain(), so that it is in place when the start-up work runs.
    if (!aLng.isEmpty())
      putText(*s, u"lng"_s, aLng);
    drain();
    // Drops what the start-up left in the trace, such as a script's printed name, so that a test
    // finds there just what its own calls caused.
    trace().clear();
    return s;
  }
  // The program's network thread with its queue on the fake wire; made before the screen,
  // whose requests then have their owner key.
  void wire()
  {
    fWire = std::make_unique<TScreenWire>(loop(), [] { return false; });
  }
  // The request that went out: method and parameters ('' when none went).
  QString sent() { return fWire->sendNext().section(u'\r', 4); }
  // Gives the whole log as text, or an empty string when the file cannot be opened, as when
  // nothing was logged since clearLog(). A contains() check on it is then simply false.
  static QString logged()
  {
    QFile file(logFolder() + u"/vynd.log"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  // The result of the removal is ignored on purpose: a log that does not exist yet is as good as a
  // deleted one.
  static void clearLog() { QFile::remove(logFolder() + u"/vynd.log"_s); }

  std::unique_ptr<TScreenWire> fWire;
  QString fSavedLogFolder;
};

// --- Questions about a JID -------------------------------------------------------------------

struct TAddableRow {
  const char* name;
  std::optional<Sub> subscribe; // nullopt: no roster entry
  bool thread;
  bool addable;
};
// GoogleTest finds this overload through the row's namespace and prints the row's name in a
// failure message. Without it the row would be dumped as raw bytes. The other row types have their
// own for the same reason.
void PrintTo(const TAddableRow& row, std::ostream* out)
{
  *out << row.name;
}

class FriendsAddableRows : public FriendsTest, public ::testing::WithParamInterface<TAddableRow> {};

// The rule in the table: an entry with csTo or csBoth rules adding out, while csNone, csFrom,
// csRemove and no entry at all allow it. A missing network thread rules it out even for a
// stranger.
TEST_P(FriendsAddableRows, AddingIsPossibleForStrangersAndOneSidedOrRemovedEntries)
{
  TTestMainScreen* s = screenWith();
  const TAddableRow& row = GetParam();
  // A row with nullopt skips this, which keeps kStranger out of the roster. That differs from
  // csNone, where an entry exists but carries no subscription.
  if (row.subscribe)
    Network.AddFriend(kStranger.toString(), u"Zed"_s, *row.subscribe);
  Network.Present = row.thread;
  EXPECT_EQ(s->isItPossibleToAddFriends(kStranger.toString()), row.addable);
}

INSTANTIATE_TEST_SUITE_P(Subscriptions,
                         FriendsAddableRows,
                         ::testing::Values(TAddableRow{"NoEntry", std::nullopt, true, true},
                                           TAddableRow{"None", Sub::csNone, true, true},
                                           TAddableRow{"To", Sub::csTo, true, false},
                                           TAddableRow{"From", Sub::csFrom, true, true},
                                           TAddableRow{"Both", Sub::csBoth, true, false},
                                           TAddableRow{"Remove", Sub::csRemove, true, true},
                                           TAddableRow{"NoThread", std::nullopt, false, false}),
                         test_rows::TNameFrom<&TAddableRow::name>());

TEST_F(FriendsTest, ExistenceBlockingAndNicknamesReadTheRoster)
{
  TTestMainScreen* s = screenWith();
  // The last argument marks the entry as blocked, which isFriendBlocked() reports below. kFriend
  // was added without it and serves as the counterexample.
  Network.AddFriend(kStranger.toString(), u"Zed"_s, Sub::csTo, true);
  // Rows gives the JID behind each row of the friend list. Row 1 names a JID with no roster entry,
  // so friendsNickname(1) stays empty although the row itself has a JID.
  Network.Rows = {kFriend.toString(), u"gone@vynd.test"_s};
  EXPECT_TRUE(s->friendExists(kFriend.toString()));
  EXPECT_FALSE(s->friendExists(u"gone@vynd.test"_s));
  EXPECT_TRUE(s->isFriendBlocked(kStranger.toString()));
  EXPECT_FALSE(s->isFriendBlocked(kFriend.toString()));
  // Without a bound friend list no row names anybody.
  EXPECT_EQ(s->friendsNickname(0), QString());
  TListHolder holder(*fPlatform);
  // The view is put into slot 0 directly and not through friendList(), which would also clear and
  // rebuild the list.
  Window.Lists[0] = holder.List;
  EXPECT_EQ(s->friendsNickname(0), u"Anna"_s);
  EXPECT_EQ(s->friendsNickname(1), QString());
  // Without a network thread every question answers no.
  Network.Present = false;
  // The roster, Rows and the bound view are unchanged here, so the answers turn to no or empty
  // through Present alone.
  EXPECT_FALSE(s->friendExists(kFriend.toString()));
  EXPECT_FALSE(s->isFriendBlocked(kStranger.toString()));
  EXPECT_EQ(s->friendsNickname(0), QString());
}

// --- The requests as they go out ------------------------------------------------------------

enum class TOp { Add, Remove, Block, Unblock };

// One call and what it puts on the wire. An empty sent stands for two expectations at once: the
// call returns false and no request goes out.
struct TSendRow {
  const char* name;
  TOp op;
  QString jid;
  std::optional<Sub> subscribe; // the JID's roster entry when it is not kFriend's
  bool thread;
  QString sent; // '' when nothing goes out
};
void PrintTo(const TSendRow& row, std::ostream* out)
{
  *out << row.name;
}

class FriendsSendRows : public FriendsTest, public ::testing::WithParamInterface<TSendRow> {};

TEST_P(FriendsSendRows, TheRequestGoesOutWithTheJidOrNothingDoes)
{
  wire();
  TTestMainScreen* s = screenWith();
  const TSendRow& row = GetParam();
  if (row.subscribe)
    Network.AddFriend(row.jid, u"Zed"_s, *row.subscribe);
  // Present and the wire are separate: Present says whether the screen sees a network thread,
  // while requests leave through fWire. That is how BlockWithoutThreadStillSends can expect a
  // request, whereas adding without a thread sends nothing.
  Network.Present = row.thread;
  bool queued = false;
  switch (row.op) {
  case TOp::Add: queued = s->addToFriends(row.jid); break;
  case TOp::Remove: queued = s->removeFromFriends(row.jid); break;
  case TOp::Block: queued = s->blockUser(row.jid); break;
  case TOp::Unblock: queued = s->unblockUser(row.jid); break;
  }
  // The return value has to agree with the wire: true exactly when a request went out.
  EXPECT_EQ(queued, !row.sent.isEmpty());
  EXPECT_EQ(sent(), row.sent);
}

const QString kZed = kStranger.toString();
const QString kAnna = kFriend.toString();

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Requests,
    FriendsSendRows,
    ::testing::Values(
        TSendRow{"AddForBothSendsNothing", TOp::Add, kZed, Sub::csBoth, true, QString()},
        TSendRow{"AddForToSendsNothing", TOp::Add, kZed, Sub::csTo, true, QString()},
        TSendRow{"AddForFromSendsAfriend", TOp::Add, kZed, Sub::csFrom, true, u"afriend\rzed@vynd.test"_s},
        TSendRow{"AddForAStrangerSendsAfriend", TOp::Add, kZed, std::nullopt, true, u"afriend\rzed@vynd.test"_s},
        TSendRow{"AddWithoutThreadSendsNothing", TOp::Add, kZed, std::nullopt, false, QString()},
        TSendRow{"RemoveForAFriendSendsRfriend", TOp::Remove, kAnna, std::nullopt, true, u"rfriend\ranna@vynd.test"_s},
        TSendRow{"RemoveForAStrangerSendsNothing", TOp::Remove, kZed, std::nullopt, true, QString()},
        TSendRow{"BlockSendsBfriend", TOp::Block, kZed, std::nullopt, true, u"bfriend\rzed@vynd.test"_s},
        TSendRow{"UnblockSendsUfriend", TOp::Unblock, kAnna, std::nullopt, true, u"ufriend\ranna@vynd.test"_s},
        TSendRow{"BlockWithoutThreadStillSends", TOp::Block, kZed, std::nullopt, false, u"bfriend\rzed@vynd.test"_s}),
    test_rows::TNameFrom<&TSendRow::name>());
// clang-format on

TEST_F(FriendsTest, TheServicesReplyReachesTheRosterOnTheMainScreensPath)
{
  // Walks the full round trip: the call queues a request, the wire sends it, the service's reply
  // comes back and drain() lets it reach the main screen. The table of replies further down skips
  // this path and calls the handlers directly.
  wire();
  TTestMainScreen* s = screenWith();
  ASSERT_TRUE(s->addToFriends(kStranger.toString()));
  const QString text = fWire->sendNext();
  // This is the third field of the raw request. sent() would have cut it off, hence the direct use
  // of sendNext().
  EXPECT_EQ(text.section(u'\r', 2, 2), u"mwnd/vynd"_s);
  fWire->reply("ok/afriend/zed@vynd.test/Zed");
  drain();
  EXPECT_EQ(traced({u"net "_s}), QStringList{u"net rename zed@vynd.test Zed"_s});
}

// --- Their replies ----------------------------------------------------------------------------

// What a reply does: the error sound and the translated key for 3000 ms; the error sound alone;
// written to the log and announced for 10000 ms; the roster command alone; the roster command
// and the default beep; nothing.
enum class TOutcome { Error, Sound, Logged, Command, CommandAndBeep, Nothing };

// command stays empty unless the outcome is Command or CommandAndBeep. thread defaults to true, so
// a row mentions it only to take the network thread away.
struct TReplyRow {
  const char* name;
  TOp op;
  QString reply;
  TOutcome outcome;
  QString command; // the roster command of Command and CommandAndBeep
  bool thread = true;
};
void PrintTo(const TReplyRow& row, std::ostream* out)
{
  *out << row.name;
}

class FriendsReplyRows : public FriendsTest, public ::testing::WithParamInterface<TReplyRow> {};

// The four handlers do not treat replies alike, so do not merge them by eye. "ts" plays the error
// sound for Add and Block but is logged for Remove, "bl" is ignored for Add but plays the sound
// for Block, and an "ok" with too few parts is ignored for Add but logged for Remove.
TEST_P(FriendsReplyRows, TheReplyTable)
{
  // The language text holds the key that kErrReply carries after "err:". The error outcome can so
  // be told from a reply shown untranslated.
  TTestMainScreen* s = screenWith(u"friends_limit=You have too many friends"_s);
  const TReplyRow& row = GetParam();
  Network.Present = row.thread;
  // Remembered because an announcement is temporary: the panel has to return to this very text
  // when its time is up.
  const QString before = Window.Panels[1];
  // Removes anything logged while the screen started, so that a match in the log can come only
  // from this reply.
  clearLog();
  TRequestReply reply;
  reply.SetData(row.reply);
  switch (row.op) {
  case TOp::Add: s->AddFriendReply(reply); break;
  case TOp::Remove: s->RemoveFriendReply(reply); break;
  case TOp::Block: s->BlockUserReply(reply); break;
  case TOp::Unblock: s->UnblockUserReply(reply); break;
  }
  const bool sound = row.outcome == TOutcome::Error || row.outcome == TOutcome::Sound;
  const bool command = row.outcome == TOutcome::Command || row.outcome == TOutcome::CommandAndBeep;
  // Sounds and network calls are checked as one list, so an error must not touch the roster and a
  // roster command must not play a sound. Logged and Nothing expect neither.
  EXPECT_EQ(traced({u"sound "_s, u"net "_s}),
            sound     ? QStringList{u"sound error.ogg"_s}
            : command ? QStringList{row.command}
                      : QStringList());
  EXPECT_EQ(dialogs().beeps(), row.outcome == TOutcome::CommandAndBeep ? 1 : 0);
  // Checked in both directions: a reply with another outcome must not turn up in the log.
  EXPECT_EQ(logged().contains(row.reply), row.outcome == TOutcome::Logged);
  // The remaining outcomes announce nothing, so the panel has to keep its old text and there is no
  // lifetime to check.
  if (row.outcome != TOutcome::Error && row.outcome != TOutcome::Logged) {
    EXPECT_EQ(Window.Panels[1], before);
    return;
  }
  const QString announced = row.outcome == TOutcome::Error ? u"You have too many friends"_s : row.reply;
  const int lifetime = row.outcome == TOutcome::Error ? 3000 : 10000;
  EXPECT_EQ(Window.Panels[1], announced);
  // Pins the lifetime to the millisecond. For an error the text must still stand at 2999 ms and be
  // gone at 3000 ms; for a logged reply the limits are 9999 and 10000.
  loop().advance(lifetime - 1);
  EXPECT_EQ(Window.Panels[1], announced);
  loop().advance(1);
  EXPECT_EQ(Window.Panels[1], before);
}

using O = TOutcome;
const QString kErrReply = u"err:friends_limit"_s;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Replies,
    FriendsReplyRows,
    ::testing::Values(
        // "afriend"
        TReplyRow{"AddErrorAnnouncesTheTranslatedKey", TOp::Add, kErrReply, O::Error, {}},
        TReplyRow{"AddOkRenames", TOp::Add, u"ok/afriend/anna@vynd.test/Annie"_s, O::Command, u"net rename anna@vynd.test Annie"_s},
        TReplyRow{"AddOkForNoEntryBeeps", TOp::Add, u"ok/afriend/zed@vynd.test/Zed"_s, O::CommandAndBeep, u"net rename zed@vynd.test Zed"_s},
        TReplyRow{"AddOkOfThreePartsIsNothing", TOp::Add, u"ok/afriend/anna@vynd.test"_s, O::Nothing, {}},
        TReplyRow{"AddOkWithoutThreadIsNothing", TOp::Add, u"ok/afriend/anna@vynd.test/Annie"_s, O::Nothing, {}, false},
        TReplyRow{"AddSrPlaysTheError", TOp::Add, u"sr"_s, O::Sound, {}},
        TReplyRow{"AddTsOnlyPlaysTheError", TOp::Add, u"ts"_s, O::Sound, {}},
        TReplyRow{"AddBlIsNothing", TOp::Add, u"bl"_s, O::Nothing, {}},
        // "rfriend"
        TReplyRow{"RemoveErrorAnnouncesTheTranslatedKey", TOp::Remove, kErrReply, O::Error, {}},
        TReplyRow{"RemoveOkRemoves", TOp::Remove, u"ok/rfriend/anna@vynd.test"_s, O::Command, u"net remove anna@vynd.test"_s},
        TReplyRow{"RemoveOkForNoEntryBeeps", TOp::Remove, u"ok/rfriend/zed@vynd.test"_s, O::CommandAndBeep, u"net remove zed@vynd.test"_s},
        TReplyRow{"RemoveOkOfTwoPartsIsLogged", TOp::Remove, u"ok/rfriend"_s, O::Logged, {}},
        TReplyRow{"RemoveSrPlaysTheError", TOp::Remove, u"sr"_s, O::Sound, {}},
        TReplyRow{"RemoveTsIsLoggedAndAnnounced", TOp::Remove, u"ts"_s, O::Logged, {}},
        // "bfriend"
        TReplyRow{"BlockErrorAnnouncesTheTranslatedKey", TOp::Block, kErrReply, O::Error, {}},
        TReplyRow{"BlockOkOfTwoPartsBlocks", TOp::Block, u"ok/anna@vynd.test"_s, O::Command, u"net block anna@vynd.test"_s},
        TReplyRow{"BlockOkIsComparedExactly", TOp::Block, u"OK/anna@vynd.test"_s, O::Logged, {}},
        TReplyRow{"BlockOkWithoutThreadIsLogged", TOp::Block, u"ok/anna@vynd.test/7"_s, O::Logged, {}, false},
        TReplyRow{"BlockBlPlaysTheError", TOp::Block, u"bl"_s, O::Sound, {}},
        TReplyRow{"BlockSrPlaysTheError", TOp::Block, u"sr"_s, O::Sound, {}},
        TReplyRow{"BlockTsPlaysTheError", TOp::Block, u"ts"_s, O::Sound, {}},
        TReplyRow{"BlockOtherIsLoggedAndAnnounced", TOp::Block, u"busy"_s, O::Logged, {}},
        // "ufriend"
        TReplyRow{"UnblockErrorAnnouncesTheTranslatedKey", TOp::Unblock, kErrReply, O::Error, {}},
        TReplyRow{"UnblockOkUnblocks", TOp::Unblock, u"ok/anna@vynd.test"_s, O::Command, u"net unblock anna@vynd.test"_s},
        TReplyRow{"UnblockBlPlaysTheError", TOp::Unblock, u"bl"_s, O::Sound, {}},
        TReplyRow{"UnblockOtherIsLoggedAndAnnounced", TOp::Unblock, u"busy"_s, O::Logged, {}}),
    test_rows::TNameFrom<&TReplyRow::name>());
// clang-format on

// A room whose own user the test gives.
TFakeRoomScreen* openRoom(TRoomKind aKind, quint32 aServerId)
{
  // The form comes first because the start data takes both the form and its container. Own, flags
  // and mode are left for the caller to set on the returned screen.
  auto* form = new TFakeRoomForm();
  TRoomStart start;
  start.Name = u"room"_s;
  start.Form = form;
  start.Container = form->Container();
  start.ServerId = aServerId;
  return new TFakeRoomScreen(aKind, start);
}

// Me and the Game room's user are separate objects that share the id 7, while the Chat room's user
// has the id 8. A blocked id must reach the first two and leave the third alone.
TEST_F(FriendsTest, AUserIdInABlockReplyReachesMeAndTheRoomsUserStandingForMe)
{
  TTestMainScreen* s = screenWith();
  TUser& local = me();
  local.SetID(7);
  TUser mine(false);
  mine.SetID(7);
  TUser other(false);
  other.SetID(8);
  openRoom(TRoomKind::Game, 17)->Own = &mine;
  openRoom(TRoomKind::Chat, 18)->Own = &other;
  // Me's, the room's own user's and the other room's user's blocked ids.
  const auto lists = [&] {
    // Reads the three users afresh on each call and gives one text per user, such as "42", or an
    // empty text for a user who blocks nobody.
    QStringList texts;
    for (const TUser* user : {&local, &mine, &other}) {
      QStringList ids;
      for (quint32 id : user->Blocked())
        ids << QString::number(id);
      texts << ids.join(u',');
    }
    return texts;
  };
  const QStringList none{QString(), QString(), QString()};
  TRequestReply reply;

  reply.SetData(u"ok/anna@vynd.test"_s);
  s->BlockUserReply(reply);
  EXPECT_EQ(lists(), none);
  // The third part must be a number to count as a user id: without it, or with "x42", no list
  // changes, and "42" is the first reply that does.
  reply.SetData(u"ok/anna@vynd.test/x42"_s);
  s->BlockUserReply(reply);
  EXPECT_EQ(lists(), none);
  reply.SetData(u"ok/anna@vynd.test/42"_s);
  s->BlockUserReply(reply);
  EXPECT_EQ(lists(), (QStringList{u"42"_s, u"42"_s, QString()}));
  // The same reply is given to the unblock handler, which must take 42 off both lists again.
  s->UnblockUserReply(reply);
  EXPECT_EQ(lists(), none);
}

// --- The list views ---------------------------------------------------------------------------

TEST_F(FriendsTest, TheOwnAccountsFriendListIsBuiltFromTheRosterAndNilUnbindsIt)
{
  TTestMainScreen* s = screenWith();
  // Makes the fake network put refreshes into the trace. The checks below rely on it to see that a
  // clear comes first and a refresh second.
  Network.TraceRefresh = true;
  TListHolder holder(*fPlatform);
  EXPECT_EQ(s->friendList(holder.List), holder.List);
  EXPECT_EQ(Window.Lists[0], holder.List);
  EXPECT_EQ(traced({u"net "_s}), (QStringList{u"net clear friends"_s, u"net refresh friends"_s}));
  // Unbound, the rebuild finds no view to fill.
  trace().clear();
  EXPECT_EQ(s->friendList(nullptr), nullptr);
  EXPECT_EQ(Window.Lists[0], nullptr);
  EXPECT_EQ(traced({u"net "_s}), (QStringList{u"net clear friends"_s, u"net refresh friends"_s}));
  // Without a network thread the view is only bound.
  trace().clear();
  Network.Present = false;
  EXPECT_EQ(s->friendList(holder.List), holder.List);
  EXPECT_EQ(traced({u"net "_s}), QStringList());
}

TEST_F(FriendsTest, TheOtherListViewsAreBoundAndNilUnbindsThem)
{
  TTestMainScreen* s = screenWith();
  // One view serves three slots, since only the binding is tested. Slot 0 must stay null
  // throughout because it belongs to friendList().
  TListHolder holder(*fPlatform);
  EXPECT_EQ(s->dialogList(holder.List), holder.List);
  EXPECT_EQ(s->notificationList(holder.List), holder.List);
  EXPECT_EQ(s->gameList(holder.List), holder.List);
  EXPECT_EQ(Window.Lists, (std::array<TListView*, 4>{nullptr, holder.List, holder.List, holder.List}));
  EXPECT_EQ(s->dialogList(nullptr), nullptr);
  EXPECT_EQ(s->notificationList(nullptr), nullptr);
  EXPECT_EQ(s->gameList(nullptr), nullptr);
  EXPECT_EQ(Window.Lists, (std::array<TListView*, 4>{}));
}

struct TInventedRow {
  const char* name;
  const char* lng; // a file of data/friends
  int rows;
};
void PrintTo(const TInventedRow& row, std::ostream* out)
{
  *out << row.name;
}

// "caption|status" of each row.
QStringList rowsOf(const TListView& aList)
{
  // Caption and status are joined per row, so two lists compare equal only when names, statuses
  // and their order agree.
  QStringList rows;
  for (qint32 k = 0; k < aList.Count(); ++k)
    rows << aList.GetItem(k) + u'|' + aList.SubItem(k, 0);
  return rows;
}

class FriendsInventedRows : public FriendsTest, public ::testing::WithParamInterface<TInventedRow> {};

TEST_P(FriendsInventedRows, TheSharedAccountShowsDistinctInventedNames)
{
  const TInventedRow& row = GetParam();
  QFile file(QStringLiteral(VYND_TEST_DATA "/friends/") + QString::fromLatin1(row.lng));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString lng = QString::fromUtf8(file.readAll());
  // Collects the names the file allows: what follows the first '=' of each line, split at '/'. A
  // line "key=Ann/Bob" yields Ann and Bob, and trimming also removes a carriage return at the
  // line's end.
  QSet<QString> names;
  for (const QString& line : lng.split(u'\n', Qt::SkipEmptyParts))
    for (const QString& name : line.section(u'=', 1).split(u'/'))
      names.insert(name.trimmed());
  const QSet<QString> statuses{
      userStatusToStr(0), userStatusToStr(1), userStatusToStr(2), userStatusToStr(3), userStatusToStr(4)};
  TTestMainScreen* s = screenWith(lng);
  // Signing in with the shared login is what switches friendList() from the roster to invented
  // friends, so it has to be set before the call.
  Network.CurrentLogin = Network.SharedLogin;
  Network.TraceRefresh = true;
  TListHolder holder(*fPlatform);

  ASSERT_EQ(s->friendList(holder.List), holder.List);
  // The view is cleared but no refresh follows, unlike for an own account: the roster plays no
  // part here.
  EXPECT_EQ(traced({u"net "_s}), QStringList{u"net clear friends"_s});
  ASSERT_EQ(holder.List->Count(), row.rows);
  // A set drops repeated names, so its size equals the row count only if no name was drawn twice.
  QSet<QString> shown;
  for (qint32 k = 0; k < holder.List->Count(); ++k) {
    const QString name = holder.List->GetItem(k);
    EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_TRUE(statuses.contains(holder.List->SubItem(k, 0))) << holder.List->SubItem(k, 0).toStdString();
    // An invented row has a caption but no JID behind it, so it gives no nickname.
    EXPECT_EQ(s->friendsNickname(k), QString());
    shown.insert(name);
  }
  EXPECT_EQ(shown.size(), row.rows);
  // The same seed draws the same friends.
  TScriptRandom::Seed(kSeed);
  // The generator now stands where SetUp left it, so this second list must match the first. That
  // holds only while nothing draws a random number between SetUp and the first friendList() call.
  TListHolder again(*fPlatform);
  s->friendList(again.List);
  EXPECT_EQ(rowsOf(*again.List), rowsOf(*holder.List));
}

// The count ends at 21 with plenty of names and earlier when the file runs out: names may not
// repeat, so five names give five rows and none give an empty list.
INSTANTIATE_TEST_SUITE_P(NameLists,
                         FriendsInventedRows,
                         ::testing::Values(TInventedRow{"EnglishStopsAtTwentyOne", "names_en.lng", 21},
                                           TInventedRow{"FiveNamesInAllStopAtFive", "names_five.lng", 5},
                                           TInventedRow{"NoNamesAddNothing", "names_none.lng", 0}),
                         test_rows::TNameFrom<&TInventedRow::name>());

// --- Presence ---------------------------------------------------------------------------------

struct TRoomFacts {
  // The defaults describe a room that is prepared, visible, online and not yet started. A row
  // names just the facts that differ, in the order declared here, as designated initialisers
  // require.
  TRoomKind kind;
  bool done = true;
  bool hidden = false;
  bool offline = false;
  bool started = false;
  bool manager = false;
  bool plays = false;
  bool lost = false;
};

struct TPresenceRow {
  const char* name;
  std::vector<TRoomFacts> rooms; // in the order they open
  TXMPPPresence presence;
};
void PrintTo(const TPresenceRow& row, std::ostream* out)
{
  *out << row.name;
}

class FriendsPresenceRows : public FriendsTest, public ::testing::WithParamInterface<TPresenceRow> {};

TEST_P(FriendsPresenceRows, ThePresenceOfTheOpenRooms)
{
  TTestMainScreen* s = screenWith();
  quint32 id = 17;
  for (const TRoomFacts& facts : GetParam().rooms) {
    // Server ids count up from 17, so rooms opened by one row never share an id.
    TFakeRoomScreen* room = openRoom(facts.kind, id++);
    room->Flags = {{u"i__.done"_s, facts.done}, {u"i__.offline"_s, facts.offline}, {u"i__.started"_s, facts.started}};
    room->Mode_ = facts.hidden ? TRoomMode::rmHidden : TRoomMode::rmWaiting;
    room->Manager = facts.manager;
    room->Plays = facts.plays;
    room->Lost = facts.lost;
  }
  // A room that counts overwrites the result of the one before: playing then chat gives psAway,
  // chat then playing gives psXa. A managed lobby ends the walk, so a managed lobby followed by a
  // played game stays at psDnd. With no room that counts the result is psChat.
  EXPECT_EQ(s->PresenceFromRooms(), GetParam().presence);
}

using K = TRoomKind;
using P = TXMPPPresence;
// The started games differ in two facts: playing and not lost gives psXa, while having lost or
// merely watching gives psAway.
const TRoomFacts kLobby{.kind = K::Game};
const TRoomFacts kManagedLobby{.kind = K::Game, .manager = true};
const TRoomFacts kPlaying{.kind = K::Game, .started = true, .plays = true};
const TRoomFacts kLost{.kind = K::Game, .started = true, .plays = true, .lost = true};
const TRoomFacts kWatching{.kind = K::Game, .started = true};
const TRoomFacts kChat{.kind = K::Chat};

// The rows for skipped rooms use rooms that would otherwise change the result: the offline game
// would give psXa, the hidden chat psAway and the unprepared managed lobby psDnd. Getting psChat
// therefore proves the skip.
INSTANTIATE_TEST_SUITE_P(
    Rooms,
    FriendsPresenceRows,
    ::testing::Values(
        TPresenceRow{"NoRoomsGiveChat", {}, P::psChat},
        TPresenceRow{"AChatRoomGivesAway", {kChat}, P::psAway},
        TPresenceRow{"ALobbyGivesAway", {kLobby}, P::psAway},
        TPresenceRow{"TwoLobbiesTheSecondManagedGiveDnd", {kLobby, kManagedLobby}, P::psDnd},
        TPresenceRow{"AManagedLobbyEndsTheWalk", {kManagedLobby, kPlaying}, P::psDnd},
        TPresenceRow{"AStartedGameLostGivesAway", {kLost}, P::psAway},
        TPresenceRow{"AStartedGamePlayedGivesXa", {kPlaying}, P::psXa},
        TPresenceRow{"AStartedGameWatchedGivesAway", {kWatching}, P::psAway},
        TPresenceRow{"TheLastRoomWins", {kPlaying, kChat}, P::psAway},
        TPresenceRow{"TheLastRoomWinsTheOtherWay", {kChat, kPlaying}, P::psXa},
        TPresenceRow{
            "AnOfflineGameIsSkipped", {{.kind = K::Game, .offline = true, .started = true, .plays = true}}, P::psChat},
        TPresenceRow{"AHiddenRoomIsSkipped", {{.kind = K::Chat, .hidden = true}}, P::psChat},
        TPresenceRow{"ARoomNotPreparedIsSkipped", {{.kind = K::Game, .done = false, .manager = true}}, P::psChat},
        TPresenceRow{"UserAndCustomRoomsChangeNothing", {{.kind = K::User}, {.kind = K::Custom}}, P::psChat}),
    test_rows::TNameFrom<&TPresenceRow::name>());

} // namespace
} // namespace screen_test
