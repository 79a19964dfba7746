// The clipboard and the standard message boxes, as the program's helpers use them.
#pragma once

#include <QString>

enum class TMessageIcon { Information, Error };

class TDesktopDialogs {
public:
  virtual ~TDesktopDialogs();
  // Main thread: puts text on the clipboard as Unicode text.
  virtual void setClipboardText(const QString& text) = 0;
  // Main thread: a modal message box with the icon and one OK button; returns when the user
  // closed it.
  virtual void showMessage(const QString& text, TMessageIcon icon) = 0;
};
