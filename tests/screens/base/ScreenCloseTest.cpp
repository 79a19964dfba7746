// Closing and freeing screens: the close query, the list of open screens, the posted free,
// work posted for a screen that is gone, a screen's own code waiting in a nested loop, and the
// live objects left once every screen has gone.
#include "appcore/OpenScreens.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;

class ScreenCloseTest : public TScreenFixture {};

TEST_F(ScreenCloseTest, ARefusingCloseQueryKeepsTheScreenListedAndVisible)
{
  TTestScreen& s = screenWithQuery(false);
  s.Close(false);
  drain();
  EXPECT_EQ(trace(), QStringList{u"close query"_s});
  EXPECT_TRUE(listed(&s));
  EXPECT_TRUE(fScreenForm->Visible());
  s.SetForm(nullptr);
}

TEST_F(ScreenCloseTest, AForcedCloseOrTheShutDownAsksNoQuery)
{
  TTestScreen& forced = screenWithQuery(false);
  forced.SetForm(nullptr);
  forced.Close(true);
  EXPECT_FALSE(listed(&forced));
  TTestScreen& shutDown = screenWithQuery(false);
  shutDown.SetForm(nullptr);
  Closing = true;
  shutDown.Close(false);
  EXPECT_FALSE(listed(&shutDown));
  drain();
  EXPECT_EQ(trace().filter(u"close query"_s), QStringList());
}

TEST_F(ScreenCloseTest, ASecondCloseAsksAgainAndThenDoesNothing)
{
  TTestScreen& s = screenWithQuery(true);
  const QString fullId = s.fullID();
  s.Close(false);
  EXPECT_FALSE(fScreenForm->Visible());
  s.Close(false);
  drain();
  EXPECT_EQ(trace(), (QStringList{u"close query"_s, u"close query"_s, u"free screen "_s + fullId}));
}

TEST_F(ScreenCloseTest, AClosedScreenLeavesTheListAtOnceAndGoesWhenTheQueueReachesItsFree)
{
  TTestScreen& s = *screen();
  const QString fullId = s.fullID();
  const quint64 serial = s.objectSerial();
  ASSERT_EQ(findInterface(fullId, false), &s);
  s.Close(false);
  EXPECT_EQ(findInterface(fullId, false), nullptr);
  EXPECT_NE(TObject::liveObject(quintptr(static_cast<TObject*>(&s)), serial), nullptr);
  drain();
  EXPECT_EQ(TObject::liveObject(quintptr(static_cast<TObject*>(&s)), serial), nullptr);
  EXPECT_EQ(trace(), QStringList{u"free screen "_s + fullId});
}

TEST_F(ScreenCloseTest, WorkPostedForAScreenNeverRunsOnceItIsGone)
{
  // A step posted before the screen goes at once.
  TTestScreen& freedAtOnce = *screen();
  freedAtOnce.Start(u"three_lines"_s, TVariantDynArray());
  freedAtOnce.Free();
  // A step posted after the screen's free.
  TTestScreen& closed = *screen();
  closed.Close(true);
  closed.Start(u"three_lines"_s, TVariantDynArray());
  drain();
  EXPECT_EQ(trace().filter(u"load"_s), QStringList());
}

struct TNestedRow {
  const char* Name;
  const char16_t* Routine;
  QStringList Trace;
};
void PrintTo(const TNestedRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ScreenNestedLoopTest : public TScreenFixture, public testing::WithParamInterface<TNestedRow> {};

// The free, or the restart, that the routine's own close or restart posts comes up in the
// nested loop while the routine is on the stack: it waits until the call has returned.
TEST_P(ScreenNestedLoopTest, TheScreensOwnStepsWaitUntilItsCodeHasReturned)
{
  TTestScreen& s = *screen();
  s.Start(u"nested"_s, TVariantDynArray());
  drain();
  trace().clear();
  const QString fullId = s.fullID();
  s.Call(QString::fromUtf16(GetParam().Routine), TVariantDynArray());
  trace() << u"call returned"_s;
  drain();
  QStringList expected = GetParam().Trace;
  expected.replaceInStrings(u"<id>"_s, fullId);
  EXPECT_EQ(trace(), expected);
}

INSTANTIATE_TEST_SUITE_P(Routines,
                         ScreenNestedLoopTest,
                         testing::Values(TNestedRow{"close",
                                                    u"closeAndWait",
                                                    {u"nested loop"_s,
                                                     u"nested loop done"_s,
                                                     u"back from the box"_s,
                                                     u"call returned"_s,
                                                     u"free screen <id>"_s}},
                                         TNestedRow{"restart",
                                                    u"restartAndWait",
                                                    {u"nested loop"_s,
                                                     u"nested loop done"_s,
                                                     u"back from the box"_s,
                                                     u"call returned"_s,
                                                     u"nested ran"_s,
                                                     u"initialized"_s,
                                                     u"show"_s}}),
                         test_rows::TNameFrom<&TNestedRow::Name>());

TEST_F(ScreenCloseTest, NoObjectIsLeftOnceEveryScreenHasClosedAndTheQueueRan)
{
  // Opens a screen of each script, then closes them all and runs the queue.
  const auto openAndClose = [this] {
    for (const char16_t* source : {u"three_lines", u"nested", u"close_query"}) {
      TTestScreen& s = *screen();
      s.Start(QString::fromUtf16(source), TVariantDynArray{TVariant(true)});
    }
    drain();
    for (qint32 i = InterfaceList->Count() - 1; i >= 0; --i)
      dynamic_cast<TCustomInterf*>(InterfaceList->GetObject(i))->Close(false);
    drain();
  };
  // The first screens of the process make objects kept for the whole process; a first round
  // leaves those, so that the count sees the screens' own objects only, whichever test ran
  // first.
  openAndClose();
  const qsizetype before = TObject::liveObjectCount();
  openAndClose();
  EXPECT_EQ(InterfaceList->Count(), 0);
  EXPECT_EQ(TObject::liveObjectCount(), before);
}

} // namespace
