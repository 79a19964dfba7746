// TGuiInterf as scripts see it: the class's description and the registrations of the screens.
#include "screens/GuiInterfScripts.h"

#include "screens/GuiInterf.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

TClassInfo buildClassInfo()
{
  TClassBuilder<TGuiInterf> builder(u"TGuiInterf"_s, u"screens"_s, &TCustomInterf::ScriptClassInfo());
  TGuiInterf::AddPublishedMembers(builder);
  return builder.Build();
}

} // namespace

const TClassInfo& TGuiInterf::ScriptClassInfo()
{
  static const TFiledClass filed(buildClassInfo());
  return filed.Info;
}

void RegisterGuiInterfScripts(THtScriptParser*) {}
