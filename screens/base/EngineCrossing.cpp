// Letting go of the calling thread's engine locks around a call into another engine: see
// EngineCrossing.h.
#include "screens/base/EngineCrossing.h"

#include "scripter/ScriptContext.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <algorithm>

TEngineCrossing::TEngineCrossing(THtScriptParser* aCaller, const TScriptEngine& aTarget)
{
  std::vector<THtScriptParser*> engines;
  const auto consider = [&](THtScriptParser* engine) {
    // Skips null, the target, whose lock must stay held, and repeats: with the target B and
    // engines A, B, A, only A is kept.
    if (!engine || engine == &aTarget.Engine() || std::find(engines.begin(), engines.end(), engine) != engines.end())
      return;
    engines.push_back(engine);
  };
  consider(aCaller);
  for (const TScriptFrame* frame : evalContext().Frames)
    consider(frame->Func ? frame->Func->Owner : nullptr);
  // An engine whose lock this thread does not hold needs no unlocking, so none is taken back for
  // it later.
  for (THtScriptParser* engine : engines)
    if (engine->Lock().HeldByMe() > 0)
      fUnlocks.push_back(std::make_unique<TEngineUnlock>(engine));
}

TEngineCrossing::~TEngineCrossing()
{
  // Popping from the back fixes the order; the vector's own destructor promises none.
  while (!fUnlocks.empty())
    fUnlocks.pop_back();
}
