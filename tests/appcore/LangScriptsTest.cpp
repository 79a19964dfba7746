// The language object as scripts see it: member names, translation keys in gender and number
// forms, composed texts in both reading directions, the language lists, loading, the overlay
// and a language made by a script.
#include "tests/appcore/AppCoreScriptFixture.h"

#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "lang/Lang.h"
#include "lang/LangMissRecorder.h"
#include "lang/LangScreen.h"
#include "lang/NameValueList.h"
#include "platform/headless/VirtualMainLoop.h"
#include "scripter/ScriptMainLoop.h"
#include "tests/TestRowName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Development language files: English texts with gender and number forms, and an Arabic
// language that reads right to left (its shipped options say so).
constexpr char kEnglishTexts[] = "[English]\r\n"
                                 "title=Game title\r\n"
                                 "enabled=[he|she|it|they] is on\r\n"
                                 "error_resend=Wait {d} second[|s]\r\n"
                                 "gamer=^fgamer\r\n"
                                 "ready=ready[| (f)|]\r\n"
                                 "tagged=^pready[| (f)|]\r\n";
// The forms in brackets are separated by bars, and the gender picks one by its position. "gamer"
// is marked ^f, so a "ready" composed after it takes the second form, the one with an added
// ending.
constexpr char kArabicTexts[] = "[Arabic]\r\n"
                                "gamer=^f\xd9\x84\xd8\xa7\xd8\xb9\xd8\xa8\xd8\xa9\r\n"
                                "ready=\xd8\xac\xd8\xa7\xd9\x87\xd8\xb2[|\xd8\xa9|]\r\n";

// Stands in for a screen and counts how often its constants are read, and how often from a thread
// other than the one that made it.
class TTestScreen : public ILangScreen {
public:
  QString screenId() const override { return u"test"_s; }
  // Returns a reference to the list itself, so a constant added through it is still there at the
  // next lookup.
  TNameValueList& constants() override
  {
    ++Reads;
    if (std::this_thread::get_id() != MainThread)
      ++ReadsOffTheMainThread;
    return fConstants;
  }
  bool isRoomScreen() const override { return false; }
  QString controlName() const override { return QString(); }
  QString title() const override { return QString(); }

  // Taken when the screen is constructed, so the fixture has to be built on the thread that plays
  // the main one.
  std::thread::id MainThread = std::this_thread::get_id();
  // Atomic, because a lookup on the wrong thread would raise the counters from there.
  std::atomic<qint32> Reads = 0;
  std::atomic<qint32> ReadsOffTheMainThread = 0;

private:
  TNameValueList fConstants;
};

// A global language loaded from the development files and one screen's Lang, published to a
// script as "Lang" (and the global object as "G").
struct TLangScript {
  // The order of the members matters: lang holds pointers to global and screen, and global holds
  // one to settings. Destruction runs backwards, so each user goes before what it uses.
  QTemporaryDir data;
  TConfigManager settings{u"app"_s};
  // Kept so that a test can switch the overrides off later. The initializer uses settings, which
  // must therefore be declared above it.
  TConfigParam* overload =
      settings.get(u"development")->addLocalParam(u"lang_overload"_s, TConfigParamType::cpBool, true, true);
  std::unique_ptr<TCustomLang> global;
  TTestScreen screen;
  std::unique_ptr<TLang> lang;

  explicit TLangScript(const QString& code)
  {
    // The development file of English replaces the shipped texts: it carries them along.
    writeFile(u"en.lng"_s, langResource(u"LANG_EN"_s).value_or(QByteArray()) + "\r\n" + kEnglishTexts);
    writeFile(u"ar.lng"_s, kArabicTexts);
    // The development files are already in place when the object that lists the languages is made.
    global = std::make_unique<TCustomLang>(TLangSetup{langs(), data.path() + u"/config"_s, u"en"_s});
    global->setSettings(&settings);
    // init takes an index, so the code is searched for in the list. A code that is not there loads
    // nothing.
    for (qint32 i = 0; i < global->GetCount(); ++i) {
      if (global->nameFromIndex(i) == code) {
        EXPECT_TRUE(global->init(i));
      }
    }
    EXPECT_EQ(global->ID(), code);
    lang = std::make_unique<TLang>(global.get(), &screen);
  }

  QString langs() const { return data.path() + u"/langs"_s; }
  // ASSERT_TRUE needs a function returning void and could not stand in the constructor. On failure
  // it leaves just this function, and the constructor goes on. The file is closed, and its buffer
  // written, when it goes out of scope.
  void writeFile(const QString& name, const QByteArray& bytes) const
  {
    QDir().mkpath(langs());
    QFile file(langs() + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // Each call makes a new engine, so script variables do not carry over from one run to the next.
  // The language objects do: what a script loads, adds or deletes in them stays for later scripts
  // of the same fixture. The engine gets plain pointers, so it must not outlive the fixture.
  std::unique_ptr<THtScriptParser> engine(const QString& text) const
  {
    auto script = appcore_test::engine(text);
    script->SetObj(u"Lang"_s, lang.get());
    script->SetObj(u"G"_s, global.get());
    return script;
  }
  // The value of r after the script ran.
  QString run(const QString& text) const
  {
    auto script = engine(text);
    script->Run();
    return varToStr(script->GetVar(u"r"_s));
  }
  // Wraps one expression in a script: "lang.title" runs as "begin r := lang.title; end".
  QString value(const QString& expression) const { return run(u"begin r := "_s + expression + u"; end"_s); }
  // Runs a script that is expected to fail and gives its error text. Tests that accept whatever
  // error comes compare the result with "<no error>".
  std::string error(const QString& text) const
  {
    auto script = engine(text);
    return appcore_test::errorOf(*script);
  }
};

// The expected value is the result turned into text, so a boolean is written True or False and a
// number in digits.
struct TMemberCase {
  const char16_t* expression; // names its row
  const char16_t* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TMemberCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const TMemberCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.expression, row.expected);
}

class EnglishLangMembers : public testing::TestWithParam<TMemberCase> {};

TEST_P(EnglishLangMembers, GiveTheirText)
{
  // Each row builds its own fixture, so rows that call init or reinit cannot affect the others.
  const TLangScript fx(u"en"_s);
  EXPECT_EQ(fx.value(QString::fromUtf16(GetParam().expression)), QString::fromUtf16(GetParam().expected))
      << QString::fromUtf16(GetParam().expression).toStdString();
}

// Some results worked out: error_resend is "Wait {d} second[|s]", so 60 - 59 = 1 takes the empty
// first form and 60 takes the "s". "gamer" is marked ^f, which gives "ready (f)", but "tagged"
// carries its own mark ^p, and that one counts. "title" has no mark, so there the gender is passed
// as an argument. Genders count from zero in the order of the forms of "enabled": female is 1 and
// neuter is 2. secondsago(-1) fits -1 read as an unsigned 32-bit number: 4294967295 seconds are
// about 136 years.
INSTANTIATE_TEST_SUITE_P(Lang,
                         EnglishLangMembers,
                         testing::Values(
                             // Any other name is a key: trimmed and lower-cased, in a gender or a number form.
                             TMemberCase{u"lang.title", u"Game title"},
                             TMemberCase{u"LANG.TITLE", u"Game title"},
                             TMemberCase{u"lang.no_such_text", u"no_such_text"},
                             TMemberCase{u"lang.enabled(g_neuter)", u"it is on"},
                             TMemberCase{u"lang.Enabled(g_female)", u"she is on"},
                             TMemberCase{u"lang.error_resend(g_female, 60 - 59)", u"Wait 1 second"},
                             TMemberCase{u"lang.error_resend(g_female, 60 - 0)", u"Wait 60 seconds"},
                             // "get" by its arguments.
                             TMemberCase{u"lang.get('title')", u"Game title"},
                             TMemberCase{u"lang.get('enabled', g_plural)", u"they is on"},
                             TMemberCase{u"lang.get('error_resend', g_male, 5)", u"Wait 5 seconds"},
                             TMemberCase{u"lang.get('gamer', 'ready')", u"gamer ready (f)"},
                             TMemberCase{u"lang.get('title', 'ready', g_female)", u"Game title ready (f)"},
                             TMemberCase{u"lang.get('gamer', 'tagged')", u"gamer ready"},
                             TMemberCase{u"lang.get('title', 'no_such_text')", u"Game title no_such_text"},
                             // The fixed members.
                             TMemberCase{u"lang.getsrc('enabled')", u"[he|she|it|they] is on"},
                             TMemberCase{u"lang.checkgender('^fx')", u"1"},
                             TMemberCase{u"lang.checkgender('x', g_neuter)", u"2"},
                             TMemberCase{u"lang.secondsago(-1)", u"136 years ago"},
                             TMemberCase{u"lang.secondsago(30)", u"just now"},
                             TMemberCase{u"lang.exists('Title')", u"True"},
                             TMemberCase{u"lang.exists('no_such_text')", u"False"},
                             TMemberCase{u"lang.parseconsts('{title}!')", u"Game title!"},
                             TMemberCase{u"lang.translit('abc')", u"abc"},
                             TMemberCase{u"lang.translitexists", u"False"},
                             TMemberCase{u"lang.id + ' ' + Lang.fullID", u"en english"},
                             TMemberCase{u"lang.nameFromIndex(0) + '=' + lang.TITLEFROMINDEX('ignored', 0)",
                                         u"en=English"},
                             TMemberCase{u"lang.items.count = lang.count", u"True"},
                             TMemberCase{u"lang.items.strings[0]", u"en=English"},
                             // Loading is the global object's; a screen's object reloads it.
                             // With other than one argument "init" is a text key.
                             TMemberCase{u"lang.init(0)", u"False"},
                             TMemberCase{u"lang.init('ru')", u"False"},
                             TMemberCase{u"lang.reinit()", u"True"},
                             TMemberCase{u"lang.init(1, 2)", u"General"}),
                         test_rows::TNameFrom<&TMemberCase::expression>());

TEST(LangScripts, RightToLeftLanguagePutsTheSecondPartFirst)
{
  const TLangScript fx(u"ar"_s);
  // The text of "ready" comes first in the string itself, yet its form still follows the gender of
  // "gamer", the first argument.
  EXPECT_EQ(fx.value(u"lang.get('gamer', 'ready')"_s),
            u"\u062C\u0627\u0647\u0632\u0629 \u0644\u0627\u0639\u0628\u0629"_s);
  // A plain lookup gives the text without its ^f mark.
  EXPECT_EQ(fx.value(u"lang.gamer"_s), u"\u0644\u0627\u0639\u0628\u0629"_s);
}

// A composed text's second part is shown as it stands when it is no key (a login, a version):
// only keys that fall back are misses.
TEST(LangScripts, MissesAreKeysNotTheShownSecondPart)
{
  const TLangScript fx(u"en"_s);
  // Made after the fixture has loaded its language, so it sees just the lookups of the scripts
  // below.
  TLangMissRecorder misses;
  EXPECT_EQ(fx.value(u"lang.get('title', '79001234567')"_s), u"Game title 79001234567"_s);
  EXPECT_EQ(misses.keys(), QStringList());
  // The texts do not matter here, only the recorded keys. 'shown' is a second part and is absent
  // from the list, while the unknown first part 'no_such_key' is in it.
  fx.value(u"lang.no_such_text + lang.get('no_such_key', 'shown')"_s);
  EXPECT_EQ(misses.keys(), (QStringList{u"no_such_text"_s, u"no_such_key"_s}));
}

TEST(LangScripts, CountAndErrors)
{
  const TLangScript fx(u"en"_s);
  // Compared with the object's own count, so that adding a language does not break the test.
  EXPECT_EQ(fx.value(u"lang.count"_s), QString::number(fx.global->GetCount()));
  // The messages are compared in full, so their wording is part of what scripts can rely on. An
  // index past the end and a negative one are both reported with their value.
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"begin r := lang.nameFromIndex(99); end", "List index out of bounds (99)"},
      {u"begin r := lang.titleFromIndex(-1); end", "List index out of bounds (-1)"},
      {u"begin r := lang.nameFromIndex; end", "Parameter count mismatch for function nameFromIndex"},
      {u"begin r := lang.compareglobalconsts(lang); end", "Invalid class typecast"},
      {u"begin lang.items.add('xx=Test'); end", "The list of languages cannot be changed"},
  };
  for (const auto& [script, message] : cases)
    EXPECT_EQ(fx.error(QString::fromUtf16(script)), message) << QString::fromUtf16(script).toStdString();
  // Declined names end in the ordinary lookup, which does not know them.
  EXPECT_NE(fx.error(u"begin r := lang.get; end"_s), "<no error>");
  EXPECT_NE(fx.error(u"begin lang.title := 'x'; end"_s), "<no error>");
}

TEST(LangScripts, ScreenConstantsAreSetAndRemoved)
{
  const TLangScript fx(u"en"_s);
  // The name is given with spaces and a capital letter but found as "greeting", so both are
  // normalised.
  EXPECT_EQ(fx.run(u"begin lang.addconst(' Greeting ', 'hi'); r := lang.greeting; end"_s), u"hi"_s);
  // This is a new engine, but the constant from the run above still sits in the fixture's screen.
  // An empty value removes it, and the lookup falls back to the key.
  EXPECT_EQ(fx.run(u"begin lang.addconst('greeting', ''); r := lang.greeting; end"_s), u"greeting"_s);
}

TEST(LangScripts, GlobalObjectLoadsByCodeOrLine)
{
  const TLangScript fx(u"en"_s);
  // The code is matched without regard to case, and ID afterwards gives it in lower case.
  EXPECT_EQ(fx.value(u"G.init('RU')"_s), u"True"_s);
  // The screen's object has no language of its own: it follows what was loaded through the global
  // one.
  EXPECT_EQ(fx.value(u"G.id + ' ' + lang.id"_s), u"ru ru"_s);
  // An unknown code is answered with False, while a bad index raises an error. Neither disturbs
  // the loaded language, as the last check shows.
  EXPECT_EQ(fx.value(u"G.init('zz')"_s), u"False"_s);
  EXPECT_EQ(fx.error(u"begin G.init(-1); end"_s), "List index out of bounds (-1)");
  EXPECT_EQ(fx.global->ID(), u"ru"_s);
}

TEST(LangScripts, OverlayEntriesOverrideTexts)
{
  TLangScript fx(u"en"_s);
  // The entry is written as "app.title" but overrides the key that scripts read as lang.title.
  EXPECT_EQ(fx.run(u"begin lang.overload.add('app.title=Overlaid'); r := lang.title + ' ' + "
                   u"lang.overload.strings[0]; end"_s),
            u"Overlaid app.title=Overlaid"_s);
  // The overlay outlives the engine that filled it, so this second script still finds the entry at
  // index 0. Deleting it brings the text from the file back.
  EXPECT_EQ(fx.run(u"begin lang.overload.delete(0); r := lang.title + ' ' + IntToStr(lang.overload.count); end"_s),
            u"Game title 0"_s);
  // Without development overrides there is no overlay.
  fx.overload->SetValue(false);
  // The language is loaded again after the flag has changed, and only then is the overlay expected
  // to be gone.
  ASSERT_TRUE(fx.global->reinit());
  EXPECT_EQ(fx.value(u"Assigned(lang.overload)"_s), u"False"_s);
}

TEST(LangScripts, ListsAreSharedViewsThatFollowTheLanguage)
{
  const TLangScript fx(u"en"_s);
  auto script = fx.engine(u"begin a := lang.items; b := lang.items; r := a = b; end"_s);
  script->Run();
  // Asking for the list twice has to give the same object, not two equal copies.
  EXPECT_TRUE(varToBoolean(script->GetVar(u"r"_s)));
  TObject* view = VarToObject(script->GetVar(u"a"_s));
  ASSERT_NE(view, nullptr);
  // The serial must be read while the view is still alive. After the engine is gone the address
  // alone proves nothing, since a new object could be placed there.
  const quint64 serial = view->objectSerial();
  // The engine owns the views it hands out, so the test destroys the engine and never deletes the
  // view itself.
  script.reset();
  EXPECT_EQ(TObject::liveObject(quintptr(view), serial), nullptr) << "the engine frees its views";
}

TEST(LangScripts, LanguageMadeByAScriptAnswersWithKeys)
{
  const TLangScript fx(u"en"_s);
  // A language created by a script has no global object behind it, so lookups return their keys
  // and both lists are empty, although fullID still says "english". The calls are joined with
  // "or", so a single False shows that each of them returned False.
  auto script = fx.engine(u"var l: TLang; begin l := TLang.Create; "
                          u"texts := l.title + ' ' + l.enabled(g_female) + ' ' + l.get('x', 'y') + ' ' + l.fullID; "
                          u"counts := IntToStr(l.count) + ' ' + IntToStr(l.items.count); "
                          u"loaded := l.init('en') or l.init(0) or l.reinit; "
                          u"options := Assigned(l.conf) or Assigned(l.overload); "
                          u"compared := l.compareglobalconsts(TStringList.Create); end"_s);
  script->Run();
  EXPECT_EQ(varToStr(script->GetVar(u"texts"_s)), u"title enabled x y english"_s);
  EXPECT_EQ(varToStr(script->GetVar(u"counts"_s)), u"0 0"_s);
  for (const QString& flag : {u"loaded"_s, u"options"_s, u"compared"_s})
    EXPECT_FALSE(varToBoolean(script->GetVar(flag))) << flag.toStdString();
  EXPECT_EQ(fx.global->ID(), u"en"_s) << "the program's language is untouched";
}

TEST(LangScripts, ScriptsFreeOnlyLanguagesTheyMade)
{
  const TLangScript fx(u"en"_s);
  // The fixture makes no engine until one is asked for, so the registration is called directly
  // before the first question.
  RegisterAppCoreScripts(GetScriptGlobal());
  // What sets these two apart is the global object: a language tied to it may not be freed by a
  // script, even if it was never published to one. Both live on the stack, and ScriptMayFreeObject
  // is only asked, so nothing is deleted here.
  const TLang unpublished(fx.global.get(), nullptr);
  const TLang made(nullptr, nullptr);
  EXPECT_FALSE(ScriptMayFreeObject(fx.global.get()));
  EXPECT_FALSE(ScriptMayFreeObject(&unpublished));
  EXPECT_TRUE(ScriptMayFreeObject(&made));
  // FreeAndNil also clears the variable, so Assigned gives False afterwards.
  EXPECT_EQ(fx.run(u"var l: TLang; begin l := TLang.Create; FreeAndNil(l); r := Assigned(l); end"_s), u"False"_s);
}

// The main thread switches languages and fills a screen's constants: an asynchronous routine's
// lookups, through the handler and through the properties, run there.
TEST(LangScripts, AWorkersLookupsRunOnTheMainThread)
{
  // Declared first, so it is destroyed last: the engine and the fixture go before it, and then the
  // guard takes the pointer back while the loop still exists.
  TVirtualMainLoop loop;
  SetScriptMainLoop(&loop);
  // A guard object, so that the global pointer is cleared on whichever path the test ends.
  struct TForgetLoop {
    ~TForgetLoop() { SetScriptMainLoop(nullptr); }
  } forget;
  TLangScript script(u"en"_s);
  auto engine = script.engine(u"procedure Look; begin r := Lang.title + '|' + Lang.ID + '|' + G.get('title'); end;"
                              u"begin end"_s);
  // The main body is empty, so r gets its value only from Look, which the worker runs below.
  engine->Run();
  EXPECT_EQ(appcore_test::runOnWorker(loop, *engine, u"Look"_s), QString());
  EXPECT_EQ(varToStr(engine->GetVar(u"r"_s)), u"Game title|en|Game title"_s);
  // Needed for the next check to mean something: if the lookups never touched the screen, zero
  // reads off the main thread would prove nothing.
  EXPECT_GT(script.screen.Reads, 0);
  EXPECT_EQ(script.screen.ReadsOffTheMainThread, 0);
}

} // namespace
