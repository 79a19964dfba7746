// TDownloaderForm: the download dialog. Its window (the platform's download dialog, modal to
// its owner) shows the progress of one download and carries the cancel request to the
// download's thread (TDownloaderThread), whose result ends the modal wait: mrOk when the file
// arrived, mrCancel otherwise. Main thread only.
//
// Decisions:
// - The close box follows FormCloseQuery: a first attempt only requests the cancel, a second
//   closes the window (mrCancel).
// - A result the thread sets before ShowModal (a download done at once) ends ShowModal at once
//   instead of being lost.
#pragma once

#include "net/DownloaderThread.h"

#include <QString>

#include <memory>

class TDownloadDialogView;
class TGuiPlatform;
class THtScriptParser;
class TNativeControl;

class TDownloaderForm : public IDownloadView {
public:
  // The language keys of the window's caption (when the creator gives none) and of Cancel.
  static constexpr char16_t kCaptionKey[] = u"_app_synchronizer";
  static constexpr char16_t kCancelKey[] = u"_app_cancel";

  // Creates the window on the installed platform, modal to owner (a form's native control, or
  // nullptr), with the translation of caption (of kCaptionKey when it is empty) and of
  // kCancelKey, and starts the download of hsh.url into fileName at once.
  TDownloaderForm(TNativeControl* owner, const THSH& hsh, const QString& fileName, const QString& caption);
  // FormDestroy: a running download is asked to stop; it sets no result and touches the form
  // no more.
  ~TDownloaderForm() override;
  TDownloaderForm(const TDownloaderForm&) = delete;
  TDownloaderForm& operator=(const TDownloaderForm&) = delete;

  // Shows the window until the download ends or the user closes it; the modal result. A script
  // that waits here (on engine; nullptr for none) lets its engine's lock go meanwhile.
  int ShowModal(THtScriptParser* engine = nullptr);

  // A cancel request: the download stops at once and the window closes with mrCancel.
  void Cancel();
  void bCancelClick() { Cancel(); }
  // Whether the window may close: only when a cancel was requested before; in every case a
  // cancel is requested afterwards.
  bool FormCloseQuery();

  bool Abort() const;
  void SetAbort(bool value);
  // The download has set its result or ended.
  bool Finished() const;
  const THSH& HSH() const { return fHSH; }
  TDownloadDialogView& view() { return *fView; }

  // IDownloadView: the download's steps on the main thread.
  void setProgressPosition(int position) override;
  // Ends the modal wait with result, through the close query as a form's modal result does
  // (the download requests the cancel just before, so the query allows it).
  void setModalResult(int result) override;

private:
  const THSH fHSH;
  const std::shared_ptr<TDownloadFlags> fFlags;
  std::unique_ptr<TDownloadDialogView> fView;
};
