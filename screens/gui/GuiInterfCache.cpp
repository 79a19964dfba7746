// Where the script-built screen reads its script: the package request and its reply, the
// package and data caches under Dirs.Cache, and the script and unit texts of the text store.
// The content download is in GuiInterfContent.cpp, the application update in GuiInterfUpdate.cpp.
//
// Deviations, each for a fault of the classic cache:
//  - A cache that cannot be read or unpacked (a damaged file, a header count that is no whole
//    number) counts as no cache: the screen's cache files are deleted and "*" is reported,
//    where the unpack error escaped from the screen's creation.
//  - In a reply from the service, a header count that is no whole number ends the unpack
//    there (the entries before it are kept), is logged, and that package is not cached.
//  - A sign-in token line ("$sc$") is taken out of the data text before onSaveCacheData sees
//    it and before the data cache is written: a token never lies in a cache.
//  - A screen identifier or uniqueID that screenFileName refuses reads and writes no cache.
#include "screens/gui/GuiInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/ShellHelpers.h"
#include "appcore/TextManager.h"
#include "core/Dirs.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/Log.h"
#include "core/StrUtils.h"
#include "core/VariantUtils.h"
#include "core/Zlib.h"
#include "media/AudioManager.h"
#include "media/ImageManager.h"
#include "net/ReplyMeta.h"
#include "net/Request.h"
#include "net/User.h"
#include "screens/gui/ScreenFileNames.h"
#include "screens/package_text/PackageText.h"
#include "scripter/lib/ScriptStringList.h"

#include <QDir>
#include <QFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using S = TInterfaceCreationState;

// The extensions of the package cache and the data cache files.
constexpr QStringView kPackageCacheExt = u".cin";
constexpr QStringView kDataCacheExt = u".cda";
// The id the cache's own completion call carries.
constexpr QStringView kCacheRequestId = u"cache/get";
// The method of the package request.
constexpr QStringView kPackageMethod = u"get";

TRequest* networkThread()
{
  return dynamic_cast<TRequest*>(GlobalRequest);
}

// The folder of the current login's and language's caches.
QString cacheFolder(const QString& folderName)
{
  return Dirs.Cache + u'/' + folderName;
}

// The meta lines read out of the text by the network thread's reader, or by the plain reader
// without a thread.
void readMeta(QString& text, bool saveToken)
{
  if (TRequest* thread = networkThread())
    thread->StripReplyMeta(text, saveToken);
  else
    StripReplyMeta(text, false, nullptr);
}

void removeFile(const QString& path)
{
  if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path))
    writeLog(u"Cannot delete the cache file "_s + path);
}

void writeCacheFile(const QString& path, const QString& text)
{
  if (!QDir().mkpath(QFileInfo(path).path())) {
    writeLog(u"Cannot create the cache folder of "_s + path);
    return;
  }
  try {
    writeFileAtomically(path, cacheFileBytes(text), TFileAccess::Private);
  } catch (const EFileWriteError& e) {
    writeLog(e.message());
  }
}

} // namespace

bool TGuiInterf::cacheLoginAllowed()
{
  const TRequest* thread = networkThread();
  if (!thread)
    return false;
  const QString login = thread->Login();
  return !login.isEmpty() && login == LastAuth && !thread->isSharedLogin(login);
}

// --- File names ---

QString TGuiInterf::cacheFile(const QString& aName, QStringView aExt) const
{
  const QString name = screenFileName(aName);
  if (name.isEmpty()) {
    writeLog(u"Screen "_s + fullID() + u": no cache for the name \""_s + aName + u'"');
    return {};
  }
  return cacheFolder(getCacheFolderName(QString())) + u'/' + name + aExt;
}

QString TGuiInterf::PackagePath(const QString& aId)
{
  QString path = aId;
  path.replace(u'_', u'/');
  return path;
}

// --- The package request and its reply ---

bool TGuiInterf::SendPackageRequest(const QString& path, const TVariantDynArray& params)
{
  TRequest* thread = networkThread();
  if (!thread || !thread->requestQueue())
    return false;
  return QueuePackageRequest(
      path, params, loadCache(scriptName()), [this](QString& reply) { ParsePackageReply(reply); });
}

bool TGuiInterf::QueuePackageRequest(const QString& path,
                                     const TVariantDynArray& params,
                                     const QString& hash,
                                     std::function<void(QString&)> onReply,
                                     TRequestEvent onDone)
{
  TRequest* thread = networkThread();
  TRequestQueue* queue = thread ? thread->requestQueue() : nullptr;
  if (!queue)
    return false;
  TVariantDynArray texts;
  texts.reserve(params.size());
  for (const TVariant& param : params)
    texts.push_back(TVariant(varToStrEscaped(param, true)));
  // The callbacks run only while the screen's owner key is live: never after it was freed.
  return queue->QueueRequest(
      this,
      InterfIDNum(),
      [this, onDone = std::move(onDone)](TRequestStatus rs, const QString& id, const QString& reply) {
        if (onDone)
          onDone(rs, id, reply);
        else
          RequestCompleted(rs, id, reply);
      },
      path,
      kPackageMethod.toString(),
      hash,
      texts,
      std::move(onReply));
}

void TGuiInterf::ParsePackageReply(QString& aReply)
{
  // 1. The meta lines of this reply set the update offer again.
  if (isMWNDTS())
    clearUpdater();
  // 2.
  TPackageReply reply = scanPackageReply(aReply);
  bool isNew = reply.NewPackage;
  if (isNew)
    fScriptLines = std::move(reply.ScriptLines);
  fContent = reply.Content;
  if (reply.ContentHash)
    fContentHash = *reply.ContentHash;
  // 3.
  const QString text = joinPackageLines(reply.DataLines);
  fDataChanged = fDataCacheEnabled && text != fLastData;
  Data = text;
  fLastData = text;
  // 4.
  readMeta(Data, true);
  if (auto* user = dynamic_cast<TUser*>(Me))
    AssignUser(*user);
  fDataCachePending = true;
  // 5. The line stays in Data and fLastData.
  if (const std::optional<QString> name = scriptNameLine(reply.DataLines);
      name && !name->isEmpty() && *name != scriptName()) {
    SetscriptName(*name);
    isNew = true;
    fDataChanged = true;
  }
  // 6.
  const bool announced = contentAnnounced(fContent);
  // 7.
  if (isNew) {
    fCacheHash.clear();
    if (fScriptFromCache) {
      fScriptFromCache = false;
      fFreshPackage = fRestarting;
      fRestartPending = true;
      fDataChanged = true;
      InterfCacheEnabled = true;
    } else {
      fRestartPending = false;
      fFreshPackage = true;
    }
    if (!unpackPackage()) {
      writeLog(u"Screen "_s + fullID() + u": the package has a header count that is no whole number; not cached"_s);
      fCacheText.clear();
    }
    if (!fRestarting) {
      if (announced)
        SetICS(S::icsInitialized);
      else if (!fWindowShown)
        SetICS(S::icsDownloaded);
    }
  } else {
    // 8.
    fRestartPending = false;
    if (announced) {
      fRestartPending = true;
      InterfCacheEnabled = true;
      if (!fRestarting)
        SetICS(S::icsInitialized);
    } else {
      fScriptFromCache = !GetinterfInitialized();
    }
  }
  // 9.
  if (fRestarting && fRestartPending && !fWindowShown)
    PrepareWindowNow();
  // A package that brings another script than the one initialised in the window reloads the
  // screen: its announcements wait for the new window (DoInitialized ends the wait).
  if ((isNew || fRestartPending) && scriptName() != fInitializedScript)
    fReloadingPackage = true;
  aReply = Data;
}

bool TGuiInterf::unpackPackage()
{
  const TPackageEntries package = readPackageEntries(fScriptLines);
  const bool resourceMode = fText->resourceMode();
  fText->setResourceMode(false);
  QSet<TStringList*> started;
  for (const TPackageEntry& entry : package.Entries) {
    TStringList* text = fText->GetItems(entry.Name);
    if (!started.contains(text)) {
      started.insert(text);
      text->Clear();
    }
    text->BeginUpdate();
    for (qsizetype i = entry.First; i < entry.First + entry.Count; ++i)
      text->Add(fScriptLines[i]);
    text->EndUpdate();
  }
  fText->setResourceMode(resourceMode);
  fCacheText = std::move(fScriptLines);
  fScriptLines.clear();
  return package.complete();
}

// --- The package cache ---

QString TGuiInterf::loadCache(const QString& aScriptName)
{
  // 1.
  if (!fCacheHash.isEmpty())
    return fCacheHash;
  // 2.
  SetscriptName(aScriptName);
  QString result = kNoCacheHash.toString();
  fScriptFromCache = false;
  const QString folder = getCacheFolderName(QString());
  const QString path = cacheFile(Id(), kPackageCacheExt);
  // 3. A cache that cannot be read is no cache, and goes.
  if (path.isEmpty() || !QFile::exists(path))
    return result;
  QString text;
  try {
    text = cacheFileText(readCappedFile(path, kMaxInflatedSize));
  } catch (const std::exception& e) {
    writeLog(u"Screen "_s + fullID() + u": the package cache cannot be read: "_s + QString::fromUtf8(e.what()));
    dropCache();
    return result;
  }
  fScriptLines = splitTextLines(text);
  // 4.
  if (!text.isEmpty()) {
    result = packageCacheHash(text);
    if (!(GetinterfInitialized() && IWM() == TInterfaceWorkingMode::iwmOnline && folder == fCacheFolder)) {
      // 4.1.
      Data = loadDataCache();
      fLastData = Data;
      readMeta(Data, false);
      if (auto* user = dynamic_cast<TUser*>(Me))
        AssignUser(*user);
      // 4.2.
      QStringList dataLines = splitTextLines(Data);
      if (const std::optional<QString> name = takeScriptNameLine(dataLines); name && !name->isEmpty())
        SetscriptName(*name);
      Data = joinPackageLines(dataLines);
      // 4.3.
      if (!unpackPackage()) {
        writeLog(u"Screen "_s + fullID() + u": the package cache has a header count that is no whole number"_s);
        dropCache();
        return kNoCacheHash.toString();
      }
      // 4.4.
      const QString name = scriptName();
      fScriptFromCache = fText->Exists(name + u".pas"_s) || fText->Exists(name + u".interface.pas"_s)
                         || fText->Exists(u"done.interface.pas"_s) || fText->Exists(u"start.interface.pas"_s);
      if (fScriptFromCache) {
        // 4.5.
        if (GetinterfInitialized())
          fRestartPending = true;
        else if (!Data.isEmpty())
          RequestCompleted(TRequestStatus::rsSuccess, kCacheRequestId.toString(), Data);
        SetICS(S::icsDownloaded);
      } else {
        // 4.6.
        fScriptLines.clear();
        fCacheText.clear();
        fText->Clear();
        result = kNoCacheHash.toString();
      }
    }
  }
  // 5, 6.
  fCacheFolder = folder;
  if (result != kNoCacheHash)
    fCacheHash = result;
  return result;
}

void TGuiInterf::dropCache()
{
  deleteCacheFiles();
  fScriptLines.clear();
  fCacheText.clear();
  fText->Clear();
}

void TGuiInterf::saveCache()
{
  const QString path = cacheFile(Id(), kPackageCacheExt);
  if (path.isEmpty())
    return;
  if (InterfCacheEnabled && !fCacheText.isEmpty() && cacheLoginAllowed()) {
    writeCacheFile(path, joinPackageLines(fCacheText));
    fCacheText.clear();
  } else if (!fDev && !InterfCacheEnabled) {
    removeFile(path);
  }
}

QString TGuiInterf::loadDataCache()
{
  const QString path = cacheFile(GetuniqueID(), kDataCacheExt);
  if (path.isEmpty() || !QFile::exists(path))
    return {};
  try {
    return cacheFileText(readCappedFile(path, kMaxInflatedSize));
  } catch (const std::exception& e) {
    writeLog(u"Screen "_s + fullID() + u": the data cache cannot be read: "_s + QString::fromUtf8(e.what()));
    return {};
  }
}

void TGuiInterf::saveDataCache(const QString& aData)
{
  // 1.
  if (!fDataCacheEnabled || !CoreStarted || !cacheLoginAllowed())
    return;
  const QString path = cacheFile(GetuniqueID(), kDataCacheExt);
  if (path.isEmpty())
    return;
  // 2. The token goes before the handler sees the lines, and again after it.
  QString text = withoutTokenLines(aData);
  if (onSaveCacheData.Assigned()) {
    TStringList lines;
    lines.SetText(text);
    onSaveCacheData(&lines);
    text = withoutTokenLines(lines.Text());
    Data = text;
  }
  // 3.
  if (text.isEmpty())
    removeFile(path);
  else
    writeCacheFile(path, text);
}

void TGuiInterf::deleteCacheFiles()
{
  removeFile(cacheFile(Id(), kPackageCacheExt));
  removeFile(cacheFile(Id(), kDataCacheExt));
}

void TGuiInterf::ClearCaches()
{
  TCustomInterf::ClearCaches();
  deleteCacheFiles();
  fScriptLines.clear();
  fCacheText.clear();
  fCacheHash.clear();
}

void TGuiInterf::runFromCache()
{
  const QString path = cacheFile(Id(), kPackageCacheExt);
  if (path.isEmpty() || !QFile::exists(path))
    return;
  loadCache(scriptName());
  LoadSource(scriptName(), false);
  compileAndRun(true);
}

// --- Script and unit texts ---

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
  // 1.
  TCustomInterf::LoadSource(aScriptName, aReset);
  // 2.
  fAudio->SetSndDir(fContentDir + u"/snd"_s);
  fImage->SetImgDir(fContentDir + u"/img"_s);
  // 3.
  if (IWM() != TInterfaceWorkingMode::iwmOnline)
    fCacheHash.clear();
  // 4, 5. A package's text first; a name no package delivered from the embedded texts.
  const QString name = aScriptName.isEmpty() ? u"main"_s : aScriptName;
  if (TStringList* text = packageText(name + u".pas"_s)) {
    fSource = text->Text();
    return true;
  }
  // 6.
  return false;
}

bool TGuiInterf::GetUnitSource(const QString& aUnitName, QString& aSource)
{
  // 1.
  TStringList* text = packageText(aUnitName + u".pas"_s);
  // 2, 3.
  if (!text) {
    QString name = aUnitName.toLower();
    if (name.startsWith(u"glob_"_s))
      name.replace(0, 5, u".glob/"_s);
    else
      name.replace(u'_', u'/');
    text = packageText(name + u".pas"_s);
  }
  if (!text)
    return false;
  aSource = trimText(text->Text());
  return true;
}
