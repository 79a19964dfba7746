// The named colours for scripts: the enumeration TColor (clrBlack = 0 .. clrDefault = 144)
// and the routines invertColor, ColorToString and StringToColor.
#pragma once

#include "core/NamedColors.h"

#include <QString>

class THtScriptParser;

// The script name of a colour: "clr" and the palette name's parts with capitals
// (light_golden_rod_yellow gives clrLightGoldenRodYellow); clrDefault for clrDefault.
QString ColorScriptName(TColor index);

void RegisterNamedColorScripts(THtScriptParser* global);
