// TControl's press machine on the headless backend and the virtual clock: each row of the
// press table (ControlPressFixture.h) drives a control's native notifications and reads the
// script events it ran, each with the clock time it ran at ("300 long" is onStartLongClick
// 300 ms after the start).
#include "ControlPressFixture.h"

#include "core/ObjectValue.h"
#include "cross_controls/base/ControlScripts.h"
#include "scripter/ClassBuilder.h"
#include "tests/TestRowName.h"
#include "tests/cross_controls/base/ControlScriptRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace press_fixture;

namespace {

// A row's control on the headless backend, with its driver.
struct THeadlessBench {
  explicit THeadlessBench(const TPressSetup& setup)
      : Bench(setup, Platform, Platform.mainLoop()),
        Driver(static_cast<THeadlessNativeControl&>(*Bench.Control().Obj()), Platform.mainLoop())
  {}

  THeadlessGuiPlatform Platform;
  TPressBench Bench;
  THeadlessPressDriver Driver;
};

class PressTable : public testing::TestWithParam<TPressRow> {};

TEST_P(PressTable, RunsTheEventsAtTheirTimes)
{
  const TPressRow& row = GetParam();
  THeadlessBench bench(row.Setup);
  play(row, bench.Driver);
  EXPECT_EQ(bench.Bench.Events().toStdString(), row.Events);
  EXPECT_EQ(int(bench.Bench.Control().PressCount()), 0) << "every press ends decided";
}

INSTANTIATE_TEST_SUITE_P(Headless,
                         PressTable,
                         testing::ValuesIn(pressRows()),
                         test_rows::TNameFrom<&TPressRow::Name>());

TEST(PressCount, AnAutoRepeatedKeyWithoutTimerCountsAtMostTenPresses)
{
  THeadlessBench bench(TPressSetup{.Handlers = kClick});
  for (int i = 0; i < 15; ++i)
    bench.Driver.KeyDown(kEnter);
  EXPECT_EQ(int(bench.Bench.Control().PressCount()), TControl::kMaxPressCount);
}

TEST(PressCount, ALongClickHoldsItsCountUntilTheRelease)
{
  THeadlessBench bench(TPressSetup{.Handlers = kClick | kLongStart});
  bench.Driver.KeyDown(kEnter);
  bench.Driver.Advance(kSettleMs);
  bench.Driver.KeyDown(kEnter);
  EXPECT_EQ(bench.Bench.Control().PressCount(), TControl::kLongClickCount);
  bench.Driver.KeyUp(kEnter);
  EXPECT_EQ(bench.Bench.Control().PressCount(), 0);
}

// The click timer exists only while a long-click or double-click handler or a menu needs it.
TEST(ClickTimer, FollowsTheHandlersThatNeedIt)
{
  THeadlessBench bench(TPressSetup{.Handlers = kClick | kLongStart});
  TControl& control = bench.Bench.Control();
  EXPECT_EQ(bench.Platform.mainLoop().nextDueTime(), std::nullopt);
  bench.Driver.KeyDown(kEnter);
  EXPECT_TRUE(bench.Platform.mainLoop().nextDueTime().has_value()) << "a long-click handler: a timer";
  bench.Driver.KeyUp(kEnter);
  control.SetonStartLongClick(nullptr);
  bench.Driver.KeyDown(kEnter);
  EXPECT_EQ(bench.Platform.mainLoop().nextDueTime(), std::nullopt) << "onClick alone: no timer";
}

// An event handler that frees its control: the press machine touches nothing of the control
// afterwards (the address sanitizer checks it), and the clock runs on without it.
struct TFreeingRow {
  const char* Name;
  // Which event frees; the other handlers named by Handlers do nothing.
  unsigned Freeing;
  unsigned Handlers;
  std::function<void(TPressDriver&)> Input;
};

void PrintTo(const TFreeingRow& row, std::ostream* os)
{
  *os << row.Name;
}

class HandlerFreesTheControl : public testing::TestWithParam<TFreeingRow> {
protected:
  THeadlessGuiPlatform fPlatform;
};

TEST_P(HandlerFreesTheControl, AndThePressEndsWithoutIt)
{
  const TFreeingRow& row = GetParam();
  RegisterControlScripts(GetScriptGlobal());
  TEventLog log(fPlatform.mainLoop());
  currentLog() = &log;
  THtScriptParser engine(uR"(
var c: TObject;
procedure FreeIt(Sender: TObject); begin note('free'); Sender.Free; end;
procedure Nothing(Sender: TObject); begin end;
begin c := TControl.Create(nil, 'doomed'); end
)"_s);
  engine.RegisterMagicFunc(u"note"_s, magicNote, 1, u"procedure note(text: string)"_s);
  engine.Run();
  auto* control = dynamic_cast<TControl*>(VarToObject(engine.GetVar(u"c"_s)));
  ASSERT_NE(control, nullptr);
  const quint64 serial = control->objectSerial();
  bindPressHandlers(*control);
  const auto handler = [&](unsigned event) {
    return engine.FindFunction(row.Freeing == event ? u"FreeIt"_s : u"Nothing"_s);
  };
  if (row.Handlers & kClick)
    control->SetonClick(handler(kClick));
  if (row.Handlers & kDouble)
    control->SetonDoubleClick(handler(kDouble));
  if (row.Handlers & kLongStart)
    control->SetonStartLongClick(handler(kLongStart));
  if (row.Handlers & kLongStop)
    control->onStopLongClick.Bind(handler(kLongStop));
  THeadlessPressDriver driver(static_cast<THeadlessNativeControl&>(*control->Obj()), fPlatform.mainLoop());
  row.Input(driver);
  driver.Advance(kSettleMs);
  EXPECT_EQ(TObject::liveObject(reinterpret_cast<quintptr>(control), serial), nullptr);
  EXPECT_TRUE(log.Text().endsWith(u"free"_s)) << log.Text().toStdString();
  currentLog() = nullptr;
}

const TFreeingRow kFreeingRows[] = {
    {"OnClickAtAKeyRelease", kClick, kClick, [](TPressDriver& d) { d.PressKey(kEnter); }},
    {"OnClickAtAMouseRelease",
     kClick,
     kClick | kLongStart,
     [](TPressDriver& d) {
       d.MouseDown();
       d.MouseUp();
     }},
    {"OnClickAtTheTimersTick", kClick, kClick | kDouble, [](TPressDriver& d) { d.PressKey(kEnter); }},
    {"OnStartLongClickAtTheTimersTick", kLongStart, kLongStart, [](TPressDriver& d) { d.KeyDown(kEnter); }},
    {"OnStopLongClickAtTheRelease",
     kLongStop,
     kLongStart | kLongStop,
     [](TPressDriver& d) {
       d.KeyDown(kEnter);
       d.Advance(kSettleMs);
       d.KeyUp(kEnter);
     }},
    {"OnDoubleClickAtTheSecondRelease",
     kDouble,
     kClick | kDouble,
     [](TPressDriver& d) {
       d.PressKey(kEnter);
       d.PressKey(kEnter);
     }},
};

INSTANTIATE_TEST_SUITE_P(Events,
                         HandlerFreesTheControl,
                         testing::ValuesIn(kFreeingRows),
                         test_rows::TNameFrom<&TFreeingRow::Name>());

// Scripts that bind the press events themselves: every data/press/<case>.pas runs as one
// test on the headless backend (see tests/ScriptCase.h for its expect lines). The script sees
// `TPressableControl`, a control class that publishes the press events as the concrete classes
// do, and these routines that act as the user and read the virtual clock:
//   holdKey(control, key, ms)  the key goes down on the control, stays down ms, goes up
//   clock()                    the virtual clock's time in ms
class TPressableControl : public TControl {
public:
  TPressableControl(TObject* aOwner, const QString& aName) : TControl(aOwner, aName)
  {
    SetObj(TGuiPlatform::installed()->createNativeControl(TNativeKind::Panel));
    bindPressHandlers(*this);
  }
  static const TClassInfo& ScriptClassInfo();
};

TPressableControl* createPressable(TObject* aOwner, const QString& aName)
{
  return new TPressableControl(aOwner, aName);
}
void writeOnStartLongClick(TPressableControl* control, TScriptFunc* handler)
{
  control->SetonStartLongClick(handler);
}
void writeOnDoubleClick(TPressableControl* control, TScriptFunc* handler)
{
  control->SetonDoubleClick(handler);
}

const TClassInfo& TPressableControl::ScriptClassInfo()
{
  using C = TPressableControl;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TPressableControl"_s, u"tests"_s, &TControl::ScriptClassInfo())
          .Factory<&createPressable>(u"Create(aOwner: TObject; aName: string)"_s)
          .Event<&C::onStartLongClick, &writeOnStartLongClick>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
          .Event<&C::onDoubleClick, &writeOnDoubleClick>(u"onDoubleClick"_s, u"TNotifyEvent"_s)
          .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
          .Build());
  return filed.Info;
}

THeadlessGuiPlatform* gPressPlatform = nullptr;

void magicHoldKey(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  auto* control = dynamic_cast<TControl*>(VarToObject(args.Value(0)));
  if (!control)
    return;
  auto& native = static_cast<THeadlessNativeControl&>(*control->Obj());
  const auto key = quint16(varToInteger(args.Value(1)));
  native.keyDown(key);
  gPressPlatform->mainLoop().advance(varToInteger(args.Value(2)));
  native.keyUp(key);
}

void magicClock(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& result)
{
  result = TVariant(qint32(gPressPlatform->mainLoop().now()));
}

std::shared_ptr<void> preparePress(THeadlessGuiPlatform& platform, TScriptEngine& engine)
{
  gPressPlatform = &platform;
  THtScriptParser& parser = engine.Engine();
  parser.RegisterClass(TPressableControl::ScriptClassInfo());
  parser.RegisterMagicFunc(u"holdKey"_s, magicHoldKey, 3, u"procedure holdKey(control: TObject; key, ms: integer)"_s);
  parser.RegisterMagicFunc(u"clock"_s, magicClock, 0, u"function clock: integer"_s);
  return nullptr;
}

QString pressCasesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/press");
}

class PressScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(PressScriptTest, RunsAsExpected)
{
  control_script::expectCase(pressCasesDir(), GetParam(), &preparePress);
  gPressPlatform = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Press,
                         PressScriptTest,
                         testing::ValuesIn(script_case::casesIn(pressCasesDir())),
                         script_case::caseName);

} // namespace
