// The room program byte for byte against golden files (data/program/<case>/): the program and
// the units that its packages (data/program/packages/<name>/, read into a real text store)
// give, the include rule, and the named quirk of an include whose name holds "_"; then a
// fixture package's program compiled and run on the real interpreter, over a room control and a
// stand-in room screen.
#include "rooms/RoomProgram.h"
#include "appcore/TextManager.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomControlFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace room_test {
namespace {

const QString kPrograms = QStringLiteral(VYND_TEST_DATA "/program/");
const QString kBreak = QString::fromUtf16(kRoomProgramLineBreak);

// The bytes of a file as UTF-8 text, exactly; nullopt when there is no such file.
std::optional<QString> readExact(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return QString::fromUtf8(file.readAll());
}

// A text store holding the files of a package folder under their names in it ("inc/x.pas"),
// as the development loader and the package reply fill it; no embedded texts.
std::unique_ptr<TTextManager> storeOf(const QString& package)
{
  auto store = std::make_unique<TTextManager>(u":/no-embedded-texts/"_s);
  if (package.isEmpty())
    return store;
  const QDir root(kPrograms + u"packages/"_s + package);
  EXPECT_TRUE(root.exists()) << package.toStdString();
  store->setResourceMode(false);
  QDirIterator files(root.path(), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    store->GetItems(root.relativeFilePath(path))->SetText(readExact(path).value_or(QString()));
  }
  store->setResourceMode(true);
  return store;
}

// The units of the program's "uses" line.
QStringList usesOf(const QString& program)
{
  QString uses = program.split(kBreak).value(2);
  if (!uses.startsWith(u"uses "_s) || !uses.endsWith(u';'))
    return {};
  return uses.mid(5).chopped(1).split(u", "_s);
}

// What a room screen of that script name builds: the include list, and the loaded program.
struct TBuilt {
  QStringList Includes;
  QString Program;
};
TBuilt build(const IRoomProgramTexts& texts, const QString& scriptName, bool userRoom)
{
  TBuilt built;
  built.Includes = RoomIncludeFiles(texts.IncludeNames(), scriptName, texts.IsServer());
  QString text = RoomProgramTemplate(built.Includes);
  if (userRoom) {
    // The user room fills "$1" twice, as its screen does.
    FillRoomProgramMarker(text, u"$1", u"user_public, "_s);
    FillRoomProgramMarker(text, u"$1", u"room.OnPrepareUserPublicParams := @___user_public;"_s + kBreak);
  }
  built.Program = RoomProgramSource(text, scriptName);
  return built;
}

// --- Golden cases ---

struct TGoldenRow {
  const char* Name;    // the folder of the expected files under data/program/
  const char* Package; // the package folder under data/program/packages/ ("": no texts)
  const char* Script;  // the room's script name
  bool Served;
  bool UserRoom; // the program as a user room fills its markers
};

void PrintTo(const TGoldenRow& row, std::ostream* out)
{
  *out << row.Name;
}

class RoomProgramGolden : public ::testing::TestWithParam<TGoldenRow> {};

// Each row's folder holds program.txt (the loaded program), one <unit>.txt for each unit it
// checks (the unit's text exactly; an empty file for an empty unit) and report.txt: the flags
// the provider set and the units of the "uses" line it does not provide, after the engine would
// have asked for every unit of that line. A difference writes the actual file into the build
// folder (tests/rooms/program/<case>/), to compare or take as the new golden.
TEST_P(RoomProgramGolden, ProgramAndUnitsMatchByteForByte)
{
  const TGoldenRow& row = GetParam();
  const QString expected = kPrograms + QString::fromLatin1(row.Name) + u'/';
  const QString actualDir = QStringLiteral(VYND_BINARY_DIR "/tests/rooms/program/") + QString::fromLatin1(row.Name);
  const auto compare = [&](const QString& file, const QString& actual) {
    const std::optional<QString> golden = readExact(expected + file);
    if (golden == actual)
      return;
    QDir().mkpath(actualDir);
    QFile out(actualDir + u'/' + file);
    if (out.open(QIODevice::WriteOnly))
      out.write(actual.toUtf8());
    ADD_FAILURE() << file.toStdString() << " differs from the golden file (the actual one is in "
                  << actualDir.toStdString() << ")";
  };

  const std::unique_ptr<TTextManager> store = storeOf(QString::fromLatin1(row.Package));
  const TRoomStoreTexts texts(*store, [served = row.Served] { return served; });
  const QString script = QString::fromLatin1(row.Script);
  const TBuilt built = build(texts, script, row.UserRoom);
  compare(u"program.txt"_s, built.Program);

  TRoomProgramFlags flags;
  QStringList missing;
  QStringList unchecked = QDir(expected).entryList({u"*.txt"_s}, QDir::Files);
  unchecked.removeAll(u"program.txt"_s);
  unchecked.removeAll(u"report.txt"_s);
  bool userPublicExists = false;
  for (const QString& unit : usesOf(built.Program)) {
    QString text;
    // The user room's screen provides its own unit before the room program's provider.
    if (row.UserRoom && unit == u"user_public"_s)
      text = RoomUserPublicUnit(texts, userPublicExists);
    else if (!RoomProgramUnit(texts, script, built.Includes, unit, text, flags)) {
      missing << unit;
      continue;
    }
    if (unchecked.removeAll(unit + u".txt"_s) > 0)
      compare(unit + u".txt"_s, text);
  }
  EXPECT_TRUE(unchecked.isEmpty()) << "golden files of no unit of the program: " << unchecked.join(u' ').toStdString();
  QStringList set;
  const std::pair<const char*, bool> named[] = {{"ConfigExists", flags.ConfigExists},
                                                {"UserDoneExists", flags.UserDoneExists},
                                                {"VersionExists", flags.VersionExists},
                                                {"GetServerStrExists", flags.GetServerStrExists},
                                                {"TitleExists", flags.TitleExists},
                                                {"DescriptionExists", flags.DescriptionExists},
                                                {"UserPrivateExists", flags.UserPrivateExists}};
  for (const auto& [name, on] : named)
    if (on)
      set << QString::fromLatin1(name);
  if (userPublicExists)
    set << u"UserPublicExists"_s;
  compare(u"report.txt"_s, u"flags: "_s + set.join(u' ') + u"\nmissing: "_s + missing.join(u' ') + u'\n');
}

const TGoldenRow kGoldenRows[] = {
    // No texts at all: empty configuration procedures, an empty config_server unit, empty
    // getters, and interface and control procedures with empty bodies.
    {"empty", "", "lobby", false, false},
    // The chess example of a user room: the include first in "uses", the user room's line
    // between line 9 and "control.onDone".
    {"user_room_chess", "chess", "chess", false, true},
    // The user room's "user_public" unit: every part where the room is served here, every part
    // but the server's where it is not (each appended part joined, then the whole trimmed).
    {"user_public_served", "user_public", "lobby", true, true},
    {"user_public_not_served", "user_public", "lobby", false, true},
    // The include table with its server parts: served, and not served.
    {"chess_served", "chess", "chess", true, false},
    {"chess_not_served", "chess", "chess", false, false},
    // inc/a.b.pas is the unit a_b_pas.
    {"include_a_b", "a_b", "b", false, false},
    // Every getter; the version's line has no ";".
    {"getters", "getters", "lobby", false, false},
    // Without interface.pas and control.pas the bodies start with LF CR.
    {"own_parts_only", "own_parts", "lobby", false, false},
    // The three joining rules: config_base and user_private, the synchronised and done units,
    // the interface and control units.
    {"joining", "joining", "lobby", true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         RoomProgramGolden,
                         ::testing::ValuesIn(kGoldenRows),
                         test_rows::TNameFrom<&TGoldenRow::Name>());

TEST(RoomProgram, ChessExampleThirdLineAsTheUserRoomLoadsIt)
{
  TRoomProgramTextFunctions texts;
  texts.IncludeNamesOf = [] { return QStringList{u"cards.chess.pas"_s}; };
  const QStringList lines = build(texts, u"chess"_s, true).Program.split(kBreak);
  ASSERT_EQ(lines.size(), 17);
  EXPECT_EQ(lines[2],
            u"uses cards_chess_pas, config_base, config_custom, user_private, config_server, user_public, get_title, "
            u"get_description, get_version, get_config, get_user_done, get_server_str, chess_done_control, "
            u"chess_done_interface, chess_synchronized_interface, chess_synchronized_control, chess_control, "
            u"chess_interface;"_s);
  EXPECT_EQ(lines[8], u"room.OnPrepareUserPrivateParams := @___user_private;"_s);
  EXPECT_EQ(lines[9], u"room.OnPrepareUserPublicParams := @___user_public;"_s);
  EXPECT_EQ(lines[10], u"control.onDone := @___chess_done_control;"_s);
}

// --- The include rule ---

struct TIncludeRow {
  const char* Name;
  const char* Room;
  bool Served;
  QStringList Kept;
};

void PrintTo(const TIncludeRow& row, std::ostream* out)
{
  *out << row.Name;
}

class RoomIncludeRule : public ::testing::TestWithParam<TIncludeRow> {};

TEST_P(RoomIncludeRule, KeepsTheRoomsAndTheSharedTextsSorted)
{
  const TIncludeRow& row = GetParam();
  const QStringList names = {u"x.chess.server.pas"_s,
                             u"server.pas"_s,
                             u"common.pas"_s,
                             u"control.pas"_s,
                             u"cards.chess.pas"_s,
                             u"interface.pas"_s,
                             u"chess.pas"_s,
                             u"chess.interface.pas"_s,
                             u"achess.pas"_s,
                             u"chess.server.pas"_s,
                             u"Control.pas"_s};
  EXPECT_EQ(RoomIncludeFiles(names, QString::fromLatin1(row.Room), row.Served), row.Kept);
}

const TIncludeRow kIncludeRows[] = {
    {"chess_served",
     "chess",
     true,
     {u"cards.chess.pas"_s,
      u"chess.interface.pas"_s,
      u"chess.pas"_s,
      u"chess.server.pas"_s,
      u"control.pas"_s,
      u"interface.pas"_s,
      u"server.pas"_s,
      u"x.chess.server.pas"_s}},
    {"chess_not_served",
     "chess",
     false,
     {u"cards.chess.pas"_s, u"chess.interface.pas"_s, u"chess.pas"_s, u"control.pas"_s, u"interface.pas"_s}},
    {"poker_served", "poker", true, {u"control.pas"_s, u"interface.pas"_s, u"server.pas"_s}},
    {"poker_not_served", "poker", false, {u"control.pas"_s, u"interface.pas"_s}},
};

INSTANTIATE_TEST_SUITE_P(Rooms,
                         RoomIncludeRule,
                         ::testing::ValuesIn(kIncludeRows),
                         test_rows::TNameFrom<&TIncludeRow::Name>());

TEST(RoomProgram, IncludePartAndIndex)
{
  EXPECT_EQ(RoomIncludePart({}), QString());
  EXPECT_EQ(RoomIncludePart({u"a.b.pas"_s, u"control.pas"_s}), u"a_b_pas, control_pas, "_s);
  const QStringList includes = {u"a.b.pas"_s, u"control.pas"_s};
  EXPECT_EQ(RoomIncludeIndex(u"control_pas"_s, includes), 1);
  EXPECT_EQ(RoomIncludeIndex(u"a_b_pas"_s, includes), 0);
  EXPECT_EQ(RoomIncludeIndex(u"Control_pas"_s, includes), -1);
  EXPECT_EQ(TCustomRoomCtrl::includeExists(u"a_b_pas"_s, includes), 0);
}

TEST(RoomProgram, MarkersAreFilledFirstOccurrenceFirstAndTheRestRemoved)
{
  QString text = RoomProgramTemplate({});
  FillRoomProgramMarker(text, u"$2", u"game_units, "_s);
  const QStringList lines = RoomProgramSource(text, u"dice"_s).split(kBreak);
  EXPECT_TRUE(lines[2].contains(u"config_server, game_units, get_title"_s)) << lines[2].toStdString();
  EXPECT_EQ(lines[9], u"control.onDone := @___dice_done_control;"_s);
  EXPECT_FALSE(lines.join(u'\n').contains(u'$'));
  EXPECT_FALSE(lines.join(u'\n').contains(u'%'));
}

// --- The program on the real interpreter ---

// The room screen as scripts see it, where the program needs one: its two events and a member
// that writes down what it was given.
class TRoomScreenStandIn : public TObject {
public:
  void Note(const QString& s) { Notes << s; }
  TNotifyEvent onDone;
  TNotifyEvent onSynchronized;
  QStringList Notes;

  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TRoomScreenStandIn>(u"TCustomRoomInterf"_s, u"rooms"_s, &TObjectClassInfo())
            .Method<&TRoomScreenStandIn::Note>(u"Note(s: string)"_s)
            .Event<&TRoomScreenStandIn::onDone>(u"onDone"_s, u"TNotifyEvent"_s)
            .Event<&TRoomScreenStandIn::onSynchronized>(u"onSynchronized"_s, u"TNotifyEvent"_s)
            .Build());
    return filed.Info;
  }
};

class RoomProgramRun : public TRoomControlFixture {
protected:
  void TearDown() override
  {
    if (fEngine)
      fEngine->Close();
    if (fHost)
      fHost->Control = nullptr;
    fPlain.reset();
    TRoomControlFixture::TearDown();
  }

  // The engine over the loaded program of the package, its unit provider the room program's,
  // with "self", "control" and "room" published as the room screen publishes them. The control
  // is a plain one (scripts know TCustomRoomCtrl by its exact class); served: offline.
  TScriptEngine& engineOver(const QString& package, const QString& script, bool served)
  {
    const TControlRequestMode mode = served ? TControlRequestMode::crmOffline : TControlRequestMode::crmInternet;
    makeControl(mode);
    fPlain = std::make_unique<TCustomRoomCtrl>(fHost.get(), mode, u"rcus_room"_s, kServerId, fRoom.get());
    fHost->Control = fPlain.get();
    fStore = storeOf(package);
    fTexts = std::make_unique<TRoomStoreTexts>(*fStore, [this] { return fPlain->isServer(); });
    fHost->Program = fTexts.get();
    fIncludes = fPlain->getIncludeFiles(script);
    fEngine = std::make_unique<TScriptEngine>(RoomProgramSource(RoomProgramTemplate(fIncludes), script));
    fEngine->Engine().RegisterClass(TRoomScreenStandIn::ScriptClassInfo());
    fEngine->SetUnitProvider([this, script](const QString& unit, QString& text) {
      return RoomProgramUnit(*fTexts, script, fIncludes, unit, text, fFlags);
    });
    fEngine->Publish(u"self"_s, &fScreen, u"TCustomRoomInterf"_s);
    fEngine->Publish(u"control"_s, fPlain.get(), u"TCustomRoomCtrl"_s);
    fEngine->Publish(u"room"_s, fRoom.get(), u"TCustomRoomConfig"_s);
    return *fEngine;
  }
  // The request names the control's procedures registered, in order: what they ran.
  QStringList interceptKeys() const
  {
    QStringList keys;
    for (qint32 i = 0; i < fPlain->countIntercepts(); ++i)
      keys << fPlain->interceptKey(i);
    return keys;
  }

  std::unique_ptr<TCustomRoomCtrl> fPlain;
  std::unique_ptr<TTextManager> fStore;
  std::unique_ptr<TRoomStoreTexts> fTexts;
  QStringList fIncludes;
  TRoomProgramFlags fFlags;
  TRoomScreenStandIn fScreen;
  std::unique_ptr<TScriptEngine> fEngine;
};

TEST_F(RoomProgramRun, BindsTheEventsAndRunsTheControlAndInterfaceOnce)
{
  TScriptEngine& engine = engineOver(u"demo"_s, u"demo"_s, true);
  EXPECT_EQ(fIncludes, QStringList{u"tools.demo.pas"_s});
  engine.Run();

  // The control and interface procedures ran once, with the include's function.
  EXPECT_EQ(interceptKeys(), QStringList{u"hello control"_s});
  EXPECT_EQ(fScreen.Notes, QStringList{u"hello interface"_s});
  // The events of the configuration, the control and the screen are bound.
  EXPECT_TRUE(fRoom->OnPrepareServerParams.Assigned());
  EXPECT_TRUE(fRoom->OnPrepareBaseParams.Assigned());
  EXPECT_TRUE(fRoom->OnPrepareCustomParams.Assigned());
  EXPECT_TRUE(fRoom->OnPrepareUserPrivateParams.Assigned());
  EXPECT_TRUE(fPlain->onDone.Assigned());
  EXPECT_TRUE(fPlain->onSynchronized.Assigned());
  EXPECT_TRUE(fScreen.onDone.Assigned());
  EXPECT_TRUE(fScreen.onSynchronized.Assigned());
  EXPECT_TRUE(fFlags.TitleExists && fFlags.VersionExists && fFlags.UserPrivateExists);
  EXPECT_FALSE(fFlags.ConfigExists || fFlags.DescriptionExists || fFlags.GetServerStrExists || fFlags.UserDoneExists);

  // The synchronised-interface procedure, headed with a control parameter, receives the room
  // screen and calls its member; the done procedures run on their own objects.
  fScreen.onSynchronized(&fScreen);
  fScreen.onDone(&fScreen);
  fPlain->onSynchronized(fPlain.get());
  fPlain->onDone(fPlain.get());
  EXPECT_EQ(fScreen.Notes, (QStringList{u"hello interface"_s, u"synchronized"_s, u"done interface"_s}));
  EXPECT_EQ(interceptKeys(), (QStringList{u"hello control"_s, u"synchronized control"_s, u"done control"_s}));
  EXPECT_EQ(varToStr(engine.Call(u"___get_title"_s, {TVariant(u"en"_s)})), u"Demo en"_s);
  EXPECT_EQ(varToStr(engine.Call(u"___get_version"_s)), u"1.2.3.4"_s);

  // The configuration procedures make their sections' parameters; the server's only here.
  fPlain->start();
  EXPECT_TRUE(fRoom->get(u"i__"_s)->paramExists(u"turn"));
  EXPECT_TRUE(fRoom->get(u"c__"_s)->paramExists(u"score"));
  EXPECT_TRUE(fRoom->get(u"s__"_s)->paramExists(u"deck"));
}

// A package without texts: the empty units compile, the configuration's server procedure is
// left unbound, and the empty control and interface procedures run.
TEST_F(RoomProgramRun, AnEmptyPackageCompilesAndRuns)
{
  TScriptEngine& engine = engineOver(QString(), u"lobby"_s, true);
  try {
    engine.Run();
  } catch (const Exception& e) {
    ADD_FAILURE() << e.message().toStdString() << " | " << engine.ExceptionLineText().toStdString();
    throw;
  }
  EXPECT_TRUE(fRoom->OnPrepareBaseParams.Assigned());
  EXPECT_TRUE(fPlain->onDone.Assigned());
  EXPECT_TRUE(fScreen.onSynchronized.Assigned());
  EXPECT_TRUE(interceptKeys().isEmpty());
  EXPECT_TRUE(fScreen.Notes.isEmpty());
}

// The control's script members: the include list of the screen's package, and the index of a
// unit name in a list.
TEST_F(RoomProgramRun, ScriptsReadTheIncludeListThroughTheControl)
{
  engineOver(u"chess"_s, u"chess"_s, true);
  TScriptEngine engine(u"function Includes(aName: string): string; var a: TStringDynArray; i: integer; "
                       u"begin a := control.getIncludeFiles(aName); Result := ''; "
                       u"for i := 0 to Length(a) - 1 do Result := Result + a[i] + ';'; end; "
                       u"function IndexOf(aUnit: string): integer; "
                       u"begin Result := control.includeExists(aUnit, control.getIncludeFiles('chess')); end; "
                       u"begin end"_s);
  engine.Publish(u"control"_s, fPlain.get(), u"TCustomRoomCtrl"_s);
  engine.Run();
  EXPECT_EQ(varToStr(engine.Call(u"Includes"_s, {TVariant(u"chess"_s)})),
            u"cards.chess.pas;control.pas;server.pas;x.chess.server.pas;"_s);
  EXPECT_EQ(varToStr(engine.Call(u"Includes"_s, {TVariant(u"poker"_s)})), u"control.pas;server.pas;"_s);
  EXPECT_EQ(varToInteger(engine.Call(u"IndexOf"_s, {TVariant(u"server_pas"_s)})), 2);
  EXPECT_EQ(varToInteger(engine.Call(u"IndexOf"_s, {TVariant(u"common_pas"_s)})), -1);
  engine.Close();
}

// TRoomProgramQuirk::UnderscoreIncludeNeverServed: inc/my_deck.chess.pas is listed in "uses" as
// my_deck_chess_pas, but read back as my.deck.chess.pas it is no include: the program reports
// the unit missing.
TEST_F(RoomProgramRun, Quirk_UnderscoreIncludeNeverServed)
{
  TScriptEngine& engine = engineOver(u"underscore"_s, u"chess"_s, false);
  EXPECT_EQ(fIncludes, QStringList{u"my_deck.chess.pas"_s});
  QString text;
  EXPECT_FALSE(RoomProgramUnit(*fTexts, u"chess"_s, fIncludes, u"my_deck_chess_pas"_s, text, fFlags));
  try {
    engine.Compile();
    ADD_FAILURE() << "the program compiled";
  } catch (const EHtScriptException& e) {
    EXPECT_TRUE(e.message().contains(u"Unit my_deck_chess_pas not found"_s)) << e.message().toStdString();
  }
}

} // namespace
} // namespace room_test
