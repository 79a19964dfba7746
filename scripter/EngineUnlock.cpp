// No thread but the main one runs script code yet, so there is no lock to let go of; the
// asynchronous routines count the holds of the engine lock and release them here.
#include "scripter/EngineUnlock.h"

TEngineUnlock::TEngineUnlock(THtScriptParser* engine) : fEngine(engine) {}

TEngineUnlock::~TEngineUnlock() = default;
