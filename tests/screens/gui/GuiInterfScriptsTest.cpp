// What scripts see of the script-built screen: every data/gui_scripts/<case>.pas is the script
// of a main screen in English (the routine useLanguage switches the language, answerBoxes gives
// the answers of the next question boxes, downloadAnswers the results of the next downloads,
// which print "download <url> <file in tempDir()>", folderAnswers the folders the next folder
// choosers give, folderChoices what they were opened with), and states what it expects
// (tests/ScriptCase.h):
//   // expect: <text>        the next line the script prints
//   // expect error: <text>  the message of the screen's error report, without " at line ..."
// The golden lists of the registered declaration texts (data/declarations/) are checked with
// the screens' others (ScreenDeclarationsTest.cpp).
#include "core/Dirs.h"
#include "lang/CustomLang.h"
#include "net/DownloaderThread.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "screens/gui/ScreenDownload.h"
#include "tests/ScriptCase.h"
#include "tests/screens/gui/GuiScriptScreen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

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

THeadlessDesktopDialogs& headlessDialogs()
{
  return dynamic_cast<THeadlessDesktopDialogs&>(TGuiPlatform::installed()->desktopDialogs());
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
  headlessDialogs().setAnswers(std::move(answers));
}

// downloadAnswers('ok,fail,...'): the results of the next downloads, in order (none left:
// failed); a download that succeeds writes its file.
void magicDownloadAnswers(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  auto answers = std::make_shared<QStringList>(varToStr(args.Value(0)).split(u','));
  setScreenDownloadRunner([answers](const TScreenDownloadRequest& request) {
    trace() << u"download "_s + request.hsh.url + u' ' + QDir(Dirs.Temp).relativeFilePath(request.fileName);
    const bool ok = !answers->isEmpty() && answers->takeFirst() == u"ok"_s;
    if (!ok)
      return mrCancel;
    QFile file(request.fileName);
    return file.open(QIODevice::WriteOnly) ? mrOk : mrCancel;
  });
}

// tempDir(): the temporary folder that downloads go to.
void magicTempDir(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res)
{
  res = TVariant(Dirs.Temp);
}

// folderAnswers('a|b|...'): the folders the next folder choosers give (an empty one cancels).
void magicFolderAnswers(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  std::deque<QString> answers;
  for (const QString& folder : varToStr(args.Value(0)).split(u'|'))
    answers.push_back(folder);
  headlessDialogs().setFolderAnswers(std::move(answers));
}

// folderChoices(): "caption:folder" of each folder chooser opened so far, separated by blanks.
void magicFolderChoices(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res)
{
  QStringList choices;
  for (const THeadlessDesktopDialogs::TFolderChoice& choice : headlessDialogs().folderChoices())
    choices << choice.Caption + u':' + choice.Folder;
  res = TVariant(choices.join(u' '));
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
      engine.Engine().RegisterMagicFunc(
          u"downloadanswers"_s, magicDownloadAnswers, 1, u"procedure downloadAnswers(answers: string)"_s);
      engine.Engine().RegisterMagicFunc(u"tempdir"_s, magicTempDir, 0, u"function tempDir(): string"_s);
      engine.Engine().RegisterMagicFunc(
          u"folderanswers"_s, magicFolderAnswers, 1, u"procedure folderAnswers(folders: string)"_s);
      engine.Engine().RegisterMagicFunc(
          u"folderchoices"_s, magicFolderChoices, 0, u"function folderChoices(): string"_s);
    };
  }
  void TearDown() override
  {
    closeAll();
    setScreenDownloadRunner(nullptr);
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
