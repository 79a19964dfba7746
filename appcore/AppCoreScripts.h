// Publishes the application core's routines, constants and classes on the global script
// scope. The program calls it once at start-up, after the interpreter's own built-ins and
// before the core starts, so every screen's script sees them.
//
// The program (app/) publishes to scripts only through the functions here: it never reaches
// the global engine itself.
#pragma once

#include <QString>

class THtScriptParser;
class TObject;

void RegisterAppCoreScripts(THtScriptParser* global);
// RegisterAppCoreScripts on the global engine, whose scope every screen's script sees.
void RegisterGlobalAppCoreScripts();
// Publishes a core object on the global scope under its script name ("platform", "gAudio",
// "conf", "Me"); nothing for nullptr (a subsystem that is not built).
void PublishGlobalObject(const QString& name, TObject* object);
// The host scripts reach the service by, as the global constant "_host": set, or registered
// when the scripts' library has not registered it yet.
void PublishHostConstant(const QString& host);
