// Where the script-built screen reads its script and content: the package cache, the content
// download and the application update. Until those are built, a script is the text store's
// "<name>.pas" and the other steps do nothing.
#include "screens/GuiInterf.h"

#include "appcore/TextManager.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

bool TGuiInterf::LoadSource(const QString& aScriptName, bool aReset)
{
  TCustomInterf::LoadSource(aScriptName, aReset);
  const QString name = aScriptName + u".pas"_s;
  if (!fText->Exists(name))
    return false;
  fSource = fText->GetItems(name)->Text();
  return true;
}

bool TGuiInterf::GetUnitSource(const QString& aUnitName, QString& aSource)
{
  const QString name = aUnitName + u".pas"_s;
  if (!fText->Exists(name))
    return false;
  aSource = fText->GetItems(name)->Text();
  return true;
}

void TGuiInterf::ClearCaches() {}
