// TDialogDev: Load with the default "main.pas", and the script description.
#include "screens/dialogs/DialogDev.h"

#include "appcore/TextManager.h"
#include "scripter/ClassBuilder.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

void TDialogDev::Load()
{
  // 1.
  TCustomDev::Load();
  // 2, 3.
  const TResourceModeOff resourceOff(Texts());
  // The base load has already run, so a "main.pas" from the developer's folder is kept and the
  // default only fills a gap.
  if (!Texts().Exists(kMainScript.toString()))
    Texts().GetItems(kMainScript.toString())->SetText(DefaultMainScript(Name()));
  loadLanguage();
}

QString TDialogDev::DefaultMainScript(const QString& aName)
{
  // The name goes in unquoted, as a member of lang: "about" gives "self.title := lang.about;".
  return u"self.title := lang."_s + aName
         + u"; self.menu.addItem('close','esc',true).onClick := procedure(sender) begin self.close(); end;"_s;
}

namespace {

TDialogDev* makeForScript(const QString& aName)
{
  // The downcast holds because the lambda makes nothing but a TDialogDev.
  return static_cast<TDialogDev*>(
      makeScriptDev(u"TDialogDev"_s, [&](TGuiInterf* screen) { return new TDialogDev(screen, aName); }));
}

} // namespace

const TClassInfo& TDialogDev::ScriptClassInfo()
{
  // Built on the first call, after the parent's description, and kept, so the returned reference
  // stays valid.
  static const TFiledClass filed(
      TClassBuilder<TDialogDev>(u"TDialogDev"_s, u"screens"_s, &TCustomDev::ScriptClassInfo())
          .Factory<&makeForScript>(u"Create(aName: string)"_s)
          .Build());
  return filed.Info;
}
