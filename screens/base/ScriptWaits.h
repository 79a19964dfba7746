// The two routines that let a screen's script wait: checkSynchronize, which lets the main
// thread run the synchronous calls that workers queued for it, and sleep, which is the
// interpreter's own Sleep published under the screens' declaration text.
#pragma once

#include <QStringView>

class THtScriptParser;

// The error of checkSynchronize on any thread other than the main thread.
inline constexpr QStringView kCheckSynchronizeThreadError =
    u"checkSynchronize called from a thread that is not the main thread";

// Registers "checksynchronize", then gives the interpreter's Sleep the name "sleep" and the
// declaration text "procedure sleep(s: cardinal)". One routine stays behind the name in any
// letter case, so a script's Sleep and sleep are the same call. Runs after the interpreter's
// built-ins.
void RegisterScriptWaits(THtScriptParser* global);
