// The parameters of the room benchmarks: a section filled with the value mix of
// ConfigTermBench (integers, texts, Booleans, doubles, enumerations), in one of two variants.
#pragma once

#include "config/ConfigSection.h"

#include <QString>

#include <cstdio>
#include <string>

// The parameters p0 .. p<aCount - 1>, registered with the values of the variant (0 or 1);
// registering them again sets them to that variant's values.
inline void fillBenchParams(TConfigSection* aSection, int aCount, int aVariant)
{
  using enum TConfigParamType;
  for (int p = 0; p < aCount; ++p) {
    const QString name = QStringLiteral("p%1").arg(p);
    const int seed = p * 7 + aVariant;
    switch (p % 5) {
    case 0: aSection->addGlobalParam(name, cpInt, seed, false); break;
    case 1: aSection->addGlobalParam(name, cpStr, QStringLiteral("player %1 text").arg(seed), false); break;
    case 2: aSection->addGlobalParam(name, cpBool, (seed & 1) != 0, false); break;
    case 3: aSection->addGlobalParam(name, cpFloat, seed / 8.0, false); break;
    default: aSection->addGlobalParam(name, cpEnum, seed % 4, false); break;
    }
  }
}

// The five values the room benchmarks' moves change (p0 .. p4 of "c__": an integer, a text, a
// Boolean, a double and an enumeration) in one of two variants, as JSON.
inline std::string changeJson(int aVariant)
{
  char text[160];
  std::snprintf(text,
                sizeof text,
                R"({"p0":%d,"p1":"moved %d","p2":%s,"p3":%g,"p4":%d})",
                aVariant + 10,
                aVariant,
                aVariant ? "true" : "false",
                aVariant + 0.5,
                aVariant + 1);
  return text;
}
