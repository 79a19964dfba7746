// The media library's script groups, in the order they register: see MediaScripts.h.
#include "media/MediaScripts.h"

#include "media/AudioManager.h"
#include "media/Painter.h"
#include "media/Speech.h"
#include "scripter/ScriptParser.h"

void RegisterMediaScripts(THtScriptParser* global)
{
  // Each group registers at most once per process, like the interpreter's own built-ins.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // grep tag: ORDER MEDIA GROUPS. Each group of the library registers here, once.
  RegisterSpeechScripts(global);
  RegisterSoundScripts(global);
  RegisterPictureScripts(global);
}

void RegisterGlobalMediaScripts()
{
  RegisterMediaScripts(GetScriptGlobal());
}
