// The game room program: nim21's whole program and every game unit as golden texts on a
// serving and a non-serving instance, and the fragment-only packages' cases (which fragments
// each instance takes, the presence flags, an empty status unit, the time-out unit without its
// first function, file names in mixed case).
//
// The goldens are data/program/nim21-{server,client}.txt: the program, then each unit after a
// line "== <unit>". VYND_WRITE_GOLDENS=1 writes them anew from what the program makes.
#include "tests/games/GameRoomProgramFixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace game_program_test;

namespace {

// Line feed first, then carriage return: the reverse of the usual CRLF. The expected texts are
// compared character for character, so swapping the two would fail the checks built with it.
const QString kBr = u"\n\r"_s;

// The user room's program text (its "$1" markers filled as the user room fills them), which
// the game room's part completes.
QString userRoomProgram(const QStringList& aIncludes)
{
  QString text = RoomProgramTemplate(aIncludes);
  // Both calls name the same marker, yet this text belongs in the "uses" list and the next one
  // among the event bindings. The order of the two calls therefore matters; the program test below
  // checks where each text ends up.
  FillRoomProgramMarker(text, u"$1", u"user_public, "_s);
  FillRoomProgramMarker(text, u"$1", u"room.OnPrepareUserPublicParams := @___user_public;"_s + kBr);
  return text;
}

// The game units in the order of the program's "uses" line.
const QStringList kNim21Units = {
    u"player_public"_s,
    u"player_private"_s,
    u"get_status_str_interface"_s,
    u"get_timeout"_s,
    u"nim21_start_interface"_s,
    u"nim21_over_interface"_s,
    u"nim21_start_control"_s,
    u"nim21_over_control"_s,
    u"nim21_bot_control"_s,
    u"nim21_player_giveup"_s,
    u"nim21player_turn"_s,
};

// Builds one text to compare with a golden file: the glued program first, then each unit under its
// "== " header. The headers and separators use a plain line feed, while the line breaks inside the
// glued parts stay as the program made them. A unit the provider does not know would show up as
// "-".
QString nim21Golden(bool aServer)
{
  // The same aServer goes to the package and to the include selection, so that the program and its
  // units describe one and the same instance.
  TPackageTexts package(nim21Dir(), aServer);
  const QStringList includes = RoomIncludeFiles(package.Store().GetNamesByPrefix(u"inc/"_s), u"nim21"_s, aServer);
  QString text =
      u"== program\n"_s + RoomProgramSource(GameRoomProgramText(userRoomProgram(includes)), u"nim21"_s) + u'\n';
  // Unit() needs somewhere to write the presence flags. They are not part of the golden text; the
  // tests further down check them.
  TGameRoomProgramFlags flags;
  for (const QString& unit : kNim21Units)
    text += u"== "_s + unit + u'\n' + package.Unit(u"nim21"_s, unit, flags) + u'\n';
  return text;
}

struct TGoldenRow {
  // Serves both as the test's name suffix and as the end of the golden's file name: "server" reads
  // nim21-server.txt.
  const char* Name;
  bool Server;
};

class GameRoomProgramGolden : public testing::TestWithParam<TGoldenRow> {};

TEST_P(GameRoomProgramGolden, Nim21ProgramAndUnits)
{
  const QString path =
      QStringLiteral(VYND_TEST_DATA) + u"/program/nim21-"_s + QString::fromLatin1(GetParam().Name) + u".txt"_s;
  const QByteArray made = nim21Golden(GetParam().Server).toUtf8();
  // Only the presence of the variable counts, not its value: setting it to 0 rewrites the goldens
  // too. A rewriting run then compares the text with what it has just written, so it shows only
  // that the file could be written and read back.
  if (qEnvironmentVariableIsSet("VYND_WRITE_GOLDENS")) {
    // The file object lives in this inner block so that its destructor flushes and closes it
    // before the same path is opened for reading below.
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(made);
  }
  QFile golden(path);
  // Opened without text mode, so no line ending is translated and the "\n\r" pairs are compared
  // byte for byte.
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << path.toStdString();
  EXPECT_EQ(made.toStdString(), golden.readAll().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Instances,
                         GameRoomProgramGolden,
                         testing::Values(TGoldenRow{"server", true}, TGoldenRow{"client", false}),
                         [](const testing::TestParamInfo<TGoldenRow>& aInfo) { return std::string(aInfo.param.Name); });

TEST(GameRoomProgram, Nim21ProgramListsTheGameUnitsAndBindsNineRoutines)
{
  const QString text = RoomProgramSource(GameRoomProgramText(userRoomProgram({u"nim21.pas"_s})), u"nim21"_s);
  // One contiguous string, so the check covers the order of the units and the absence of anything
  // between them, not just their presence. The eleven names after user_public follow kNim21Units.
  EXPECT_TRUE(text.contains(
      u"user_public, player_public, player_private, get_status_str_interface, get_timeout, nim21_start_interface, "
      u"nim21_over_interface, nim21_start_control, nim21_over_control, nim21_bot_control, nim21_player_giveup, "
      u"nim21player_turn, get_title, "_s));
  // The nine bindings of the test's name are the lines between the first, which userRoomProgram
  // puts in, and the closing control.onDone.
  EXPECT_TRUE(text.contains(u"room.OnPrepareUserPublicParams := @___user_public;\n\r"
                            u"self.onStart := @___nim21_start_interface;\n\r"
                            u"self.onOver := @___nim21_over_interface;\n\r"
                            u"control.onStart := @___nim21_start_control;\n\r"
                            u"control.onOver := @___nim21_over_control;\n\r"
                            u"control.onBot := @___nim21_bot_control;\n\r"
                            u"room.OnPlayerGiveUp := @___nim21_player_giveup;\n\r"
                            u"room.OnPlayerTurn := @___nim21_player_turn;\n\r"
                            u"room.OnPreparePlayerPublicParams := @___player_public;\n\r"
                            u"room.OnPreparePlayerPrivateParams := @___player_private;\n\r"
                            u"control.onDone := @___nim21_done_control;"_s));
  // No marker may be left unfilled in the finished program.
  EXPECT_FALSE(text.contains(u'$'));
}

// --- The fragment-only packages ---

struct TUnitRow {
  const char* Name;
  const char* Package;
  bool Server;
  const char16_t* Unit;
  // An empty text means the unit is known but has nothing to say; "-" means the provider does not
  // take the name as a game unit. The two must not be mixed up.
  QString Expected;
  // A pointer to member, so one table can check a different flag in each row.
  bool TGameRoomProgramFlags::*Flag; // nullptr: no flag checked
  bool FlagAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TUnitRow. A failing row is then shown by its name.
void PrintTo(const TUnitRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

// Puts kBr between the lines and none after the last. An empty string in the list leaves a blank
// line: "begin", "", "end;" becomes "begin\n\r\n\rend;", which is how a routine without a fragment
// looks.
QString lines(std::initializer_list<QString> aLines)
{
  return QStringList(aLines).join(kBr);
}

// The bot unit of the package whose one fragment is named "Bot.Server.pas".
const QString kMixedCaseBot = lines({u"function ___probe_bot_control(var bot: TPlayer; var ok: boolean): boolean;"_s,
                                     u"begin"_s,
                                     u"ok := true;"_s,
                                     u"end;"_s});

// A flag does not simply mirror the glued body. The give-up flag is true on the non-serving
// instance although the body there is empty, and the start flag follows the interface routine:
// with start_control_only it is false on the server, where the code goes into the control routine,
// and true elsewhere, where the interface routine gets it. The turn unit differs from its routine
// by an underscore: probeplayer_turn is the unit, ___probe_player_turn the function.
const TUnitRow kUnitRows[] = {
    {"StartControlOnlyFillsTheControlOnTheServer",
     "start_control_only",
     true,
     u"probe_start_control",
     lines(
         {u"procedure ___probe_start_control(self: TGameRoomCtrl);"_s, u"begin"_s, u"custom.heap := 1;"_s, u"end;"_s}),
     nullptr,
     false},
    {"StartControlOnlyLeavesTheInterfaceEmptyOnTheServer",
     "start_control_only",
     true,
     u"probe_start_interface",
     lines({u"procedure ___probe_start_interface(self: TGameRoomInterf);"_s, u"begin"_s, QString(), u"end;"_s}),
     &TGameRoomProgramFlags::StartExists,
     false},
    {"StartControlOnlyLeavesTheControlEmptyElsewhere",
     "start_control_only",
     false,
     u"probe_start_control",
     lines({u"procedure ___probe_start_control(self: TGameRoomCtrl);"_s, u"begin"_s, QString(), u"end;"_s}),
     nullptr,
     false},
    {"StartControlOnlyFillsTheInterfaceElsewhere",
     "start_control_only",
     false,
     u"probe_start_interface",
     lines({u"procedure ___probe_start_interface(self: TGameRoomInterf);"_s,
            u"begin"_s,
            u"custom.heap := 1;"_s,
            u"end;"_s}),
     &TGameRoomProgramFlags::StartExists,
     true},
    {"GiveUpServerOnlyIsEmptyElsewhereYetCounts",
     "giveup_server_only",
     false,
     u"probe_player_giveup",
     lines({u"procedure ___probe_player_giveup(player: TPlayer);"_s, u"begin"_s, QString(), u"end;"_s}),
     &TGameRoomProgramFlags::GiveUpExists,
     true},
    {"GiveUpServerOnlyIsTakenOnTheServer",
     "giveup_server_only",
     true,
     u"probe_player_giveup",
     lines({u"procedure ___probe_player_giveup(player: TPlayer);"_s, u"begin"_s, u"player.winner;"_s, u"end;"_s}),
     &TGameRoomProgramFlags::GiveUpExists,
     true},
    {"TimeoutBoolWithoutNumStartsWithALineBreak",
     "timeout_bool_only",
     false,
     u"get_timeout",
     kBr
         + lines({u"function ___get_timeout_bool(player: TPlayer): boolean;"_s,
                  u"begin"_s,
                  u"result := player.realIndex = 0;"_s,
                  u"end;"_s}),
     nullptr,
     false},
    {"NoStatusFragmentsGiveNoText",
     "start_control_only",
     true,
     u"get_status_str_interface",
     QString(),
     &TGameRoomProgramFlags::StatusStrExists,
     false},
    {"NoTimeoutFragmentsGiveNoText", "start_control_only", true, u"get_timeout", QString(), nullptr, false},
    {"BotInMixedCaseIsFoundOnTheServer",
     "mixed_case_bot",
     true,
     u"probe_bot_control",
     kMixedCaseBot,
     &TGameRoomProgramFlags::BotsSupported,
     true},
    {"BotInMixedCaseIsFoundElsewhere",
     "mixed_case_bot",
     false,
     u"probe_bot_control",
     kMixedCaseBot,
     &TGameRoomProgramFlags::BotsSupported,
     true},
    {"NoBotFragmentsLeaveAnEmptyBotFunction",
     "start_control_only",
     false,
     u"probe_bot_control",
     lines({u"function ___probe_bot_control(var bot: TPlayer; var ok: boolean): boolean;"_s,
            u"begin"_s,
            QString(),
            u"end;"_s}),
     &TGameRoomProgramFlags::BotsSupported,
     false},
    {"TurnUnitWithoutFragmentsStillAnswersFalse",
     "start_control_only",
     true,
     u"probeplayer_turn",
     lines({u"function ___probe_player_turn(player: TPlayer): boolean;"_s,
            u"begin"_s,
            u"result := false;"_s,
            QString(),
            u"end;"_s}),
     &TGameRoomProgramFlags::TurnExists,
     false},
    {"TurnRoutineNameIsNoUnit", "start_control_only", true, u"probe_player_turn", u"-"_s, nullptr, false},
    {"RoomUnitsGoToTheRoomProvider", "start_control_only", true, u"probe_done_control", u"-"_s, nullptr, false},
};

class GameRoomProgramUnits : public testing::TestWithParam<TUnitRow> {};

TEST_P(GameRoomProgramUnits, GluesTheFragments)
{
  const TUnitRow& row = GetParam();
  TPackageTexts package(packageDir(QString::fromLatin1(row.Package)), row.Server);
  TGameRoomProgramFlags flags;
  // Starting from the opposite value makes the row fail if the unit never touches its flag. A row
  // expecting false starts with true.
  if (row.Flag)
    flags.*row.Flag = !row.FlagAfter; // the unit writes its flag whatever it held
  EXPECT_EQ(package.Unit(u"probe"_s, QString::fromUtf16(row.Unit), flags).toStdString(), row.Expected.toStdString());
  if (row.Flag) {
    EXPECT_EQ(flags.*row.Flag, row.FlagAfter);
  }
}

// The row names become test name suffixes, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Packages,
                         GameRoomProgramUnits,
                         testing::ValuesIn(kUnitRows),
                         [](const testing::TestParamInfo<TUnitRow>& aInfo) { return std::string(aInfo.param.Name); });

// A flag is written by its own unit only: making every other unit leaves it as it was.
TEST(GameRoomProgram, AFlagIsWrittenOnlyByItsUnit)
{
  TPackageTexts package(nim21Dir(), true);
  TGameRoomProgramFlags flags;
  // nim21 ends with this flag false, so it is set to true first: a stray write of false by another
  // unit would then be seen.
  flags.PlayerPrivateExists = true;
  for (const QString& unit : kNim21Units)
    if (unit != u"player_private"_s)
      package.Unit(u"nim21"_s, unit, flags);
  EXPECT_TRUE(flags.PlayerPrivateExists);
  package.Unit(u"nim21"_s, u"player_private"_s, flags);
  EXPECT_FALSE(flags.PlayerPrivateExists);
  // These were written by the loop above and must also survive the making of player_private.
  EXPECT_TRUE(flags.PlayerPublicExists);
  EXPECT_TRUE(flags.StatusStrExists);
  EXPECT_TRUE(flags.StartExists);
  EXPECT_TRUE(flags.TurnExists);
  EXPECT_TRUE(flags.BotsSupported);
  EXPECT_FALSE(flags.GiveUpExists);
}

// The provider looks the fragments up with the store's resource mode off and puts it back.
TEST(GameRoomProgram, ResourceModeIsPutBack)
{
  TPackageTexts package(nim21Dir(), true);
  TGameRoomProgramFlags flags;
  // The fixture's constructor leaves the mode on after loading. Without this precondition the last
  // check could pass on a mode that was never on.
  ASSERT_TRUE(package.Store().resourceMode());
  // Finding the game's own routine name in the unit shows that the fragment was really looked up,
  // so the mode is checked after a lookup that succeeded.
  EXPECT_NE(package.Unit(u"nim21"_s, u"nim21_bot_control"_s, flags).indexOf(u"nim21BotTake"_s), -1);
  EXPECT_TRUE(package.Store().resourceMode());
}

} // namespace
