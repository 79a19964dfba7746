// The main window for tests: a headless form (HeadlessForm.h) with a main panel and the status
// bar's state in memory. It raises onShown when the program shows it, as the Qt window does;
// once closed for good it never shows again.
#pragma once

#include "platform/MainWindowView.h"
#include "platform/headless/HeadlessForm.h"

#include <array>
#include <memory>

class THeadlessMainWindow : public THeadlessForm, public TMainWindowView {
public:
  THeadlessMainWindow(THeadlessGuiPlatform& platform, TMainWindowView::TEvents events);
  ~THeadlessMainWindow() override;

  void setVisible(bool visible) override;

  void minimize() override { fMinimized = true; }
  void bringWindowToFront() override;
  void closeForGood() override;
  TNativeControl& mainPanel() override { return *fMainPanel; }
  void setStatusBarGeometry(const QRect& rect) override { fStatusBar = rect; }
  void setStatusBarFontSize(int points) override { fStatusFontSize = points; }
  int statusPanelWidth(int index) const override { return fPanelWidths[size_t(index)]; }
  void setStatusPanelWidth(int index, int width) override { fPanelWidths[size_t(index)] = width; }
  void setStatusText(int index, const QString& text) override { fTexts[size_t(index)] = text; }
  QString statusText(int index) const override { return fTexts[size_t(index)]; }

  // What the user does (closeByUser and resizeByUser are the form's).
  void clickStatusBar(int x) const;

  QString title() const { return text(); }
  bool minimized() const { return fMinimized; }
  bool closed() const { return fClosed; }
  int broughtToFront() const { return fBroughtToFront; }
  QRect mainPanelGeometry() const { return fMainPanel->bounds(); }
  bool mainPanelVisible() const { return fMainPanel->isVisible(); }
  QRect statusBarGeometry() const { return fStatusBar; }
  int statusBarFontSize() const { return fStatusFontSize; }

private:
  std::unique_ptr<THeadlessNativeControl> fMainPanel;
  QRect fStatusBar;
  std::array<int, kStatusPanelCount> fPanelWidths{};
  std::array<QString, kStatusPanelCount> fTexts;
  int fStatusFontSize = 0;
  int fBroughtToFront = 0;
  bool fMinimized = false;
  bool fClosed = false;
};
