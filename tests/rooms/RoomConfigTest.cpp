// The room configuration: its parameters and hooks, its links, the done hook, the reset, the
// settings file and what scripts see of it.
#include "rooms/RoomConfig.h"
#include "config/ConfigError.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/VariantConvert.h"
#include "rooms/RoomChanger.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/rooms/RoomFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace room_test {
namespace {

// A room control as the configuration sees it: records the calls and the apply state each
// ran in.
class TRecordingControl : public TObject, public IRoomConfigControl {
public:
  // Takes the caller's pointer variable by reference, not its value, so each recorded call looks
  // up the configuration afresh. That variable must outlive the control.
  explicit TRecordingControl(TCustomRoomConfig*& aConfig, TControlRequestMode aMode = TControlRequestMode::crmOffline)
      : fConfig(aConfig), fMode(aMode)
  {}
  void Done(bool afterrestart, bool started) override
  {
    // The flags are written as 0 or 1 and the apply state follows, so a call with both flags false
    // during apply mode 2 reads "Done(0,0) in 2". A null configuration pointer is recorded as -1.
    Calls << u"Done(%1,%2) in %3"_s.arg(afterrestart).arg(started).arg(fConfig ? fConfig->ApplyMode() : -1);
  }
  TControlRequestMode CRM() const override { return fMode; }
  void SetautoUpdateLastSynch(bool aValue) override { Calls << u"autoUpdateLastSynch %1"_s.arg(aValue); }
  void updateLastSynch(bool aUpdate, bool aProhibit) override
  {
    Calls << u"updateLastSynch(%1,%2)"_s.arg(aUpdate).arg(aProhibit);
  }
  // One line per call in the order received, so a test that compares the whole list also checks
  // the order and that nothing else was called.
  QStringList Calls;

private:
  TCustomRoomConfig*& fConfig;
  TControlRequestMode fMode;
};

// Adds nothing to the fixture. It gives the plain tests a suite name of their own, as googletest
// does not let TEST_F and TEST_P tests share one suite.
class RoomConfigTest : public TRoomFixture {};

TEST_F(RoomConfigTest, WithoutInfoSectionTheRoomValuesReadZero)
{
  TFakeRoomHost host;
  // prepareParams is deliberately not called, so nothing has made the "i__" section yet.
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  EXPECT_EQ(config.GetMode(), TRoomMode::rmNew);
  EXPECT_EQ(config.Manager(), 0u);
  EXPECT_FALSE(config.isDone());
  // Checked after the reads above, so it also shows that asking for the mode, the manager or the
  // done state does not create the section.
  EXPECT_FALSE(config.sectionExists(u"i__"));
  // The ID has no zero fallback as the other values do: reading it without the section is an
  // error.
  EXPECT_THROW(config.GetID(), EConfigError);
}

TEST_F(RoomConfigTest, BetRankAndBankEndTheInfoSectionInThatOrder)
{
  TFakeRoomHost host;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  // The four parameters go in before prepareParams and in a scrambled order. The list expected
  // below keeps "seats" first, puts the room's own parameters after it, and moves "bet", "rank"
  // and "bank" to the end, whatever order they were added in.
  TConfigSection* info = config.get(u"i__");
  for (const QString& name : {u"bank"_s, u"rank"_s, u"seats"_s, u"bet"_s})
    info->addGlobalParam(name, TConfigParamType::cpInt, qint32(0), false);
  config.prepareParams();
  QStringList order;
  for (qsizetype i = 0; i < info->Count(); ++i)
    order << info->paramAt(i)->Name();
  EXPECT_EQ(order,
            (QStringList{u"seats"_s,
                         u"id"_s,
                         u"done"_s,
                         u"view"_s,
                         u"mode"_s,
                         u"eternal"_s,
                         u"manager"_s,
                         u"bet"_s,
                         u"rank"_s,
                         u"bank"_s}));
}

TEST_F(RoomConfigTest, ControlMustBeARoomControl)
{
  TFakeRoomHost host;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  TStringList list;
  try {
    // A string list is accepted by the compiler as an argument but is not a room control, so the
    // refusal has to come at run time, as an exception.
    config.SetControl(&list);
    // Reached only if SetControl accepted the list. Without it the test would pass when nothing is
    // thrown.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"Invalid type Drazo control"_s);
  }
  // The recording control binds to a pointer variable, and the temporary made by &config could not
  // be bound to its non-const reference, hence the named pointer.
  TCustomRoomConfig* self = &config;
  TRecordingControl control(self);
  config.SetControl(&control);
  EXPECT_EQ(config.ControlObject(), &control);
}

TEST_F(RoomConfigTest, QuirkModeNamesOutOfRoomModeOrder)
{
  // TRoomConfigQuirk::ModeNamesOutOfRoomModeOrder
  TFakeRoomHost host;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  config.prepareParams();
  config.setApplyMode(2);
  config.SetMode(TRoomMode::rmWaiting);
  // The text shown for rmWaiting is "hidden", both through the parameter and through
  // RoomModeToStr, while GetMode still returns rmWaiting. Only the names are out of step, not the
  // stored value.
  EXPECT_EQ(config.get(u"i__")->find(u"mode")->formattedValue(), u"hidden"_s);
  EXPECT_EQ(TCustomRoomConfig::RoomModeToStr(TRoomMode::rmWaiting), u"hidden"_s);
  EXPECT_EQ(config.GetMode(), TRoomMode::rmWaiting);
  // The whole trace is compared: one mode change tells the screen once, and preparing the
  // parameters leaves no entry.
  EXPECT_EQ(host.Trace, QStringList{u"changeRoomMode"_s});
}

// Whether the served test: the control's request mode and whether the screen manages.
struct TServedRow {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // characters googletest accepts there.
  const char* name;
  // When false, the control is still constructed but never handed to the configuration.
  bool control;
  TControlRequestMode mode;
  bool hostManages;
  bool served;
};

class ServedRoom : public TRoomFixture, public testing::WithParamInterface<TServedRow> {};

TEST_P(ServedRoom, IsServer)
{
  const TServedRow& row = GetParam();
  TFakeRoomHost host;
  host.Manager = row.hostManages;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  TCustomRoomConfig* self = &config;
  TRecordingControl control(self, row.mode);
  // Skipping this call is what makes the "NoControl" row: the mode is crmOffline, which serves in
  // the next row, yet without a control the answer is false.
  if (row.control)
    config.SetControl(&control);
  EXPECT_EQ(config.isServer(), row.served);
}

// Offline serves even when the screen does not manage, and online does not serve even when it
// does. Only in development mode does the screen's answer decide, which is why that mode has two
// rows.
INSTANTIATE_TEST_SUITE_P(
    RoomConfig,
    ServedRoom,
    testing::Values(TServedRow{"NoControl", false, TControlRequestMode::crmOffline, true, false},
                    TServedRow{"Offline", true, TControlRequestMode::crmOffline, false, true},
                    TServedRow{"DevelopmentManaged", true, TControlRequestMode::crmDevel, true, true},
                    TServedRow{"DevelopmentNotManaged", true, TControlRequestMode::crmDevel, false, false},
                    TServedRow{"Online", true, TControlRequestMode::crmInternet, true, false}),
    [](const testing::TestParamInfo<TServedRow>& row) { return std::string(row.param.name); });

// Half-synchronised parameters are written by the development server: the instance whose
// loader has no server link.
TEST_F(RoomConfigTest, DevelopmentServerIsTheLoaderWithoutServerLink)
{
  TFakeRoomHost host;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  EXPECT_FALSE(config.isDevelopmentServer());
  // Two conditions are checked one at a time: no loader gives false, a loader alone gives true,
  // and a loader with a server link gives false again.
  host.DevLoader = true;
  EXPECT_TRUE(config.isDevelopmentServer());
  host.DevLoaderServer = true;
  EXPECT_FALSE(config.isDevelopmentServer());
  // A configuration without a screen has no loader to ask and must answer false rather than fail.
  EXPECT_FALSE(TCustomRoomConfig(nullptr, u"rcus_room"_s).isDevelopmentServer());
  config.setApplyMode(2);
  EXPECT_EQ(config.applyMode(), 2);
}

// The done hook: what changing i__.done to true does, by whether the local user is done, the
// screen restores, and a control is set.
struct TDoneRow {
  const char* name;
  // When false, the local user's id 4 is put in the host's NotDone set.
  bool userDone;
  bool restoring;
  bool control;
  QStringList hostTrace;    // after the loop ran
  // Compared before the loop runs, so these calls must have happened directly inside the parameter
  // change.
  QStringList controlCalls; // the control's
};

class DoneHook : public TRoomFixture, public testing::WithParamInterface<TDoneRow> {};

TEST_P(DoneHook, PostsPrepareOrRunsTheControlsDone)
{
  const TDoneRow& row = GetParam();
  TFakeRoomHost host;
  host.Me->SetID(4);
  // The local user is tied to this host and given an id, so that the host can be asked whether
  // that user is done.
  host.Me->SetRoomScreen(&host);
  if (!row.userDone)
    host.NotDone.insert(4);
  host.IsRestored = row.restoring;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  TCustomRoomConfig* self = &config;
  TRecordingControl control(self);
  if (row.control)
    config.SetControl(&control);
  config.prepareParams();
  config.setApplyMode(2);
  // This change fires the hook. It happens while the apply mode is 2, which is the state the
  // control records in "Done(0,0) in 2".
  config.get(u"i__")->pSetParamValue(u"done", TVariant(true));
  config.setApplyMode(0);
  EXPECT_EQ(control.Calls, row.controlCalls);
  EXPECT_EQ(config.ApplyMode(), 0);
  // The screen's trace is compared only after the pending events have run, because the hook may
  // post its work instead of doing it at once.
  drain();
  EXPECT_EQ(host.Trace, row.hostTrace);
}

// A user who is not done gets Prepare only, and the control is left alone. A done user gets the
// screen's Done, plus the control's if one is set. While restoring, neither is called, although
// the user is done and a control is present.
INSTANTIATE_TEST_SUITE_P(RoomConfig,
                         DoneHook,
                         testing::Values(TDoneRow{"UserNotDone", false, false, true, {u"Prepare"_s}, {}},
                                         TDoneRow{"Done", true, false, true, {u"Done"_s}, {u"Done(0,0) in 2"_s}},
                                         TDoneRow{"DoneWithoutControl", true, false, false, {u"Done"_s}, {}},
                                         TDoneRow{"Restoring", true, true, true, {}, {}}),
                         [](const testing::TestParamInfo<TDoneRow>& row) { return std::string(row.param.name); });

TEST_F(RoomConfigTest, ConfigurationWithoutScreenHasNoDoneHook)
{
  // With a null screen the change to "done" must still be stored, but there is nothing to notify.
  TCustomRoomConfig config(nullptr, u"rcus_room"_s);
  config.prepareParams();
  config.setApplyMode(2);
  config.get(u"i__")->pSetParamValue(u"done", TVariant(true));
  EXPECT_TRUE(config.isDone());
  EXPECT_FALSE(config.isServer());
  EXPECT_EQ(config.Interf(), nullptr);
}

// The reset, from a locked and from an unlocked set.
class ResetToDefaults : public TRoomFixture, public testing::WithParamInterface<bool> {};

TEST_P(ResetToDefaults, KeepsTheCounterAndClearsTheGameData)
{
  const bool locked = GetParam();
  TFakeRoomHost host;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  TConfigSection* custom = config.get(u"c__");
  TConfigParam* x = custom->addGlobalParam(u"x"_s, TConfigParamType::cpInt, qint32(1), false);
  TConfigParam* step = custom->addGlobalParam(u"step"_s, TConfigParamType::cpInt, qint32(0), false);
  step->stepSynch();
  config.prepareParams();
  config.setApplyMode(2);
  // The "id" of "c__" is not added by this test, so it is set only after prepareParams. Its value
  // 41 must survive the reset, while "x" goes from 9 back to its default 1.
  custom->pSetParamValue(u"id", TVariant(quint64(41)));
  x->SetValue(TVariant(qint32(9)));
  step->Inc(1);
  config.setApplyMode(0);
  int changes = 0;
  // Installed after the edits above, so it counts only what the reset itself raises. The expected
  // count is 0 even though the value of "x" changes from 9 to 1.
  x->OnChanged = TConfigNotifyEvent([&changes](TObject*) { ++changes; });
  config.SetLocked(locked);
  // Earlier steps may already have cleared the items, so the test compares against this count and
  // expects exactly one more.
  const auto clearsBefore = host.Trace.count(u"exDataClearItems"_s);
  config.resetToDefaultValues();
  EXPECT_EQ(host.Trace.count(u"exDataClearItems"_s), clearsBefore + 1);
  // The reset must leave the set as it found it: the lock as given, apply mode 0 and events
  // enabled.
  EXPECT_EQ(config.Locked(), locked);
  EXPECT_EQ(config.ApplyMode(), 0);
  EXPECT_TRUE(config.eventsEnabled());
  // Unlocks the locked case so that both variants compare the values below in the same state.
  if (locked)
    config.SetLocked(false);
  EXPECT_EQ(custom->pGetParamValue(u"id"), TVariant(quint64(41)));
  EXPECT_EQ(x->GetValue(), TVariant(qint32(1)));
  EXPECT_EQ(step->stepCounter(), 1u);
  EXPECT_EQ(changes, 0);
  // Goes through every parameter of every section, as the reset must leave none marked as changed,
  // including those this test did not touch.
  for (qsizetype s = 0; s < config.sectionCount(); ++s)
    for (qsizetype p = 0; p < config.sectionAt(s)->Count(); ++p)
      EXPECT_FALSE(config.sectionAt(s)->paramAt(p)->Changed()) << config.sectionAt(s)->paramAt(p)->Name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(RoomConfig, ResetToDefaults, testing::Values(false, true), [](const auto& row) {
  return std::string(row.param ? "FromLocked" : "FromUnlocked");
});

// The reset's flag, as the game data sees it while the items are cleared.
TEST_F(RoomConfigTest, NotResettingIsFalseOnlyWhileTheResetRuns)
{
  // Overrides the clearing call to sample the flag from inside the reset, the one moment it should
  // be false. The pointer is filled in after the configuration exists, since the configuration
  // needs the host first.
  struct THost : TFakeRoomHost {
    TCustomRoomConfig* config = nullptr;
    void exDataClearItems() override { Trace << u"not resetting %1"_s.arg(config->NotResetting()); }
  } host;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  host.config = &config;
  config.prepareParams();
  EXPECT_TRUE(config.NotResetting());
  config.resetToDefaultValues();
  EXPECT_EQ(host.Trace, QStringList{u"not resetting 0"_s});
  EXPECT_TRUE(config.NotResetting());
}

// The settings file keeps exactly the non-general "i__" values; a started game writes its
// local parameters too and reads nothing.
TEST_F(RoomConfigTest, SettingsFileHoldsTheNonGeneralInfoValues)
{
  QTemporaryDir folder;
  TFakeRoomHost host;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  TConfigSection* info = config.get(u"i__");
  // Being non-general is what gets "speed" into the file. "seats" stays general, so its changed
  // value 4 is not written.
  info->addGlobalParam(u"speed"_s, TConfigParamType::cpInt, qint32(1), false)->setGeneral(false);
  info->addGlobalParam(u"seats"_s, TConfigParamType::cpInt, qint32(2), false);
  config.get(u"c__")->addLocalParam(u"sound"_s, TConfigParamType::cpBool, true, true);
  config.prepareParams();
  // "view" is made by prepareParams, so it can only be marked after that call, unlike "speed",
  // which the test adds itself.
  info->find(u"view")->setGeneral(false);
  config.setApplyMode(2);
  info->pSetParamValue(u"speed", TVariant(qint32(3)));
  info->pSetParamValue(u"seats", TVariant(qint32(4)));
  info->pSetParamValue(u"view", TVariant(u"table"_s));
  config.get(u"c__")->pSetParamValue(u"sound", TVariant(false));
  config.setApplyMode(0);
  TSettingsFile::Save(config, folder.path());
  QFile file(folder.filePath(u"rcus_room.ini"_s));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The exact bytes matter: a UTF-8 byte order mark, CRLF line ends and an empty line after the
  // section. "sound" was changed too but is missing, because it is a local parameter and the game
  // has not started.
  EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF[i__]\r\nspeed=3\r\nview=table\r\n\r\n"));
  // Read back into a fresh room.
  TCustomRoomConfig fresh(&host, u"rcus_room"_s);
  // The fresh set needs the same parameters with the same non-general marks before loading. Its
  // default of 1 makes the 3 read below provably come from the file.
  fresh.get(u"i__")->addGlobalParam(u"speed"_s, TConfigParamType::cpInt, qint32(1), false)->setGeneral(false);
  fresh.prepareParams();
  fresh.get(u"i__")->find(u"view")->setGeneral(false);
  TSettingsFile::Load(fresh, false, folder.path());
  EXPECT_EQ(fresh.get(u"i__")->pGetParamValue(u"speed"), TVariant(qint32(3)));
  EXPECT_EQ(fresh.get(u"i__")->pGetParamValue(u"view"), TVariant(u"table"_s));
}

TEST_F(RoomConfigTest, StartedGameWritesItsLocalParametersAndReadsNone)
{
  // Forces the started state through the virtual query, so no real game has to be run.
  struct TStartedGame : TCustomRoomConfig {
    using TCustomRoomConfig::TCustomRoomConfig;
    bool isGameStarted() const override { return true; }
  };
  QTemporaryDir folder;
  TFakeRoomHost host;
  TStartedGame config(&host, u"rgam_game"_s);
  config.get(u"i__")->addGlobalParam(u"speed"_s, TConfigParamType::cpInt, qint32(1), false)->setGeneral(false);
  config.get(u"c__")->addLocalParam(u"sound"_s, TConfigParamType::cpBool, true, false);
  config.prepareParams();
  config.setApplyMode(2);
  config.get(u"i__")->pSetParamValue(u"speed", TVariant(qint32(3)));
  config.get(u"c__")->pSetParamValue(u"sound", TVariant(false));
  config.setApplyMode(0);
  TSettingsFile::Save(config, folder.path());
  QFile file(folder.filePath(u"rgam_game.ini"_s));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The started game now has a "c__" section with its local parameter, and the boolean false is
  // written as 0.
  EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF[i__]\r\nspeed=3\r\n\r\n[c__]\r\nsound=0\r\n\r\n"));
  config.setApplyMode(2);
  // Makes memory differ from the file, which still holds 3. If Load read anything, the value would
  // return to 3, but it must stay 1.
  config.get(u"i__")->pSetParamValue(u"speed", TVariant(qint32(1)));
  config.setApplyMode(0);
  TSettingsFile::Load(config, true, folder.path());
  EXPECT_EQ(config.get(u"i__")->pGetParamValue(u"speed"), TVariant(qint32(1)));
}

// What scripts see: a configuration of their own, the by-name members and the changer.
TEST_F(RoomConfigTest, ScriptMembers)
{
  TFakeRoomHost host(uR"(
var made: TCustomRoomConfig; ch: TCustomRoomChanger;
  done, server, daemon, init, ctl, owner, allow, after: boolean; mode: integer; old: variant;
begin
  made := TCustomRoomConfig.Create('rcus_script');
  made.get('i__');
  done := made.isdone; server := made.isserver; daemon := made.isdaemon; init := made.isinit;
  mode := made.Mode;
  ch := TCustomRoomChanger.Create();
  ctl := ch.iscontrol; owner := ch.isowner; allow := ch.allow;
  ch.allow := true; allow := ch.allow;
  ch.Error := 'no'; old := ch.Error; after := ch.allow;
end
)"_s);
  // The script's main block has already run by now, so its global variables can be read without
  // calling a routine.
  TScriptEngine& engine = *host.Engine();
  EXPECT_EQ(engine.Get(u"done"_s), TVariant(false));
  EXPECT_EQ(engine.Get(u"server"_s), TVariant(false));
  EXPECT_EQ(engine.Get(u"daemon"_s), TVariant(false));
  EXPECT_EQ(engine.Get(u"init"_s), TVariant(false));
  EXPECT_EQ(engine.Get(u"mode"_s), TVariant(qint32(0)));
  EXPECT_EQ(engine.Get(u"ctl"_s), TVariant(false));
  EXPECT_EQ(engine.Get(u"owner"_s), TVariant(false));
  // The script assigns this variable twice, so the value seen here is the one read after it set
  // allow to true, not the changer's initial answer.
  EXPECT_EQ(engine.Get(u"allow"_s), TVariant(true));
  EXPECT_EQ(engine.Get(u"after"_s), TVariant(false)); // a message refuses
  EXPECT_EQ(engine.Get(u"old"_s), TVariant(u"no"_s));
}

TEST_F(RoomConfigTest, ScriptsMayNotNameTheGeneralSettings)
{
  try {
    TScriptEngine(u"var c: TCustomRoomConfig; begin c := TCustomRoomConfig.Create('app'); end"_s).Run();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // Looks for the text within the message rather than comparing it whole, so any wording around
    // it does not matter.
    EXPECT_TRUE(e.message().contains(u"Invalid set name app"_s)) << e.message().toStdString();
  }
}

TEST_F(RoomConfigTest, UpdateLastSynchGoesToTheControl)
{
  TFakeRoomHost host(u"var room: TCustomRoomConfig; procedure Go; begin room.updatelastsynch; end; begin end"_s);
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  TCustomRoomConfig* self = &config;
  TRecordingControl control(self);
  config.SetControl(&control);
  // Binds the script's variable "room" to this configuration. It must come before Go, which uses
  // that variable.
  host.Engine()->Publish(u"room"_s, &config);
  host.Engine()->Call(u"Go"_s);
  // One script call without arguments becomes two calls on the control, in this order: automatic
  // updating is turned off first, then the update is requested with its second flag false.
  EXPECT_EQ(control.Calls, (QStringList{u"autoUpdateLastSynch 0"_s, u"updateLastSynch(1,0)"_s}));
}

// The room script's events: the prepare events with their sections, a handler the script
// installs there (it stays over the hook's rule), the changer as the handler sees it, and the
// mode's event; TRoomMode as scripts see it.
TEST_F(RoomConfigTest, ScriptEventsAndTheChangerTheyReceive)
{
  TFakeRoomHost host(uR"(
var room: TCustomRoomConfig; log: string; waiting: integer;
procedure Anyone(Sender: TObject);
var c: TCustomRoomChanger;
begin
  c := TCustomRoomChanger(Sender);
  log := log + 'query ' + TConfigParam(c.owner).Name + ' ' + IntToStr(c.newVal) + ' ' + IntToStr(c.oldVal) + ';';
  c.allow := not c.ismanager;
end;
procedure Base(Sender: TObject);
begin
  log := log + TConfigSection(Sender).Name + ';';
  TConfigSection(Sender).addGlobalParam('bet', cpInt, 0);
end;
procedure Custom(Sender: TObject);
begin
  log := log + TConfigSection(Sender).Name + ';';
  TConfigSection(Sender).addGlobalParam('score', cpInt, 0);
  TConfigSection(Sender)._score.OnChangeQuery := @Anyone;
end;
procedure ModeChanged(Sender: TObject);
begin
  log := log + 'mode ' + IntToStr(TCustomRoomConfig(Sender).Mode) + ';';
end;
procedure Bind;
begin
  room.OnPrepareBaseParams := @Base;
  room.OnPrepareCustomParams := @Custom;
  room.onModeChanged := @ModeChanged;
  waiting := rmWaiting;
end;
begin
end
)"_s);
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  host.Engine()->Publish(u"room"_s, &config);
  // Bind must run after Publish, since it assigns to "room", and before prepareParams, which
  // raises the two prepare events it installs handlers for.
  host.Engine()->Call(u"Bind"_s);
  config.prepareParams();
  TConfigSection* info = config.get(u"i__");
  EXPECT_EQ(info->paramAt(info->Count() - 1)->Name(), u"bet"_s);
  TUser member(false);
  member.SetID(5);
  // Names the member behind the next change. Member 5 is not the manager, so the script's handler
  // sets allow to true and the change to 4 goes through.
  config.setSender(&member);
  config.get(u"c__")->pSetParamValue(u"score", TVariant(qint32(4)));
  EXPECT_EQ(config.get(u"c__")->pGetParamValue(u"score"), TVariant(qint32(4)));
  config.setApplyMode(2);
  config.SetMode(TRoomMode::rmPlaying);
  // The log shows the full order: the "i__" event before the "c__" one, then the query with new
  // value 4 and old value 0, and last the mode event with rmPlaying as 2.
  EXPECT_EQ(host.Engine()->Get(u"log"_s), TVariant(u"i__;c__;query score 4 0;mode 2;"_s));
  EXPECT_EQ(host.Engine()->Get(u"waiting"_s), TVariant(qint32(1)));
}

TEST_F(RoomConfigTest, LogGoesToTheScreensErrorReport)
{
  TFakeRoomHost host;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  config.Log(u"broken"_s);
  // The message reaches the screen with the class name put in front, so "broken" arrives as
  // "TCustomRoomConfig: broken".
  EXPECT_EQ(host.Trace, QStringList{u"error TCustomRoomConfig: broken"_s});
}

} // namespace
} // namespace room_test
