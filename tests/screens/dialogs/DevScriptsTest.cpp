// What scripts make of the development loaders ("Create(aName: string)"): data/dev_scripts/*.pas
// cases run by a screen over a copy of data/dev, and the loader a script keeps, which belongs
// to the script's screen without being its loader.
#include "tests/screens/dialogs/DevLoaderFixture.h"

#include "core/ObjectValue.h"
#include "screens/dialogs/DialogDev.h"
#include "scripter/HtAsync.h"
#include "tests/ScriptCase.h"

namespace screen_test {
namespace {

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/dev_scripts");
}

class DevScriptsTest : public TDevLoaderFixture, public testing::WithParamInterface<std::string> {};

TEST_P(DevScriptsTest, RunsAsExpected)
{
  QString name = QString::fromStdString(GetParam());
  name.chop(4); // ".pas"
  QFile file(casesDir() + u'/' + name + u".pas"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const script_case::TExpected expected = script_case::expectedOf(QString::fromUtf8(file.readAll()).remove(u'\r'));
  scriptedScreen(u"dev_scripts/"_s + name);
  THtAsync::WaitForWorkers();
  drain();
  const TScriptOutcome outcome = scriptOutcome();
  EXPECT_EQ(outcome.Output.join(u'\n').toStdString(), expected.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(outcome.Error.toStdString(), expected.Error.toStdString()) << "error";
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         DevScriptsTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

using DevScriptLoaderTest = TDevLoaderFixture;

TEST_F(DevScriptLoaderTest, AKeptLoaderBelongsToTheScreenWithoutLoadingIntoIt)
{
  TScriptedGuiScreen* screen = scriptedScreen(u"dev_scripts/kept_by_the_screen"_s);
  const TLiveRef<TDialogDev> kept(VarToObject(screen->Scripter()->Get(u"kept"_s)));
  ASSERT_NE(kept.get(), nullptr);
  EXPECT_EQ(kept.get()->Interf(), screen);
  EXPECT_EQ(screen->DevLoader(), nullptr);
  // The folder's own main.pas never reached the screen, whose script stays its own.
  EXPECT_EQ(storedText(*screen, u"main.pas"_s).left(26), u"// A loader the script doe"_s);
  EXPECT_TRUE(screen->GetdataCacheEnabled());
  screen->Close(true);
  drain();
  EXPECT_EQ(kept.get(), nullptr);
}

TEST_F(DevScriptLoaderTest, AScreenWithoutStoresGetsNoLoader)
{
  screen()->Start(u"dev_loader_no_screen"_s, TVariantDynArray());
  drain();
  const TScriptOutcome outcome = scriptOutcome();
  EXPECT_EQ(outcome.Output, QStringList());
  EXPECT_EQ(outcome.Error, u"TDialogDev: no screen"_s);
}

} // namespace
} // namespace screen_test
