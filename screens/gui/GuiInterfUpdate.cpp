// The application update path of the main screen and the file operations screens offer their
// scripts: a download into the temporary folder and the folder chooser.
//
// Deviations from the installer flow: the service offers installers of another platform, so
// applicationUpdate downloads and starts nothing. It tells the user which version to install
// through the system's packages and ends the program as an update would; init.deletefile is
// never written. InstallerParameters keeps the installer's parameters text, which nothing on
// this platform passes on.
#include "screens/gui/GuiInterf.h"

#include "appcore/CoreGlobals.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "core/FormatText.h"
#include "core/StrUtils.h"
#include "cross_controls/forms/MirvoForm.h"
#include "platform/GuiPlatform.h"
#include "screens/gui/ScreenDownload.h"
#include "screens/gui/ScreenFileNames.h"
#include "scripter/EngineUnlock.h"
#include "scripter/ScriptEngine.h"

using namespace Qt::StringLiterals;

namespace {

// The language key of the box that names the offered version (its one argument).
constexpr QStringView kManualUpdateKey = u"_app_update_manual";
// The language key of the download dialog's caption.
constexpr QStringView kDownloaderCaptionKey = u"downloader";

// A version text as its 32-bit number; 0 for a text that is not four whole numbers (an offer
// from the service never raises).
quint32 versionNumber(const QString& text)
{
  try {
    return quint32(versionToNumber(text));
  } catch (const EConvertError&) {
    return 0;
  }
}

} // namespace

// --- The update path ---

bool TGuiInterf::OfferNewer(const QString& aProgram, const QString& aOffered)
{
  return versionNumber(aProgram) < versionNumber(aOffered);
}

bool TGuiInterf::OfferForcesUpdate(const QString& aProgram, const QString& aOffered)
{
  constexpr quint32 kMajorMinorMask = 0xFFFF0000u;
  return (versionNumber(aProgram) & kMajorMinorMask) < (versionNumber(aOffered) & kMajorMinorMask);
}

bool TGuiInterf::updateForced()
{
  return Updater.Exists && OfferForcesUpdate(AppVersion, Updater.version);
}

void TGuiInterf::clearUpdater()
{
  Updater = TUpdater();
}

void TGuiInterf::startUpdater()
{
  // 1.
  SetIWM(TInterfaceWorkingMode::iwmOffline);
  // 2.
  saveCache();
  if (fDataCachePending)
    saveDataCache(fLastData);
  // 3.
  Start(kUpdaterScriptName.toString());
}

bool TGuiInterf::applicationUpdateExists() const
{
  return IWM() == TInterfaceWorkingMode::iwmOnline && isMWNDTS() && Updater.Exists
         && OfferNewer(AppVersion, Updater.version);
}

void TGuiInterf::applicationUpdate()
{
  // 1. The offer is taken once.
  if (!Updater.Exists)
    return;
  Updater.Exists = false;
  // 2. The user installs the offered version through the system's packages.
  showMessage(FormatText(LangGet(kManualUpdateKey.toString()), {TVariant(Updater.version)}));
  // 3. The program ends as after an update.
  if (TGuiInterf* main = mainScreen())
    main->Close(false);
}

QString TGuiInterf::InstallerParameters(bool aNoSilent, const QString& aProgramDir)
{
  const QString folder = u"/DIR=\""_s + getParentDir(aProgramDir) + u'"';
  // TUpdateQuirk::NoSilentAsksForTheSilentInstall
  return aNoSilent ? u"/SILENT "_s + folder : folder;
}

// --- The scripts' file operations ---

void TGuiInterf::downloadfile(TScriptFunc* aProc, const QString& aUrl, const QString& aFileName)
{
  // 1.
  if (!aProc)
    return;
  TScriptFuncSlot proc;
  proc.Bind(aProc);
  // 2.
  const QString target = downloadTarget(aFileName.isEmpty() ? urlFileName(aUrl) : tempFileName(aFileName), aUrl);
  if (target.isEmpty())
    return;
  // 3. 4. The windows stay hidden while the dialog runs; closing the screen meanwhile cancels
  // the download and may free the screen.
  TScreenDownloadRequest request;
  request.owner = Form();
  request.hsh.url = aUrl;
  request.fileName = target;
  request.caption = kDownloaderCaptionKey.toString();
  request.engine = Scripter() ? &Scripter()->Engine() : nullptr;
  const TLiveRef<TGuiInterf> self(this);
  if (!isMWNDTS())
    Hide();
  if (TGuiInterf* main = mainScreen())
    main->Hide();
  if (runDownloadDialog(request) != mrOk || !self.get() || Destroyed())
    return;
  // 5.
  proc({TVariant(target)});
  if (self.get() && !Destroyed() && ScreenForm())
    ScreenForm()->Show();
}

void TGuiInterf::selectdirectory(TScriptFunc* aProc, const QString& aCaption, const QString& aFolder)
{
  // 1.
  if (!aProc)
    return;
  TScriptFuncSlot proc;
  proc.Bind(aProc);
  // 2. The calling engine's lock is let go while the chooser is open.
  QString folder;
  {
    const TEngineUnlock unlock(Scripter() ? &Scripter()->Engine() : nullptr);
    folder = TGuiPlatform::installed()->desktopDialogs().chooseFolder(aCaption, aFolder, Form());
  }
  // 3.
  if (!folder.isEmpty())
    proc({TVariant(folder)});
}
