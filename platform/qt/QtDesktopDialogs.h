// The clipboard, message boxes, folder chooser and beep of the Qt desktop.
#pragma once

#include "platform/DesktopDialogs.h"

// Serves the desktop's dialogs through Qt. Message boxes and the folder chooser return only once
// they are closed, and where an owner is taken it may be null: the active window is then the
// parent.
class TQtDesktopDialogs : public TDesktopDialogs {
public:
  void setClipboardText(const QString& text) override;
  void showMessage(const QString& text, TMessageIcon icon) override;
  TMessageAnswer messageBox(const QString& caption,
                            const QString& text,
                            TMessageIcon icon,
                            TMessageButtons buttons,
                            TNativeControl* owner) override;
  QString chooseFolder(const QString& caption, const QString& folder, TNativeControl* owner) override;
  void beep() override;
};
