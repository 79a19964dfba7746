// The reports of a screen's script errors, as exact texts (CR between the parts), and what the
// screen does after them: the boxes it shows, the scripts it loads, whether it closes.
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;

// The message texts of the two failing scripts, and their failing lines.
const QString kCompileMessage = u") expected at line 2"_s;
const QString kCompileLine = u"x := (1 + ;"_s;
const QString kRunMessage = u"broken"_s;
const QString kRunLine = u"  raise Exception.Create('broken');"_s;

// One script start and what it must leave behind: the two flags are set on the screen before the
// start, and the last two fields are compared after it.
struct TErrorRow {
  const char* Name;
  const char16_t* Id;
  const char16_t* Sources; // the folder under data/
  const char16_t* Script;
  bool Cached;
  bool InterfaceUpdated;
  // What the trace holds afterwards; "<id>" stands for the full identifier.
  QStringList Trace;
  // Whether the open screens still hold the full identifier once the queue is empty; false in the
  // rows whose trace ends in "free screen <id>".
  bool StaysListed;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TErrorRow; without it a failing row would be printed as raw bytes.
void PrintTo(const TErrorRow& row, std::ostream* out)
{
  *out << row.Name;
}

// The full report as one trace line: TTestScreen::showMessageErr puts "box " before the text, and
// four parts follow, split by CR. The last part is the identifier the screen was made with.
QString report(const QString& origin, const QString& message, const QString& line, const QString& id)
{
  return u"box "_s + origin + u'\r' + message + u'\r' + line + u'\r' + id;
}

class ScreenErrorsTest : public TScreenFixture, public testing::WithParamInterface<TErrorRow> {};

TEST_P(ScreenErrorsTest, TheReportAndWhatFollowsIt)
{
  const TErrorRow& row = GetParam();
  // LoadSource reads this folder during the start, so it is set first; TScreenFixture::SetUp
  // points it back to data/sources for the next test.
  TTestScreen::SourcesDir() = QStringLiteral(VYND_TEST_DATA "/") + QString::fromUtf16(row.Sources);
  TTestScreen& s = *screen(QString::fromUtf16(row.Id));
  s.SetCached(row.Cached);
  s.SetInterfaceUpdated(row.InterfaceUpdated);
  // Taken while the screen surely exists: in the rows that close it, the screen is gone by the end
  // of the drain and s must not be used any more. That is also why the last check looks it up by
  // identifier.
  const QString fullId = s.fullID();
  s.Start(QString::fromUtf16(row.Script), TVariantDynArray());
  drain();
  QStringList expected = row.Trace;
  expected.replaceInStrings(u"<id>"_s, fullId);
  EXPECT_EQ(trace(), expected);
  EXPECT_EQ(findInterface(fullId, false) != nullptr, row.StaysListed);
}

// The same broken script ends differently by identifier: dlgs_x is freed, while mwnd_vynd goes on
// to load login.
const QString kDialog = u"dlgs_x"_s;
const QString kMain = u"mwnd_vynd"_s;

INSTANTIATE_TEST_SUITE_P(
    Reports,
    ScreenErrorsTest,
    testing::Values(TErrorRow{"dialog_compile_error_shows_two_boxes_and_closes",
                              u"dlgs_x",
                              u"sources",
                              u"compile_error",
                              false,
                              false,
                              {u"load compile_error"_s,
                               u"box "_s + kCompileMessage,
                               report(u"compileAndRun"_s, kCompileMessage, kCompileLine, kDialog),
                               u"free screen <id>"_s},
                              false},
                    TErrorRow{"main_screen_compile_error_starts_login",
                              u"mwnd_vynd",
                              u"sources",
                              u"compile_error",
                              false,
                              false,
                              {u"load compile_error"_s,
                               u"box "_s + kCompileMessage,
                               report(u"compileAndRun"_s, kCompileMessage, kCompileLine, kMain),
                               u"load login"_s,
                               u"login ran"_s,
                               u"initialized"_s,
                               u"show"_s},
                              true},
                    TErrorRow{"main_screen_login_compile_error_reports_once",
                              u"mwnd_vynd",
                              u"sources_broken_login",
                              u"login",
                              false,
                              false,
                              {u"load login"_s,
                               u"box "_s + kCompileMessage,
                               report(u"compileAndRun"_s, kCompileMessage, kCompileLine, kMain)},
                              true},
                    TErrorRow{"dialog_run_error_closes",
                              u"dlgs_x",
                              u"sources",
                              u"run_error",
                              false,
                              false,
                              {u"load run_error"_s,
                               report(u"InterfaceRun"_s, kRunMessage, kRunLine, kDialog),
                               u"free screen <id>"_s},
                              false},
                    TErrorRow{"run_error_of_login_stays_open_without_a_script",
                              u"dlgs_x",
                              u"sources_raising_login",
                              u"login",
                              false,
                              false,
                              {u"load login"_s, report(u"InterfaceRun"_s, kRunMessage, kRunLine, kDialog)},
                              true},
                    TErrorRow{"cached_compile_error_shows_only_the_report",
                              u"dlgs_x",
                              u"sources",
                              u"compile_error",
                              true,
                              false,
                              {u"load compile_error"_s,
                               report(u"compileAndRun"_s, kCompileMessage, kCompileLine, kDialog),
                               u"free screen <id>"_s},
                              false},
                    TErrorRow{"cached_run_error_is_only_logged",
                              u"dlgs_x",
                              u"sources",
                              u"run_error",
                              true,
                              false,
                              {u"load run_error"_s, u"free screen <id>"_s},
                              false},
                    TErrorRow{"updated_screen_logs_the_report_but_shows_the_raw_message",
                              u"dlgs_x",
                              u"sources",
                              u"compile_error",
                              false,
                              true,
                              {u"load compile_error"_s, u"box "_s + kCompileMessage, u"free screen <id>"_s},
                              false}),
    test_rows::TNameFrom<&TErrorRow::Name>());

class ScreenReportTest : public TScreenFixture {};

// No Start comes before the report, so there is no engine to tell a failing line: the origin and
// the line part are left out, and the blanks and the CR around "lost" are trimmed before the
// identifier is added.
TEST_F(ScreenReportTest, AReportWithoutAnEngineHoldsTheMessageAndTheIdentifier)
{
  TTestScreen& s = *screen(u"rcus_poker_12"_s);
  s.Report(u"origin"_s, u" lost \r"_s);
  EXPECT_EQ(trace(), QStringList{u"box lost\rrcus_poker_12"_s});
}

// A login script that raises leaves the screen open with no engine; a restart then has no script
// to run again and frees the screen.
TEST_F(ScreenReportTest, ARestartWithoutAScriptClosesADialog)
{
  TTestScreen::SourcesDir() = QStringLiteral(VYND_TEST_DATA "/sources_raising_login");
  TTestScreen& s = *screen();
  const QString fullId = s.fullID();
  s.Start(u"login"_s, TVariantDynArray());
  drain();
  // Both conditions must hold before Restart; the first also proves that s still refers to a live
  // screen, which the second one reads.
  ASSERT_NE(findInterface(fullId, false), nullptr);
  ASSERT_EQ(s.Scripter(), nullptr);
  s.Restart();
  drain();
  EXPECT_EQ(findInterface(fullId, false), nullptr);
  EXPECT_EQ(trace().last(), u"free screen "_s + fullId);
}

} // namespace
