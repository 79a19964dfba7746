// The application core's script groups, in registration order: each group lives in the file
// of the object it publishes.
#include "appcore/AppCoreScripts.h"

#include "appcore/ConfigScripts.h"
#include "appcore/GenderConstants.h"
#include "appcore/LangScripts.h"
#include "appcore/NamedColorScripts.h"
#include "appcore/Platform.h"
#include "appcore/TextManager.h"
#include "core/Variant.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"

void RegisterAppCoreScripts(THtScriptParser* global)
{
  // Each group registers at most once per process, like the interpreter's own built-ins.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  RegisterPlatformScripts(global);
  RegisterTextManagerScripts(global);
  RegisterGenderConstants(global);
  RegisterNamedColorScripts(global);
  RegisterLangScripts(global);
  RegisterConfigScripts(global);
}

void RegisterGlobalAppCoreScripts()
{
  RegisterAppCoreScripts(GetScriptGlobal());
}

void PublishGlobalObject(const QString& name, TObject* object)
{
  if (object)
    TScriptEngine::PublishGlobal(name, object);
}

void PublishHostConstant(const QString& host)
{
  TScriptEngine::SetGlobalConst(QStringLiteral("_host"), TVariant(host));
}
