// The modal download dialog as screens run it: see ScreenDownload.h.
#include "screens/ScreenDownload.h"

#include "appcore/CoreGlobals.h"
#include "net/DownloaderForm.h"

#include <memory>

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
