// The clipboard, the standard message boxes, the folder chooser and the default beep, as the
// program's helpers and screens use them.
#pragma once

#include <QString>

class TNativeControl;

enum class TMessageIcon { Information, Error, Question };

// The buttons of a message box.
enum class TMessageButtons { Ok, YesNo, YesNoCancel };

// How a message box ended: the button chosen, or Closed when the user closed the box without
// one (its close button, or Escape on a box whose buttons give no escape).
enum class TMessageAnswer { Ok, Yes, No, Cancel, Closed };

class TDesktopDialogs {
public:
  virtual ~TDesktopDialogs();
  // Main thread: puts text on the clipboard as Unicode text.
  virtual void setClipboardText(const QString& text) = 0;
  // Main thread: a modal message box with the icon and one OK button, captioned with the
  // application's name; returns when the user closed it.
  virtual void showMessage(const QString& text, TMessageIcon icon) = 0;
  // Main thread: a modal message box with the caption, icon and buttons over the window owner
  // (a form's native control; nullptr: the active window); returns when the user closed it.
  virtual TMessageAnswer messageBox(const QString& caption,
                                    const QString& text,
                                    TMessageIcon icon,
                                    TMessageButtons buttons,
                                    TNativeControl* owner) = 0;
  // Main thread: the desktop's modal folder chooser over the window owner (nullptr: the active
  // window), with the caption as its prompt and the folder as its initial selection (empty: the
  // chooser's own start); returns the chosen folder, or an empty text when the user cancelled.
  virtual QString chooseFolder(const QString& caption, const QString& folder, TNativeControl* owner) = 0;
  // Main thread: the desktop's default alert sound.
  virtual void beep() = 0;
};
