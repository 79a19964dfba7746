// Scripts that use the controls: every data/scripts/<case>.pas runs as one test on the headless
// backend (ControlScriptRun.h), stating what it expects in comment lines (tests/ScriptCase.h):
//   // expect: <text>        the next line the script prints
//   // expect error: <text>  the script error's first line, trailing blanks dropped
#include "tests/cross_controls/base/ControlScriptRun.h"

#include <gtest/gtest.h>

namespace {

QString scriptsDir()
{
  return QStringLiteral(VYND_TEST_DATA "/scripts");
}

class ControlScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(ControlScriptTest, RunsAsExpected)
{
  control_script::expectCase(scriptsDir(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         ControlScriptTest,
                         testing::ValuesIn(script_case::casesIn(scriptsDir())),
                         script_case::caseName);

} // namespace
