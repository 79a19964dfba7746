// Screen scripts on the real interpreter: every data/scripts/<case>.pas is the script of a
// screen started with the parameters ['a', true], with the fake game data makers, and states
// what it expects (tests/ScriptCase.h):
//   // expect: <text>        the next line the script prints
//   // expect error: <text>  the message of the screen's error report, without " at line ..."
#include "tests/ScriptCase.h"
#include "tests/screens/base/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;

QString scriptsDir()
{
  return QStringLiteral(VYND_TEST_DATA "/scripts");
}

class ScreenScriptTest : public TScreenFixture, public testing::WithParamInterface<std::string> {};

TEST_P(ScreenScriptTest, RunsAsExpected)
{
  QString name = QString::fromStdString(GetParam());
  name.chop(4); // ".pas"
  QFile file(scriptsDir() + u'/' + name + u".pas"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const script_case::TExpected expected = script_case::expectedOf(QString::fromUtf8(file.readAll()).remove(u'\r'));
  TTestScreen::SourcesDir() = scriptsDir();
  TTestScreen& s = *screen();
  s.Start(name, TVariant::array(varVariant, {TVariant(u"a"_s), TVariant(true)}));
  drain();
  const auto [output, error] = scriptOutcome();
  EXPECT_EQ(output.join(u'\n').toStdString(), expected.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(error.toStdString(), expected.Error.toStdString()) << "error";
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         ScreenScriptTest,
                         testing::ValuesIn(script_case::casesIn(scriptsDir())),
                         script_case::caseName);

} // namespace
