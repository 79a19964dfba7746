// A screen's road from its creation to icsDone, running a generated 2,000-line script on the
// headless desktop's virtual loop (the start step, the compile and run, the compiled and done
// steps), beside compiling and running the same script on a bare engine in the same run.
#include "bench/PairedBench.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "screens/CustomInterf.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibrary.h"

#include <QString>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// The script's length in lines: a large screen script of the service is of this size.
constexpr int kScriptLines = 2000;

// kScriptLines lines of assignments, arithmetic, comparisons and a routine call every tenth
// line, as a screen's building code is.
const QString& script()
{
  static const QString text = [] {
    QString s = u"function step(x: integer): integer;\nbegin\n  result := x + 1;\nend;\nn := 0;\n"_s;
    for (int line = 5; line < kScriptLines; ++line)
      s += line % 10 == 0 ? u"n := step(n);\n"_s : u"if n >= 0 then n := n + %1 - %1;\n"_s.arg(line);
    return s;
  }();
  return text;
}

// A screen whose script is the generated text.
class TBenchScreen : public TCustomInterf {
public:
  using TCustomInterf::TCustomInterf;

protected:
  bool LoadSource(const QString& aScriptName, bool aReset) override
  {
    TCustomInterf::LoadSource(aScriptName, aReset);
    fSource = script();
    return true;
  }
};

struct TDesktop {
  THeadlessGuiPlatform platform;
  std::unique_ptr<TNativeControl> host = platform.createNativeControl(TNativeKind::Panel);
  TDesktop() { SetScriptMainLoop(&platform.mainLoop()); }
  ~TDesktop() { SetScriptMainLoop(nullptr); }
};

void screenToDone(benchmark::State& state)
{
  TDesktop desktop;
  for (auto _ : state) {
    auto* screen = new TBenchScreen(*desktop.host, u"dlgs_bench"_s);
    screen->Start(u"bench"_s, TVariantDynArray());
    desktop.platform.mainLoop().drain();
    if (screen->ICS() != TInterfaceCreationState::icsDone)
      state.SkipWithError("the screen did not reach icsDone");
    delete screen;
  }
}

void bareEngine(benchmark::State& state)
{
  for (auto _ : state) {
    TScriptEngine engine(script());
    engine.Compile();
    engine.Run();
  }
}

const TPair kPairs[] = {
    {"create_to_done", screenToDone, bareEngine, "bare_engine"},
};

void prepare()
{
  RegisterScriptLibrary(*GetScriptGlobal());
}

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMillisecond,
                             "Screen from Create to icsDone / bare engine compile and run (goal: 1.2 or less)",
                             &prepare);
}
