// The media library's script groups, in the order they register: see MediaScripts.h.
#include "media/MediaScripts.h"

#include "media/AudioManager.h"
#include "scripter/ScriptParser.h"

void RegisterMediaScripts(THtScriptParser* global)
{
  // grep tag: ORDER MEDIA GROUPS. Each group of the library registers here, once.
  RegisterSoundScripts(global);
}

void RegisterGlobalMediaScripts()
{
  RegisterMediaScripts(GetScriptGlobal());
}
