// Game data on real room screens (the rooms' headless harness): which changes count as judged
// elsewhere, the judging of moves through movers and the script's onMoveQuery, the update
// bracket and the refresh of the game data panels it makes, the status event in room and game
// room screens, and the conditions under which the data animate.
#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "cross_controls/base/GameControl.h"
#include "cross_controls/forms/Panel.h"
#include "games/GameRoomLinks.h"
#include "games/GameScripts.h"
#include "media/AnimationManager.h"
#include "media/AudioManager.h"
#include "rooms/RoomChanger.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/games/ExDataTestClasses.h"
#include "tests/rooms/RoomInterfFixture.h"

namespace exdata_test {
namespace {

using C = TControlRequestMode;
using T = TConfigParamType;

// A room screen that is also a game room screen, its game view and started flag set by tests.
class TGameDataRoom : public TCustomRoomInterf, public IGameDataScreen {
public:
  using TCustomRoomInterf::TCustomRoomInterf;
  bool isGameViewActive() const override { return ViewActive; }
  bool isGameStarted() const override { return Started; }
  bool ViewActive = true;
  bool Started = false;
};

// A game data panel of the screen: counts the refreshes containers give it.
class TCountingPanel : public TPanel, public IGamePanel {
public:
  using TPanel::TPanel;
  void Update(bool) override { ++Updates; }
  int Updates = 0;
};

// The flag a reset of the room to its defaults clears, set as the reset sets it.
struct TResetAccess : TCustomRoomConfig {
  static void set(TCustomRoomConfig& aConfig, bool aValue) { (aConfig.*(&TResetAccess::setNotResetting))(aValue); }
};

// The script side: handlers of onMoveQuery and onStatus, and the bracket run from a script.
constexpr QStringView kScript =
    u"var lastError: string; statuses: integer;\n"
    u"procedure Refuse(Sender: TObject); begin TCustomExDataMover(Sender).Error := 'not_your_card'; end;\n"
    u"procedure Silent(Sender: TObject); begin end;\n"
    u"procedure Blanks(Sender: TObject); begin TCustomExDataMover(Sender).Error := '   '; "
    u"lastError := TCustomExDataMover(Sender).Error; end;\n"
    u"procedure Counted(Sender: TObject); begin statuses := statuses + 1; end;\n"
    u"procedure Bind(n: integer); begin\n"
    u"  if n = 1 then data.onMoveQuery := @Refuse;\n"
    u"  if n = 2 then data.onMoveQuery := @Silent;\n"
    u"  if n = 3 then data.onMoveQuery := @Blanks;\n"
    u"end;\n"
    u"procedure BindStatus; begin statuses := 0; data.onStatus := @Counted; end;\n"
    u"procedure BrokenBracket; begin data.beginUpdate(); raise Exception.Create('dealt badly'); end;\n"
    u"function Changed: boolean; begin result := data.changed; end;\n"
    u"function Enabled: boolean; begin result := data.animationenabled; end;\n"
    u"statuses := 0;";

class ExDataRoom : public room_test::RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    static const bool registered = [] {
      RegisterGameScripts(GetScriptGlobal());
      // Screens get the real animation manager.
      RegisterAnimationScripts(GetScriptGlobal());
      GetScriptGlobal()->RegisterClass(TTestData::ScriptClassInfo());
      GetScriptGlobal()->RegisterClass(TTestMover::ScriptClassInfo());
      return true;
    }();
    (void)registered;
  }
  void TearDown() override
  {
    if (fEngine)
      fEngine->Close();
    fEngine.reset();
    RoomInterfFixture::TearDown();
  }

  // A managing development room (the development server: no server loader of its own), run
  // to its settings panel.
  template <class R = TCustomRoomInterf> R* devRoom()
  {
    auto* room = open<R>(u"@exdata"_s, C::crmInternet, 0);
    drain();
    return room;
  }
  // The same room once its user confirmed the settings, which held the configuration locked.
  TCustomRoomInterf* runningRoom()
  {
    auto* room = devRoom();
    confirmSettings(*room);
    return room;
  }
  // Test data on the room, its parameters registered as a room registers them.
  TTestData& dataOn(TCustomRoomInterf& aRoom)
  {
    auto made = std::make_unique<TTestData>(&aRoom, u"deck"_s);
    made->SetOnPrepareParams([&aRoom](ICustomExData& prepared) { aRoom.prepareParamsExData(prepared); });
    auto& data = static_cast<TTestData&>(aRoom.AddExData(std::move(made)));
    data.registerParams();
    return data;
  }
  static TConfigParam* addItem(TCustomRoomInterf& aRoom, TTestData& aData, const QString& aName)
  {
    return aRoom.Room()->get(u"tst"_s)->addGlobalParam(aName, T::cpExData, static_cast<TObject*>(&aData), false);
  }
  // The script engine with the data published as "data".
  TScriptEngine& script(TCustomExData& aData)
  {
    fEngine = std::make_unique<TScriptEngine>(kScript.toString());
    fEngine->Publish(u"data"_s, &aData);
    fEngine->Run();
    return *fEngine;
  }
  static TVariant words(std::initializer_list<qint64> aWords)
  {
    QList<TVariant> items;
    for (const qint64 word : aWords)
      items.append(TVariant(word));
    return TVariant::array(varVariant, items);
  }

private:
  std::unique_ptr<TScriptEngine> fEngine;
};

// --- Judging ---

// Which room the data live on and who asks: whether the change counts as judged elsewhere.
struct ExternalRow {
  const char* name;
  QStringView room;
  C mode;
  quint32 serverId;
  bool ownUser;
  bool external;
};
void PrintTo(const ExternalRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.room.toString(), row.ownUser, row.external);
}

class ExDataExternal : public ExDataRoom, public testing::WithParamInterface<ExternalRow> {};

TEST_P(ExDataExternal, TruthTable)
{
  const ExternalRow& row = GetParam();
  // A room of the service or an offline room would close without its service or package: it
  // is judged as it is made.
  auto* room = open(row.room.toString(), row.mode, row.serverId);
  if (row.room.startsWith(u'@'))
    drain();
  TTestData& data = dataOn(*room);
  TConfigParam* param = addItem(*room, data, u"hand"_s);
  auto* item = dynamic_cast<TCustomExDataItem*>(param->Obj());
  ASSERT_NE(item, nullptr);
  TUser other(false);
  other.SetID(777);
  TCustomRoomChanger changer(room->Room(), param);
  changer.SetUser(row.ownUser ? room->User() : &other);
  EXPECT_EQ(item->isExternalChange(&changer), row.external);
}

const ExternalRow kExternalRows[] = {
    {"DevelopmentServerOtherUser", u"@exdata", C::crmInternet, 0, false, true},
    {"DevelopmentServerOwnUser", u"@exdata", C::crmInternet, 0, true, false},
    {"NotServingOtherUser", u"exdata", C::crmInternet, 5, false, true},
    {"ServingOtherUser", u"exdata", C::crmOffline, 0, false, false},
};
INSTANTIATE_TEST_SUITE_P(Rooms,
                         ExDataExternal,
                         testing::ValuesIn(kExternalRows),
                         test_rows::TNameFrom<&ExternalRow::name>());

TEST_F(ExDataRoom, OutsideRoomScreensNoChangeIsExternal)
{
  TTestData data(nullptr, u"deck"_s);
  TTestItem item(&data, nullptr, false);
  TUser other(false);
  TCustomRoomChanger changer(nullptr, nullptr);
  changer.SetUser(&other);
  EXPECT_FALSE(item.isExternalChange(&changer));
}

// The script's answer to each move, and what the change then is.
struct JudgeRow {
  const char* name;
  qint32 handler; // Bind's number; 0: no onMoveQuery
  bool allowed;
  QStringView refusal;
};
void PrintTo(const JudgeRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.handler, row.allowed, row.refusal.toString());
}

class ExDataJudging : public ExDataRoom, public testing::WithParamInterface<JudgeRow> {};

TEST_P(ExDataJudging, AMoverDecidesTheWholeChange)
{
  const JudgeRow& row = GetParam();
  auto* room = runningRoom();
  TTestData& data = dataOn(*room);
  TConfigParam* param = addItem(*room, data, u"hand"_s);
  data.Done();
  TScriptEngine& engine = script(data);
  engine.Call(u"Bind"_s, {TVariant(row.handler)});
  // The room's own user moves two elements; the room's change query asks the item.
  room->Room()->setSender(room->User());
  const TVariant moved = words({5, 6});
  QString raised;
  try {
    param->SetValue(moved);
  } catch (const Exception& e) {
    raised = e.message();
  }
  room->Room()->setSender(nullptr);
  EXPECT_EQ(param->GetValue() == moved, row.allowed);
  EXPECT_EQ(raised, row.refusal.toString());
  if (row.handler == 3) {
    EXPECT_EQ(engine.Get(u"lastError"_s), TVariant(QString()));
  }
}

const JudgeRow kJudgeRows[] = {
    {"NoQueryAllows", 0, true, u""},
    {"RefusalWithItsText", 1, false, u"not_your_card"},
    {"RefusalWithoutTextGivesTheDataText", 2, false, kRefusal},
    {"BlankErrorAllowsAndReadsEmpty", 3, true, u""},
};
INSTANTIATE_TEST_SUITE_P(Answers,
                         ExDataJudging,
                         testing::ValuesIn(kJudgeRows),
                         test_rows::TNameFrom<&JudgeRow::name>());

// --- Update bracket ---

TEST_F(ExDataRoom, TheBracketRaisesOnlyAfterDoneAndRefreshesThePanelsOncePerBracket)
{
  auto* room = runningRoom();
  auto* panel = static_cast<TCountingPanel*>(room->AddControl(std::make_unique<TCountingPanel>(room, u"counting"_s)));
  TTestData& data = dataOn(*room);
  TConfigParam* param = addItem(*room, data, u"hand"_s);
  // Before Done both ends do nothing.
  data.endUpdate();
  data.beginUpdate();
  data.beginUpdate();
  data.Done();
  data.UpdateData();
  data.beginUpdate();
  try {
    data.beginUpdate();
    FAIL() << "a nested bracket opened";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TCustomExData.beginUpdate: Order of is broken."_s);
  }
  EXPECT_TRUE(data.Updating());
  const int before = panel->Updates;
  room->Room()->setApplyMode(2);
  param->SetValue(words({1}));
  param->SetValue(words({1, 2}));
  room->Room()->setApplyMode(0);
  EXPECT_TRUE(data.Changed());
  data.endUpdate();
  EXPECT_EQ(panel->Updates, before + 1);
  try {
    data.endUpdate();
    FAIL() << "a bracket closed twice";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TCustomExData.endUpdate: Order of is broken."_s);
  }
  // Nothing changed in a bracket: no refresh.
  data.beginUpdate();
  data.endUpdate();
  EXPECT_EQ(panel->Updates, before + 1);
}

TEST_F(ExDataRoom, AScriptErrorInsideTheBracketLeavesItClosedAfterClear)
{
  auto* room = devRoom();
  TTestData& data = dataOn(*room);
  data.Done();
  TScriptEngine& engine = script(data);
  EXPECT_THROW(engine.Call(u"BrokenBracket"_s), Exception);
  EXPECT_TRUE(data.Updating());
  data.Clear();
  EXPECT_FALSE(data.Updating());
  data.Done();
  data.beginUpdate();
  data.endUpdate();
}

TEST_F(ExDataRoom, TheNativeScopeClosesTheBracketOnAnError)
{
  auto* room = devRoom();
  TTestData& data = dataOn(*room);
  data.Done();
  try {
    const TExDataUpdateScope scope(data);
    EXPECT_TRUE(data.Updating());
    throw Exception(u"dealt badly"_s);
  } catch (const Exception&) {
  }
  EXPECT_FALSE(data.Updating());
}

// --- Status ---

TEST_F(ExDataRoom, OnStatusRunsInARoomScreenAlwaysAndInAGameRoomOnlyWhileTheGameRuns)
{
  auto* plain = devRoom();
  TTestData& data = dataOn(*plain);
  ASSERT_NE(data.StatusParam(), nullptr);
  TScriptEngine& engine = script(data);
  engine.Call(u"BindStatus"_s);
  plain->Room()->setApplyMode(2);
  data.StatusParam()->SetValue(TVariant(quint64(4)));
  plain->Room()->setApplyMode(0);
  EXPECT_EQ(engine.Get(u"statuses"_s), TVariant(qint32(1)));
  plain->Close(true);
  drain();

  auto* game = devRoom<TGameDataRoom>();
  TTestData& gameData = dataOn(*game);
  TScriptEngine& gameEngine = script(gameData);
  gameEngine.Call(u"BindStatus"_s);
  game->Room()->setApplyMode(2);
  gameData.StatusParam()->SetValue(TVariant(quint64(4)));
  EXPECT_EQ(gameEngine.Get(u"statuses"_s), TVariant(qint32(0)));
  EXPECT_TRUE(gameData.StatusChanged());
  game->Started = true;
  gameData.StatusParam()->SetValue(TVariant(quint64(8)));
  game->Room()->setApplyMode(0);
  EXPECT_EQ(gameEngine.Get(u"statuses"_s), TVariant(qint32(1)));
}

TEST_F(ExDataRoom, AStatusWrittenDuringAStepReadsNoneAtTheNextStepAndChangedIsOnlyRead)
{
  auto* room = devRoom();
  TTestData& data = dataOn(*room);
  data.Done();
  room->Room()->setApplyMode(2);
  data.StatusParam()->SetValue(TVariant(quint64(4)));
  room->Room()->setApplyMode(0);
  EXPECT_EQ(data.Status(), 4u);
  // The serving instance's next step begins.
  room->statusExDataReset();
  EXPECT_EQ(data.Status(), kExDataStatusNone);
  // Without the automatic reset the status stays.
  data.SetStatusAutoReset(false);
  room->Room()->setApplyMode(2);
  data.StatusParam()->SetValue(TVariant(quint64(2)));
  room->Room()->setApplyMode(0);
  room->statusExDataReset();
  EXPECT_EQ(data.Status(), 2u);

  TScriptEngine& engine = script(data);
  data.SetChanged(true);
  EXPECT_EQ(engine.Call(u"Changed"_s), TVariant(true));
  EXPECT_TRUE(data.Changed());
}

// --- Animation ---

// One condition broken at a time (none: all hold).
struct AnimationRow {
  const char* name;
  bool preparing;
  bool resetting;
  bool viewInactive;
  bool soundsOff;
  bool disabled;
  bool prohibited;
  bool enabled;
};
void PrintTo(const AnimationRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.preparing, row.resetting, row.viewInactive, row.soundsOff, row.disabled, row.prohibited);
}

class ExDataAnimation : public ExDataRoom, public testing::WithParamInterface<AnimationRow> {};

TEST_P(ExDataAnimation, EnabledOnlyWhenEveryConditionHolds)
{
  const AnimationRow& row = GetParam();
  auto* room = devRoom<TGameDataRoom>();
  TTestData& data = dataOn(*room);
  if (row.preparing)
    data.beginDataPrepare();
  TResetAccess::set(*room->Room(), !row.resetting);
  room->ViewActive = !row.viewInactive;
  room->Audio().SetEnabled(!row.soundsOff);
  if (row.disabled)
    data.SetanimationMode(TAnimationMode::amDisable);
  TConfigParam* prohibit = Conf->get(u"accessibility"_s)->find(u"prohibit_animation");
  ASSERT_NE(prohibit, nullptr);
  const TVariant kept = prohibit->GetValue();
  prohibit->SetValue(TVariant(row.prohibited));
  TScriptEngine& engine = script(data);
  EXPECT_EQ(engine.Call(u"Enabled"_s), TVariant(row.enabled));
  prohibit->SetValue(kept);
  TResetAccess::set(*room->Room(), true);
}

TEST_F(ExDataRoom, DisablingAnimationStopsTheScreensRunningAnimationAtOnce)
{
  auto* room = runningRoom();
  TTestData& data = dataOn(*room);
  auto* manager = dynamic_cast<TAnimationManager*>(room->GetAnimationManager());
  ASSERT_NE(manager, nullptr);
  auto* from = static_cast<TPanel*>(room->AddControl(std::make_unique<TPanel>(room, u"from"_s)));
  auto* to = static_cast<TPanel*>(room->AddControl(std::make_unique<TPanel>(room, u"to"_s)));
  manager->ChangePosition(from, to, false);
  manager->Prepare()->Start();
  ASSERT_EQ(manager->Count(), 1);
  data.SetanimationMode(TAnimationMode::amShift);
  EXPECT_EQ(manager->Count(), 1);
  // The stopped manager ends and lets its screen go.
  data.SetanimationMode(TAnimationMode::amDisable);
  EXPECT_EQ(room->AnimationManager(), nullptr);
}

const AnimationRow kAnimationRows[] = {
    {"AllHold", false, false, false, false, false, false, true},
    {"DataPreparing", true, false, false, false, false, false, false},
    {"RoomResetting", false, true, false, false, false, false, false},
    {"GameViewInactive", false, false, true, false, false, false, false},
    {"ScreenInactiveSoundsOff", false, false, false, true, false, false, false},
    {"ModeDisabled", false, false, false, false, true, false, false},
    {"AnimationProhibited", false, false, false, false, false, true, false},
};
INSTANTIATE_TEST_SUITE_P(Conditions,
                         ExDataAnimation,
                         testing::ValuesIn(kAnimationRows),
                         test_rows::TNameFrom<&AnimationRow::name>());

} // namespace
} // namespace exdata_test
