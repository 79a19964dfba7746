// The status bar kind for tests (NativeStatusBar.h): its panels in memory. The user's mouse
// presses on it are the native control's mouseDown and mouseUp.
#pragma once

#include "platform/NativeStatusBar.h"
#include "platform/headless/HeadlessNativeControl.h"

#include <vector>

class THeadlessStatusBar : public THeadlessNativeControl, public INativeStatusBar {
public:
  explicit THeadlessStatusBar(THeadlessGuiPlatform& platform);

  QString text() const override { return panelText(0); }
  void setText(const QString& text) override { setPanelText(0, text); }

  int panelCount() const override { return int(fPanels.size()); }
  void setPanelCount(int count) override;
  int panelWidth(int index) const override { return fPanels.at(size_t(index)).Width; }
  void setPanelWidth(int index, int width) override { fPanels.at(size_t(index)).Width = width; }
  QString panelText(int index) const override { return fPanels.at(size_t(index)).Text; }
  // The bar is named by its first panel, as on the desktop: a new text there is a name change.
  void setPanelText(int index, const QString& text) override;

private:
  struct TPanel {
    int Width = 0;
    QString Text;
  };
  std::vector<TPanel> fPanels{1};
};
