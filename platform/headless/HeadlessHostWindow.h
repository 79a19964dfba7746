// The host window and the scroll box for tests: their state in memory. A paint is what the
// desktop would do when the window needs painting, recorded as text lines; a scroll into view
// is recorded with the repaint that follows it. A host window's colour starts as
// kDefaultControlColor (the desktop's window colour), as on Qt.
#pragma once

#include "platform/NativeHostWindow.h"
#include "platform/NativeScrollBox.h"
#include "platform/headless/HeadlessContainerControl_p.h"

#include <QStringList>

class THeadlessHostWindow : public THeadlessContainerControl<TNativeHostWindow> {
public:
  explicit THeadlessHostWindow(THeadlessGuiPlatform& platform);

  void setBounds(const QRect& bounds) override;
  int inset() const override { return hostInset(); }
  bool hasKeptBuffer() const override { return fKeptBuffer.isValid(); }
  void repaint() override { ++fRepaints; }
  // The kept buffer's size (invalid while there is none).
  QSize keptBufferSize() const { return fKeptBuffer; }

  // Paints the window: its own colour over the client rectangle unless the parent's
  // background shows, then the paint hook. The canvas's operations as lines
  // ("fill 0,0 100x50 #0000ff", "text 2,2 Score #000000").
  QStringList paint();
  // Times the window was repainted because its background, its inset or what its paint hook
  // draws changed.
  int repaints() const { return fRepaints; }

protected:
  TNativeControl& nativeControl() override { return *this; }
  std::vector<TNativeControl*> nativeChildren() const override;
  void freeKeptBuffer() override { fKeptBuffer = QSize(); }
  void backgroundChanged() override { ++fRepaints; }
  void insetChanged() override { ++fRepaints; }

private:
  QSize fKeptBuffer;
  int fRepaints = 0;
};

class THeadlessScrollBox : public THeadlessContainerControl<INativeScrollBox> {
public:
  explicit THeadlessScrollBox(THeadlessGuiPlatform& platform);

  bool autoScroll() const override { return fAutoScroll; }
  void setAutoScroll(bool automatic) override { fAutoScroll = automatic; }
  bool horzScrollBarVisible() const override { return fHorzBar; }
  void setHorzScrollBarVisible(bool visible) override { fHorzBar = visible; }
  bool vertScrollBarVisible() const override { return fVertBar; }
  void setVertScrollBarVisible(bool visible) override { fVertBar = visible; }
  int vertScrollBarSize() const override { return fVertBarSize; }
  void setVertScrollBarSize(int size) override { fVertBarSize = size; }
  void scrollInView(TNativeControl& child) override;

  // The children scrolled into view so far, by component name, each followed by "repaint".
  const QStringList& scrolls() const { return fScrolls; }

private:
  bool fAutoScroll = true;
  bool fHorzBar = false;
  bool fVertBar = false;
  int fVertBarSize = 0;
  QStringList fScrolls;
};
