// The one-handler events' two forms: a script routine or one native handler known by its code.
// Each row writes handlers in turn into one slot and names the write that is refused (none:
// every write passes) and who holds the slot at the end.
#include "net/OwnedEvent.h"

#include "appcore/AppCoreScripts.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "net/NetScripts.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A write into the slot: routine First or Second, native code X by receiver 1 or 2, or native
// code Y.
enum class TWrite : quint8 { First, Second, X1, X2, Y1 };

struct TSlotRow {
  const char* Name;
  std::vector<TWrite> Writes;
  int Refused; // index of the refused write; -1 when none
  // Who runs when the event fires: "First", "Second", "X1", "X2", "Y1" or "" for nobody.
  const char* Runs;
};

class OwnedEvent : public testing::TestWithParam<TSlotRow> {
public:
  static void SetUpTestSuite()
  {
    RegisterAppCoreScripts(GetScriptGlobal());
    RegisterNetScripts(GetScriptGlobal());
  }
};

const QString kRefusal = u"No rights to change TUser.onRatingChanged property!"_s;
constexpr char kCodeX = 0;
constexpr char kCodeY = 0;
constexpr int kReceiver1 = 0;
constexpr int kReceiver2 = 0;

TEST_P(OwnedEvent, Writes)
{
  const TSlotRow& row = GetParam();
  THtScriptParser engine(u"var runs: string;"
                         u"procedure First(Sender: TObject); begin runs := 'First'; end;"
                         u"procedure Second(Sender: TObject); begin runs := 'Second'; end;"
                         u"begin runs := ''; end"_s);
  runOnLargeStack([&] { engine.Run(); });
  QString native;
  TOwnedNotifyEvent slot;
  int refused = -1;
  for (size_t i = 0; i < row.Writes.size(); ++i) {
    try {
      switch (row.Writes[i]) {
      case TWrite::First: slot.WriteScript(engine.FindProc(u"First"_s), kRefusal); break;
      case TWrite::Second: slot.WriteScript(engine.FindProc(u"Second"_s), kRefusal); break;
      case TWrite::X1:
        slot.WriteNative(
            &kCodeX, &kReceiver1, [&](TObject*) { native = u"X1"_s; }, kRefusal);
        break;
      case TWrite::X2:
        slot.WriteNative(
            &kCodeX, &kReceiver2, [&](TObject*) { native = u"X2"_s; }, kRefusal);
        break;
      case TWrite::Y1:
        slot.WriteNative(
            &kCodeY, &kReceiver1, [&](TObject*) { native = u"Y1"_s; }, kRefusal);
        break;
      }
    } catch (const Exception& error) {
      EXPECT_EQ(error.message(), kRefusal);
      if (refused < 0)
        refused = int(i);
    }
  }
  runOnLargeStack([&] { slot(nullptr); });
  EXPECT_EQ(refused, row.Refused);
  const QString runs = native.isEmpty() ? varToString(engine.GetVar(u"runs"_s)) : native;
  EXPECT_EQ(runs, QString::fromUtf8(row.Runs));
}

const TSlotRow kRows[] = {
    {"RoutineAlone", {TWrite::First}, -1, "First"},
    {"NativeAlone", {TWrite::X1}, -1, "X1"},
    {"SameCodeTakesOver", {TWrite::X1, TWrite::X2}, -1, "X2"},
    {"RoutineOverNativeRefused", {TWrite::X1, TWrite::First}, 1, "X1"},
    {"NativeOverRoutineRefused", {TWrite::First, TWrite::X1}, 1, "First"},
    {"OtherNativeCodeRefused", {TWrite::X1, TWrite::Y1}, 1, "X1"},
    {"AnotherRoutineRefused", {TWrite::First, TWrite::Second}, 1, "First"},
};
INSTANTIATE_TEST_SUITE_P(Table, OwnedEvent, testing::ValuesIn(kRows), test_rows::TNameFrom<&TSlotRow::Name>());

TEST(OwnedEventRelease, OnlyTheHoldingReceiverTakesItsHandlerOff)
{
  TOwnedNotifyEvent slot;
  slot.WriteNative(
      &kCodeX, &kReceiver1, [](TObject*) {}, kRefusal);
  slot.WriteNative(
      &kCodeX, &kReceiver2, [](TObject*) {}, kRefusal);

  slot.ClearNative(&kCodeX, &kReceiver1);
  EXPECT_TRUE(slot.Assigned());
  slot.ClearNative(&kCodeY, &kReceiver2);
  EXPECT_TRUE(slot.Assigned());
  slot.ClearNative(&kCodeX, &kReceiver2);
  EXPECT_FALSE(slot.Assigned());
  EXPECT_EQ(slot.NativeCode(), nullptr);
}

} // namespace
