// The main window for tests: keeps its state in memory and raises the shell's events in the
// order the Qt window does (shown after show(), hidden after hide() or close()).
#pragma once

#include "platform/MainWindowView.h"

#include <array>

class THeadlessMainWindow : public TMainWindowView {
public:
  // The client size a new window has.
  static constexpr QSize kDefaultSize{640, 480};

  explicit THeadlessMainWindow(TEvents events) : fEvents(std::move(events)) { fPanelWidths.fill(kStatusPanelWidth); }

  void show() override { setVisible(true); }
  void hide() override { setVisible(false); }
  void minimize() override { fMinimized = true; }
  void bringToFront() override
  {
    fMinimized = false;
    ++fBroughtToFront;
    setVisible(true);
  }
  bool isVisible() const override { return fVisible; }
  void close() override
  {
    fClosed = true;
    setVisible(false);
  }

  void setTitle(const QString& title) override { fTitle = title; }
  QString title() const override { return fTitle; }
  QSize clientSize() const override { return fSize; }

  void setMainPanelGeometry(const QRect& rect) override { fMainPanel = rect; }
  void setMainPanelVisible(bool visible) override { fMainPanelVisible = visible; }
  void setStatusBarGeometry(const QRect& rect) override { fStatusBar = rect; }
  void setStatusBarFontSize(int points) override { fStatusFontSize = points; }
  int statusPanelWidth(int index) const override { return fPanelWidths[size_t(index)]; }
  void setStatusPanelWidth(int index, int width) override { fPanelWidths[size_t(index)] = width; }
  void setStatusText(int index, const QString& text) override { fTexts[size_t(index)] = text; }
  QString statusText(int index) const override { return fTexts[size_t(index)]; }

  // What the user does.
  void clickStatusBar(int x) const
  {
    if (fEvents.onStatusBarClick)
      fEvents.onStatusBarClick(x);
  }
  void closeByUser() const
  {
    if (fEvents.onCloseQuery)
      fEvents.onCloseQuery();
  }
  void resizeByUser(QSize size)
  {
    fSize = size;
    if (fEvents.onResized)
      fEvents.onResized();
  }

  bool minimized() const { return fMinimized; }
  bool closed() const { return fClosed; }
  int broughtToFront() const { return fBroughtToFront; }
  QRect mainPanelGeometry() const { return fMainPanel; }
  bool mainPanelVisible() const { return fMainPanelVisible; }
  QRect statusBarGeometry() const { return fStatusBar; }
  int statusBarFontSize() const { return fStatusFontSize; }

private:
  void setVisible(bool visible)
  {
    if (visible == fVisible || (visible && fClosed))
      return;
    fVisible = visible;
    const auto& event = visible ? fEvents.onShown : fEvents.onHidden;
    if (event)
      event();
  }

  TEvents fEvents;
  QString fTitle;
  QSize fSize = kDefaultSize;
  QRect fMainPanel, fStatusBar;
  std::array<int, kStatusPanelCount> fPanelWidths{};
  std::array<QString, kStatusPanelCount> fTexts;
  int fStatusFontSize = 0;
  int fBroughtToFront = 0;
  bool fVisible = false;
  bool fMinimized = false;
  bool fClosed = false;
  bool fMainPanelVisible = true;
};
