// The download dialog for tests: it records what is shown and lets the test act as the user
// (Cancel, Escape, the close box) while its modal wait serves the virtual main loop.
#pragma once

#include "platform/DownloadDialogView.h"

#include <functional>
#include <vector>

class TNativeControl;
class TVirtualMainLoop;

class THeadlessDownloadDialog : public TDownloadDialogView {
public:
  THeadlessDownloadDialog(TVirtualMainLoop& loop, TNativeControl* owner, TEvents events);

  void setCaption(const QString& caption) override { fCaption = caption; }
  void setCancelCaption(const QString& caption) override { fCancelCaption = caption; }
  void setProgressPosition(int position) override;
  int progressPosition() const override { return fPosition; }
  // Runs the loop's calls at its current time (synchronous calls of workers first) and calls
  // whileModal after each, until a result ends the wait; the clock does not move.
  int showModal() override;
  void endModal(int result) override;

  TNativeControl* owner() const { return fOwner; }
  const QString& caption() const { return fCaption; }
  const QString& cancelCaption() const { return fCancelCaption; }
  // Every position set, in order.
  const std::vector<int>& positions() const { return fPositions; }
  bool modal() const { return fModal; }

  // The user: clicks Cancel; presses a key (Escape presses Cancel, any other key does
  // nothing); clicks the close box (false when the close query kept the dialog open).
  void clickCancel();
  void pressKey(quint16 key);
  bool clickCloseBox();
  // Called on the main thread during the modal wait, again and again: the test acting as the
  // user while the dialog is open.
  std::function<void(THeadlessDownloadDialog&)> whileModal;

private:
  TVirtualMainLoop& fLoop;
  TNativeControl* fOwner;
  TEvents fEvents;
  QString fCaption = QStringLiteral("-");
  QString fCancelCaption;
  int fPosition = 0;
  std::vector<int> fPositions;
  bool fModal = false;
  int fResult = 0;
};
