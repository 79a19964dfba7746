// The label kind over Qt Widgets (NativeLabel.h): a QLabel whose buddy is the widget of its
// focus control. Its text wraps at word boundaries, aligned at the top, as a window system's
// static text; its own accessibility events are kept quiet (only the annotation calls raise
// events), and the buddy gives screen readers the label-for relation. Tab stop off: it takes
// no focus by Tab or a click; on: by Tab only, as a static text with a tab stop, and then it
// keeps room for the focus frame around its text (QtStyle.h), which its measurements include.
// Its text is plain text, as a static text's: markup in it is shown, never rendered.
//
// Main thread only.
#pragma once

#include "platform/NativeLabel.h"
#include "platform/qt/QtNativeControl.h"

class QLabel;

class TQtLabel : public TQtNativeControl, public INativeLabel {
public:
  explicit TQtLabel(TSpeechOutput& speech);
  void setTabStop(bool stop) override;
  TNativeControl* focusControl() const override;
  void setFocusControl(TNativeControl* control) override;
  TNativeTextAlign alignment() const override;
  void setAlignment(TNativeTextAlign alignment) override;
  int heightForWidth(int width) const override;
  QSize textExtent(const QString& text) const override;

private:
  QLabel& label() const;
  // The room around the text, on each side.
  int room() const;
};
