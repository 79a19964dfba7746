// TDownloaderForm: see DownloaderForm.h.
#include "net/DownloaderForm.h"

#include "net/NetServiceSettings.h"
#include "platform/GuiPlatform.h"
#include "scripter/EngineUnlock.h"

// Ties a modal window to one download on a worker thread. The two share a flags object that
// carries cancel and stop requests; progress and the result come back as calls on the main thread.
// The download starts last because those calls use fView.
TDownloaderForm::TDownloaderForm(TNativeControl* owner,
                                 const THSH& hsh,
                                 const QString& fileName,
                                 const QString& caption)
    : fHSH(hsh), fFlags(std::make_shared<TDownloadFlags>())
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  Q_ASSERT_X(platform && platform->mainLoop().isMainThread(), "TDownloaderForm", "main thread only");
  MainLoop& loop = platform->mainLoop();
  TDownloadDialogView::TEvents events;
  events.onCancelClick = [this] { bCancelClick(); };
  events.onCloseQuery = [this](bool& canClose) { canClose = FormCloseQuery(); };
  fView = platform->createDownloadDialog(owner, std::move(events));
  const TGlobalLanguage language(loop);
  fView->setCaption(language.text(caption.isEmpty() ? QString::fromUtf16(kCaptionKey) : caption));
  fView->setCancelCaption(language.text(QString::fromUtf16(kCancelKey)));
  TDownloaderThread::start(loop, *this, fFlags, fHSH, fileName);
}

TDownloaderForm::~TDownloaderForm()
{
  // The thread co-owns the flags and tests Stop on the main thread before each call, so none
  // reaches a destroyed form.
  fFlags->Stop = true;
}

int TDownloaderForm::ShowModal(THtScriptParser* engine)
{
  const TEngineUnlock unlocked(engine);
  return fView->showModal();
}

void TDownloaderForm::Cancel()
{
  fFlags->Abort = true;
}

bool TDownloaderForm::FormCloseQuery()
{
  return fFlags->closeQuery();
}

bool TDownloaderForm::Abort() const
{
  return fFlags->Abort;
}

void TDownloaderForm::SetAbort(bool value)
{
  fFlags->Abort = value;
}

bool TDownloaderForm::Finished() const
{
  return fFlags->Finished;
}

void TDownloaderForm::setProgressPosition(int position)
{
  // A whole percentage: 102401 of 409604 bytes gives 25; with an unknown total no call comes.
  fView->setProgressPosition(position);
}

void TDownloaderForm::setModalResult(int result)
{
  // With Abort still false, the result is dropped and the download cancelled instead.
  if (FormCloseQuery())
    fView->endModal(result);
}
