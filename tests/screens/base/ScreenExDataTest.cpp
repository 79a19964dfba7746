// A screen's list of game data objects with the counting fakes: the operations over the list,
// the status reset, the room screen's preparation event, the kinds nobody registered, and the
// order in which the screen frees them.
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;
using screen_fakes::TFakeExData;

class ScreenExDataTest : public TScreenFixture {
protected:
  // A screen that ran exdata.pas: cards, board, dice.
  TTestScreen& withData(TTestScreen* s = nullptr)
  {
    if (!s)
      s = screen();
    // The script makes the three objects, so the queue must run empty before a test looks for
    // them; clearing the trace then leaves only the lines of the calls under test.
    s->Start(u"exdata"_s, TVariantDynArray());
    drain();
    trace().clear();
    return *s;
  }
  // Callers must pass the name of an existing object, as findExData gives null for others and the
  // result is dereferenced at once.
  TFakeExData& fake(TTestScreen& s, const QString& name) { return *dynamic_cast<TFakeExData*>(s.findExData(name)); }
};

TEST_F(ScreenExDataTest, FindingANameIgnoresCaseAndBlanks)
{
  TTestScreen& s = withData();
  ASSERT_NE(s.findExData(u" CARDS "_s), nullptr);
  EXPECT_EQ(s.findExData(u"CARDS"_s)->Name(), u"cards"_s);
  EXPECT_EQ(s.findExData(u"none"_s), nullptr);
}

// The answer and the updating are separate: the first call returns false yet still updates all
// three objects. One changed object, board, is enough for true.
TEST_F(ScreenExDataTest, UpdateTellsWhetherAnyIsChangedAndUpdatesThemAll)
{
  TTestScreen& s = withData();
  EXPECT_FALSE(s.updateExData(false));
  EXPECT_EQ(trace(), (QStringList{u"update cards"_s, u"update board"_s, u"update dice"_s}));
  fake(s, u"board"_s).IsChanged = true;
  EXPECT_TRUE(s.updateExData(false));
  // The fake's UpdateData leaves this flag alone, so it is cleared by hand; the next true then
  // comes from the argument, which also marks cards as changed.
  fake(s, u"board"_s).IsChanged = false;
  EXPECT_TRUE(s.updateExData(true));
  EXPECT_TRUE(fake(s, u"cards"_s).IsChanged);
}

// The lines come grouped by operation and within each in list order: four calls over three objects
// give twelve lines.
TEST_F(ScreenExDataTest, EachOperationReachesEveryObjectInOrder)
{
  TTestScreen& s = withData();
  s.overExData();
  s.doneExData();
  s.registerExDataParams();
  s.exDataClearItems();
  EXPECT_EQ(trace(),
            (QStringList{u"over cards"_s,
                         u"over board"_s,
                         u"over dice"_s,
                         u"done cards"_s,
                         u"done board"_s,
                         u"done dice"_s,
                         u"register cards"_s,
                         u"register board"_s,
                         u"register dice"_s,
                         u"clear cards"_s,
                         u"clear board"_s,
                         u"clear dice"_s}));
  // Clearing the items keeps the objects.
  EXPECT_EQ(s.ExDataList().size(), 3u);
}

// The fake's constructor turns AutoReset off for the kind dice alone. Both statuses are set to 3;
// the reset takes cards back to 0 and leaves dice at 3.
TEST_F(ScreenExDataTest, TheStatusResetLeavesDataWithoutAutoResetAlone)
{
  TTestScreen& s = withData();
  TConfigManager set(u"game"_s);
  TConfigSection& section = *set.get(u"s"_s);
  const QStringList names = {u"cards"_s, u"dice"_s};
  for (const QString& name : names) {
    TConfigParam* status = section.addGlobalParam(name, TConfigParamType::cpUInt64, quint64(0), false);
    status->SetValue(TVariant(quint64(3)));
    fake(s, name).Status = status;
  }
  s.statusExDataReset();
  EXPECT_EQ(varToInt64(section.pGetParamValue(u"cards")), 0);
  EXPECT_EQ(varToInt64(section.pGetParamValue(u"dice")), 3);
}

// A fake writes its register line and then fires the event it holds, so each prepare line directly
// follows the register line of its object.
TEST_F(ScreenExDataTest, DataMadeOnARoomScreenGetsTheRoomsPreparation)
{
  auto* room = new screen_fakes::TTestRoomScreen(*fHost, u"rgam_poker_12"_s, 12);
  withData(room);
  room->registerExDataParams();
  EXPECT_EQ(trace(),
            (QStringList{u"register cards"_s,
                         u"prepare cards in rgam_poker_12"_s,
                         u"register board"_s,
                         u"prepare board in rgam_poker_12"_s,
                         u"register dice"_s,
                         u"prepare dice in rgam_poker_12"_s}));
  EXPECT_EQ(room->serverRoomId(), std::optional<quint32>(12));
  EXPECT_EQ(findRoomInterface(12), room);
}

// The destructor body of TTestScreen runs before its base's part, so the screen's own line comes
// first and the data follow in list order. The trace is complete when Free returns, without a
// drain.
TEST_F(ScreenExDataTest, TheScreenFreesItsDataFirstToLastBeforeItsScript)
{
  TTestScreen& s = withData();
  const QString fullId = s.fullID();
  s.Free();
  EXPECT_EQ(trace(), (QStringList{u"free screen "_s + fullId, u"free cards"_s, u"free board"_s, u"free dice"_s}));
}

struct TUnregisteredRow {
  const char* Name;
  const char16_t* Source; // in data/scripts_unregistered
  const char16_t* Error;
};
void PrintTo(const TUnregisteredRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ScreenExDataUnregisteredTest : public TScreenFixture, public testing::WithParamInterface<TUnregisteredRow> {};

// Without the game library's makers, a new object cannot be made; the argument count of card
// data is checked first.
TEST_P(ScreenExDataUnregisteredTest, ANewObjectOfAKindNobodyRegisteredIsAScriptError)
{
  // SetUp has registered fakes for all four kinds; these two are taken out before the script asks
  // for them, and the next test's SetUp registers them anew.
  ExDataClasses::Unregister(QString::fromUtf16(kCustomExDataClass));
  ExDataClasses::Unregister(QString::fromUtf16(kCardsExDataClass));
  TTestScreen::SourcesDir() = QStringLiteral(VYND_TEST_DATA "/sources_unregistered");
  TTestScreen& s = *screen();
  s.Start(QString::fromUtf16(GetParam().Source), TVariantDynArray());
  drain();
  const QStringList boxes = trace().filter(u"box "_s);
  ASSERT_FALSE(boxes.isEmpty());
  // Cuts the message out of the box: mid(4) drops "box ", the section between the first and second
  // CR skips the origin and the failing line, and " at line" with what follows is cut off.
  EXPECT_EQ(boxes.first().mid(4).section(u'\r', 1, 1).section(u" at line"_s, 0, 0),
            QString::fromUtf16(GetParam().Error));
}

// In the third row the cards maker is gone too, so getting the count error rather than the class
// error shows which check comes first.
INSTANTIATE_TEST_SUITE_P(
    Kinds,
    ScreenExDataUnregisteredTest,
    testing::Values(TUnregisteredRow{"custom", u"custom", u"Game data class TCustomExData is not registered"},
                    TUnregisteredRow{"cards", u"cards", u"Game data class TCardsExData is not registered"},
                    TUnregisteredRow{"cards_count_first", u"cards_five", u"Invalid count params: addCardsExData"}),
    test_rows::TNameFrom<&TUnregisteredRow::Name>());

} // namespace
