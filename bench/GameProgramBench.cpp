// Cost of the game room program's assembly: nim21's program made and compiled as a serving
// game room screen does it (the program text from the room template, the unit provider gluing
// every unit from the package's fragments in its text store), beside compiling the same
// program with its units already glued on a bare engine, in the same run.
//   nim21_compile: provider, glue and parse beside the parse alone. Goal: within 1.2x.
// On a loaded machine compare instructions: bench/game_program_instructions.sh.
#include "appcore/AppCoreScripts.h"
#include "bench/PairedBench.h"
#include "games/GameRoomInterf.h"
#include "games/GameRoomProgram.h"
#include "games/GameScripts.h"
#include "net/NetScripts.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/RoomProgram.h"
#include "rooms/RoomScripts.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameRoomProgramFixture.h"

#include <QHash>

#include <cstdio>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

const QString kScriptName = u"nim21"_s;

// The package in a text store as the development loader lays it, and the program's glued units.
struct TBenchPackage {
  std::unique_ptr<THeadlessGuiPlatform> platform;
  std::unique_ptr<game_program_test::TPackageTexts> package;
  const IRoomProgramTexts* texts = nullptr;
  QStringList includes;
  QHash<QString, QString> glued; // every unit the program asks for, as the provider made it
  QString program;
};

// The program text of a serving instance: the user room's template with the game's part.
QString programText(const QStringList& aIncludes)
{
  QString text = RoomProgramTemplate(aIncludes);
  FillRoomProgramMarker(text, u"$1", u"user_public, "_s);
  FillRoomProgramMarker(
      text, u"$1", u"room.OnPrepareUserPublicParams := @___user_public;"_s + QString::fromUtf16(kRoomProgramLineBreak));
  return RoomProgramSource(GameRoomProgramText(text), kScriptName);
}

// The provider of a game room screen: the game units, the user room's unit, the room's units.
bool provide(TBenchPackage& aPackage, const QString& aUnit, QString& aText)
{
  TGameRoomProgramFlags gameFlags;
  if (GameRoomProgramUnit(*aPackage.texts, kScriptName, aUnit, aText, gameFlags))
    return true;
  if (aUnit == u"user_public"_s) {
    bool exists = false;
    aText = RoomUserPublicUnit(*aPackage.texts, exists);
    return true;
  }
  TRoomProgramFlags roomFlags;
  return RoomProgramUnit(*aPackage.texts, kScriptName, aPackage.includes, aUnit, aText, roomFlags);
}

TBenchPackage& package()
{
  static TBenchPackage* made = [] {
    auto* p = new TBenchPackage;
    p->platform = std::make_unique<THeadlessGuiPlatform>();
    SetScriptMainLoop(&p->platform->mainLoop());
    THtScriptParser* global = GetScriptGlobal();
    RegisterAppCoreScripts(global);
    RegisterNetScripts(global);
    RegisterRoomScripts(global);
    RegisterGameScripts(global);
    RegisterGameRoomInterfScripts(global);
    p->package = std::make_unique<game_program_test::TPackageTexts>(game_program_test::nim21Dir(), true);
    p->texts = &p->package->Texts();
    p->includes = RoomIncludeFiles(p->package->Store().GetNamesByPrefix(u"inc/"_s), kScriptName, true);
    p->program = programText(p->includes);
    // The glued units, once, through a compile that records them.
    THtScriptParser recorder(p->program);
    recorder.OnGetUnit = [p](THtScriptParser*, const QString& aUnit, QString& aText) {
      if (!provide(*p, aUnit, aText))
        return false;
      p->glued.insert(aUnit, aText);
      return true;
    };
    recorder.Parse();
    recorder.Compile();
    if (p->glued.isEmpty())
      std::fprintf(stderr, "the program asked for no unit\n");
    return p;
  }();
  return *made;
}

// One compile: of the program assembled from the package (assemble) or of the pre-glued one.
// Kept out of line: the instruction count collects inside it.
[[gnu::noinline]] void compileOnce(TBenchPackage& p, bool assemble)
{
  THtScriptParser engine(assemble ? programText(p.includes) : p.program);
  if (assemble) {
    engine.OnGetUnit = [&p](THtScriptParser*, const QString& aUnit, QString& aText) {
      return provide(p, aUnit, aText);
    };
  } else {
    engine.OnGetUnit = [&p](THtScriptParser*, const QString& aUnit, QString& aText) {
      const auto found = p.glued.constFind(aUnit);
      if (found == p.glued.cend())
        return false;
      aText = *found;
      return true;
    };
  }
  engine.Parse();
  engine.Compile();
}

void oursAssembleAndCompile(benchmark::State& state)
{
  TBenchPackage& p = package();
  for (auto _ : state)
    compileOnce(p, true);
}

void anchorCompileGlued(benchmark::State& state)
{
  TBenchPackage& p = package();
  for (auto _ : state)
    compileOnce(p, false);
}

const TPair kPairs[] = {
    {"nim21_compile", oursAssembleAndCompile, anchorCompileGlued, "glued"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMicrosecond,
                             "Assembling and compiling nim21's program beside compiling it pre-glued:",
                             [] { package(); });
}
