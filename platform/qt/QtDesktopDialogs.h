// The clipboard, message boxes and beep of the Qt desktop.
#pragma once

#include "platform/DesktopDialogs.h"

class TQtDesktopDialogs : public TDesktopDialogs {
public:
  void setClipboardText(const QString& text) override;
  void showMessage(const QString& text, TMessageIcon icon) override;
  TMessageAnswer messageBox(const QString& caption,
                            const QString& text,
                            TMessageIcon icon,
                            TMessageButtons buttons,
                            TNativeControl* owner) override;
  void beep() override;
};
