// What the Qt native controls that hold other controls (host windows, scroll boxes) share
// beside their view: they take the keyboard focus only while their tab stop is on (a click
// does not focus them either).
//
// Main thread only.
#pragma once

#include "platform/qt/QtNativeControl.h"

template <class TView> class TQtContainerControl : public TQtNativeControl, public TView {
public:
  TQtContainerControl(TNativeKind kind, std::unique_ptr<QWidget> widget, TSpeechOutput& speech)
      : TQtNativeControl(kind, std::move(widget), speech)
  {
    setTabStop(false);
  }

  bool canFocus() const override { return tabStop() && TQtNativeControl::canFocus(); }
  void setTabStop(bool stop) override
  {
    TQtNativeControl::setTabStop(stop);
    if (!stop)
      widget()->setFocusPolicy(Qt::NoFocus);
  }
};
