// The room screen after its activation: the settings panel and its two handlers, the refresh
// with "info" and its completion, the restart of the room program, the saved offline room and
// its restore, the configuration kept with the data cache, and the room's end.
#include "appcore/ShellHelpers.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Codecs.h"
#include "core/VariantConvert.h"
#include "media/AudioManager.h"
#include "scripter/ClassBuilder.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <QDir>
#include <QFile>

namespace room_test {
namespace {

using C = TControlRequestMode;
using S = TInterfaceCreationState;

// The lobby's package in the cache: its interface and its shared choices.
QString cachedLobby()
{
  // Each entry is a file name, "=" and the number of lines that follow it. Both counts here are 1
  // because one line stands under each head; adding a line to either text means raising its count.
  return u"lobby.interface.pas=1\r\n// the cached lobby\r\n"
         u"config.custom.pas=1\r\nself.addGlobalParam('topic', cpStr, 'cards', false);"_s;
}
// The same id goes to RequestCompleted for the start reply and to refreshCompleted for a refresh,
// so both name the room the way the wire does.
constexpr QStringView kRefreshId = u"rcus/lobby/get";

// The parameters of each "synch" a serving control took.
std::vector<TVariantDynArray>& synchsTaken()
{
  // The list lives as long as the process and SetUp does not empty it, so a test that counts
  // entries must clear it first.
  static std::vector<TVariantDynArray> taken;
  return taken;
}
void recordTakenSynch(TObject* aSender)
{
  // A sender of another class is ignored. The parameters are copied, so they can be read after the
  // request has been answered.
  if (auto* intercept = dynamic_cast<TRequestIntercept*>(aSender))
    synchsTaken().push_back(intercept->Params);
}

// A room screen with the fields a test sets or reads.
class TOpenRoom : public TCustomRoomInterf {
public:
  using TCustomRoomInterf::TCustomRoomInterf;
  // The room program finds its screen's members through the class.
  static const TClassInfo& ScriptClassInfo()
  {
    // Built on the first call and kept for the process. Naming the base class's info as parent
    // lets a script reach the inherited members through TOpenRoom as well.
    static const TFiledClass filed(
        TClassBuilder<TOpenRoom>(u"TOpenRoom"_s, u"tests"_s, &TCustomRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }
  // A game room writes its running offline game (what the base class leaves to it).
  bool saveRoomData() override { return writeRoomData(u"Lobby game\rone"_s); }
  void setContent(const THSH& aContent) { fContent = aContent; }
  // Handed out by reference because the cache test both plants a text here and reads back what
  // storeRoomCache made of it.
  QString& lastData() { return fLastData; }
  // The room keeps ownership. The result is null once finishRoom has dropped the list, so it must
  // be asked for again after that call.
  TStringList* notifications() const { return fNotificationList.get(); }
};

class RoomPrepareTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    // The static's initialiser runs once per process, although SetUp runs before each test, so the
    // class and the function are registered a single time.
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TOpenRoom::ScriptClassInfo());
      RegisterFunction<&recordTakenSynch>(*GetScriptGlobal(), u"TestRecordTakenSynch(Sender: TObject);"_s);
      return true;
    }();
    (void)registered;
  }
  static TOpenRoom* openRoom(const QString& aName, C aMode, quint32 aServerID)
  {
    return open<TOpenRoom>(aName, aMode, aServerID);
  }
  // The offline lobby from the package cache, run to its activation.
  TOpenRoom* offlineLobby()
  {
    // The package has to be in the cache before the room opens. sendNext then takes the start
    // request off the wire and drain lets the queued start run.
    writeRoomCache(u"rcus_lobby"_s, cachedLobby());
    wire();
    TOpenRoom* room = openRoom(u"lobby"_s, C::crmOffline, 0);
    wire().sendNext();
    drain();
    return room;
  }
  // The online lobby of server id 15 from the package cache, its start reply applied.
  TOpenRoom* onlineLobby(bool aDone = false)
  {
    writeRoomCache(u"rcus_lobby"_s, cachedLobby());
    wire();
    TOpenRoom* room = openRoom(u"lobby"_s, C::crmInternet, 15);
    // Taking the start request away here means that a later sendNext shows only what the test
    // itself caused.
    wire().sendNext();
    drain();
    // The start reply is handed straight to the room instead of through the wire. With aDone false
    // the room stays at its settings panel.
    room->RequestCompleted(
        TRequestStatus::rsSuccess, kRefreshId.toString(), roomHead(u"rcus_lobby"_s, 15, aDone) + u"\r\rT|D"_s);
    drain();
    return room;
  }
  static void setPrivateDefault(bool aOn)
  {
    Conf->get(u"games")->find(u"default_room_private")->SetValue(TVariant(aOn));
  }
  // Counts the room's connection events.
  void countConnectionEvents(TCustomRoomInterf* aRoom)
  {
    // Starting from zero on each call lets a loop over several rooms count each one alone. The
    // handlers hold the fixture's this pointer, so the room must not fire them after the test has
    // ended.
    fOffline = fOnline = 0;
    aRoom->SetConnectionEvents(TConfigNotifyEvent([this](TObject*) { ++fOffline; }),
                               TConfigNotifyEvent([this](TObject*) { ++fOnline; }));
  }
  static TVariant value(TCustomRoomInterf* aRoom, QStringView aSection, const QString& aName)
  {
    // A name the section lacks gives an empty variant instead of a null dereference, so such a
    // check fails on its value.
    TConfigParam* param = aRoom->Room()->get(aSection)->find(aName);
    return param ? param->GetValue() : TVariant();
  }
  static QStringList sounds()
  {
    QStringList lines;
    // The trace also takes lines of other kinds; keeping those that start with "sound " lets a
    // test compare the whole list without depending on the rest.
    for (const QString& line : screen_fakes::trace())
      if (line.startsWith(u"sound "_s))
        lines << line;
    return lines;
  }
  static QString savedFile() { return getOfflineDir() + u"/rcus_lobby.dat"_s; }

  int fOffline = 0;
  int fOnline = 0;
};

// --- The settings panel ---

TEST_F(RoomPrepareTest, SecondPrepareDoesNothing)
{
  TOpenRoom* room = openRoom(u"@lobby"_s, C::crmInternet, 0);
  drain();
  ASSERT_EQ(room->roomState(), TRoomState::rsPrepare);
  // The handlers are set after the first panel is up, so any count would come from the second
  // Prepare. The sum covers both kinds of event at once.
  countConnectionEvents(room);
  room->Prepare();
  EXPECT_EQ(fOffline + fOnline, 0);
  EXPECT_EQ(room->roomState(), TRoomState::rsPrepare);
}

struct TModeRow {
  const char* name;
  bool privateDefault;
  TRoomMode mode;
};

class PrepareModeRows : public RoomPrepareTest, public ::testing::WithParamInterface<TModeRow> {};

TEST_P(PrepareModeRows, ConfirmedModeFollowsThePrivateDefault)
{
  setPrivateDefault(GetParam().privateDefault);
  TOpenRoom* room = openRoom(u"@lobby"_s, C::crmInternet, 0);
  drain();
  ASSERT_EQ(room->roomState(), TRoomState::rsPrepare);
  // The checks below run before drain, so they prove that the mode, the done flag and the return
  // to apply mode 0 are all finished when confirmPreparation returns.
  room->confirmPreparation(room);
  EXPECT_EQ(room->Room()->GetMode(), GetParam().mode);
  EXPECT_TRUE(varToBoolean(value(room, u"i__", u"done"_s)));
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  drain();
}

INSTANTIATE_TEST_SUITE_P(Mode,
                         PrepareModeRows,
                         testing::Values(TModeRow{"PrivateHides", true, TRoomMode::rmHidden},
                                         TModeRow{"PublicWaits", false, TRoomMode::rmWaiting}),
                         test_rows::TNameFrom<&TModeRow::name>());

TEST_F(RoomPrepareTest, ConnectionEventOfThePanel)
{
  struct TRow {
    const char* name;
    std::function<TOpenRoom*()> open;
    bool online;
  };
  // Each opener is a function and not a ready room, because a row's room must be opened only after
  // the previous row's room has closed.
  const TRow rows[] = {
      // An offline room prepares before any reply was applied.
      {"OfflineBeforeTheReply", [this] { return offlineLobby(); }, false},
      {"OnlineAfterTheReply", [this] { return onlineLobby(); }, true},
      {"DevelopmentAlwaysOnline", [] { return openRoom(u"@lobby"_s, C::crmInternet, 0); }, true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    TOpenRoom* room = row.open();
    drain();
    ASSERT_EQ(room->roomState(), TRoomState::rsPrepare);
    // The panel again, as a restart of a room not yet done shows it.
    countConnectionEvents(room);
    // Opening the room has already shown the panel once, before the counters were set. The restart
    // shows it a second time, and that single event is what the row expects.
    room->RestartScript();
    drain();
    EXPECT_EQ(room->roomState(), TRoomState::rsPrepare);
    EXPECT_EQ(fOffline, row.online ? 0 : 1);
    EXPECT_EQ(fOnline, row.online ? 1 : 0);
    // A forced close sends no "out", so nothing is left on the wire for the next row.
    room->Close(true);
    drain();
  }
}

TEST_F(RoomPrepareTest, ConfirmingADoneRoomOfADoneUserPostsDone)
{
  TOpenRoom* room = openRoom(u"@lobby"_s, C::crmInternet, 0);
  drain();
  ASSERT_EQ(room->roomState(), TRoomState::rsPrepare);
  ASSERT_NE(room->ServerID(), 0u);
  // While the panel is up the room is locked and a change would only be parked. Unlocking under
  // apply mode 2 makes "done" take effect at once; the lock and mode 0 are then put back so that
  // confirmPreparation finds the usual state.
  room->Room()->setApplyMode(2);
  room->Room()->SetLocked(false);
  room->Room()->get(u"i__")->pSetParamValue(u"done"_s, TVariant(true));
  room->Room()->SetLocked(true);
  room->Room()->setApplyMode(0);
  room->confirmPreparation(room);
  // The state has not moved yet: the step to rsDone is queued and happens in the drain that
  // follows.
  EXPECT_EQ(room->roomState(), TRoomState::rsPrepare);
  drain();
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
}

TEST_F(RoomPrepareTest, AnErrorOnConfirmLeavesThePanelUsable)
{
  TOpenRoom* room = openRoom(u"@lobby"_s, C::crmInternet, 0);
  drain();
  ASSERT_EQ(room->roomState(), TRoomState::rsPrepare);
  screen_fakes::trace().clear();
  // A parked change the room refuses (its id is set once): unlocking raises.
  room->Room()->get(u"i__")->pSetParamValue(u"id"_s, TVariant(99));
  // The error stays inside confirmPreparation, which turns it into a sound and a status text. The
  // message carries the id the room has, 1, and not the refused 99.
  room->confirmPreparation(room);
  EXPECT_EQ(sounds(), QStringList{u"sound error.ogg"_s});
  // The refusal's message, as the configuration raised it, shows in the status bar.
  EXPECT_EQ(room->GetstatusBar(), room->LangGet(u"error_synchronize_data#i__.id=1"_s));
  // The lock is back and the apply mode is 0, as before the attempt, so changes made in the panel
  // are parked again and the user can confirm once more.
  EXPECT_TRUE(room->Room()->Locked());
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  EXPECT_EQ(room->roomState(), TRoomState::rsPrepare);
  EXPECT_TRUE(listed(room));
  drain();
}

// The room's own synchronisation carries the confirm: one "synch" with i__.done true, without
// the synchd flag, and the room served here is done once it took it.
TEST_F(RoomPrepareTest, ConfirmingANewRoomSendsItsDoneAsOneSynch)
{
  TOpenRoom* room = openRoom(u"@lobby"_s, C::crmInternet, 0);
  drain();
  ASSERT_EQ(room->roomState(), TRoomState::rsPrepare);
  ASSERT_FALSE(varToBoolean(value(room, u"i__", u"done"_s)));
  synchsTaken().clear();
  // Bound only after the room has started, so the record holds the confirm's own "synch" and none
  // from the start.
  room->Control()->requestIntercept(u"synch"_s)->onRequest.Bind(GetScriptGlobal()->FindProc(u"TestRecordTakenSynch"_s));
  room->confirmPreparation(room);
  // Counted before drain: the control serving the room takes the request while confirmPreparation
  // is still running.
  ASSERT_EQ(synchsTaken().size(), 1u);
  const TVariantDynArray& params = synchsTaken().front();
  ASSERT_EQ(params.size(), 3);
  // The term may hold further changes beside the done flag, so its parts are searched for and the
  // whole text is not compared.
  EXPECT_TRUE(varToStr(params[0]).contains(u"{i__,["_s)) << varToStr(params[0]).toStdString();
  EXPECT_TRUE(varToStr(params[0]).contains(u"{done,true}"_s)) << varToStr(params[0]).toStdString();
  EXPECT_EQ(varToStr(params[1]), u"nosynchd"_s);
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  EXPECT_FALSE(room->Room()->Locked());
  drain();
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
  // Counted again after drain, to show that reaching rsDone does not send a second "synch".
  EXPECT_EQ(synchsTaken().size(), 1u);
}

TEST_F(RoomPrepareTest, CancelCloses)
{
  TOpenRoom* room = openRoom(u"@lobby"_s, C::crmInternet, 0);
  drain();
  room->cancelPreparation(room);
  // Both checks come before drain, because the pointer must not be used once the queued closing
  // has run.
  EXPECT_FALSE(listed(room));
  EXPECT_FALSE(room->BeSureToClose());
  drain();
}

// --- Refresh ---

TEST_F(RoomPrepareTest, RefreshOfARoomServedHereRestartsAndSendsNothing)
{
  struct TRow {
    const char* name;
    std::function<TOpenRoom*()> open;
  };
  const TRow rows[] = {
      {"Offline", [this] { return offlineLobby(); }},
      {"ServingDevelopment", [] { return openRoom(u"@lobby"_s, C::crmInternet, 0); }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    TOpenRoom* room = row.open();
    drain();
    if (QString(row.name) == u"Offline"_s)
      room->Room()->get(u"i__")->addGlobalParam(u"offline"_s, TConfigParamType::cpBool, true, false);
    // A refresh within the guard time is refused, as the next test shows; moving the virtual clock
    // past it lets this one through.
    loop().advance(TCustomRoomInterf::kRequestGuardMs);
    room->refreshRoom(false);
    EXPECT_TRUE(room->Cached());
    // Read before drain, while the restart is still pending; afterwards the room only has to be
    // listed.
    EXPECT_EQ(room->ICS(), S::icsRestart);
    EXPECT_EQ(wire().sendNext(), QString());
    drain();
    EXPECT_TRUE(listed(room));
    room->Close(true);
    drain();
  }
}

TEST_F(RoomPrepareTest, RefreshTooSoonOrBeforeDoneIsRefusedAloud)
{
  TOpenRoom* room = onlineLobby();
  screen_fakes::trace().clear();
  // The clock was not advanced after the start, so the guard refuses the call. Nothing is sent and
  // Cached stays false, which means a refused refresh leaves no half-begun state.
  room->refreshRoom(true);
  EXPECT_EQ(sounds(), QStringList{u"sound error.ogg"_s});
  EXPECT_EQ(room->GetstatusBar(), room->LangGet(u"please_wait"_s));
  EXPECT_EQ(wire().sendNext(), QString());
  EXPECT_FALSE(room->Cached());
  room->Close(true);
  drain();
}

TEST_F(RoomPrepareTest, RefreshOfAnOnlineRoomSendsInfoWithTheRememberedHash)
{
  TOpenRoom* room = onlineLobby();
  loop().advance(TCustomRoomInterf::kRequestGuardMs);
  screen_fakes::trace().clear();
  room->refreshRoom(true);
  EXPECT_EQ(sounds(), QStringList{u"sound request.ogg"_s});
  const QString sent = wire().sendNext();
  EXPECT_TRUE(sent.startsWith(u"en\rinterf\rrcus/lobby\r1.0.9.7.win64R\rget\r"_s)) << sent.toStdString();
  // Only the two ends of the request are compared, since the part between "get" and "hello"
  // depends on the cached data. The closing 15 is the room's server id.
  EXPECT_TRUE(sent.endsWith(u"\rhello\rinfo\r15"_s)) << sent.toStdString();
  EXPECT_TRUE(room->Cached());
  // The service's reply reaches the refresh's completion: with fewer than three lines the
  // room closes.
  wire().reply(compressStr(u"one"_s).toUtf8());
  drain();
  EXPECT_FALSE(listed(room));
}

// The state is compared only where listed is true, so its value in a row that closes the room has
// no effect. The connected flag is compared in both cases.
struct TRefreshRow {
  const char* name;
  TRequestStatus status;
  QString reply;
  bool interfaceUpdated;
  bool contentAnnounced;
  bool listed;
  bool connected;
  S state;
};
// Gives a failing row's name in the test output instead of a dump of the struct's bytes.
void PrintTo(const TRefreshRow& row, std::ostream* out)
{
  *out << row.name;
}

class RefreshRows : public RoomPrepareTest, public ::testing::WithParamInterface<TRefreshRow> {};

// Split at "\r" this gives four lines: the room's term, an empty one, "T|D" and "x=1". That passes
// the minimum of three, and the last line ends up in the room's Data.
const QString kRefreshReply = u"{rcus_lobby,[{i__,[{id,15},{done,false}]}]}.\r\rT|D\rx=1"_s;

TEST_P(RefreshRows, Completion)
{
  const TRefreshRow& row = GetParam();
  TOpenRoom* room = onlineLobby();
  // The starting state is pinned because several rows expect icsDone afterwards, which there means
  // that the completion left the state alone.
  ASSERT_EQ(room->ICS(), S::icsDone);
  room->SetInterfaceUpdated(row.interfaceUpdated);
  if (row.contentAnnounced)
    room->setContent(THSH{u"https://vynd.test/c.zip"_s, 10, 5, u"0123456789abcdef0123456789abcdef"_s});
  // The completion is called directly, without a request on the wire. What follows is read before
  // drain, so a row sees the immediate effect and not the work it queued.
  room->refreshCompleted(row.status, kRefreshId.toString(), row.reply);
  EXPECT_EQ(listed(room), row.listed);
  EXPECT_EQ(room->Connected(), row.connected);
  // A room the completion has closed must not be closed a second time.
  if (row.listed) {
    EXPECT_EQ(room->ICS(), row.state);
    room->Close(true);
  }
  drain();
}

// The last three rows share one reply and differ in the flags. No new package gives icsRestart, a
// new package with content gives icsInitialized, and one without content stays at icsDone because
// its restart is only queued, which the next test follows to its end.
INSTANTIATE_TEST_SUITE_P(
    Reply,
    RefreshRows,
    testing::Values(
        TRefreshRow{"Ignore", TRequestStatus::rsSuccess, u"%ignore%"_s, false, false, true, true, S::icsDone},
        TRefreshRow{"WaitDisconnects", TRequestStatus::rsWait, QString(), false, false, true, false, S::icsDone},
        TRefreshRow{"FailRestarts", TRequestStatus::rsFail, QString(), false, false, true, true, S::icsRestart},
        TRefreshRow{"TwoLinesClose", TRequestStatus::rsSuccess, u"a\rb"_s, false, false, false, true, S::icsDone},
        TRefreshRow{
            "NoNewPackageRestarts", TRequestStatus::rsSuccess, kRefreshReply, false, false, true, true, S::icsRestart},
        TRefreshRow{"NewPackageWithContentDownloads",
                    TRequestStatus::rsSuccess,
                    kRefreshReply,
                    true,
                    true,
                    true,
                    true,
                    S::icsInitialized},
        TRefreshRow{"NewPackageWithoutContentRestartsTheScript",
                    TRequestStatus::rsSuccess,
                    kRefreshReply,
                    true,
                    false,
                    true,
                    true,
                    S::icsDone}),
    test_rows::TNameFrom<&TRefreshRow::name>());

TEST_F(RoomPrepareTest, NewPackageWithoutContentQueuesTheScriptsRestart)
{
  TOpenRoom* room = onlineLobby();
  room->SetInterfaceUpdated(true);
  room->refreshCompleted(TRequestStatus::rsSuccess, kRefreshId.toString(), kRefreshReply);
  EXPECT_TRUE(room->WindowShown());
  // The completion uses the flag up, so the same package does not count as new at the next
  // refresh.
  EXPECT_FALSE(room->InterfaceUpdated());
  EXPECT_EQ(room->Data, u"x=1"_s);
  // Set between the completion and drain, so the one event counted belongs to the queued restart.
  countConnectionEvents(room);
  drain();
  // The restart of a room not yet done shows its panel again.
  EXPECT_EQ(fOnline, 1);
  EXPECT_EQ(room->roomState(), TRoomState::rsPrepare);
}

TEST_F(RoomPrepareTest, DevelopmentClientsRefreshLeavesMeAlone)
{
  TOpenRoom* manager = openRoom(u"@lobby"_s, C::crmInternet, 0);
  drain();
  manager->confirmPreparation(manager);
  drain();
  // Opening with the manager's server id instead of 0 makes this screen a member of the running
  // room and not a second manager.
  TOpenRoom* client = openRoom(u"@lobby"_s, C::crmInternet, manager->ServerID());
  drain();
  client->ClientDevelopmentStart();
  drain();
  loop().advance(TCustomRoomInterf::kRequestGuardMs);
  client->refreshRoom(false);
  drain();
  // Me is read only now, after the refresh, so a user object put in its place would be noticed.
  // The cast is needed to reach the id and the name.
  const auto* signedIn = dynamic_cast<const TUser*>(Me);
  ASSERT_NE(signedIn, nullptr);
  EXPECT_EQ(signedIn->ID(), kMeId);
  EXPECT_EQ(signedIn->Name(), kMeName.toString());
  EXPECT_TRUE(listed(manager));
}

// --- Restart ---

TEST_F(RoomPrepareTest, RestartOfARoomThatNeverStartedPreparesItsWindowAgain)
{
  writeRoomCache(u"rcus_lobby"_s, cachedLobby());
  wire();
  // The start request is never answered, so the control is still not initialised when the restart
  // comes. The restart then goes back to icsPreCompile and shows no settings panel.
  TOpenRoom* room = openRoom(u"lobby"_s, C::crmInternet, 15);
  drain();
  ASSERT_FALSE(room->Control()->interfInitialized());
  room->RestartScript();
  EXPECT_EQ(room->roomState(), TRoomState::rsNone);
  EXPECT_FALSE(room->GetinterfInitialized());
  EXPECT_EQ(room->ICS(), S::icsPreCompile);
  EXPECT_FALSE(room->Control()->interfInitialized());
  room->Close(true);
  drain();
}

TEST_F(RoomPrepareTest, RestartOfADoneRoomKeepsItsState)
{
  TOpenRoom* room = openRoom(u"@probe"_s, C::crmInternet, 0);
  drain();
  room->confirmPreparation(room);
  drain();
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  room->Room()->setApplyMode(2);
  // The value "yes" differs from the empty default, so a restart that rebuilt the section from its
  // defaults would change the serialised text and fail the comparison.
  room->Room()->get(u"s__")->addGlobalParam(u"kept"_s, TConfigParamType::cpStr, u""_s, false);
  room->Room()->get(u"s__")->pSetParamValue(u"kept"_s, TVariant(u"yes"_s));
  room->Room()->setApplyMode(0);
  const QString before = room->Control()->serializeData();
  room->RestartScript();
  EXPECT_EQ(room->Control()->serializeData(), before);
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_TRUE(room->Audio().Enabled());
  drain();
  // Compared a second time because work queued by the restart could still alter the data after the
  // call has returned.
  EXPECT_EQ(room->Control()->serializeData(), before);
}

// --- Saved offline rooms ---

TEST_F(RoomPrepareTest, SavedRoomRestoresAndIsDeleted)
{
  TOpenRoom* saved = offlineLobby();
  ASSERT_EQ(saved->roomState(), TRoomState::rsPrepare);
  saved->confirmPreparation(saved);
  // The cached package sets the topic to "cards", so finding "chess" later proves that the value
  // came from the saved file.
  saved->Room()->get(u"c__")->pSetParamValue(u"topic"_s, TVariant(u"chess"_s));
  drain();
  ASSERT_TRUE(saved->saveRoomData());
  const QString state = saved->Control()->serializeData();
  saved->Close(true);
  drain();
  ASSERT_TRUE(QFile::exists(savedFile()));
  QFile file(savedFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The head of the file ends at the first "\r", so one inside the text must not stay: "Lobby
  // game\rone" is written as "Lobby game one".
  EXPECT_TRUE(file.readAll().startsWith("Lobby game one\r"));
  file.close();

  TOpenRoom* room = offlineLobby();
  EXPECT_TRUE(room->Restored());
  // A restored room goes straight to rsDone and skips the settings panel, unlike the first opening
  // above.
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_EQ(varToStr(value(room, u"c__", u"topic"_s)), u"chess"_s);
  EXPECT_TRUE(room->Audio().Enabled());
  EXPECT_FALSE(QFile::exists(savedFile()));
  // After a good restore no copy stays behind; the ".bak" file is kept only for a save that could
  // not be read.
  EXPECT_FALSE(QFile::exists(savedFile() + u".bak"_s));
  EXPECT_FALSE(state.isEmpty());
}

TEST_F(RoomPrepareTest, TwoRestoredRoomsOfOneServerIdGetDifferentIds)
{
  TOpenRoom* saved = offlineLobby();
  saved->confirmPreparation(saved);
  drain();
  ASSERT_TRUE(saved->saveRoomData());
  saved->Close(true);
  drain();
  QFile file(savedFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The bytes are kept because the first restore deletes the file. Writing them back gives the
  // second room a save with the same server id.
  const QByteArray bytes = file.readAll();
  file.close();

  TOpenRoom* first = offlineLobby();
  ASSERT_TRUE(first->Restored());
  QFile again(savedFile());
  ASSERT_TRUE(again.open(QIODevice::WriteOnly));
  again.write(bytes);
  again.close();
  TOpenRoom* second = offlineLobby();
  ASSERT_TRUE(second->Restored());
  EXPECT_NE(first->ServerID(), second->ServerID());
  // The first room is still open and holds its id, so the second takes the next one: if the first
  // has 1, the second gets 2.
  EXPECT_EQ(second->ServerID(), first->ServerID() + 1);
}

TEST_F(RoomPrepareTest, CorruptSavedRoomRestartsAndIsKeptAside)
{
  // No room has been saved in this test, so the folder may not exist yet; mkpath also succeeds
  // when it does.
  ASSERT_TRUE(QDir().mkpath(getOfflineDir()));
  // The head line is well formed and only the body after "\r" is not zlib data, so the restore
  // fails while unpacking and not at the head.
  const QByteArray bytes = "Lobby game\rnot zlib at all";
  QFile file(savedFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  TOpenRoom* room = offlineLobby();
  EXPECT_FALSE(room->Restored());
  EXPECT_EQ(room->roomState(), TRoomState::rsPrepare);
  EXPECT_TRUE(listed(room));
  EXPECT_FALSE(QFile::exists(savedFile()));
  QFile kept(savedFile() + u".bak"_s);
  // The unreadable save is moved and not rewritten, so its content must match byte for byte.
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), bytes);
}

// --- Cache data and the end ---

TEST_F(RoomPrepareTest, StoredCacheReplacesTheFirstLineOfTheDataCache)
{
  TOpenRoom* room = offlineLobby();
  // This is a global, so it is set back at the end. The checks between are EXPECTs, which do not
  // leave the test early, so the reset is reached.
  CoreStarted = true;
  room->lastData() = u"old first\r\nsecond"_s;
  room->storeRoomCache();
  const QString conf = room->Room()->Serialize(false, false, false, false, true);
  // Only the text before the first line break is exchanged: "old first" gives way to the
  // configuration and "second" stays.
  EXPECT_EQ(room->lastData(), conf + u"\r\nsecond"_s);
  room->lastData().clear();
  room->storeRoomCache();
  // With an empty cache there is no line to replace, and the configuration is stored alone,
  // without a trailing line break.
  EXPECT_EQ(room->lastData(), conf);
  CoreStarted = false;
}

TEST_F(RoomPrepareTest, FinishFreesTheNotificationIntercepts)
{
  TOpenRoom* room = openRoom(u"@lobby"_s, C::crmInternet, 0);
  drain();
  ASSERT_NE(room->notifications(), nullptr);
  auto* intercept = new TObject();
  // The live reference does not own the object; it turns null when the object is destroyed, which
  // makes the freeing visible without touching freed memory.
  const TLiveRef<TObject> live(intercept);
  // From here the room's list is responsible for the intercept, so the test must not delete it.
  room->notifications()->AddObject(u"push"_s, intercept);
  room->finishRoom();
  EXPECT_EQ(live.get(), nullptr);
  // The list itself is gone, not just emptied, so code running after the room's end has to expect
  // null.
  EXPECT_EQ(room->notifications(), nullptr);
}

} // namespace
} // namespace room_test
