// The parameter model driven from scripts: members by plain name and their call forms, the
// creation forms, values as scripts see them, display texts, and script handlers that die
// with their engine.
#include "appcore/ConfigScripts.h"
#include "appcore/AppCoreScripts.h"
#include "appcore/CoreGlobals.h"
#include "appcore/ParamScriptData.h"
#include "config/ConfigManager.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "platform/headless/VirtualMainLoop.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/appcore/AppCoreScriptFixture.h"
#include "tests/appcore/ParamFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Runs short scripts against a real parameter set and then checks from the native side what they
// read, stored or raised. The fixture fills a set with a few parameters, run() gives a new engine
// that set as "conf" and returns it, and the tests read the script's global variables back from
// the engine; errorOf() does the same for scripts expected to fail. Handlers bound by a script
// last only as long as its engine, so tests that need them keep the returned engine alive. The
// worker tests install a main loop first and serve it while the script runs on another thread.
// Later suites put a fake room in place of the plain set, and run failing handlers through a table
// of cases.
const TClassInfo& FakeRoomSetClassInfo()
{
  // Built once and kept for the whole process, so the reference returned below stays valid.
  // ConfigManagerClassInfo is the parent, which lets scripts use the set's members on a fake room
  // too.
  static const TFiledClass filed(
      TClassBuilder<TFakeRoomSet>(u"TFakeRoomSet"_s, u"tests"_s, &ConfigManagerClassInfo()).Build());
  return filed.Info;
}

class ConfigScriptsTest : public ::testing::Test {
protected:
  // Derived suites inherit this, so it runs again for each of them on the same global engine; both
  // registrations have to bear being repeated.
  static void SetUpTestSuite()
  {
    RegisterAppCoreScripts(GetScriptGlobal());
    GetScriptGlobal()->RegisterClass(FakeRoomSetClassInfo());
  }

  void SetUp() override
  {
    // get() creates the section when the set has none of that name, so no separate creation step
    // is needed.
    fInit = fSet.get(u"init"_s);
    fInit->addGlobalParam(u"offline"_s, TConfigParamType::cpBool, false, false);
    // The name collides on purpose with the section's own lookup method "get"; several tests rely
    // on the parameter winning and on its start value 7.
    fInit->addGlobalParam(u"get"_s, TConfigParamType::cpInt, qint32(7), false);
    // An enumeration stores the index of its name, counted from 0: 0 is red, 1 is green, and 2 is
    // already past the last name.
    TConfigParam* colour = fInit->addLocalParam(u"colour"_s, TConfigParamType::cpEnum, qint32(0), false);
    colour->addEnums({TVariant(u"red"_s), TVariant(u"green"_s)});
  }

  // A new engine over text that sees the set as "conf", run.
  std::unique_ptr<THtScriptParser> run(const QString& text, TObject* set = nullptr)
  {
    auto engine = std::make_unique<THtScriptParser>(text);
    TObject* conf = set ? set : &fSet;
    // The class name comes from the object itself, so a fake room is bound as its own class rather
    // than as a plain set. The binding has to be there before Run, since the scripts use "conf"
    // from their first statement.
    engine->SetObj(u"conf"_s, conf, ClassInfoOf(conf)->Name);
    engine->Run();
    return engine;
  }

  // The message of the error the text raises; empty when it raises none.
  QString errorOf(const QString& text, TObject* set = nullptr)
  {
    try {
      // The returned engine is dropped at the end of this statement, so a handler bound by the
      // text is gone before errorOf returns. Use run() and keep its result when a binding must
      // last.
      run(text, set);
    } catch (const Exception& error) {
      return error.message();
    }
    return QString();
  }

  // Engines are locals of the test bodies and go before the fixture's members, so the set is still
  // there when an engine releases its bindings.
  TConfigManager fSet{u"test"_s};
  TConfigSection* fInit = nullptr;
};

TEST_F(ConfigScriptsTest, AParameterNamedGetHidesTheLookup)
{
  // The second spelling shows that member names ignore case.
  const auto engine = run(u"v := conf.init.get; w := conf.init.GET;"_s);
  EXPECT_EQ(engine->GetVar(u"v"_s), TVariant(qint32(7)));
  EXPECT_EQ(engine->GetVar(u"w"_s), TVariant(qint32(7)));
}

TEST_F(ConfigScriptsTest, PlainNameGivesTheValueAndUnderscoreTheParameter)
{
  // v is read before the assignment and so holds the start value false, while the stored value
  // checked at the end is true.
  const auto engine = run(u"v := conf.init.offline; n := conf.init._offline.Name; conf.init.offline := true;"_s);
  EXPECT_EQ(engine->GetVar(u"v"_s), TVariant(false));
  EXPECT_EQ(engine->GetVar(u"n"_s), TVariant(u"offline"_s));
  EXPECT_EQ(fInit->find(u"offline"_s)->GetValue(), TVariant(true));
}

TEST_F(ConfigScriptsTest, TheCallFormSwallowsTheReadOnlyErrorThatAnAssignmentRaises)
{
  fInit->SetReadonly();
  // The error names the parameter by its full path: set, section, parameter. Only the start is
  // compared, because more text may follow.
  EXPECT_TRUE(
      errorOf(u"conf.init.offline := true;"_s).startsWith(u"Can't change parameter, read-only: test.init.offline"_s));
  // Covers the three call forms: on the plain name, on the underscore name and through val. One
  // text is enough, since an error from any of them would end the run and give a message.
  EXPECT_TRUE(errorOf(u"conf.init.offline(true); conf.init._offline(true); conf.init._offline.val(true);"_s).isEmpty());
  EXPECT_EQ(fInit->find(u"offline"_s)->GetValue(), TVariant(false));
  fInit->UnsetReadonly();
  // With the lock gone the same forms do write. The plain form answers with the value, the
  // underscore form with the parameter itself, so Name can follow it. The second call runs last,
  // which is why the parameter ends as false.
  const auto engine = run(u"v := conf.init.offline(true); p := conf.init._offline(false).Name;"_s);
  EXPECT_EQ(engine->GetVar(u"v"_s), TVariant(true)); // the answer comes after the set
  EXPECT_EQ(engine->GetVar(u"p"_s), TVariant(u"offline"_s));
  EXPECT_EQ(fInit->find(u"offline"_s)->GetValue(), TVariant(false));
}

TEST_F(ConfigScriptsTest, AHandlerReadsTheRefusalAsTheParameterModelsError)
{
  fInit->SetReadonly();
  // The script catches the error itself, so the run ends normally and m carries both the class
  // name and the message that a script handler sees.
  const auto engine =
      run(u"try conf.init.offline := true; except on E: Exception do m := E.ClassName + ': ' + E.Message; end;"_s);
  EXPECT_TRUE(varToStr(engine->GetVar(u"m"_s)).startsWith(u"EConfigError: Can't change parameter, read-only: "_s))
      << varToStr(engine->GetVar(u"m"_s)).toStdString();
}

// After Done a parameter's change query is read-only to scripts as to native code; a script
// that only read the parameter leaves no handler behind.
TEST_F(ConfigScriptsTest, ChangeQueryIsReadOnlyAfterDoneAndReadingBindsNone)
{
  TConfigParam* get = fInit->find(u"get"_s);
  run(u"x := conf.init.get;"_s);
  EXPECT_FALSE(TParamScriptData::hasChangeQuery(*get));
  const QString bind = u"procedure H(Sender: TObject); begin end; begin conf.init._get.OnChangeQuery := @H; end"_s;
  {
    // The engine is held in this inner block so that the binding can be seen while it lives and
    // again after the block has destroyed it.
    const auto engine = run(bind);
    EXPECT_TRUE(TParamScriptData::hasChangeQuery(*get));
  }
  EXPECT_FALSE(TParamScriptData::hasChangeQuery(*get)); // the engine took its binding along
  TConfigParam* offline = fInit->find(u"offline"_s);
  // A handler set by native code does not belong to an engine, so it must still be found after a
  // script has read the parameter and its engine is gone.
  offline->SetOnChangeQuery(TConfigNotifyEvent([](TObject*) {}));
  run(u"x := conf.init.offline;"_s);
  EXPECT_TRUE(TParamScriptData::hasChangeQuery(*offline)); // the native handler beneath the bridge
  // Done comes last because it closes the query for good in this test; the same bind text that
  // worked above now raises.
  get->Done();
  EXPECT_EQ(errorOf(bind), u"TConfigParam.OnChangeQuery: Property is read only!"_s);
}

TEST_F(ConfigScriptsTest, SectionsOfASetAreMembersButAreNotCreatedByReading)
{
  const auto engine = run(u"n := conf.init.Name;"_s);
  EXPECT_EQ(engine->GetVar(u"n"_s), TVariant(u"init"_s));
  // Reading an unknown section as a member raises and leaves the set as it was; only the explicit
  // get('extra') below creates the section.
  EXPECT_FALSE(errorOf(u"x := conf.extra;"_s).isEmpty());
  EXPECT_FALSE(fSet.sectionExists(u"extra"_s));
  run(u"conf.get('extra');"_s);
  EXPECT_TRUE(fSet.sectionExists(u"extra"_s));
}

TEST_F(ConfigScriptsTest, CreationFormsChooseTheDefaultByKind)
{
  // Kinds that rest on game data need a data object. Leaving it out and passing something else,
  // such as the number 5 below, give different messages.
  EXPECT_EQ(errorOf(u"conf.init.addglobalparam('d', cpDice);"_s),
            u"Register exData param: TCustomExData parameter required!"_s);
  EXPECT_EQ(errorOf(u"conf.init.addlocalparam('c', cpCard, 5);"_s),
            u"Register exData param: TCustomExData parameter incorrect!"_s);
  run(u"conf.init.addlocalparam('pl', cpPlayer, 5); conf.init.addglobalparam('f', cpFloat, 2.5, true);"
      u"conf.init.addlocalparam('s', cpStr);"_s);
  struct TCase {
    const char16_t* name;
    TConfigParamType type;
    TVariant value;
    bool visible;
  };
  // The player parameter was created with 5 and yet starts at 0: the number handed in is not taken
  // as its default. The string had no default and starts empty. Only the float passed the last
  // argument, so only it is visible.
  const TCase cases[] = {
      {u"pl", TConfigParamType::cpPlayer, TVariant(quint32(0)), false},
      {u"f", TConfigParamType::cpFloat, TVariant(2.5), true},
      {u"s", TConfigParamType::cpStr, TVariant(QString()), false},
  };
  for (const TCase& c : cases) {
    const TConfigParam* param = fInit->find(QString::fromUtf16(c.name));
    ASSERT_NE(param, nullptr) << QString::fromUtf16(c.name).toStdString();
    EXPECT_EQ(param->ParamType(), c.type);
    EXPECT_TRUE(param->sameValue(param->GetValue(), c.value));
    EXPECT_EQ(param->Visible(), c.visible);
    // This holds for the float as well, although it was made with addglobalparam.
    EXPECT_FALSE(param->General());
  }
}

TEST_F(ConfigScriptsTest, ChangedSetsOnlyTheParametersFlag)
{
  // The flag set by hand stays on the parameter; its section does not count as changed, as the
  // last check shows.
  const auto engine = run(u"conf.init._get.changed := true; c := conf.init._get.changed;"_s);
  EXPECT_EQ(engine->GetVar(u"c"_s), TVariant(true));
  EXPECT_TRUE(fInit->find(u"get"_s)->Changed());
  EXPECT_FALSE(fInit->Changed());
}

TEST_F(ConfigScriptsTest, SerializeWritesTheChangedParametersAndClearsTheirFlags)
{
  const auto engine = run(u"conf.init.get := 9; a := conf.serialize; b := conf.serialize;"_s);
  // Only the changed parameter is written, nested in its section and set; offline and colour were
  // not touched and are left out. The first call clears the flag, so the second has nothing to
  // write and gives an empty text.
  EXPECT_EQ(engine->GetVar(u"a"_s), TVariant(u"{test,[{init,[{get,9}]}]}."_s));
  EXPECT_EQ(engine->GetVar(u"b"_s), TVariant(QString()));
}

TEST_F(ConfigScriptsTest, ValuesConvertToTheKindIncludingOutOfRange)
{
  fInit->addLocalParam(u"u"_s, TConfigParamType::cpUint, quint32(0), false);
  fInit->addLocalParam(u"i"_s, TConfigParamType::cpInt, qint32(0), false);
  fInit->addLocalParam(u"t"_s, TConfigParamType::cpStr, u""_s, false);
  // Whole numbers wrap to 32 bits instead of raising: -1 becomes 4294967295 in the unsigned
  // parameter, and 4294967301, which is 4294967296 + 5, becomes 5 in the signed one. Numbers and
  // texts convert into each other, so 12 is stored as "12" and '5' as 5.
  run(u"conf.init.u := -1; conf.init.i := 4294967301; conf.init.t := 12; conf.init._get.val := '5';"_s);
  EXPECT_EQ(fInit->find(u"u"_s)->GetValue(), TVariant(quint32(4294967295u)));
  EXPECT_EQ(fInit->find(u"i"_s)->GetValue(), TVariant(qint32(5)));
  EXPECT_EQ(fInit->find(u"t"_s)->GetValue(), TVariant(u"12"_s));
  EXPECT_EQ(fInit->find(u"get"_s)->GetValue(), TVariant(qint32(5)));
}

TEST_F(ConfigScriptsTest, EnumerationTextsAndModes)
{
  // Mode -1 gives the same name lookup as the call without a mode. Storing 2 is accepted although
  // only the indexes 0 and 1 have names; just the text is then empty.
  const auto engine = run(u"a := conf.init._colour.formattedValue; conf.init.colour := 1;"
                          u"b := conf.init._colour.formattedValue(-1); c := conf.init._colour.formattedValue(0);"
                          u"conf.init.colour := 2; d := conf.init._colour.formattedValue;"
                          u"e := conf.init._colour.Enums.Count;"_s);
  EXPECT_EQ(engine->GetVar(u"a"_s), TVariant(u"red"_s));
  EXPECT_EQ(engine->GetVar(u"b"_s), TVariant(u"green"_s));
  EXPECT_EQ(engine->GetVar(u"c"_s), TVariant(QString())); // a mode without a formatter
  EXPECT_EQ(engine->GetVar(u"d"_s), TVariant(QString())); // past the last name
  EXPECT_EQ(engine->GetVar(u"e"_s), TVariant(qint32(2)));
}

TEST_F(ConfigScriptsTest, ObjectsHandedInAreCheckedForTheirClass)
{
  // Each row hands an object of the wrong class to a routine or constructor. Only the start of the
  // message is compared.
  const struct {
    const char16_t* script;
    const char16_t* error;
  } cases[] = {
      {u"conf.init.setUser(TStringList.Create);", u"Cannot cast TStringList to TUser"},
      {u"conf.init.setPlayer(conf);", u"Cannot cast TConfigManager to TPlayer"},
      {u"TConfigParam.Create(conf, 'x', cpInt, 1);", u"Cannot cast TConfigManager to TConfigSection"},
      {u"TConfigSection.Create(conf.init, 'x');", u"Cannot cast TConfigSection to TConfigManager"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(errorOf(QString::fromUtf16(c.script)).startsWith(QString::fromUtf16(c.error)))
        << errorOf(QString::fromUtf16(c.script)).toStdString();
  // nil passes the class check in both setters, so a script can hand over no object without an
  // error.
  EXPECT_EQ(errorOf(u"conf.init.setUser(nil); conf.init.setPlayer(nil);"_s), QString());
}

TEST_F(ConfigScriptsTest, UnserializeAppliesTheTextAndCallsTheSetsHandler)
{
  qint32 calls = 0;
  fSet.fOnChanged = TConfigNotifyEvent([&calls](TObject*) { ++calls; });
  const auto engine = run(u"ok := conf.init._get.unserialize('12'); v := conf.init.get;"_s);
  EXPECT_EQ(engine->GetVar(u"ok"_s), TVariant(true));
  EXPECT_EQ(engine->GetVar(u"v"_s), TVariant(qint32(12)));
  EXPECT_EQ(calls, 1);
  // The list is never closed, so the text cannot be parsed. The call raises, and the count staying
  // at 1 shows that the set's handler was not called for it.
  EXPECT_FALSE(errorOf(u"conf.init._get.unserialize('[1');"_s).isEmpty());
  EXPECT_EQ(calls, 1);
}

TEST_F(ConfigScriptsTest, AWorkerReachesParametersThroughTheMainThread)
{
  TVirtualMainLoop loop;
  SetScriptMainLoop(&loop);
  // Declared after the loop and so destroyed before it, also when the test leaves early. Without
  // it the global pointer would go on referring to a loop that no longer exists.
  struct TForgetLoop {
    ~TForgetLoop() { SetScriptMainLoop(nullptr); }
  } forget;
  TConfigParam* get = fInit->find(u"get"_s);
  std::atomic<qint32> changesOnMain = 0;
  // The weights tell the threads apart: three changes on the main thread add up to 3, while a
  // single one on the worker would bring the sum to at least 100. The counter is atomic because
  // that failure would write it from the other thread.
  get->OnChanged = TConfigNotifyEvent([&](TObject*) { changesOnMain += loop.isMainThread() ? 1 : 100; });
  // By member name (the handler), through a registered method and through a property.
  auto engine = run(
      u"procedure SetIt; begin conf.init.get := 3; conf.get('init')._get.SetValue(4); conf.init._get.Value := 5; end;"
      u"begin end"_s);
  EXPECT_EQ(appcore_test::runOnWorker(loop, *engine, u"SetIt"_s), QString());
  EXPECT_EQ(changesOnMain, 3);
  // The three writes store 3, 4 and 5 in turn, so the last one, through the Value property,
  // remains.
  EXPECT_EQ(get->GetValue(), TVariant(qint32(5)));
}

TEST_F(ConfigScriptsTest, AWorkerRunsTheHandlersItsEngineBoundThroughTheMainThread)
{
  TVirtualMainLoop loop;
  SetScriptMainLoop(&loop);
  struct TForgetLoop {
    ~TForgetLoop() { SetScriptMainLoop(nullptr); }
  } forget;
  // The worker's engine bound the change handler and the formatter: the main thread runs
  // them while the worker waits, by call form, registered method and member with arguments.
  auto engine = run(u"var changes: integer; shown: string;"
                    u"procedure Changed(Sender: TObject); begin changes := changes + 1; end;"
                    u"function Fmt(p: TObject; aMode: integer; aInit: boolean): string;"
                    u"begin result := 'mode ' + IntToStr(aMode); end;"
                    u"procedure SetIt; begin conf.init.get(3); conf.init._get.Inc(1);"
                    u"shown := conf.init._get.formattedValue(2); end;"
                    u"begin changes := 0; conf.init._get.OnChanged := @Changed;"
                    u"conf.init._get.onFormatValue := @Fmt; end"_s);
  // runOnWorker serves the loop on this thread until the routine ends. Simply joining the worker
  // would leave both threads waiting, as its calls need the main thread to carry them out.
  EXPECT_EQ(appcore_test::runOnWorker(loop, *engine, u"SetIt"_s), QString());
  // The call form stores 3 and Inc raises it to 4: two changes, two handler runs. The formatter
  // adds none to the count.
  EXPECT_EQ(engine->GetVar(u"changes"_s), TVariant(qint32(2)));
  EXPECT_EQ(engine->GetVar(u"shown"_s), TVariant(u"mode 2"_s));
  EXPECT_EQ(fInit->find(u"get"_s)->GetValue(), TVariant(qint32(4)));
}

TEST_F(ConfigScriptsTest, ARefusedUnlockNamesTheValueAsTheFormatterShowsIt)
{
  // Refuses whatever change it is asked about, so the unlock below has to fail.
  fSet.fOnChangeQuery = [](TConfigParam*, bool& allow) { allow = false; };
  const auto engine = run(u"function Fmt(p: TObject; aMode: integer; aInit: boolean): string;"
                          u"begin result := 'shown ' + IntToStr(aMode); end;"
                          u"begin conf.init._get.onFormatValue := @Fmt; end"_s);
  // The value is changed while the set is locked, so the question whether it may change comes with
  // the unlock. The engine above must still be alive then, as its formatter supplies the text.
  fSet.SetLocked(true);
  fInit->find(u"get"_s)->SetValue(TVariant(qint32(4)));
  try {
    fSet.SetLocked(false);
    FAIL() << "the unlock was not refused";
  } catch (const Exception& error) {
    // The message carries section, parameter and shown text. The formatter was called with mode
    // -1, hence "shown -1" and not the stored 4.
    EXPECT_EQ(error.message(), u"error_synchronize_data#init.get=shown -1"_s);
  }
}

TEST_F(ConfigScriptsTest, SetPanelsAreNilUntilTheControlsExist)
{
  // The parameter's control is asked for both as a property and as a call; both must answer nil
  // without raising.
  const auto engine = run(u"a := conf.Show(nil, 'init'); b := conf.result(nil, 'init'); c := conf.init._get.control;"
                          u"d := conf.init._get.control();"_s);
  for (const char16_t* name : {u"a", u"b", u"c", u"d"})
    EXPECT_EQ(VarToObject(engine->GetVar(QString::fromUtf16(name))), nullptr) << QString::fromUtf16(name).toStdString();
}

// Card data of three cards.
class TFakeCards : public TObject, public IParamGameData {
public:
  qint32 objectCount() const override { return 3; }
  // The index counts from 0 and is not checked here, so a caller must compare it with objectCount
  // first. The cast is needed because a const method hands out a changeable object.
  TObject* objectAt(qint32 index) const override { return const_cast<TObject*>(&fCards[index]); }
  TObject fCards[3];
};

TEST_F(ConfigScriptsTest, StoredCardsOutsideTheirDataReadAsNil)
{
  TFakeCards cards;
  TConfigParam card(fInit, u"card"_s, TConfigParamType::cpCard, TVariant(qint32(0)));
  // The data object is what turns the stored number into a card. It is declared before the
  // parameter and therefore outlives it.
  card.setObject(&cards);
  // The stored number is one above the card's index, and 0 means no card: 1 gives index 0 and 3
  // gives index 2. With three cards, 4 lies past the end and -1 below the start; both must give
  // nil instead of reaching into the array.
  const struct {
    qint32 stored;
    const TObject* expected;
  } cases[] = {{0, nullptr}, {1, &cards.fCards[0]}, {3, &cards.fCards[2]}, {4, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) {
    card.SetValue(TVariant(c.stored));
    EXPECT_EQ(VarToObject(extractedValue(card)), c.expected) << c.stored;
  }
}

TEST_F(ConfigScriptsTest, GameDataItemsStoreNothingButAdvanceTheStep)
{
  TConfigParam item(fInit, u"item"_s, TConfigParamType::cpExData, TVariant());
  item.stepSynch();
  // The 5 is dropped and the value stays empty, yet after stepSynch and this call the counter
  // stands at 2.
  compressValue(item, TVariant(qint32(5)));
  EXPECT_TRUE(item.GetValue().isEmpty());
  EXPECT_EQ(item.stepCounter(), 2u);
}

class RoomScriptsTest : public ConfigScriptsTest {
protected:
  void SetUp() override
  {
    ConfigScriptsTest::SetUp();
    fGame = fRoom.get(u"game"_s);
    // A player is stored as a number one above the first number of its TFakePlayer, which leaves 0
    // free for nobody. The 2 here therefore means Boris, whose first number is 1.
    fGame->addGlobalParam(u"pl"_s, TConfigParamType::cpPlayer, quint32(2), false);
    fGame->addGlobalParam(u"team"_s, TConfigParamType::cpInt, qint32(1), false);
    fRoom.fPlayers = {&fAnna, &fBoris, &fCyril};
  }

  TFakeRoomSet fRoom{u"room"_s};
  TConfigSection* fGame = nullptr;
  // The last number is the team: Anna and Cyril are in team 1, Boris in team 2, and team 3 has no
  // players.
  TFakePlayer fAnna{0, u"Anna"_s, 1};
  TFakePlayer fBoris{1, u"Boris"_s, 2};
  TFakePlayer fCyril{2, u"Cyril"_s, 1};
};

TEST_F(RoomScriptsTest, PlayersTravelAsObjectsAndNilStoresZero)
{
  // The engine is built by hand because run() binds only "conf", while this script needs two
  // players as well. The parameter starts on Boris, so the comparison is true; Cyril, whose first
  // number is 2, is then stored as 3, and nil as 0.
  auto engine = std::make_unique<THtScriptParser>(
      u"n := conf.game.pl = boris; conf.game.pl := cyril; a := conf.game._pl.Value; conf.game.pl := nil;"_s);
  engine->SetObj(u"conf"_s, &fRoom, u"TFakeRoomSet"_s);
  engine->SetObj(u"boris"_s, &fBoris);
  engine->SetObj(u"cyril"_s, &fCyril);
  engine->Run();
  EXPECT_EQ(engine->GetVar(u"n"_s), TVariant(true));
  EXPECT_EQ(engine->GetVar(u"a"_s), TVariant(qint32(3)));
  const TVariant stored = fGame->find(u"pl"_s)->GetValue();
  EXPECT_EQ(stored.type(), varByte);
  EXPECT_EQ(varToInteger(stored), 0);
  EXPECT_TRUE(
      errorOf(u"conf.game.pl := TStringList.Create;"_s, &fRoom).startsWith(u"Cannot cast TStringList to TPlayer"_s));
  fRoom.fGameRoom = false; // outside game rooms the plain number
  // Outside a game room the parameter takes and gives the bare number, so x is 0 and not nil.
  const auto plain = run(u"conf.game.pl := 0; x := conf.game.pl;"_s, &fRoom);
  EXPECT_EQ(varToInteger(plain->GetVar(u"x"_s)), 0);
}

TEST_F(RoomScriptsTest, TeamTextsJoinThePlayersOfTheTeam)
{
  TConfigParam* team = fGame->find(u"team"_s);
  // Several names are joined with commas and end in a full stop; a single name, as for team 2
  // below, stands without one, and a team without players gives an empty text.
  EXPECT_EQ(team->formattedValue(), u"Anna, Cyril."_s);
  team->SetValue(TVariant(qint32(2)));
  EXPECT_EQ(team->formattedValue(), u"Boris"_s);
  team->SetValue(TVariant(qint32(3)));
  EXPECT_EQ(team->formattedValue(), QString());
}

TEST_F(RoomScriptsTest, TheCallFormSynchronisesThroughTheRoomScreen)
{
  TConfigParam* team = fGame->find(u"team"_s);
  fRoom.fStarted = false; // before the game starts nothing is set
  auto engine = run(u"v := conf.game.team(5);"_s, &fRoom);
  // The call was ignored, so it answers with the value still held, the start value 1.
  EXPECT_EQ(engine->GetVar(u"v"_s), TVariant(qint32(1)));
  EXPECT_TRUE(fRoom.fCalls.isEmpty());
  fRoom.fStarted = true;
  fRoom.fScreen = true;
  run(u"conf.game.team(5); conf.game._team.val(6, true);"_s, &fRoom);
  // Each call first prepares the screen and then reports how it was made: team(5) without the
  // second argument gives "nosynchd", val(6, true) gives "synchd".
  EXPECT_EQ(fRoom.fCalls, (QStringList{u"prepare"_s, u"nosynchd"_s, u"prepare"_s, u"synchd"_s}));
  EXPECT_EQ(team->GetValue(), TVariant(qint32(6)));
  fRoom.fCalls.clear();
  fGame->SetReadonly();
  run(u"conf.game.team(7);"_s, &fRoom);
  // The write fails on the read-only section after the screen was prepared, so the preparation is
  // cancelled. run() returning normally shows that the error was swallowed here too.
  EXPECT_EQ(fRoom.fCalls, (QStringList{u"prepare"_s, u"cancel"_s}));
  fRoom.fCalls.clear();
  // With preparation refused the write is not carried out: the value stays at 6, although the
  // section can be written again.
  fRoom.fPrepareAnswer = false;
  fGame->UnsetReadonly();
  run(u"conf.game.team(8);"_s, &fRoom);
  EXPECT_EQ(team->GetValue(), TVariant(qint32(6)));
}

TEST_F(ConfigScriptsTest, HandlersBoundAfterTheParameterDroppedItsHandlersRun)
{
  // The parameter drops its handlers; a routine bound afterwards runs, the one bound before
  // does not come back.
  const char16_t* drops[] = {u"conf.init.ClearChangeEvent;", u"conf.init._get.eraseObject;"};
  for (const char16_t* drop : drops) {
    TConfigParam* get = fInit->find(u"get"_s);
    const auto engine = run(u"var before, after: integer;"
                            u"procedure Before(Sender: TObject); begin before := before + 1; end;"
                            u"procedure After(Sender: TObject); begin after := after + 1; end;"
                            u"procedure Bind; begin conf.init._get.OnChanged := @After; end;"
                            u"begin before := 0; after := 0; conf.init._get.OnChanged := @Before; "_s
                            + QString::fromUtf16(drop) + u" end"_s);
    // No handler may run for this change. In the second pass the parameter still holds 21 from the
    // first one, so 20 is a real change there too.
    get->SetValue(TVariant(qint32(20)));
    // Binds After only once the drop has happened; the change to 21 must then run After once and
    // Before not at all.
    engine->RunFunction(u"Bind"_s, {});
    get->SetValue(TVariant(qint32(21)));
    EXPECT_EQ(engine->GetVar(u"before"_s), TVariant(qint32(0))) << QString::fromUtf16(drop).toStdString();
    EXPECT_EQ(engine->GetVar(u"after"_s), TVariant(qint32(1))) << QString::fromUtf16(drop).toStdString();
  }
}

TEST_F(ConfigScriptsTest, HandlersOfAClosedScreenNeverRun)
{
  TConfigParam* get = fInit->find(u"get"_s);
  const QString script =
      u"var runs: integer;"
      u"procedure Changed(Sender: TObject); begin runs := runs + 1; end;"
      u"function Fmt(p: TObject; aMode: integer; aInit: boolean): string;"
      u"begin runs := runs + 10; result := 'formatted'; end;"
      u"begin runs := 0; conf.init._get.OnChanged := @Changed; conf.init._get.onFormatValue := @Fmt; end"_s;
  {
    const auto screen = run(script);
    get->SetValue(TVariant(qint32(8)));
    // The two routines add different amounts: the change handler 1 and the formatter 10. So 1 here
    // means one change and no formatting, and the 11 below one run of each.
    EXPECT_EQ(screen->GetVar(u"runs"_s), TVariant(qint32(1)));
    // Another engine asking for the text runs the formatter on the engine that bound it.
    const auto other = run(u"t := conf.init._get.formattedValue;"_s);
    EXPECT_EQ(other->GetVar(u"t"_s), TVariant(u"formatted"_s));
    EXPECT_EQ(screen->GetVar(u"runs"_s), TVariant(qint32(11)));
  }
  // The screen's engine is gone with the block above. The change must run nothing, and the text
  // falls back to the plain number.
  get->SetValue(TVariant(qint32(9)));
  EXPECT_EQ(get->formattedValue(), u"9"_s);
}

// A parameter's script handler that fails, as its native caller meets it: the handler kind
// (how it is bound and how the caller reaches it) and how it fails.
class ParamHandlerErrors;
// The parameter list is pasted into the routine's declaration, so it has to match what the named
// member expects. fire returns false when the caller's own work was left undone.
struct TParamHandlerKind {
  const char* name;
  const char16_t* parameters;
  const char16_t* member; // the parameter's member the routine is bound to
  // Reaches the handler as native code does; whether the caller's own work was done.
  std::function<bool(ParamHandlerErrors& test, TConfigParam& param)> fire;
};
struct TParamRaiseKind {
  const char* name;
  const char16_t* statement;
  const char16_t* report; // the start of the reported error
};
// Points into the two constant tables below, which live as long as the program, so copies of a
// case stay valid.
struct TParamHandlerCase {
  const TParamHandlerKind* handler;
  const TParamRaiseKind* raise;
};

// Lets the test library show a case by its names in its messages instead of as raw bytes.
void PrintTo(const TParamHandlerCase& c, std::ostream* os)
{
  *os << c.handler->name << ' ' << c.raise->name;
}

// run is protected in the base class; making it public here lets the functions in the handler
// table call it.
class ParamHandlerErrors : public ConfigScriptsTest, public testing::WithParamInterface<TParamHandlerCase> {
public:
  using ConfigScriptsTest::run;
};

// Each entry must get past its failing handler. For the change handlers the value 42 has to be
// stored all the same, for the formatter the text has to be empty, and for the other two simply
// returning is the proof.
const TParamHandlerKind kParamHandlerKinds[] = {
    {"OnChanged",
     u"Sender: TObject",
     u"OnChanged",
     [](ParamHandlerErrors&, TConfigParam& param) {
       param.SetValue(TVariant(qint32(42)));
       return param.GetValue() == TVariant(qint32(42));
     }},
    {"OnChangedByAnotherScript",
     u"Sender: TObject",
     u"OnChanged",
     [](ParamHandlerErrors& test, TConfigParam& param) {
       // The failing handler belongs to a different engine than the one that assigns. The variable
       // after is set only if the assigning script went on to its next statement.
       const auto other = test.run(u"conf.init.get := 42; after := 1;"_s);
       return param.GetValue() == TVariant(qint32(42)) && other->GetVar(u"after"_s) == TVariant(qint32(1));
     }},
    {"OnChangeQuery",
     u"Sender: TObject",
     u"OnChangeQuery",
     [](ParamHandlerErrors&, TConfigParam& param) {
       const TConfigNotifyEvent query = param.OnChangeQuery();
       query(&param);
       return true;
     }},
    {"OnVisualization",
     u"Sender: TObject",
     u"OnVisualization",
     [](ParamHandlerErrors&, TConfigParam& param) {
       param.OnVisualization(&param);
       return true;
     }},
    {"Formatter",
     u"p: TObject; aMode: integer; aInit: boolean",
     u"onFormatValue",
     [](ParamHandlerErrors&, TConfigParam& param) { return param.formattedValue(2).isEmpty(); }},
};
const TParamRaiseKind kParamRaiseKinds[] = {
    {"Exception", u"raise Exception.Create('handler failed');", u"handler failed"},
    {"NonExceptionObject", u"raise TStringList.Create;", u"A script raised an object that is no exception"},
};

std::vector<TParamHandlerCase> paramHandlerCases()
{
  std::vector<TParamHandlerCase> cases;
  // Pairs each handler kind with each way of failing: five times two gives ten cases.
  for (const TParamHandlerKind& handler : kParamHandlerKinds)
    for (const TParamRaiseKind& raise : kParamRaiseKinds)
      cases.push_back({&handler, &raise});
  return cases;
}

std::string paramHandlerCaseName(const testing::TestParamInfo<TParamHandlerCase>& info)
{
  // Joined with an underscore because test names may hold only letters, digits and underscores,
  // for example OnChanged_Exception.
  return std::string(info.param.handler->name) + '_' + info.param.raise->name;
}

TEST_P(ParamHandlerErrors, AreReportedAndTheCallerGoesOn)
{
  const TParamHandlerCase& c = GetParam();
  TConfigParam* get = fInit->find(u"get"_s);
  QStringList reports;
  // ran is set before the failing statement, so it shows that the handler was entered. All three
  // texts go into one arg call, which fills the places in a single pass and does not search
  // inserted text for further ones.
  const auto engine =
      run(u"var ran: integer; procedure Handler(%1); begin ran := 1; %2 end;"
          u"begin ran := 0; conf.init._get.%3 := @Handler; end"_s.arg(QString::fromUtf16(c.handler->parameters),
                                                                      QString::fromUtf16(c.raise->statement),
                                                                      QString::fromUtf16(c.handler->member)));
  // Set after the run, which is early enough because the main block only binds the handler. The
  // errors go to the engine that bound it, also when another script caused the change.
  engine->OnScriptError = [&reports](THtScriptParser*, const QString& message) { reports += message; };
  bool done = false;
  try {
    done = c.handler->fire(*this, *get);
  } catch (...) {
    ADD_FAILURE() << "the handler's error reached the caller";
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(engine->GetVar(u"ran"_s), TVariant(qint32(1)));
  // One failure must give exactly one report, neither lost nor repeated. The check ends the test
  // on a mismatch, because the next line reads the first entry.
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith(QString::fromUtf16(c.raise->report))) << reports[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(ConfigScripts,
                         ParamHandlerErrors,
                         testing::ValuesIn(paramHandlerCases()),
                         paramHandlerCaseName);

} // namespace
