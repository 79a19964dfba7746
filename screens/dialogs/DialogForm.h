// TDialogForm, the window of a dialog screen: the base window (MirvoForm.h) with a main panel,
// the container of the dialog's controls, above a status bar of one panel, and a balloon hint.
// The status bar sits in a bottom strip of kStatusBarHeight pixels that stays reserved while
// the bar is hidden (it is hidden at start and shows while it has a text).
//
// Main thread only.
#pragma once

#include "cross_controls/forms/MirvoForm.h"
#include "platform/NativeControl.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class TDialogForm : public TMirvoForm {
public:
  // The height of the status strip at the bottom of the client area.
  static constexpr int kStatusBarHeight = 19;
  // The width of the status bar's one panel.
  static constexpr int kStatusPanelWidth = 50;
  // How long the balloon hint stays, in milliseconds.
  static constexpr int kBalloonHideMs = 5000;

  // A status-bar mouse notification: button, shift state, position in the bar.
  using TStatusMouseEvent = std::function<void(TNativeMouseButton, TShiftState, int, int)>;

  TDialogForm();
  ~TDialogForm() override;

  // The main panel.
  TNativeControl* Container() const override;
  // The base window's realign, then the main panel above the status strip and the status bar
  // in it.
  void Realign() override;

  // The text of the status bar's one panel.
  QString StatusText() const;
  void SetStatusText(const QString& aText);
  bool StatusBarVisible() const;
  void SetStatusBarVisible(bool aValue);
  // The status bar's mouse-down and mouse-up (empty: none).
  void SetStatusBarMouseEvents(TStatusMouseEvent aOnDown, TStatusMouseEvent aOnUp);
  // Shows aText in the balloon hint at aAt (client coordinates) for kBalloonHideMs.
  void ShowBalloonHint(const QString& aText, const QPoint& aAt);

protected:
  // The status bar, for windows that lay their parts out in their own way.
  TNativeControl& StatusBarControl() const;

private:
  struct TParts;
  std::unique_ptr<TParts> fParts;
};
