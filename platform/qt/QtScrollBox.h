// The scroll box over Qt Widgets: a QScrollArea without frame whose content widget holds the
// native children at their absolute positions. With automatic scrolling the content grows to
// the children's extent (never below the viewport), so what lies beyond the box scrolls into
// reach; without it the content keeps the viewport's size. A bar made visible is always shown
// (the layout keeps room for it); the vertical bar's width can be set. Scrolling a child into
// view repaints the window at once.
//
// Main thread only.
#pragma once

#include "platform/NativeScrollBox.h"
#include "platform/qt/QtContainerControl_p.h"

class QScrollArea;
class QScrollBar;

class TQtScrollBox : public TQtContainerControl<INativeScrollBox> {
public:
  explicit TQtScrollBox(TSpeechOutput& speech);
  // The native children leave the content widget before Qt would free them with it.
  ~TQtScrollBox() override;

  QWidget* childArea() const override { return fContent; }
  quint32 backgroundColor() const override { return fColor; }
  void setBackgroundColor(quint32 color) override;

  bool autoScroll() const override { return fAutoScroll; }
  void setAutoScroll(bool automatic) override;
  bool horzScrollBarVisible() const override;
  void setHorzScrollBarVisible(bool visible) override;
  bool vertScrollBarVisible() const override;
  void setVertScrollBarVisible(bool visible) override;
  int vertScrollBarSize() const override;
  void setVertScrollBarSize(int size) override;
  void scrollInView(TNativeControl& child) override;

  QScrollArea& area() const;
  // The content grows or shrinks to what the children and the viewport need.
  void fitContent();

private:
  // Set by the constructor; Qt's widgets may call back before.
  QWidget* fContent = nullptr;
  QScrollBar* fVertBar = nullptr;
  quint32 fColor;
  bool fAutoScroll = true;
};
