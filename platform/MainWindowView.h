// The main window as the shell drives it: a main panel that hosts the main screen's controls
// above a status bar of panels. The shell sets the geometry of both parts (its layout pass);
// the window reports what the user does.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class TMainWindowView {
public:
  // Number of status-bar panels and the width each starts with, in pixels.
  static constexpr int kStatusPanelCount = 3;
  static constexpr int kStatusPanelWidth = 50;

  struct TEvents {
    std::function<void()> onShown;
    std::function<void()> onHidden;
    // The user asked to close the window; it stays open, the shell decides.
    std::function<void()> onCloseQuery;
    // A click on the status bar at horizontal position x of its client area.
    std::function<void(int x)> onStatusBarClick;
    // The client area changed its size.
    std::function<void()> onResized;
  };

  virtual ~TMainWindowView();

  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void minimize() = 0;
  // Shows the window when it is hidden or minimised and brings it to the foreground.
  virtual void bringToFront() = 0;
  virtual bool isVisible() const = 0;
  // Closes the window for good, without a close query (onHidden runs when it was visible).
  virtual void close() = 0;

  virtual void setTitle(const QString& title) = 0;
  virtual QString title() const = 0;
  virtual QSize clientSize() const = 0;

  virtual void setMainPanelGeometry(const QRect& rect) = 0;
  virtual void setMainPanelVisible(bool visible) = 0;
  virtual void setStatusBarGeometry(const QRect& rect) = 0;
  virtual void setStatusBarFontSize(int points) = 0;
  virtual int statusPanelWidth(int index) const = 0;
  virtual void setStatusPanelWidth(int index, int width) = 0;
  virtual void setStatusText(int index, const QString& text) = 0;
  virtual QString statusText(int index) const = 0;
};
