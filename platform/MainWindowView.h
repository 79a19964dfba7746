// The main window as the shell drives it: a screen's form (NativeForm.h) whose client area
// holds a main panel that hosts the main screen's controls above a status bar of panels. The
// shell sets the geometry of both parts (its layout pass); the window reports its shows and
// the clicks on its status bar. Both backends mix this class into their native form, so the
// form's own notifications (close query, hide, resize, activation, keys) are the base
// window's as for every screen window.
//
// Main thread only.
#pragma once

#include <QRect>
#include <QString>

#include <functional>

class TNativeControl;

class TMainWindowView {
public:
  // Number of status-bar panels and the width each starts with, in pixels.
  static constexpr int kStatusPanelCount = 3;
  static constexpr int kStatusPanelWidth = 50;

  struct TEvents {
    // The program showed the window (a restore from minimised is not a show).
    std::function<void()> onShown;
    // A click on the status bar at horizontal position x of its client area.
    std::function<void(int x)> onStatusBarClick;
  };

  explicit TMainWindowView(TEvents events) : fMainEvents(std::move(events)) {}
  TMainWindowView(const TMainWindowView&) = delete;
  TMainWindowView& operator=(const TMainWindowView&) = delete;
  virtual ~TMainWindowView();

  virtual void minimize() = 0;
  // Shows the window when it is hidden or minimised and brings it to the foreground.
  virtual void bringWindowToFront() = 0;
  // Hides the window for good once its form has closed, without a close query.
  virtual void closeForGood() = 0;

  // The main panel: a native panel of the form (component name "MainPanel"), the container
  // of the main screen's controls.
  virtual TNativeControl& mainPanel() = 0;
  virtual void setStatusBarGeometry(const QRect& rect) = 0;
  virtual void setStatusBarFontSize(int points) = 0;
  virtual int statusPanelWidth(int index) const = 0;
  virtual void setStatusPanelWidth(int index, int width) = 0;
  virtual void setStatusText(int index, const QString& text) = 0;
  virtual QString statusText(int index) const = 0;

protected:
  const TEvents& mainEvents() const { return fMainEvents; }

private:
  TEvents fMainEvents;
};

// The main window a native control is; nullptr for every other control and for nullptr.
TMainWindowView* mainWindowViewOf(TNativeControl* control);
