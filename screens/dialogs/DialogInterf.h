// TDialogInterf, a dialog: a script-built screen (GuiInterf.h) in a window of its own
// (DialogForm.h), opened by the main screen's startDialog under the identifier "dlgs_" + name.
// Its package is asked from the service under "dlgs/<name>" and cached like every screen's. A
// name that starts with "@" opens a development dialog: its texts come from the development
// folder "<Dev>/dlgs/<name>" (DialogDev.h), it compiles at once, with or without a network
// thread, and of the service's reply it takes only the data and meta lines.
//
// The window's status bar shows the dialog's announcements; a timed announcement brings the
// text it covered back when its time is up. In blind mode the hidden announce menu gets the
// item "announce_statusbar" (F2), which speaks the status text again.
//
// The data-cache marker "<base><suffix>.ncd" (base: the dialog's cache file name without an
// extension, suffix: the parameter suffix of its identity) says that the package asked for its
// data not to be cached; the constructor, PrepareWindow and the main screen's
// cacheDialogExists all use that one name.
//
// Deviations:
//  - The saved status text is kept with a flag of its own, so that an empty status text
//    covered by a timed announcement comes back empty (the control's saved caption cannot
//    tell an empty saved text from none).
//  - A failed package request closes a development dialog no more: its texts are the
//    developer's and do not depend on the service (it is logged).
//
// Main thread only.
#pragma once

#include "screens/dialogs/StatusAnnouncer.h"
#include "screens/gui/GuiInterf.h"

class TDialogForm;
class TMenuItemList;

class TDialogInterf : public TGuiInterf {
public:
  // The identifier's prefix and the kind of the package path and the development folder.
  static constexpr QStringView kIdPrefix = u"dlgs_";
  static constexpr QStringView kKind = u"dlgs";
  // The extension of the data-cache marker.
  static constexpr QStringView kNoDataCacheExt = u".ncd";
  // The script text of the constructor scripts see, and what it raises.
  static constexpr QStringView kScriptCreateError = u"TDialogInterf: open dialogs with startDialog";

  // The dialog aName (trimmed and lower-cased; a leading "@" opens a development dialog) in
  // aForm (a new TDialogForm, or the window of aPredecessor) with aContainer, the window's
  // container. aParams are its start parameters, the first aCount of them (all when negative)
  // its identity. aPredecessor (nullptr: none) is the earlier dialog of the same identity,
  // closed once this dialog's script runs. Queues the package request when there is a
  // network thread.
  TDialogInterf(const QString& aName,
                TMirvoForm* aForm,
                TNativeControl& aContainer,
                const TVariantDynArray& aParams,
                int aCount,
                TGuiInterf* aPredecessor);
  // The development loader goes first, then the screen.
  ~TDialogInterf() override;

  static const TClassInfo& ScriptClassInfo();

  // The identifier of the dialog aName (normalised, "@" kept) with those parameters.
  static QString DialogId(const QString& aName, const TVariantDynArray& aParams, int aCount);

  // Speaks aText (through the screen's language; empty: the status text) and shows it on the
  // status bar. The low 16 bits of aLifetime are how long it shows in ms (0: it stays), the
  // high 16 bits the speech delay in ms; aInterupt has no effect on dialogs.
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override;
  // The status text the announcement covered comes back.
  void AnnouncementExpired() override;
  // The window's size from "main.ini"; the data-cache setting of "main.ini" (not for a
  // development dialog); then the script is loaded and its compile queued, or the dialog
  // closes when it has none.
  void PrepareWindow() override;
  // The inherited announce menu, then its item "announce_statusbar" (F2).
  void CreateAnnounceMenu() override;
  // A failed package request closes the dialog, unless it is a development dialog.
  void RequestCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply) override;

  // The text of the status bar's panel (script property statusBar).
  QString statusBar() const;
  // The status bar's text; the bar shows while the trimmed text is not empty, and the
  // announce menu shows while the bar does or the menu has more than one item.
  void SetStatusText(const QString& aText);
  bool IsDevelopment() const { return fDev != nullptr; }
  // The data-cache marker of this dialog; empty when its name is refused.
  QString NoDataCacheMarker() const;

protected:
  // The dialog as "self", then the inherited preparation.
  void PrepareParser(TScriptEngine& aParser) override;

private:
  // The "cachedata" key of main.ini's section "interface" against dataCacheEnabled: the
  // marker is written or deleted and dataCacheEnabled follows it.
  void applyDataCacheSetting();
  // A development dialog's reply handler: the reply without its script and content blocks.
  void developmentPackageReply(QString& aReply);

  TStatusAnnouncer fStatus;
};
