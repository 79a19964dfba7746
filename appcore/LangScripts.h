// The language objects for scripts: the class TLang (constructor "Create()") whose member
// handler answers the language members and turns every other member name into a text
// lookup ("lang.title", "lang.enabled(g_neuter)", "lang.error_resend(g_female, 60 - c)").
#pragma once

#include "scripter/ScriptClassInfo.h"

class THtScriptParser;

const TClassInfo& CustomLangClassInfo();
const TClassInfo& LangClassInfo();

void RegisterLangScripts(THtScriptParser* global);
