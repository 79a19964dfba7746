// What scripts see of the script-built screen: every data/gui_scripts/<case>.pas is the script
// of a main screen in English (the routine useLanguage switches the language, answerBoxes gives
// the answers of the next question boxes), and states what it expects (tests/ScriptCase.h):
//   // expect: <text>        the next line the script prints
//   // expect error: <text>  the message of the screen's error report, without " at line ..."
// The golden lists of the registered declaration texts (data/declarations/) are checked with
// the screens' others (ScreenDeclarationsTest.cpp).
#include "lang/CustomLang.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/ScriptCase.h"
#include "tests/screens/GuiScriptScreen.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace screen_test;

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/gui_scripts");
}

// The shipped language of that code made current; false when there is none.
bool useLanguage(TCustomLang& lang, const QString& code)
{
  for (qint32 i = 0; i < lang.GetCount(); ++i)
    if (lang.nameFromIndex(i) == code)
      return lang.init(i);
  return false;
}

// useLanguage(code): the global language switches to that shipped language.
void magicUseLanguage(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  const QString code = varToStr(args.Value(0));
  if (!useLanguage(*GlobalLang, code))
    args.Fail(u"no language "_s + code);
}

// answerBoxes('yes,no,closed,...'): the answers of the next question boxes, in order.
void magicAnswerBoxes(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  static const QHash<QString, TMessageAnswer> kAnswers = {
      {u"yes"_s, TMessageAnswer::Yes}, {u"no"_s, TMessageAnswer::No}, {u"closed"_s, TMessageAnswer::Closed}};
  std::deque<TMessageAnswer> answers;
  for (const QString& word : varToStr(args.Value(0)).split(u','))
    answers.push_back(kAnswers.value(word, TMessageAnswer::Cancel));
  auto& dialogs = dynamic_cast<THeadlessDesktopDialogs&>(TGuiPlatform::installed()->desktopDialogs());
  dialogs.setAnswers(std::move(answers));
}

class GuiInterfScriptsTest : public TGuiScriptFixture, public testing::WithParamInterface<std::string> {
protected:
  void SetUp() override
  {
    TGuiScriptFixture::SetUp();
    fSavedLang = GlobalLang;
    fLang = std::make_unique<TCustomLang>(
        TLangSetup{fLangData.path() + u"/langs"_s, fLangData.path() + u"/config"_s, u"en"_s});
    fLang->setSettings(Conf);
    ASSERT_TRUE(useLanguage(*fLang, u"en"_s));
    GlobalLang = fLang.get();
    screen_fakes::engineSetup() = [](TScriptEngine& engine) {
      addTestRoutines(engine);
      engine.Engine().RegisterMagicFunc(
          u"uselanguage"_s, magicUseLanguage, 1, u"procedure useLanguage(code: string)"_s);
      engine.Engine().RegisterMagicFunc(
          u"answerboxes"_s, magicAnswerBoxes, 1, u"procedure answerBoxes(answers: string)"_s);
    };
  }
  void TearDown() override
  {
    closeAll();
    GlobalLang = fSavedLang;
    fLang.reset();
    TGuiScriptFixture::TearDown();
  }

private:
  QTemporaryDir fLangData;
  std::unique_ptr<TCustomLang> fLang;
  TCustomLang* fSavedLang = nullptr;
};

TEST_P(GuiInterfScriptsTest, RunsAsExpected)
{
  QString name = QString::fromStdString(GetParam());
  name.chop(4); // ".pas"
  QFile file(casesDir() + u'/' + name + u".pas"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const script_case::TExpected expected = script_case::expectedOf(QString::fromUtf8(file.readAll()).remove(u'\r'));
  scriptedScreen(u"gui_scripts/"_s + name, TCustomInterf::kMainScreenId.toString());
  // The first error box holds the report (its second part is the message).
  QStringList output;
  QString error;
  for (const QString& line : trace()) {
    if (!line.startsWith(u"box "_s))
      output << line;
    else if (error.isEmpty())
      error = line.mid(4).section(u'\r', 1, 1).section(u" at line"_s, 0, 0);
  }
  EXPECT_EQ(output.join(u'\n').toStdString(), expected.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(error.toStdString(), expected.Error.toStdString()) << "error";
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         GuiInterfScriptsTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

} // namespace
