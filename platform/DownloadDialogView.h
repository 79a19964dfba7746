// The download dialog as the download's form drives it: a small window, modal to its owner,
// with a progress bar and a Cancel button that Escape presses. The form decides what Cancel
// and the close box do; the view shows, waits and reports. Main thread only.
#pragma once

#include <QSize>
#include <QString>

#include <functional>

class TDownloadDialogView {
public:
  // The client area, and where its two controls lie in it (a progress bar above a button). The
  // area is tall enough for the whole button with the bar's 4-pixel margin below it: a height
  // of 41 cut the button's lower 9 pixels off.
  static constexpr QSize kClientSize{144, 54};
  static constexpr int kProgressLeft = 25, kProgressTop = 4, kProgressWidth = 110, kProgressHeight = 17;
  static constexpr int kCancelLeft = 50, kCancelTop = 25, kCancelWidth = 60, kCancelHeight = 25;
  // The progress bar's range is 0 to this.
  static constexpr int kProgressMaximum = 100;

  struct TEvents {
    // Cancel was pressed (clicked, or Escape anywhere in the dialog).
    std::function<void()> onCancelClick;
    // The user asked to close the dialog (its close box); `canClose` starts true, false keeps
    // it open. A close that goes ahead ends the modal wait with kCloseResult.
    std::function<void(bool& canClose)> onCloseQuery;
  };

  // The modal result of a close by the close box (the cancel result of a form).
  static constexpr int kCloseResult = 2;

  TDownloadDialogView() = default;
  TDownloadDialogView(const TDownloadDialogView&) = delete;
  TDownloadDialogView& operator=(const TDownloadDialogView&) = delete;
  virtual ~TDownloadDialogView() = default;

  virtual void setCaption(const QString& caption) = 0;
  virtual void setCancelCaption(const QString& caption) = 0;
  // 0 to kProgressMaximum.
  virtual void setProgressPosition(int position) = 0;
  virtual int progressPosition() const = 0;

  // Shows the dialog modal to its owner and waits, serving the main loop, until endModal()
  // or a close; gives the modal result and hides the dialog. A result given before the call
  // comes back at once.
  virtual int showModal() = 0;
  // Ends the modal wait (now or, before it started, as soon as it starts) with a result
  // other than 0.
  virtual void endModal(int result) = 0;
};
