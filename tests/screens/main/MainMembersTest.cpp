// The main screen's script members on the real main screen, with a fake main window, a fake
// network thread and fake room factories behind it, in temporary folders. Every
// data/main_members/<case>.pas is a script the main screen starts, and states what it expects
// (tests/ScriptCase.h):
//   // expect: <text>        the next line of the trace: printed lines, the fake network's calls
//                            ("net ..."), the rooms opened ("open <id>" after "room <mode>
//                            <params> <count>")
//   // expect error: <text>  the message of the screen's error report, without " at line ..."
// The cases' own routines: addFriend(jid) adds a roster entry; saveGame(file, text) writes a
// saved offline game; endAltAuth(ok) ends the last web sign-in started (its result or its error
// callback); panel(i) reads panel i of the fake main window; sent() gives the method and
// parameters (a blank between them) of the next request the network thread's queue sends over
// the fake wire; cacheFile(name) makes an empty file in the login's cache folder;
// paramsSuffix(array, count) gives the identity suffix of the parameters.
// Beside them: the timed announcements, the REAPER manager's lifetime, the script constructor
// and the golden list of the class's declaration texts (data/main_members/TMainInterf.txt).
#include "appcore/OpenScreenList.h"
#include "core/Dirs.h"
#include "core/ObjectValue.h"
#include "screens/main/MainInterf.h"
#include "screens/rea/ReaManager.h"
#include "scripter/MagicArgs.h"
#include "scripter/ScriptClass.h"
#include "tests/ScriptCase.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenWire.h"
#include "tests/screens/main/MainInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <QDir>
#include <QFile>

namespace screen_test {
namespace {

using screen_fakes::TTestMainScreen;

QString dataDir()
{
  return QStringLiteral(VYND_TEST_DATA "/main_members");
}

// The network thread whose web sign-ins are traced with their mode and can be ended.
class TMembersNetwork : public screen_fakes::TFakeMainNetwork {
public:
  TAltAuth* StartAltAuth(IAltAuthScreen& aOwner,
                         TAltAuthMode aMode,
                         TAltAuth::TCallback aOnResult,
                         TAltAuth::TCallback aOnError) override
  {
    trace() << u"net altauth %1"_s.arg(int(aMode));
    Results.push_back(std::move(aOnResult));
    Errors.push_back(std::move(aOnError));
    return TFakeMainNetwork::StartAltAuth(aOwner, aMode, {}, {});
  }
  std::vector<TAltAuth::TCallback> Results;
  std::vector<TAltAuth::TCallback> Errors;
};

// The main screen whose error boxes go into the trace.
class TMembersScreen : public TTestMainScreen {
public:
  using TTestMainScreen::TTestMainScreen;
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TMembersScreen>(u"TMembersScreen"_s, u"tests"_s, &TTestMainScreen::ScriptClassInfo()).Build());
    return filed.Info;
  }
  void showMessageErr(const QString& aMsg) override
  {
    trace() << u"box "_s + aMsg;
    TTestMainScreen::showMessageErr(aMsg);
  }
};

class MainMembersTest : public MainInterfTest {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    current() = this;
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TMembersScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    Net.Clock = [this] { return loop().now(); };
    MainScreenValues.pendingRooms.clear();
    screen_fakes::engineSetup() = [](TScriptEngine& engine) {
      addTestRoutines(engine);
      THtScriptParser& e = engine.Engine();
      e.RegisterMagicFunc(u"addfriend"_s, magicAddFriend, 1, u"procedure addFriend(jid: string)"_s);
      e.RegisterMagicFunc(u"savegame"_s, magicSaveGame, 2, u"procedure saveGame(file, text: string)"_s);
      e.RegisterMagicFunc(u"endaltauth"_s, magicEndAltAuth, 1, u"procedure endAltAuth(ok: boolean)"_s);
      e.RegisterMagicFunc(u"panel"_s, magicPanel, 1, u"function panel(i: integer): string"_s);
      e.RegisterMagicFunc(u"sent"_s, magicSent, 0, u"function sent(): string"_s);
      e.RegisterMagicFunc(u"cachefile"_s, magicCacheFile, 1, u"procedure cacheFile(name: string)"_s);
      e.RegisterMagicFunc(
          u"paramssuffix"_s, magicParamsSuffix, 2, u"function paramsSuffix(params; count: integer): string"_s);
    };
    // The program's network thread with its queue on the fake wire, made before the screen.
    fWire = std::make_unique<TScreenWire>(loop(), [] { return false; });
  }
  void TearDown() override
  {
    closeAll();
    EXPECT_TRUE(fWire->stop());
    fWire.reset();
    screen_fakes::engineSetup() = nullptr;
    MainScreenValues.pendingRooms.clear();
    current() = nullptr;
    MainInterfTest::TearDown();
  }

  // The main screen (the first open screen) with the start-up scripts, fake room factories
  // that trace what each opening was given, and the script aText as "case.pas" (not yet run).
  TMembersScreen* membersScreen(const QString& aText = QString())
  {
    auto* form = new TMirvoForm();
    auto* s = new TMembersScreen(form, form->NativeWindow(), Window, Net);
    // The start-up scripts print nothing: a case's error restarts one.
    for (QStringView name : kScripts)
      putText(*s, name + u".pas"_s, u"// "_s + name);
    drain();
    for (TRoomKind kind : {TRoomKind::Custom, TRoomKind::User, TRoomKind::Chat, TRoomKind::Game}) {
      TRoomFactory factory = screen_fakes::fakeRoomFactory(kind);
      factory.CreateScreen = [create = factory.CreateScreen](const TRoomStart& start) {
        QStringList params;
        for (const TVariant& value : start.Params)
          params << varToStr(value);
        trace() << u"room %1 [%2] %3"_s.arg(int(start.Mode)).arg(params.join(u',')).arg(start.Count);
        return create(start);
      };
      s->SetRoomFactory(kind, factory);
    }
    s->Text().setResourceMode(false);
    if (!aText.isNull())
      putText(*s, u"case.pas"_s, aText);
    trace().clear();
    return s;
  }
  // Runs "case.pas" on the screen.
  void runCase(TMembersScreen& s)
  {
    s.Start(u"case"_s, TVariantDynArray());
    drain();
  }

  TMembersNetwork Net;
  std::unique_ptr<TScreenWire> fWire;

private:
  static MainMembersTest*& current()
  {
    static MainMembersTest* test = nullptr;
    return test;
  }
  static void magicAddFriend(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
  {
    const TMagicArgs args(engine, params, top, count);
    current()->Net.AddFriend(varToStr(args.Value(0)), u"friend"_s, TXMPPSubscribe::csBoth);
  }
  static void magicSaveGame(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
  {
    const TMagicArgs args(engine, params, top, count);
    QDir().mkpath(getOfflineDir());
    QFile file(getOfflineDir() + u'/' + varToStr(args.Value(0)));
    if (file.open(QIODevice::WriteOnly))
      file.write(varToStr(args.Value(1)).toUtf8());
  }
  static void magicEndAltAuth(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
  {
    const TMagicArgs args(engine, params, top, count);
    TMembersNetwork& net = current()->Net;
    auto& callbacks = varToBoolean(args.Value(0)) ? net.Results : net.Errors;
    callbacks.back()(*net.AltAuths.back());
  }
  // The next request the queue sends: its method and parameters ('' when none is queued).
  static void magicSent(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res)
  {
    res = TVariant(current()->fWire->sendNext().section(u'\r', 4).replace(u'\r', u' '));
  }
  // An empty file of that name in the current login's cache folder.
  static void magicCacheFile(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
  {
    const TMagicArgs args(engine, params, top, count);
    const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
    QDir().mkpath(folder);
    QFile file(folder + u'/' + varToStr(args.Value(0)));
    if (file.open(QIODevice::WriteOnly))
      file.close();
  }
  // The identity suffix of an array of parameters, of which the first count make the identity.
  static void magicParamsSuffix(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
  {
    const TMagicArgs args(engine, params, top, count);
    res = TVariant(TGuiInterf::ParamsSuffix(args.Value(0).items(), varToInteger(args.Value(1))));
  }
  static void magicPanel(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
  {
    const TMagicArgs args(engine, params, top, count);
    res = TVariant(current()->Window.Panels.value(varToInteger(args.Value(0))));
  }
};

// --- The cases ------------------------------------------------------------------------------

class MainMembersCases : public MainMembersTest, public testing::WithParamInterface<std::string> {};

TEST_P(MainMembersCases, RunsAsExpected)
{
  QFile file(dataDir() + u'/' + QString::fromStdString(GetParam()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll()).remove(u'\r');
  const script_case::TExpected expected = script_case::expectedOf(text);
  TMembersScreen* s = membersScreen(text);
  runCase(*s);
  const TScriptOutcome outcome = scriptOutcome();
  EXPECT_EQ(outcome.Output.join(u'\n').toStdString(), expected.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(outcome.Error.toStdString(), expected.Error.toStdString()) << "error";
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         MainMembersCases,
                         testing::ValuesIn(script_case::casesIn(dataDir())),
                         script_case::caseName);

// --- Announcements on the virtual clock -----------------------------------------------------

struct TLifetimeRow {
  const char* name;
  const char* call;
  // The text of the announcement panel after 999 and after 1000 ms.
  const char16_t* before;
  const char16_t* after;
};
void PrintTo(const TLifetimeRow& row, std::ostream* out)
{
  *out << row.name;
}

class LifetimeRows : public MainMembersTest, public testing::WithParamInterface<TLifetimeRow> {};

TEST_P(LifetimeRows, TheLifetimeKeepsItsLow32Bits)
{
  TMembersScreen* s = membersScreen(QString::fromUtf8(GetParam().call));
  Window.Panels[1] = u"before"_s;
  runCase(*s);
  loop().advance(999);
  EXPECT_EQ(Window.Panels[1], QString::fromUtf16(GetParam().before));
  loop().advance(1);
  EXPECT_EQ(Window.Panels[1], QString::fromUtf16(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(
    Announcement,
    LifetimeRows,
    testing::Values(
        // 2^32 + 1000: the high bits above 32 are dropped, 1000 ms stay.
        TLifetimeRow{"AboveThirtyTwoBits", "self.announcement('hi', 4294968296);", u"hi", u"before"},
        TLifetimeRow{"ThreeArguments", "self.announcement('hi', 1000, true);", u"hi", u"before"},
        // 2^32: nothing of the low half is left, so the text stays.
        TLifetimeRow{"OnlyTheHighBits", "self.announcement('hi', 4294967296);", u"hi", u"hi"},
        TLifetimeRow{"TextAlone", "self.announcement('hi');", u"hi", u"hi"},
        TLifetimeRow{"NoArguments", "self.announcement();", u"before", u"before"},
        TLifetimeRow{"FourArguments", "self.announcement('hi', 1000, true, 1);", u"before", u"before"}),
    test_rows::TNameFrom<&TLifetimeRow::name>());

// --- The REAPER manager ---------------------------------------------------------------------

TEST_F(MainMembersTest, ReaperIsMadeOnceAndFreedWithTheMainScreen)
{
  TMembersScreen* s = membersScreen();
  EXPECT_EQ(s->reaper(), s->reaper());
  putText(*s, u"case.pas"_s, u"r := self.reaper; print(r = self.REAPER, r <> nil, r.ClassName);"_s);
  runCase(*s);
  EXPECT_EQ(scriptOutcome().Output, QStringList{u"True True TReaManager"_s});
  const TVariant held = VarFromObject(s->reaper());
  ASSERT_NE(VarToObject(held), nullptr);
  delete s;
  EXPECT_THROW(VarToObject(held), EHtScriptException);
}

// --- The script constructor -----------------------------------------------------------------

TEST_F(MainMembersTest, AScriptCannotMakeASecondMainScreen)
{
  TMembersScreen* s = membersScreen(u"m := TMainInterf.Create(nil); print('made');"_s);
  IMainInterf* const core = MainInterf;
  QList<TObject*> before;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    before << InterfaceList->GetObject(i);
  runCase(*s);
  const TScriptOutcome outcome = scriptOutcome();
  EXPECT_EQ(outcome.Output, QStringList());
  EXPECT_EQ(outcome.Error, u"TMainInterf: the main screen already exists"_s);
  QList<TObject*> after;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    after << InterfaceList->GetObject(i);
  EXPECT_EQ(after, before);
  EXPECT_EQ(MainInterf, core);
}

// --- The constants' kinds ------------------------------------------------------------------

struct TConstRow {
  const char* name;
  qint64 value;
  TVarType type;
};
void PrintTo(const TConstRow& row, std::ostream* out)
{
  *out << row.name;
}

class ConstRows : public MainMembersTest, public testing::WithParamInterface<TConstRow> {};

TEST_P(ConstRows, IsRegisteredWithItsValueAndKind)
{
  TVariant value;
  ASSERT_TRUE(GetScriptGlobal()->FindConst(QString::fromUtf8(GetParam().name), value));
  EXPECT_EQ(value.type(), GetParam().type);
  EXPECT_EQ(varToInt64(value), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Constants,
                         ConstRows,
                         testing::Values(TConstRow{"ffOffline", 1, varByte},
                                         TConstRow{"ffOnline", 2, varByte},
                                         TConstRow{"ffSite", 4, varByte},
                                         TConstRow{"ffNoauth", 8, varByte},
                                         TConstRow{"ffBlocked", 16, varByte},
                                         TConstRow{"ROOM_OFFLINE", 2147483647, varLongWord}),
                         test_rows::TNameFrom<&TConstRow::name>());

// --- The declaration texts ------------------------------------------------------------------

TEST_F(MainMembersTest, TheClassRegistersExactlyTheListedTexts)
{
  const TScriptClass* cls = GetScriptGlobal()->FindClass(u"TMainInterf"_s);
  ASSERT_NE(cls, nullptr);
  QStringList registered;
  for (const auto& func : cls->Methods().All())
    registered << func->Declaration;
  for (const auto& property : cls->Properties())
    registered << property->Declaration;
  QFile file(dataDir() + u"/TMainInterf.txt"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList listed;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
    if (!line.isEmpty() && !line.startsWith(u'#'))
      listed << line;
  EXPECT_EQ(registered.join(u'\n').toStdString(), listed.join(u'\n').toStdString());
}

} // namespace
} // namespace screen_test
