// Where the script-built screen reads its script and content: the package cache, the content
// download and the application update. Until those are built, a script is the text store's
// "<name>.pas" and the other steps do nothing.
#include "screens/GuiInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/TextManager.h"
#include "core/StrUtils.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

TStringList* TGuiInterf::packageText(const QString& aName) const
{
  if (!fText->Exists(aName))
    return nullptr;
  const bool resourceMode = fText->resourceMode();
  fText->setResourceMode(false);
  TStringList* text = fText->GetItems(aName);
  fText->setResourceMode(resourceMode);
  return text;
}

bool TGuiInterf::LoadSource(const QString& aScriptName, bool aReset)
{
  TCustomInterf::LoadSource(aScriptName, aReset);
  return GetUnitSource(aScriptName, fSource);
}

bool TGuiInterf::GetUnitSource(const QString& aUnitName, QString& aSource)
{
  TStringList* text = packageText(aUnitName + u".pas"_s);
  if (!text)
    return false;
  aSource = text->Text();
  return true;
}

void TGuiInterf::ClearCaches() {}

void TGuiInterf::saveCache() {}

void TGuiInterf::saveDataCache(const QString&) {}

void TGuiInterf::deleteCacheFiles() {}

// Without the content download, the content step ends at once.
void TGuiInterf::loadContent()
{
  SetICS(TInterfaceCreationState::icsDownloaded);
}
