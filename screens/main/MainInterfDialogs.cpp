// TMainInterf: the dialogs it opens and finds, and whether a dialog's package lies in the
// cache.
//
// A dialog's name becomes a path (its cache files, its development folder), so it is checked
// first: a name that screenFileName refuses without its leading "@" opens nothing (it is
// logged) and has no cache.
#include "appcore/OpenScreenList.h"
#include "core/Log.h"
#include "cross_controls/forms/MirvoForm.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/dialogs/DialogForm.h"
#include "screens/dialogs/DialogInterf.h"
#include "screens/main/MainInterf.h"
#include "screens/main/MainInterf_p.h"

#include <QFile>

using namespace Qt::StringLiterals;

TGuiInterf* TMainInterf::startDialog(const QString& aName, const TVariantDynArray& aParams, int aCount)
{
  assertScreenThread();
  // 1.
  const QString name = NormalizedName(aName);
  if (!main_screen::openingNameAllowed(name)) {
    writeLog(u"No dialog opens under the name \""_s + aName + u'"');
    return nullptr;
  }
  TGuiInterf* open = FindInterfByUniqueID(TDialogInterf::DialogId(name, aParams, aCount));
  // 2.
  if (open && !open->GetinterfInitialized()) {
    PleaseWait();
    return nullptr;
  }
  // 3. A finished dialog that was only hidden comes back.
  TMirvoForm* form = open ? open->ScreenForm() : nullptr;
  if (form && open->ICS() == TInterfaceCreationState::icsDone && !form->Visible()) {
    form->Show();
    if (open != this)
      Hide();
    return nullptr;
  }
  // 4.
  if (open)
    open->SetReplaced(true);
  if (!form || !form->Container())
    form = new TDialogForm();
  // 5.
  return new TDialogInterf(name, form, *form->Container(), aParams, aCount, open);
}

TGuiInterf* TMainInterf::findDialog(const QString& aName, const TVariantDynArray& aParams, int aCount)
{
  assertScreenThread();
  return dynamic_cast<TDialogInterf*>(
      FindInterfByUniqueID(TDialogInterf::DialogId(NormalizedName(aName), aParams, aCount)));
}

bool TMainInterf::cacheDialogExists(const QString& aName, bool aWithData, const QStringList& aParams, int aCount) const
{
  return cacheDialogExists(aName, aWithData, main_screen::textsOf(aParams), aCount);
}

bool TMainInterf::cacheDialogExists(const QString& aName,
                                    bool aWithData,
                                    const TVariantDynArray& aParams,
                                    int aCount) const
{
  // 1. The name as it is given.
  if (!main_screen::openingNameAllowed(aName))
    return false;
  const QString base = TDialogInterf::kIdPrefix + aName;
  const QString package = cacheFile(base, u".cin");
  if (package.isEmpty() || !QFile::exists(package))
    return false;
  if (!aWithData)
    return true;
  // 2, 3.
  const QString withSuffix = base + ParamsSuffix(aParams, aCount);
  return QFile::exists(cacheFile(withSuffix, TDialogInterf::kNoDataCacheExt))
         || QFile::exists(cacheFile(withSuffix, u".cda"));
}

void TMainInterf::openDialog(const QString& aName, const TVariantDynArray& aParams)
{
  startDialog(aName, aParams);
}
