// The recording download dialog: see HeadlessDownloadDialog.h.
#include "platform/headless/HeadlessDownloadDialog.h"

#include "platform/VirtualKeys.h"
#include "platform/headless/VirtualMainLoop.h"

// Runs a modal dialog without a screen: showModal serves the loop until endModal stores a non-zero
// result, while the whileModal hook can act as the user through the click and key methods, which
// call the events given here.
THeadlessDownloadDialog::THeadlessDownloadDialog(TVirtualMainLoop& loop, TNativeControl* owner, TEvents events)
    : fLoop(loop), fOwner(owner), fEvents(std::move(events))
{}

void THeadlessDownloadDialog::setProgressPosition(int position)
{
  fPosition = position;
  fPositions.push_back(position);
}

int THeadlessDownloadDialog::showModal()
{
  fModal = true;
  while (fResult == 0) {
    fLoop.drain();
    fLoop.waitServing([this] {
      if (fResult == 0 && whileModal)
        whileModal(*this);
      return fResult != 0 || fLoop.hasImmediateWork();
    });
  }
  fModal = false;
  // Clears the result, or the next showModal would return at once.
  return std::exchange(fResult, 0);
}

void THeadlessDownloadDialog::endModal(int result)
{
  fResult = result;
}

void THeadlessDownloadDialog::clickCancel()
{
  if (fEvents.onCancelClick)
    fEvents.onCancelClick();
}

void THeadlessDownloadDialog::pressKey(quint16 key)
{
  if (key == kVkEscape)
    clickCancel();
}

bool THeadlessDownloadDialog::clickCloseBox()
{
  // Without a handler, or with one that leaves this unchanged, the dialog closes.
  bool canClose = true;
  if (fEvents.onCloseQuery)
    fEvents.onCloseQuery(canClose);
  if (canClose)
    endModal(kCloseResult);
  return canClose;
}
