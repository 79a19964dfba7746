// The grammatical genders as script constants g_male .. g_yourself: the gender arguments of
// text lookups, gender forms and number forms.
#pragma once

class THtScriptParser;

void RegisterGenderConstants(THtScriptParser* global);
