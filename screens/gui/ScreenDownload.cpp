// The modal download dialog as screens run it: see ScreenDownload.h.
#include "screens/gui/ScreenDownload.h"

#include "appcore/CoreGlobals.h"
#include "core/Dirs.h"
#include "core/Log.h"
#include "net/DownloaderForm.h"

#include <QFileInfo>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

TScreenDownloadRunner& runnerOverride()
{
  static TScreenDownloadRunner runner;
  return runner;
}

// The dialog stays the open download dialog exactly as long as it lives, even when its modal
// wait raises.
class TOpenDialog {
public:
  explicit TOpenDialog(const TScreenDownloadRequest& request)
      : fDialog(std::make_unique<TDownloaderForm>(request.owner, request.hsh, request.fileName, request.caption))
  {
    OpenDownloadDialog = fDialog.get();
    OpenDownloadDialogOwner = request.owner;
  }
  ~TOpenDialog()
  {
    OpenDownloadDialog = nullptr;
    OpenDownloadDialogOwner = nullptr;
  }
  TOpenDialog(const TOpenDialog&) = delete;
  TOpenDialog& operator=(const TOpenDialog&) = delete;

  TDownloaderForm& dialog() { return *fDialog; }

private:
  std::unique_ptr<TDownloaderForm> fDialog;
};

int runDialog(const TScreenDownloadRequest& request)
{
  TOpenDialog open(request);
  return open.dialog().ShowModal(request.engine);
}

} // namespace

QString downloadTarget(const QString& name, const QString& url)
{
  if (name.isEmpty()) {
    writeLog(u"Download refused, no file name for "_s + url);
    return {};
  }
  if (!makePrivateDirs(Dirs.Temp)) {
    writeLog(u"Download refused, no temporary folder "_s + Dirs.Temp);
    return {};
  }
  const QString target = Dirs.Temp + u'/' + name;
  deleteFile(target);
  // A folder or an entry that stayed is never written through (a link left dangling
  // included).
  const QFileInfo left(target);
  if (left.exists() || left.isSymLink()) {
    writeLog(u"Download refused, cannot replace "_s + target);
    return {};
  }
  return target;
}

int runDownloadDialog(const TScreenDownloadRequest& request)
{
  if (const TScreenDownloadRunner& runner = runnerOverride())
    return runner(request);
  return runDialog(request);
}

void setScreenDownloadRunner(TScreenDownloadRunner runner)
{
  runnerOverride() = std::move(runner);
}
