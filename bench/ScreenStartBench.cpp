// A screen's road from its creation to icsDone, running a generated 2,000-line script on the
// headless desktop's virtual loop (the start step, the compile and run, the compiled and done
// steps), beside compiling and running the same script on a bare engine in the same run.
#include "bench/GeneratedScreenScript.h"
#include "bench/PairedBench.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "screens/base/CustomInterf.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibrary.h"

#include <QString>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// A screen whose script is the generated text.
class TBenchScreen : public TCustomInterf {
public:
  using TCustomInterf::TCustomInterf;

protected:
  bool LoadSource(const QString& aScriptName, bool aReset) override
  {
    TCustomInterf::LoadSource(aScriptName, aReset);
    fSource = generatedScreenScript();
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

const TPair kPairs[] = {
    {"create_to_done", screenToDone, bareEngineRunsGeneratedScript, "bare_engine"},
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
