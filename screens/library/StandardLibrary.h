// The scripts' standard library of this program: the constants and routines every screen's,
// room's and game's script can use, registered once in the global scope in the order of its
// tables (StandardLibrary.cpp).
#pragma once

#include <functional>

class THtScriptParser;

// Seeds the program's random generator from the system, then registers the library.
void RegisterStandardLibrary(THtScriptParser* global);

// Tests: the clock (days since 1899-12-30 in local time) that decodeDate reads when its parts
// form no date; an empty one brings the system clock back. Any thread.
void setLibraryClock(std::function<double()> clock);
