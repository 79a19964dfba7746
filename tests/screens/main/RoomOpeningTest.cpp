// The main screen's room operations with fake room factories on the virtual main loop: the
// four room starts and their lookup identifier, a screen of that identifier that loads, is
// done or is replaced, the automatic start from a room text, refused names, unregistered
// kinds, the rooms the service lists after a reconnection, closing pending and all rooms, the
// visible user rooms and the saved offline games.
#include "core/Log.h"
#include "net/RequestQueue.h"
#include "tests/TestRowName.h"
#include "tests/screens/main/MainInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <QDir>
#include <QFile>

namespace screen_test {
namespace {

using screen_fakes::fakeRoomFactory;
using screen_fakes::TFakeRoomForm;
using screen_fakes::TFakeRoomScreen;
using screen_fakes::TTestMainScreen;
using Mode = TControlRequestMode;

// The main screen with the room operations it keeps for itself reachable.
class TRoomsMainScreen : public TTestMainScreen {
public:
  using TMainInterf::CloseAllRooms;
  using TMainInterf::RestoreRooms;
  using TMainInterf::StartOfflineGames;
  using TTestMainScreen::TTestMainScreen;
};

// Fixture for state that outlives a test: the log folder and MainScreenValues.pendingRooms are
// global, so both are set before a test and restored or cleared after it. A test calls rooms() for
// the main screen, starts rooms through it and reads the outcome from the list of open screens
// (openRooms), the trace the fakes write to, or the log file (logEntries).
class RoomOpeningTest : public MainInterfTest {
protected:
  void SetUp() override
  {
    // The base set-up comes first because the new log folder lies under its fXdg. With the log
    // moved there, logEntries() counts what the test logged and not what stands in the usual
    // folder.
    MainInterfTest::SetUp();
    fSavedLogFolder = logFolder();
    setLogFolder(fXdg.filePath(u"log"_s));
    MainScreenValues.pendingRooms.clear();
  }
  void TearDown() override
  {
    // The base tear-down runs while the log folder is still the test's, so anything logged during
    // it does not reach the folder restored below.
    MainInterfTest::TearDown();
    MainScreenValues.pendingRooms.clear();
    setLogFolder(fSavedLogFolder);
  }

  // The main screen (the first open screen) with fake factories for the kinds.
  TRoomsMainScreen* rooms(std::initializer_list<TRoomKind> aKinds = {
                              TRoomKind::Custom, TRoomKind::User, TRoomKind::Chat, TRoomKind::Game})
  {
    auto* form = new TMirvoForm();
    auto* s = new TRoomsMainScreen(form, form->NativeWindow(), Window, Network);
    drain();
    // A kind left out of aKinds stays without a factory, which is how a test gets an unregistered
    // kind. The trace is cleared last, so tests can compare it whole without the entries of the
    // main screen's own opening.
    for (TRoomKind kind : aKinds)
      s->SetRoomFactory(kind, fakeRoomFactory(kind));
    trace().clear();
    return s;
  }
  // Gives nullptr both for no screen and for a screen that is not a fake room, so one ASSERT_NE on
  // the result covers a refused start and a wrong class.
  static TFakeRoomScreen* fake(TGuiInterf* aScreen) { return dynamic_cast<TFakeRoomScreen*>(aScreen); }
  // The uniqueIDs of the open room screens, in list order.
  static QStringList openRooms()
  {
    // The cast skips the main screen and dialogs, so an empty result means no rooms, not an empty
    // screen list. Comparisons with this list also check the order in which the rooms stand.
    QStringList ids;
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (auto* room = dynamic_cast<TFakeRoomScreen*>(InterfaceList->GetObject(i)))
        ids << room->GetuniqueID();
    return ids;
  }
  // The log's entries that hold the text.
  QStringList logEntries(const QString& aText) const
  {
    // Entries are split at blank lines (two CR LF pairs), so an entry of several lines counts
    // once. A log file that was never written gives an empty list, which lets a test expect 0
    // entries.
    QFile file(fXdg.filePath(u"log/vynd.log"_s));
    if (!file.open(QIODevice::ReadOnly))
      return {};
    QStringList entries;
    for (const QString& entry : QString::fromUtf8(file.readAll()).split(u"\r\n\r\n"_s))
      if (entry.contains(aText))
        entries << entry;
    return entries;
  }
  static void writeFile(const QString& aPath, const QByteArray& aBytes)
  {
    // A failed ASSERT leaves only this helper, not the test that called it; it also requires the
    // helper to return void. The file is flushed and closed when the QFile goes out of scope.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(aPath).path()));
    QFile file(aPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(aBytes);
  }
  static void writeSavedGame(const QString& aFileName, const QByteArray& aBytes)
  {
    writeFile(getOfflineDir() + u'/' + aFileName, aBytes);
  }
  static void writeGamePackage(const QString& aName)
  {
    // The name goes into the file name unchanged, upper case included. The content is one byte, as
    // these tests ask only whether the package exists.
    writeFile(Dirs.Cache + u'/' + getCacheFolderName(QString()) + u"/rgam_"_s + aName + u".cin"_s, "x");
  }
  void setAutostart(bool aValue) { setSetting(u"games"_s, u"autostart_offline_games"_s, TVariant(aValue)); }
  // Clears the fresh-start flag the one way the main screen has: a saved offline game reopens
  // (the game "solo", server id 0).
  void endFreshStart(TRoomsMainScreen& aScreen)
  {
    // The game has no package in the cache, so the online state is what lets it reopen. Its room
    // rgam_solo_0 stays open afterwards and comes first in what openRooms() returns to the calling
    // test.
    setAutostart(true);
    writeSavedGame(u"rgam_solo.dat"_s, "Solo\rstate");
    Network.State = TXMPPReadyState::rsOnline;
    aScreen.StartOfflineGames();
    ASSERT_FALSE(aScreen.FreshStart());
    trace().clear();
  }

private:
  QString fSavedLogFolder;
};

// --- The four room starts ---

using TStartFn = TGuiInterf* (*)(TMainInterf&, const QString&, quint32);

// One start and what the new room must have received. The server id passed and the one the room is
// created with are separate, because ROOM_OFFLINE is a request for an offline room and arrives as
// server id 0 with mode crmOffline.
struct TOpenRow {
  const char* name;
  TStartFn start;
  QString roomName;
  quint32 serverId;
  QString uniqueId;
  Mode mode;
  quint32 createdServerId;
};
// Google Test finds this by argument-dependent lookup and prints the row's name in failure
// messages in place of the raw bytes of the struct.
void PrintTo(const TOpenRow& row, std::ostream* out)
{
  *out << row.name;
}

// The four wrappers give the member functions one plain signature, TStartFn, so that a table row
// can hold any of the starts as a function pointer.
TGuiInterf* openCustom(TMainInterf& s, const QString& n, quint32 id)
{
  return s.startCustomRoom(n, id);
}
TGuiInterf* openUser(TMainInterf& s, const QString& n, quint32 id)
{
  return s.startUserRoom(n, id);
}
TGuiInterf* openChat(TMainInterf& s, const QString& n, quint32 id)
{
  return s.startChatRoom(n, id);
}
TGuiInterf* openGame(TMainInterf& s, const QString& n, quint32 id)
{
  return s.startGameRoom(n, id);
}

class OpenRows : public RoomOpeningTest, public ::testing::WithParamInterface<TOpenRow> {};

// Checks both ends of an opening: what the main screen handed to the factory (Start keeps it
// unchanged) and how the room is found afterwards by its uniqueID.
TEST_P(OpenRows, OpensANewRoomInANewWindow)
{
  const TOpenRow& row = GetParam();
  TRoomsMainScreen* s = rooms();
  TFakeRoomScreen* room = fake(row.start(*s, row.roomName, row.serverId));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetuniqueID(), row.uniqueId);
  EXPECT_EQ(room->Start.Mode, row.mode);
  EXPECT_EQ(room->Start.ServerId, row.createdServerId);
  EXPECT_EQ(room->Start.Replaced, nullptr);
  // The cast succeeds only for a window made by the fake factory's CreateWindow. The container is
  // compared as well, since the room must be built in that window's panel and not in the window
  // itself.
  auto* form = dynamic_cast<TFakeRoomForm*>(room->ScreenForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(room->Start.Container, form->Container());
  EXPECT_EQ(TGuiInterf::FindInterfByUniqueID(row.uniqueId), room);
}

// Names are trimmed and lowered on the way: " Quiz " with id 3 becomes rcus_quiz_3. "@Lobby^" with
// id 5 becomes rcha_lobby_5, so neither the at sign nor the caret is part of a room's own
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Kinds,
    OpenRows,
    ::testing::Values(
        TOpenRow{
            "OfflineGame", openGame, u"Chess"_s, TMainInterf::ROOM_OFFLINE, u"rgam_chess_0"_s, Mode::crmOffline, 0},
        TOpenRow{"OnlineGame", openGame, u"Chess"_s, 7, u"rgam_chess_7"_s, Mode::crmInternet, 7},
        TOpenRow{"CustomTrimmed", openCustom, u" Quiz "_s, 3, u"rcus_quiz_3"_s, Mode::crmInternet, 3},
        TOpenRow{"User", openUser, u"Table"_s, 4, u"ruse_table_4"_s, Mode::crmInternet, 4},
        TOpenRow{"Chat", openChat, u"Lobby"_s, 5, u"rcha_lobby_5"_s, Mode::crmInternet, 5},
        TOpenRow{"DevelopmentInvisibleChat", openChat, u"@Lobby^"_s, 5, u"rcha_lobby_5"_s, Mode::crmInternet, 5}),
    test_rows::TNameFrom<&TOpenRow::name>());

// The lookup identifier differs here from the identifier a room carries: "@Hall^" with 12 is
// looked up as rcha_@hall^_12, with both signs kept. An open room is therefore matched through
// AnswersLookupId and not by comparing uniqueIDs alone.
TEST_F(RoomOpeningTest, TheLookupIdentifierKeepsAtAndCaret)
{
  EXPECT_EQ(TMainInterf::RoomLookupId(TRoomKind::Game, u" Chess "_s, 0), u"rgam_chess_0"_s);
  EXPECT_EQ(TMainInterf::RoomLookupId(TRoomKind::Chat, u"@Hall^"_s, 12), u"rcha_@hall^_12"_s);
}

// A second start while the room is still loading must neither open nor focus anything. The name
// differs in case only, "Chess" and "chess", so both starts look up the same room.
TEST_F(RoomOpeningTest, ARoomStillLoadingGivesNilAndPleaseWaitForItsTime)
{
  TRoomsMainScreen* s = rooms();
  fake(s->startGameRoom(u"Chess"_s, TMainInterf::ROOM_OFFLINE))->SetReady(false);
  Window.Panels[1] = u"before"_s;
  trace().clear();
  EXPECT_EQ(s->startGameRoom(u"chess"_s, TMainInterf::ROOM_OFFLINE), nullptr);
  // The whole trace is compared: one error sound, and no "open" or "focus" entry.
  EXPECT_EQ(trace(), QStringList{u"sound error.ogg"_s});
  EXPECT_EQ(s->StatusBarText(1), s->LangGet(u"please_wait"_s));
  // The message stands for exactly 1000 ms of virtual time: still there after 999, and one more
  // millisecond brings back the panel's earlier text.
  loop().advance(999);
  EXPECT_EQ(s->StatusBarText(1), s->LangGet(u"please_wait"_s));
  loop().advance(1);
  EXPECT_EQ(s->StatusBarText(1), u"before"_s);
  EXPECT_EQ(openRooms(), QStringList{u"rgam_chess_0"_s});
}

TEST_F(RoomOpeningTest, ADoneRoomIsFocusedAndNilReturned)
{
  TRoomsMainScreen* s = rooms();
  // The state is set by hand because a fake starts in rsNone, and a room that is not done would be
  // replaced instead of focused. The nil result here does not mean failure: the caller gets no new
  // screen because the old one serves.
  fake(s->startGameRoom(u"Chess"_s, TMainInterf::ROOM_OFFLINE))->State = TRoomState::rsDone;
  trace().clear();
  EXPECT_EQ(s->startGameRoom(u"CHESS"_s, TMainInterf::ROOM_OFFLINE), nullptr);
  EXPECT_EQ(trace(), QStringList{u"focus rgam_chess_0"_s});
  EXPECT_EQ(openRooms(), QStringList{u"rgam_chess_0"_s});
}

// A room that is initialised but not done gives way to a new screen in the same window. The fake's
// constructor plays the room's part in this: it clears the old screen's form and closes the old
// screen with force.
TEST_F(RoomOpeningTest, AnotherOpenRoomIsReplacedAndItsWindowTakenOver)
{
  TRoomsMainScreen* s = rooms();
  TFakeRoomScreen* old = fake(s->startChatRoom(u"Lobby"_s, 5));
  old->State = TRoomState::rsPrepare;
  // Read before the second start, since that start takes the form away from the old screen.
  TMirvoForm* window = old->ScreenForm();
  TFakeRoomScreen* room = fake(s->startChatRoom(u"lobby"_s, 5));
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(old->Replaced());
  EXPECT_EQ(room->Start.Replaced, old);
  EXPECT_EQ(room->ScreenForm(), window);
  EXPECT_EQ(room->Start.Container, window->Container());
  // The old screen is inspected above this call, while it still exists. After the pending work has
  // run, a single room holds the identifier both screens shared, and the lookup finds the new one.
  drain();
  EXPECT_EQ(openRooms(), QStringList{u"rcha_lobby_5"_s});
  EXPECT_EQ(TGuiInterf::FindInterfByUniqueID(u"rcha_lobby_5"_s), room);
}

TEST_F(RoomOpeningTest, AReplacedRoomWithoutWindowGivesTheNewScreenANewWindow)
{
  TRoomsMainScreen* s = rooms();
  TFakeRoomScreen* old = fake(s->startChatRoom(u"Lobby"_s, 5));
  TMirvoForm* window = old->ScreenForm();
  // With its form cleared the old screen has no window to hand over, though it is still passed as
  // Replaced. The new screen must then get a window from the factory.
  old->ClearScreenForm();
  TFakeRoomScreen* room = fake(s->startChatRoom(u"lobby"_s, 5));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Start.Replaced, old);
  ASSERT_NE(room->ScreenForm(), nullptr);
  EXPECT_NE(room->ScreenForm(), window);
  EXPECT_EQ(room->Start.Container, room->ScreenForm()->Container());
  // No screen holds this window any more after ClearScreenForm(), so the test releases it itself.
  window->Release();
}

TEST_F(RoomOpeningTest, AKindWithoutFactoryOpensNothingAndLogsOnce)
{
  // Only the game kind has a factory. The chat start returns nil without raising and leaves one
  // log entry with the identifier's prefix.
  TRoomsMainScreen* s = rooms({TRoomKind::Game});
  EXPECT_EQ(s->startChatRoom(u"Lobby"_s, 5), nullptr);
  EXPECT_TRUE(openRooms().isEmpty());
  EXPECT_EQ(logEntries(u"rcha"_s).size(), 1);
}

// --- The automatic start from a room text ---

TEST_F(RoomOpeningTest, AutoRoomWithSlashOpensThatChatRoom)
{
  // A slash separates kind and name just as an underscore does; "rcha/x" with server id 5 gives
  // the same identifier form, rcha_x_5.
  TRoomsMainScreen* s = rooms();
  TFakeRoomScreen* room = fake(s->startAutoRoom(u"rcha/x"_s, 5));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Kind, TRoomKind::Chat);
  EXPECT_EQ(room->GetuniqueID(), u"rcha_x_5"_s);
  EXPECT_EQ(room->Start.ServerId, 5u);
}

struct TAutoErrorRow {
  const char* name;
  QString room;
};
void PrintTo(const TAutoErrorRow& row, std::ostream* out)
{
  *out << row.name;
}

class AutoErrorRows : public RoomOpeningTest, public ::testing::WithParamInterface<TAutoErrorRow> {};

// Unlike the four direct starts, which return nil for a refused name, the automatic start raises.
// The message begins with the room text as it was given.
TEST_P(AutoErrorRows, RaisesTheRoomTextError)
{
  TRoomsMainScreen* s = rooms();
  try {
    s->startAutoRoom(GetParam().room, 5);
    // Reached only if nothing was raised. The failure is recorded and the test goes on, so the
    // list of open rooms is checked too.
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), GetParam().room + u": invalid name and group of room."_s);
  }
  EXPECT_TRUE(openRooms().isEmpty());
}

// Each text breaks a different part: no separator, nothing before it, an unknown kind, nothing
// after it, and a known kind with a name that the direct starts refuse as well.
INSTANTIATE_TEST_SUITE_P(Texts,
                         AutoErrorRows,
                         ::testing::Values(TAutoErrorRow{"NoSeparator", u"rchax"_s},
                                           TAutoErrorRow{"SeparatorFirst", u"_x"_s},
                                           TAutoErrorRow{"UnknownKind", u"rxyz_x"_s},
                                           TAutoErrorRow{"EmptyName", u"rcha_"_s},
                                           TAutoErrorRow{"RefusedName", u"rcha_../x"_s}),
                         test_rows::TNameFrom<&TAutoErrorRow::name>());

// --- Names before paths ---

struct TNameRow {
  const char* name;
  QString roomName;
  bool allowed;
  // Whether the game package of that name, once in the cache, is found (a valid name whose
  // cache file name would pass the file name limit is not).
  bool cached;
};
void PrintTo(const TNameRow& row, std::ostream* out)
{
  *out << row.name;
}

class NameRows : public RoomOpeningTest, public ::testing::WithParamInterface<TNameRow> {};

// Takes one name through every way in: the four starts, the automatic start and the package lookup
// in the cache. All of them must agree that a refused name leads nowhere, before a path is built
// from it.
TEST_P(NameRows, RefusedNamesOpenNothingValidNamesKeepTheirIdentifier)
{
  const TNameRow& row = GetParam();
  TRoomsMainScreen* s = rooms();
  // The form in which a room receives its name. The at sign stays in Start.Name, so "@Quiz"
  // arrives as "@quiz", while fakeRoomId drops it and the game room is rgam_quiz_9.
  const QString normalized = row.roomName.trimmed().toLower();
  // 1. The four starts (each room keeps the name as its kind takes it).
  const std::pair<TStartFn, TRoomKind> starts[] = {{openCustom, TRoomKind::Custom},
                                                   {openUser, TRoomKind::User},
                                                   {openChat, TRoomKind::Chat},
                                                   {openGame, TRoomKind::Game}};
  QStringList expected;
  for (const auto& [start, kind] : starts) {
    TFakeRoomScreen* room = fake(start(*s, row.roomName, 9));
    EXPECT_EQ(room != nullptr, row.allowed) << screen_fakes::roomKindText(kind).toStdString();
    if (row.allowed && room) {
      expected << screen_fakes::fakeRoomId(kind, normalized) + u"_9"_s;
      EXPECT_EQ(room->Start.Name, normalized);
    }
  }
  EXPECT_EQ(openRooms(), expected);
  // Each of the four starts logs its refusal once, hence 4 entries. The count is taken before the
  // automatic start below, which could add to it.
  EXPECT_EQ(logEntries(u"its name is refused"_s).size(), row.allowed ? 0 : 4);
  // 2. The automatic start raises for a refused name.
  const QString text = u"rcha_"_s + row.roomName;
  // Server id 10 differs from the 9 used above, so this start does not meet the chat room that is
  // already open.
  try {
    EXPECT_NE(s->startAutoRoom(text, 10), nullptr);
    // Fails if a refused name got through without raising; the catch branch checks the opposite
    // case.
    EXPECT_TRUE(row.allowed);
  } catch (const Exception& e) {
    EXPECT_FALSE(row.allowed);
    EXPECT_EQ(e.message(), text + u": invalid name and group of room."_s);
  }
  // 3. A package file of that name in the cache (where one can be made) is not found for a
  // refused name.
  const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile package(folder + u"/rgam_"_s + row.roomName + u".cin"_s);
  // A name such as "a/b" points into a folder that does not exist, so no file can be made and the
  // open fails. That is no test failure: the lookup must answer false in either case.
  if (package.open(QIODevice::WriteOnly))
    package.close();
  EXPECT_EQ(s->cacheGameRoomExists(row.roomName), row.cached);
}

// The rules apply to what follows the at sign, so "@" and "@.x" are refused like an empty name and
// ".x". Dots inside a name are allowed. The prefix and extension add 9 bytes in the cache: 195
// gives a file name of 204 and is found, 200 gives 209 and is not, though its rooms open.
INSTANTIATE_TEST_SUITE_P(Names,
                         NameRows,
                         ::testing::Values(TNameRow{"ParentFolder", u"../x"_s, false, false},
                                           TNameRow{"Backslash", u"a\\b"_s, false, false},
                                           TNameRow{"Slash", u"a/b"_s, false, false},
                                           TNameRow{"LeadingDot", u".x"_s, false, false},
                                           TNameRow{"Colon", u"x:y"_s, false, false},
                                           TNameRow{"ControlCharacter", u"a\u0001b"_s, false, false},
                                           TNameRow{"Bytes201", QString(201, u'x'), false, false},
                                           TNameRow{"OnlyAt", u"@"_s, false, false},
                                           TNameRow{"DevelopmentLeadingDot", u"@.x"_s, false, false},
                                           TNameRow{"Bytes195", QString(195, u'x'), true, true},
                                           TNameRow{"Bytes200", QString(200, u'x'), true, false},
                                           TNameRow{"Development", u"@Quiz"_s, true, true},
                                           TNameRow{"CaretAndPercent", u"quiz^%"_s, true, true},
                                           TNameRow{"InnerDots", u"a..b"_s, true, true}),
                         test_rows::TNameFrom<&TNameRow::name>());

// The package lookup keeps the case of the name, unlike the room starts, which lower it. Callers
// must pass the name exactly as the package was stored.
TEST_F(RoomOpeningTest, CachedGamePackageIsFoundByTheNameUnchanged)
{
  TRoomsMainScreen* s = rooms();
  writeGamePackage(u"Chess"_s);
  EXPECT_TRUE(s->cacheGameRoomExists(u"Chess"_s));
  EXPECT_FALSE(s->cacheGameRoomExists(u"chess"_s));
}

// --- The rooms the service lists after a reconnection ---

struct TRestoreRow {
  const char* name;
  QString list;
  bool sharedAccount;
  QStringList opened;
  bool result;
  QString listAfter;
};
void PrintTo(const TRestoreRow& row, std::ostream* out)
{
  *out << row.name;
}

class RestoreRows : public RoomOpeningTest, public ::testing::WithParamInterface<TRestoreRow> {};

// Checks three results together: the rooms opened, whether at least one was, and what remains of
// the pending list.
TEST_P(RestoreRows, ReopensTheListedRooms)
{
  const TRestoreRow& row = GetParam();
  TRoomsMainScreen* s = rooms();
  // Under the shared login nothing is reopened and the list is left as it was, whereas the other
  // rows end with an empty list.
  if (row.sharedAccount)
    Network.CurrentLogin = Network.SharedLogin;
  MainScreenValues.pendingRooms = row.list;
  EXPECT_EQ(s->RestoreRooms(), row.result);
  EXPECT_EQ(openRooms(), row.opened);
  EXPECT_EQ(MainScreenValues.pendingRooms, row.listAfter);
}

// Entries are separated by "|" and carry the server id after "#". A bad entry does not stop those
// after it: "rxyz_a#3" is dropped and " ruse/b #4" still opens ruse_b_4. Ids that are no number or
// are 0 open nothing. A list with only bad entries returns false but is emptied all the same.
INSTANTIATE_TEST_SUITE_P(
    Lists,
    RestoreRows,
    ::testing::Values(
        TRestoreRow{"ChatAndUnparsableGame", u"rcha_lobby#12|rgam_chess#x"_s, false, {u"rcha_lobby_12"_s}, true, {}},
        TRestoreRow{"SharedAccount", u"rcha_lobby#12"_s, true, {}, false, u"rcha_lobby#12"_s},
        TRestoreRow{"UnknownKindSwallowed", u"rxyz_a#3| ruse/b #4"_s, false, {u"ruse_b_4"_s}, true, {}},
        TRestoreRow{"OnlyErrors", u"rxyz_a#3|#5|rcha_a#0"_s, false, {}, false, {}},
        TRestoreRow{"Empty", {}, false, {}, false, {}}),
    test_rows::TNameFrom<&TRestoreRow::name>());

struct TReplyRow {
  const char* name;
  TXMPPReadyState state;
  QString list;
  QStringList opened;
};
void PrintTo(const TReplyRow& row, std::ostream* out)
{
  *out << row.name;
}

class PackageReplyRows : public RoomOpeningTest, public ::testing::WithParamInterface<TReplyRow> {};

// The main package's reply reopens the listed rooms, and only when none reopened the saved
// games.
TEST_P(PackageReplyRows, ReopensListedRoomsElseSavedGames)
{
  const TReplyRow& row = GetParam();
  TRoomsMainScreen* s = rooms();
  // The saved game and the setting are the same in every row, so only the connection state and the
  // pending list decide what opens.
  setAutostart(true);
  writeSavedGame(u"rgam_solo.dat"_s, "Solo\rstate");
  Network.State = row.state;
  MainScreenValues.pendingRooms = row.list;
  s->RequestCompleted(TRequestStatus::rsSuccess, QString(), QString());
  EXPECT_EQ(openRooms(), row.opened);
}

// A listed room keeps the saved game closed; with nothing listed the game reopens as rgam_solo_0.
// When not online the listed room stays closed, and the saved game cannot step in because its
// package is not in the cache.
INSTANTIATE_TEST_SUITE_P(
    Replies,
    PackageReplyRows,
    ::testing::Values(TReplyRow{"ListedRoom", TXMPPReadyState::rsOnline, u"rcha_lobby#12"_s, {u"rcha_lobby_12"_s}},
                      TReplyRow{"NothingListed", TXMPPReadyState::rsOnline, {}, {u"rgam_solo_0"_s}},
                      TReplyRow{"NotOnline", TXMPPReadyState::rsOffline, u"rcha_lobby#12"_s, {}}),
    test_rows::TNameFrom<&TReplyRow::name>());

// The match is by server id and not by name: "hall" already holds id 12, so "lobby" with 12 is
// passed over and the result is false.
TEST_F(RoomOpeningTest, RestoreSkipsAServerIdAlreadyOpen)
{
  TRoomsMainScreen* s = rooms();
  s->startChatRoom(u"hall"_s, 12);
  MainScreenValues.pendingRooms = u"rcha_lobby#12"_s;
  EXPECT_FALSE(s->RestoreRooms());
  EXPECT_EQ(openRooms(), QStringList{u"rcha_hall_12"_s});
}

// --- Closing rooms ---

TEST_F(RoomOpeningTest, CloseOtherPendingRoomsLeavesRestoredOfflineAndDoneRooms)
{
  TRoomsMainScreen* s = rooms();
  // Needed first, because closing pending rooms does nothing during a fresh start. It also
  // supplies the offline room that must survive.
  endFreshStart(*s);
  fake(s->startChatRoom(u"pending"_s, 5))->State = TRoomState::rsPrepare;
  fake(s->startChatRoom(u"restored"_s, 6))->IsRestored = true;
  fake(s->startChatRoom(u"done"_s, 7))->State = TRoomState::rsDone;
  // This room is itself pending (state rsNone, online, not restored). It stays only because it is
  // passed as the one being started; of the others only "pending" goes.
  TGuiInterf* starting = s->startGameRoom(u"next"_s, 8);
  s->CloseOtherPendingRooms(starting);
  EXPECT_EQ(openRooms(), (QStringList{u"rgam_solo_0"_s, u"rcha_restored_6"_s, u"rcha_done_7"_s, u"rgam_next_8"_s}));
}

// The counterpart of the test above: with the flag still set, an online room in state rsNone stays
// open beside the one being started.
TEST_F(RoomOpeningTest, CloseOtherPendingRoomsDoesNothingWhileFreshStart)
{
  TRoomsMainScreen* s = rooms();
  ASSERT_TRUE(s->FreshStart());
  s->startChatRoom(u"pending"_s, 5);
  TGuiInterf* starting = s->startGameRoom(u"next"_s, 8);
  s->CloseOtherPendingRooms(starting);
  EXPECT_EQ(openRooms(), (QStringList{u"rcha_pending_5"_s, u"rgam_next_8"_s}));
}

TEST_F(RoomOpeningTest, CloseAllRoomsClosesEveryRoomWithForceAndLeavesOtherScreens)
{
  TRoomsMainScreen* s = rooms();
  TFakeRoomScreen* chat = fake(s->startChatRoom(u"lobby"_s, 5));
  TTestGuiScreen* dialog = guiScreen(u"dlgs_test"_s);
  s->CloseAllRooms();
  // The closed screen is read before any drain(), while the object still exists. It has already
  // left the open list at this point, as the next check shows.
  EXPECT_TRUE(chat->BeSureToClose());
  EXPECT_TRUE(openRooms().isEmpty());
  EXPECT_GE(InterfaceList->IndexOfObject(dialog), 0);
}

// --- Visible user rooms ---

struct TVisibleRow {
  const char* name;
  TStartFn start;
  bool development;
  bool invisibleUser;
  std::optional<bool> offlineFlag;
  bool visible;
};
void PrintTo(const TVisibleRow& row, std::ostream* out)
{
  *out << row.name;
}

// placeholder
class VisibleRows : public RoomOpeningTest, public ::testing::WithParamInterface<TVisibleRow> {};

TEST_P(VisibleRows, TellsWhetherAUserRoomIsVisible)
{
  const TVisibleRow& row = GetParam();
  TRoomsMainScreen* s = rooms();
  // The room only points to this user and does not own it, so closeAll() at the end must remove
  // the screen before the user goes out of scope.
  TUser own(false);
  own.SetInvisible(row.invisibleUser);
  TFakeRoomScreen* room = fake(row.start(*s, u"room"_s, 5));
  // Set after the opening, so the room counts as a development room without a loader having run
  // for it and with its identifier unchanged.
  room->Development = row.development;
  room->Own = &own;
  // Without a value the flag is left out altogether and RoomFlag() returns nullopt, which is a
  // different case from a flag set to false.
  if (row.offlineFlag)
    room->Flags[u"i__.offline"_s] = *row.offlineFlag;
  EXPECT_EQ(s->anyUserRoomVisible(), row.visible);
  closeAll();
}

// Each hidden row differs from a visible one in a single point: the kind, development, an
// invisible user or the offline flag. A missing offline flag and one that is false both leave the
// room visible.
INSTANTIATE_TEST_SUITE_P(Rooms,
                         VisibleRows,
                         ::testing::Values(TVisibleRow{"Chat", openChat, false, false, {}, true},
                                           TVisibleRow{"Game", openGame, false, false, false, true},
                                           TVisibleRow{"User", openUser, false, false, {}, true},
                                           TVisibleRow{"CustomIsNoUserRoom", openCustom, false, false, {}, false},
                                           TVisibleRow{"Development", openChat, true, false, {}, false},
                                           TVisibleRow{"InvisibleUser", openChat, false, true, {}, false},
                                           TVisibleRow{"Offline", openGame, false, false, true, false}),
                         test_rows::TNameFrom<&TVisibleRow::name>());

// --- Saved offline games ---

TEST_F(RoomOpeningTest, OfflineGamesListsSavedGamesWithTheirFirstLine)
{
  TRoomsMainScreen* s = rooms();
  // The "|" in the first line becomes a space, since the result itself uses "|" between name and
  // title: "chess|Chess game one".
  writeSavedGame(u"rgam_chess.dat"_s, "Chess|game one\r\nstate");
  // From here on most files must be left out: a prefix or extension in the wrong case, a game
  // whose room is open, no line end, an empty first line. Size alone does not exclude a file:
  // "long" has over 100 KB after a short first line and is listed, while "wide" has its first line
  // end only after 70 KB and is not.
  writeSavedGame(u"RGAM_upper.dat"_s, "Upper\rstate");
  writeSavedGame(u"rgam_ext.DAT"_s, "Ext\rstate");
  writeSavedGame(u"rgam_open.dat"_s, "Open\rstate");
  writeSavedGame(u"rgam_nocr.dat"_s, "no line end");
  writeSavedGame(u"rgam_empty.dat"_s, "\rstate");
  writeSavedGame(u"rgam_long.dat"_s, QByteArray("Long\r") + QByteArray(100 * 1024, 'x'));
  writeSavedGame(u"rgam_wide.dat"_s, QByteArray(70 * 1024, 'x') + "\rstate");
  s->startGameRoom(u"open"_s, TMainInterf::ROOM_OFFLINE);
  EXPECT_EQ(s->getOfflineGames(), (QStringList{u"chess|Chess game one"_s, u"long|Long"_s}));
}

struct TAutostartRow {
  const char* name;
  bool autostart;
  TXMPPReadyState state;
  QStringList opened;
  bool freshStartAfter;
};
void PrintTo(const TAutostartRow& row, std::ostream* out)
{
  *out << row.name;
}

class AutostartRows : public RoomOpeningTest, public ::testing::WithParamInterface<TAutostartRow> {};

// Three saved games stand against two packages, so each row shows which condition counted. "upper"
// has a package but its file prefix is in upper case, so it opens in no row.
TEST_P(AutostartRows, ReopensSavedGamesWhosePackageCanLoad)
{
  const TAutostartRow& row = GetParam();
  TRoomsMainScreen* s = rooms();
  setAutostart(row.autostart);
  Network.State = row.state;
  writeSavedGame(u"rgam_cached.dat"_s, "Cached\rstate");
  writeSavedGame(u"rgam_uncached.dat"_s, "Uncached\rstate");
  writeSavedGame(u"RGAM_upper.dat"_s, "Upper\rstate");
  writeGamePackage(u"cached"_s);
  writeGamePackage(u"upper"_s);
  s->StartOfflineGames();
  EXPECT_EQ(openRooms(), row.opened);
  // Reopened games run in offline mode even when the connection is online; the connection matters
  // only for fetching a missing package.
  for (const QString& id : row.opened)
    EXPECT_EQ(fake(TGuiInterf::FindInterfByUniqueID(id))->Start.Mode, Mode::crmOffline);
  EXPECT_EQ(s->FreshStart(), row.freshStartAfter);
}

// Offline, only the game with a cached package opens; online, the uncached one opens too. The
// fresh-start flag falls once a game has reopened and stays set when the setting is off.
INSTANTIATE_TEST_SUITE_P(
    Settings,
    AutostartRows,
    ::testing::Values(
        TAutostartRow{"Off", false, TXMPPReadyState::rsOnline, {}, true},
        TAutostartRow{"OfflineOnlyCached", true, TXMPPReadyState::rsOffline, {u"rgam_cached_0"_s}, false},
        TAutostartRow{"Online", true, TXMPPReadyState::rsOnline, {u"rgam_cached_0"_s, u"rgam_uncached_0"_s}, false}),
    test_rows::TNameFrom<&TAutostartRow::name>());

TEST_F(RoomOpeningTest, AutostartWithoutNetworkThreadNeedsTheCachedPackage)
{
  TRoomsMainScreen* s = rooms();
  setAutostart(true);
  // The state still says online, so this shows that the state alone is not enough: without the
  // network present an uncached package cannot be had. As nothing opens, the fresh start goes on.
  Network.Present = false;
  Network.State = TXMPPReadyState::rsOnline;
  writeSavedGame(u"rgam_uncached.dat"_s, "Uncached\rstate");
  s->StartOfflineGames();
  EXPECT_TRUE(openRooms().isEmpty());
  EXPECT_TRUE(s->FreshStart());
}

} // namespace
} // namespace screen_test
