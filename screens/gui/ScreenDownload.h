// The modal download dialog as screens run it: the content download, the application update
// and the scripts' file downloads all go through runDownloadDialog, which tests replace.
// Main thread only.
#pragma once

#include "net/DownloaderThread.h" // THSH, mrOk, mrCancel

#include <QString>

#include <functional>

class THtScriptParser;
class TNativeControl;

// One download as a screen asks for it.
struct TScreenDownloadRequest {
  TNativeControl* owner = nullptr;   // the window the dialog is modal over; nullptr: none
  THSH hsh;                          // what to download (url; size as a cap when not 0)
  QString fileName;                  // the full path of the target file
  QString caption;                   // the dialog's caption; empty: the synchronizer's caption
  THtScriptParser* engine = nullptr; // a script that waits meanwhile lets its lock go
};

// Runs the download dialog modally and gives its result (mrOk when the file arrived,
// mrCancel otherwise). While it runs, the dialog is the program's open download dialog
// (OpenDownloadDialog, with owner as OpenDownloadDialogOwner), so closing the owner's screen
// cancels it; both are cleared before it returns.
int runDownloadDialog(const TScreenDownloadRequest& request);

// The full path of a download named name directly in the temporary folder (made when missing),
// with an earlier entry of that name removed; empty, logged, when the name is empty (refused by
// tempFileName or urlFileName) or the place cannot be had: no temporary folder, or an entry of
// that name that stays (a folder, a link left dangling), which is never written through.
QString downloadTarget(const QString& name, const QString& url);

// Tests: the function that runs downloads in place of the dialog (an empty one brings the
// dialog back). It is called on the main thread with the request and gives the result.
using TScreenDownloadRunner = std::function<int(const TScreenDownloadRequest&)>;
void setScreenDownloadRunner(TScreenDownloadRunner runner);
