// The text store: name normalisation, texts loaded once from the embedded list, the listed
// identifier the program does not carry, prefixes, Clear, and the store as scripts see it.
#include "appcore/TextManager.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/ScriptException.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/appcore/ScriptRun.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Resource folder of the small text list most of these tests use in place of the program's own. A
// store built on it turns a requested name into its normal form, loads the text on first request
// and returns the same object afterwards. Lookups with Exists answer from stored and listed names
// without loading. One test redirects the log folder to read what a failed load writes, and the
// last one drives the store from scripts.
const QString kFixtureTexts = u":/tests/appcore/interfs/"_s;

} // namespace

TEST(TextManagerTest, NamesDifferingInCaseBlanksAndDoubleDotsAddressOneEntry)
{
  TTextManager store(kFixtureTexts);
  // Blanks are trimmed, letters lowered and the double dot reduced to one, which gives main.ini,
  // stored as dat/main.ini.
  TStringList* text = store.GetItems(u"  Main..ini "_s);
  EXPECT_EQ(store.GetItems(u"MAIN.INI"_s), text);
  EXPECT_EQ(store.count(), 1);
  EXPECT_EQ(store.GetNamesByPrefix(u"dat/"_s), QStringList{u"main.ini"_s});
  // Loaded from the embedded text, BOM dropped.
  ASSERT_EQ(text->Count(), 2);
  EXPECT_EQ(text->Get(0), u"[main]"_s);
}

TEST(TextManagerTest, AnUnknownNameGivesAnEmptyTextThatStays)
{
  TTextManager store(kFixtureTexts);
  TStringList* text = store.GetItems(u"nothing.txt"_s);
  EXPECT_EQ(text->Count(), 0);
  // The added line marks the stored object: an unknown name still gets a lasting entry that later
  // requests share.
  text->Add(u"kept"_s);
  EXPECT_EQ(store.GetItems(u"Nothing.txt"_s), text);
  EXPECT_TRUE(store.Exists(u"dat/nothing.txt"_s));
  EXPECT_FALSE(store.Exists(u"nothing.txt"_s)); // Exists adds no "dat/"
}

TEST(TextManagerTest, ExistsCountsCarriedTextsNeverLoaded)
{
  TTextManager store(kFixtureTexts);
  EXPECT_TRUE(store.Exists(u"login.pas"_s));
  // The dash and the capitals lead to the same listed text as login.pas.
  EXPECT_TRUE(store.Exists(u"LOGIN-PAS"_s));
  EXPECT_FALSE(store.Exists(u"logout.pas"_s));
  EXPECT_EQ(store.count(), 0);
  // The build's own list carries the sign-in script, found without being loaded.
  TTextManager shipped;
  EXPECT_TRUE(shipped.Exists(u"login.pas"_s));
  EXPECT_EQ(shipped.count(), 0);
}

TEST(TextManagerTest, AListedTextThatCannotBeOpenedRaisesAndIsNotStored)
{
  TTextManager store(kFixtureTexts);
  EXPECT_THROW(store.GetItems(u"broken.pas"_s), Exception);
  // The failed load leaves no empty entry behind that a later request could mistake for a loaded
  // text.
  EXPECT_EQ(store.count(), 0);
}

// An embedded text the program lists but cannot read leaves a log line naming it and why.
TEST(TextManagerTest, EmbeddedTextsThatCannotBeReadAreLogged)
{
  const struct {
    const char* name;
    std::function<void()> run;
    QString path; // the resource the log line names
  } cases[] = {
      {"the list is missing",
       [] {
         const TTextManager store(u":/tests/appcore/none/"_s);
         EXPECT_FALSE(store.ResourceExists(u"login.pas"_s));
       },
       u":/tests/appcore/none/INTERFS"_s},
      {"a listed text is not carried",
       [] {
         TTextManager store(kFixtureTexts);
         EXPECT_THROW(store.GetItems(u"broken.pas"_s), Exception);
       },
       kFixtureTexts + u"DAT_BROKEN_PAS"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, so a line logged by the first case cannot satisfy the second.
    QTemporaryDir dir;
    const QString savedLog = logFolder();
    setLogFolder(dir.path());
    c.run();
    // Put back before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise keep the log in the temporary folder.
    setLogFolder(savedLog);
    QFile log(dir.filePath(u"vynd.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "nothing was logged";
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(u"Cannot read file %1: No such file or directory"_s.arg(c.path))) << text.toStdString();
  }
}

TEST(TextManagerTest, ClearMakesEveryNameLookedUpAfresh)
{
  TTextManager store(kFixtureTexts);
  // Emptying the text first makes the final count meaningful: 2 lines can only come from a new
  // load.
  store.GetItems(u"main.ini"_s)->Clear();
  store.Clear();
  EXPECT_EQ(store.count(), 0);
  EXPECT_EQ(store.GetItems(u"main.ini"_s)->Count(), 2);
}

TEST(TextManagerTest, PrefixesGiveTheLastComponentInStoreOrder)
{
  TTextManager store(kFixtureTexts);
  // With resource mode off the names are stored without dat/, so they can begin with inc/.
  store.setResourceMode(false);
  for (const QString& name : {u"inc/a.pas"_s, u"x/inc/c.pas"_s, u"inc/sub/b.pas"_s, u"INC/d.pas"_s})
    store.GetItems(name);
  // The prefix must be at the start, which drops x/inc/c.pas. From inc/sub/b.pas only b.pas
  // remains, and INC/d.pas matches because it was stored in lower case.
  EXPECT_EQ(store.GetNamesByPrefix(u"inc/"_s), (QStringList{u"a.pas"_s, u"b.pas"_s, u"d.pas"_s}));
}

TEST(TextManagerTest, ScriptsReadTextsAndCannotFreeThem)
{
  TTextManager store(kFixtureTexts);
  // Lines are indexed from 0, so t[1] is the second line and r becomes "title=Main,2". The
  // script's own store is freed by the script, unlike the published one.
  const auto engine = runAppCoreScript(
      u"var t: TStrings; own: TTextManager; begin t := Text['Main.ini']; r := t[1] + ',' + IntToStr(t.Count);"
      u" e := Text.Exists('login.pas'); own := TTextManager.Create; n := own.items['x'].Count; own.Free; end"_s,
      [&](THtScriptParser& target) { target.SetObj(u"Text"_s, &store); });
  EXPECT_EQ(engine->GetVar(u"r"_s), TVariant(u"title=Main,2"_s));
  EXPECT_EQ(engine->GetVar(u"e"_s), TVariant(true));
  EXPECT_EQ(engine->GetVar(u"n"_s), TVariant(qint32(0)));
  // Caught by hand because the start of the message is checked, not only that something was
  // thrown.
  try {
    runAppCoreScript(u"Text['main.ini'].Free;"_s, [&](THtScriptParser& target) { target.SetObj(u"Text"_s, &store); });
    ADD_FAILURE() << "a stored text was freed";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.message().startsWith(u"Object TStringList cannot be freed"_s)) << e.message().toStdString();
  }
  // The refused Free left the stored text whole.
  EXPECT_EQ(store.GetItems(u"main.ini"_s)->Count(), 2);
}
