// Status bars over Qt Widgets: the row of sunken text panels that the main window's status bar
// and the status bar kind (NativeStatusBar.h) both show. The panels sit side by side from the
// left at their own widths and take the bar's height; the last one also takes what is left of
// the bar's width, as a desktop status bar's last part reaches its right end (a room's one
// panel of 50 pixels would otherwise cut its text to "Your mov"). They let the mouse through to
// the bar.
//
// Main thread only.
#pragma once

#include "platform/NativeStatusBar.h"
#include "platform/qt/QtNativeControl.h"

#include <QWidget>

#include <vector>

class QLabel;

class TStatusBarWidget : public QWidget {
public:
  // `panelCount` panels (at least one) of `panelWidth` pixels each.
  explicit TStatusBarWidget(int panelCount = 1, int panelWidth = 0, QWidget* parent = nullptr);

  int panelCount() const { return int(fPanels.size()); }
  // New panels have width 0 and no text.
  void setPanelCount(int count);
  QLabel* panel(int index) const { return fPanels.at(size_t(index)); }
  // The width the panel was given (the last panel may show wider).
  int panelWidth(int index) const { return fWidths.at(size_t(index)); }
  void setPanelWidth(int index, int width);

protected:
  void resizeEvent(QResizeEvent*) override { layoutPanels(); }

private:
  QLabel* addPanel(int width);
  void layoutPanels();

  std::vector<QLabel*> fPanels; // children of the bar
  std::vector<int> fWidths;     // each panel's own width
};

// The status bar kind: a status bar widget whose mouse presses are the control's mouse-down
// and mouse-up; it takes no focus and reports the role of a status bar named by its first
// panel's text (accessible/QtAccessibleControl.h).
class TQtStatusBar : public TQtNativeControl, public INativeStatusBar {
public:
  explicit TQtStatusBar(TSpeechOutput& speech);

  QString text() const override { return panelText(0); }
  void setText(const QString& text) override { setPanelText(0, text); }

  int panelCount() const override { return bar().panelCount(); }
  void setPanelCount(int count) override { bar().setPanelCount(count); }
  int panelWidth(int index) const override;
  void setPanelWidth(int index, int width) override { bar().setPanelWidth(index, width); }
  QString panelText(int index) const override;
  void setPanelText(int index, const QString& text) override;

private:
  TStatusBarWidget& bar() const { return *static_cast<TStatusBarWidget*>(widget()); }
};
