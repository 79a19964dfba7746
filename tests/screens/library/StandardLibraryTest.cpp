// The scripts' standard library on the real interpreter. Every data/library/<case>.pas is the
// script of a screen "dlgs_test" (key dlgs_test_1) opened after a room screen "rgam_cards"
// (key rgam_cards_0, server id 77), with the library's clock fixed at 2001-02-03 04:05:06 and
// the test routines below; it states what it expects (tests/ScriptCase.h). The scenarios that
// need a network thread, a main screen or a held message box are C++ cases over the scripts of
// data/library_sources.
#include "screens/library/StandardLibrary.h"
#include "config/ConfigManager.h"
#include "core/DateTime.h"
#include "core/ObjectValue.h"
#include "net/RequestQueue.h"
#include "scripter/lib/ScriptRandom.h"
#include "tests/ScriptCase.h"
#include "tests/net/NetThreadFakes.h"
#include "tests/screens/base/ScreenFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

using namespace screen_test;

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/library");
}
QString sourcesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/library_sources");
}

// The server id of the room screen every case finds.
constexpr quint32 kRoomId = 77;
// The seed of the program's random generator at the start of each case.
constexpr quint32 kSeed = 20240229;
// How long a held box waits at most for the asynchronous routine: only a failing case waits
// that long, a passing one goes on as soon as the routine ran.
constexpr std::chrono::seconds kHeldBoxLimit{30};

// The folder of the fixture's tree that scripts name files in.
QString& treeRoot()
{
  static QString root;
  return root;
}

// Set by flagAsync() from a script's asynchronous routine.
std::atomic<bool>& asyncRan()
{
  static std::atomic<bool> ran{false};
  return ran;
}

// seedRandom(n): the program's random generator restarts from n.
void magicSeedRandom(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  TScriptRandom::Seed(quint32(varToInt64(args.Value(0))));
}

// changeQuery(set, allow): the set asks a query that traces "query <parameter>" and answers
// allow.
void magicChangeQuery(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  auto* set = dynamic_cast<TConfigManager*>(VarAsObject(args.Value(0)));
  if (!set)
    args.Fail(u"no set"_s);
  const bool allow = varToBoolean(args.Value(1));
  set->fOnChangeQuery = [allow](TConfigParam* param, bool& allowed) {
    trace() << u"query "_s + param->Name();
    allowed = allow;
  };
}

// makeFile(path, text): a file of the fixture's tree with that text; its absolute path.
void magicMakeFile(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  const QString path = treeRoot() + u'/' + varToStr(args.Value(0));
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    args.Fail(u"cannot write "_s + path);
  file.write(varToStr(args.Value(1)).toUtf8());
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  res = TVariant(path);
}

// makeProgramImage(path): a file of the fixture's tree with the headers of a 32-bit Windows
// program; its absolute path.
void magicMakeProgramImage(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  const QString path = treeRoot() + u'/' + varToStr(args.Value(0));
  QByteArray image(0x80, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  image[0x3C] = 0x40; // where the PE header starts
  image.replace(0x40, 6, QByteArray("PE\0\0\x4C\x01", 6));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
    args.Fail(u"cannot write "_s + path);
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  res = TVariant(path);
}

// fileThere(path): whether the file of the fixture's tree exists.
void magicFileThere(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  res = TVariant(QFileInfo::exists(treeRoot() + u'/' + varToStr(args.Value(0))));
}

// typeCode(v): the value's type code.
void magicTypeCode(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  res = TVariant(qint32(args.Value(0).type()));
}

// beeps(): the platform's beeps so far.
void magicBeeps(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res)
{
  res = TVariant(qint32(static_cast<THeadlessDesktopDialogs&>(TGuiPlatform::installed()->desktopDialogs()).beeps()));
}

void magicFlagAsync(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant&)
{
  asyncRan() = true;
}

void addLibraryRoutines(TScriptEngine& engine)
{
  addTestRoutines(engine);
  THtScriptParser& e = engine.Engine();
  e.RegisterMagicFunc(u"seedrandom"_s, magicSeedRandom, 1, u"procedure seedRandom(n: cardinal)"_s);
  e.RegisterMagicFunc(u"changequery"_s, magicChangeQuery, 2, u"procedure changeQuery(s: TObject; allow: boolean)"_s);
  e.RegisterMagicFunc(u"makefile"_s, magicMakeFile, 2, u"function makeFile(path, text: string): string"_s);
  e.RegisterMagicFunc(
      u"makeprogramimage"_s, magicMakeProgramImage, 1, u"function makeProgramImage(path: string): string"_s);
  e.RegisterMagicFunc(u"filethere"_s, magicFileThere, 1, u"function fileThere(path: string): boolean"_s);
  e.RegisterMagicFunc(u"typecode"_s, magicTypeCode, 1, u"function typeCode(v: variant): integer"_s);
  e.RegisterMagicFunc(u"beeps"_s, magicBeeps, 0, u"function beeps: integer"_s);
  e.RegisterMagicFunc(u"flagasync"_s, magicFlagAsync, 0, u"procedure flagAsync()"_s);
}

class TLibraryFixture : public TScreenFixture {
protected:
  void SetUp() override
  {
    TScreenFixture::SetUp();
    treeRoot() = path(QString());
    asyncRan() = false;
    screen_fakes::engineSetup() = &addLibraryRoutines;
    setLibraryClock([] { return EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 0); });
    TScriptRandom::Seed(kSeed);
    TTestScreen::SourcesDir() = sourcesDir();
  }
  void TearDown() override
  {
    setLibraryClock({});
    TScreenFixture::TearDown();
  }
  THeadlessDesktopDialogs& dialogs() { return fPlatform->desktopDialogs(); }
};

class StandardLibraryScriptTest : public TLibraryFixture, public testing::WithParamInterface<std::string> {};

TEST_P(StandardLibraryScriptTest, RunsAsExpected)
{
  QString name = QString::fromStdString(GetParam());
  name.chop(4); // ".pas"
  QFile file(casesDir() + u'/' + name + u".pas"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const script_case::TExpected expected = script_case::expectedOf(QString::fromUtf8(file.readAll()).remove(u'\r'));
  new screen_fakes::TTestRoomScreen(*fHost, u"rgam_cards"_s, kRoomId);
  TTestScreen::SourcesDir() = casesDir();
  screen()->Start(name, TVariant::array(varVariant, {}));
  drain();
  THtAsync::WaitForWorkers();
  drain();
  const auto [output, error] = scriptOutcome();
  EXPECT_EQ(output.join(u'\n').toStdString(), expected.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(error.toStdString(), expected.Error.toStdString()) << "error";
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         StandardLibraryScriptTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

using StandardLibraryTest = TLibraryFixture;

// The golden list holds every declaration text of the library, byte for byte, in the order
// the library registers them.
TEST_F(StandardLibraryTest, RegistersEveryListedDeclarationInOrder)
{
  QFile file(QStringLiteral(VYND_TEST_DATA "/declarations/standard_library.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList listed;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
    if (!line.isEmpty() && !line.startsWith(u'#'))
      listed.append(line);
  QStringList registered;
  for (const auto& func : GetScriptGlobal()->ProcList.All())
    if (listed.contains(func->Declaration))
      registered.append(func->Declaration);
  EXPECT_EQ(registered.join(u'\n').toStdString(), listed.join(u'\n').toStdString());
}

// lang and the game-data constructors take the calling script's "self" to be a screen: a script
// of an engine that is no screen's gets the invalid-cast error.
TEST_F(StandardLibraryTest, ScreenFunctionsRaiseTheInvalidCastErrorWithoutAScreen)
{
  for (const QString& script : {u"lang('en');"_s, u"addCustomExData('x');"_s, u"addDiceExData('d');"_s}) {
    THtScriptParser engine(script);
    QString error;
    try {
      engine.Run();
    } catch (const EHtScriptException& failure) {
      error = failure.message();
    }
    EXPECT_TRUE(error.startsWith(u"Invalid class typecast"_s)) << script.toStdString() << ": " << error.toStdString();
  }
}

// An asynchronous routine of the screen's engine runs while ShowMessage waits on its box: the
// box holds until the routine has flagged, which it can only do with the engine's lock let go.
TEST_F(StandardLibraryTest, AnAsynchronousRoutineRunsWhileShowMessageWaits)
{
  bool ranWhileOpen = false;
  dialogs().setWhileOpen([this, &ranWhileOpen] {
    const auto limit = std::chrono::steady_clock::now() + kHeldBoxLimit;
    loop().waitServing([&] { return asyncRan().load() || std::chrono::steady_clock::now() >= limit; });
    ranWhileOpen = asyncRan();
  });
  screen()->Start(u"async_box"_s, TVariant::array(varVariant, {}));
  drain();
  dialogs().setWhileOpen({});
  THtAsync::WaitForWorkers();
  drain();
  EXPECT_TRUE(ranWhileOpen);
  ASSERT_EQ(dialogs().messages().size(), 1u);
  EXPECT_EQ(dialogs().messages()[0].Text, u"held"_s);
  EXPECT_EQ(dialogs().messages()[0].Icon, TMessageIcon::Information);
  // The completion may run while the box still waits (the nested wait serves the worker's
  // call) or after it: only that both ran counts.
  QStringList lines = scriptOutcome().Output;
  lines.sort();
  EXPECT_EQ(lines, (QStringList{u"after box"_s, u"done 1"_s}));
}

// getAuthorizationCode gives the saved sign-in's key to the main screen's own script only.
struct TAuthorizationRow {
  const char* Name;
  const char16_t* ScreenId;
  bool WithThread;
  const char16_t* Expected;
};

void PrintTo(const TAuthorizationRow& row, std::ostream* os)
{
  *os << row.Name;
}

constexpr quint32 kSavedKey = 4242;

class TKeySignIn : public INetSignIn {
public:
  QString BuildPassword(const TNetAccount&) override { return {}; }
  void SetAccount(TRequest&, const QString&, quint32, const QString&) override {}
  quint32 ReadLoginToken(TRequest&) override { return kSavedKey; }
  void SaveLoginToken(TRequest&, const QString&) override {}
  void RequestMainPackage(TRequest&) override {}
};

class AuthorizationCodeTest : public TLibraryFixture, public testing::WithParamInterface<TAuthorizationRow> {};

TEST_P(AuthorizationCodeTest, GivesTheKeyToTheMainScreenOnly)
{
  const TAuthorizationRow& row = GetParam();
  std::unique_ptr<netthread::TThreadHarness> thread;
  if (row.WithThread) {
    thread = std::make_unique<netthread::TThreadHarness>(
        0, QString(), QString(), nullptr, [](netthread::TThreadHarness&) { return std::make_unique<TKeySignIn>(); });
    GlobalRequest = thread->thread;
  }
  screen(QString::fromUtf16(row.ScreenId))->Start(u"authorization_code"_s, TVariant::array(varVariant, {}));
  drain();
  closeAll();
  GlobalRequest = nullptr;
  if (thread) {
    EXPECT_TRUE(thread->stop());
  }
  EXPECT_EQ(scriptOutcome().Output, QStringList{QString::fromUtf16(row.Expected)});
}

const TAuthorizationRow kAuthorizationRows[] = {
    {"MainScreenWithoutThread", u"mwnd_vynd", false, u"0 True True"},
    {"MainScreen", u"mwnd_vynd", true, u"4242 True True"},
    {"Dialog", u"dlgs_test", true, u"0 False False"},
    {"Room", u"rgam_cards", true, u"0 False False"},
};

INSTANTIATE_TEST_SUITE_P(Rows,
                         AuthorizationCodeTest,
                         testing::ValuesIn(kAuthorizationRows),
                         test_rows::TNameFrom<&TAuthorizationRow::Name>());

} // namespace
