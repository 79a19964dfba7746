// TStatusAnnouncer, what a screen in a dialog window (DialogForm.h) needs to announce on the
// window's status bar; dialogs and room screens both announce through it:
// - an announcement's lifetime, one 32-bit number: its low 16 bits are how long (ms) the text
//   shows (0: it stays), its high 16 bits the delay (ms) before it is spoken;
// - the status text a timed announcement covers, kept with a flag of its own, so that an empty
//   status text comes back empty (a saved text alone cannot tell empty from none);
// - the speech of an announced text through the global speech output, none while the screen is
//   deactivated;
// - the status text with the bar's visibility and the announce menu's;
// - the window's status-bar mouse events bound to the screen, and announce menu items.
//
// Main thread only.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class TDialogForm;
class TGuiInterf;
class TMenuItem;

class TStatusAnnouncer {
public:
  // An announcement's lifetime taken apart.
  struct TLifetime {
    quint32 Shown = 0;
    quint32 Delay = 0;
    // When the covered status text comes back: the time shown after the delay.
    quint32 Total() const { return Shown + Delay; }
  };
  static constexpr quint32 kShownMask = 0xFFFFu;
  static constexpr int kDelayShift = 16;
  static TLifetime SplitLifetime(qint32 aLifetime);
  // The lifetime of a text shown aShown ms after being spoken aDelay ms late.
  static constexpr qint32 PackLifetime(quint32 aShown, quint32 aDelay)
  {
    return qint32((aDelay << kDelayShift) | (aShown & kShownMask));
  }

  // The announcer of aScreen, whose window (when it is a dialog window) shows the status bar.
  explicit TStatusAnnouncer(TGuiInterf& aScreen) : fScreen(aScreen) {}
  TStatusAnnouncer(const TStatusAnnouncer&) = delete;
  TStatusAnnouncer& operator=(const TStatusAnnouncer&) = delete;

  // The screen's window as a dialog window; nullptr when it has none or another kind.
  TDialogForm* Form() const;
  // The text of the status bar's panel (empty without a dialog window).
  QString StatusText() const;
  // The status bar's text; the bar shows while the trimmed text is not empty, and the announce
  // menu, when there is one, while the bar does or the menu has more than one item.
  void SetStatusText(const QString& aText) const;

  // Keeps the current status text unless one is kept already.
  void SaveStatus();
  bool StatusSaved() const { return fStatusSaved; }
  // The kept text, forgotten; nullopt when none is kept.
  std::optional<QString> TakeSaved();
  void ForgetSaved();
  // The kept text, still kept; nullopt when none is kept.
  std::optional<QString> Saved() const;
  // aText is kept in place of the kept text (or as the kept text when none is kept).
  void SetSaved(const QString& aText);

  // Unless the screen is deactivated: the waiting phrase is dropped and aText spoken after
  // aDelay ms (replacing what is spoken when aInterrupt).
  void Speak(const QString& aText, bool aInterrupt, quint32 aDelay) const;

  // The window's status-bar mouse-down and mouse-up reach the screen's StatusBarMouseDown and
  // StatusBarMouseUp while it lives; Unbind lets them go.
  void BindStatusBarMouse() const;
  void UnbindStatusBarMouse() const;

  // A new item of the screen's announce menu with the shortcut text, as a menu action (no
  // global hot key), whose click runs aAction while the screen lives; nullptr without an
  // announce menu.
  TMenuItem*
  AddAnnounceItem(const QString& aName, const QString& aShortCut, std::function<void(TGuiInterf&)> aAction) const;

private:
  TGuiInterf& fScreen;
  QString fSavedStatus;
  bool fStatusSaved = false;
};
