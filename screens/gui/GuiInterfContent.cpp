// The screen's content package, the zip archive of its sounds and pictures: its download (the
// state step icsInitialized), the checks of the downloaded file, and its unpacking into the
// content folder, where the sound and image stores look first.
//
// Deviations, each the safe form of the classic steps:
//  - Before anything is extracted, the downloaded file must have the package's size, CRC-32
//    and MD5; a file that differs counts as a failed download (deleted, the step gives up).
//  - The names of the content folder and of the downloaded file are checked before any path is
//    built (ScreenFileNames.h); a refused name downloads nothing.
//  - The archive is extracted with the content budget (ContentPackage.h) into a hidden sibling
//    folder, which takes the content folder's place only once complete; the hash file follows.
//  - A refused or damaged archive fails at once; only a failure of the file system is tried
//    again, as delayed steps that the screen owns (dropped with it), never by sleeping on the
//    main thread.
#include "screens/gui/GuiInterf.h"

#include "appcore/CoreGlobals.h"
#include "core/Dirs.h"
#include "core/FileWrite.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "media/AudioManager.h"
#include "media/ImageManager.h"
#include "net/Request.h"
#include "platform/GuiPlatform.h"
#include "screens/gui/ContentPackage.h"
#include "screens/gui/ScreenDownload.h"
#include "screens/gui/ScreenFileNames.h"
#include "screens/package_text/PackageText.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

using S = TInterfaceCreationState;

// The hidden folder beside the content folder that an archive is extracted into. Its leading
// "." is refused in every screen's file name, so it never is another screen's content folder.
QString unpackingFolder(const QString& contentDir)
{
  const QFileInfo info(contentDir);
  return info.path() + u"/."_s + info.fileName() + u".unpacking"_s;
}

} // namespace

void TGuiInterf::loadContent()
{
  // 1.
  if (OpenDownloadDialog) {
    writeLog(u"Screen "_s + fullID() + u": another download is open, the content package is not downloaded"_s);
    giveUpContent();
    return;
  }
  // 2.
  setStateDirectly(S::icsDownloading);
  const QString target =
      screenFileName(Id()).isEmpty() ? QString() : downloadTarget(urlFileName(fContent.url), fContent.url);
  if (target.isEmpty()) {
    writeLog(u"Screen "_s + fullID() + u": the content package is not downloaded\r"_s + fContent.url);
    giveUpContent();
    return;
  }
  if (const QDir folder(fContentDir); folder.exists() && folder.isEmpty())
    QDir().rmdir(fContentDir);
  // 3.
  TScreenDownloadRequest request;
  request.owner = Form();
  request.hsh = fContent;
  request.fileName = target;
  if (!isMWNDTS())
    Hide();
  if (TGuiInterf* main = mainScreen())
    main->Hide();
  const int result = runDownloadDialog(request);
  // 4.
  if (isMWNDTS())
    forgetFriendList();
  // 5.
  QString fault = result == mrOk ? contentFileMismatch(target, fContent) : u"The download failed or was cancelled"_s;
  if (fault.isEmpty()) {
    unpackContent(target);
  } else {
    writeLog(u"Screen "_s + fullID() + u": "_s + fault + u'\r' + fContent.url);
    deleteFile(target);
    giveUpContent();
  }
  // 6.
  fAudio->Clear();
}

void TGuiInterf::giveUpContent()
{
  if (!isMWNDTS()) {
    Close(false);
    return;
  }
  if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest); thread && thread->signedIn())
    Logout();
}

void TGuiInterf::unpackContent(const QString& aFile)
{
  unpackAttempt(aFile, 1);
}

void TGuiInterf::unpackAttempt(const QString& aFile, int aAttempt)
{
  try {
    // 1, 2. Only the file system's failures are tried again, later, leaving the loop free.
    const TUnzipResult result = extractContent(aFile);
    if (result == TUnzipResult::FileSystem && aAttempt < kContentUnpackAttempts) {
      fUnpackingFile = aFile;
      TGuiPlatform::installed()->mainLoop().postDelayed(
          static_cast<TCustomInterf*>(this), kContentRetryMs, [this, aFile, aAttempt] {
            if (!DestroyedFlag())
              unpackAttempt(aFile, aAttempt + 1);
          });
      return;
    }
    contentUnpacked(aFile, result == TUnzipResult::Extracted);
  } catch (const std::exception& e) {
    // 6.
    writeLog(u"Screen "_s + fullID() + u": "_s + QString::fromUtf8(e.what()));
    Close(false);
  }
}

TUnzipResult TGuiInterf::extractContent(const QString& aFile)
{
  if (screenFileName(Id()).isEmpty())
    return TUnzipResult::Refused;
  const QString unpacking = unpackingFolder(fContentDir);
  const auto fileSystemFailed = [&](const QString& what) {
    writeLog(u"Screen "_s + fullID() + u": "_s + what);
    deleteDirectory(unpacking);
    return TUnzipResult::FileSystem;
  };
  // What an earlier attempt or run left beside the content folder goes first.
  if (!QDir().mkpath(QFileInfo(fContentDir).path()) || !deleteDirectory(unpacking))
    return fileSystemFailed(u"the content folder cannot be prepared\r"_s + unpacking);
  const TUnzipResult result = unzipArchive(aFile, unpacking, kContentBudget);
  if (result != TUnzipResult::Extracted) {
    deleteDirectory(unpacking);
    return result;
  }
  // The complete package takes the old one's place, then its hash file is written.
  if (!deleteDirectory(fContentDir) || !QDir().rename(unpacking, fContentDir))
    return fileSystemFailed(u"the content folder cannot be replaced\r"_s + fContentDir);
  try {
    writeFileAtomically(fContentDir + u'/' + QString::fromUtf16(kContentHashFileName),
                        contentHashFileText(fContent.size, fContent.crc32, fContent.md5),
                        TFileAccess::Shared);
  } catch (const EFileWriteError& e) {
    return fileSystemFailed(e.message());
  }
  return TUnzipResult::Extracted;
}

void TGuiInterf::contentUnpacked(const QString& aFile, bool aWithContent)
{
  // 4. Without content, the next request reports "*" as the content hash.
  fUnpackingFile.clear();
  deleteFile(aFile);
  if (!aWithContent)
    deleteDirectory(fContentDir);
  // 5.
  if (fRestarting && GetinterfInitialized()) {
    fAudio->Clear();
    fImage->Clear();
    fRestartPending = false;
    fWindowShown = false;
    setStateDirectly(S::icsDone);
    Restart();
  } else {
    SetICS(S::icsDownloaded);
  }
  // Sounds load again from the new content (also when the unpacking ended after the step).
  fAudio->Clear();
}
