// TMenuItem, a menu entry the user chooses: its onClick, its shortcut (answered by the native
// item, or by an action of the window with AddAct), its check mark and its global hot key.
//
// Every click, whatever its road (native click, action, hot key, the script's click()), is
// queued on the main loop and runs onClick there only when the item still exists then. A
// disabled item takes no click from its native item, its action or click(); its global hot
// key still clicks it (TMenuQuirk::DisabledItemHotKeyRuns).
//
// Global hot keys take the safe form: a key is registered only when its shortcut holds Ctrl
// or Alt, or its key is F1 to F24 (a plain key would be taken from every other program, and
// what the user types there shown to the script); any other is refused with a log line and
// the item has no atom. Two items of the same name share one atom, so the second is refused
// as the desktop refuses an identifier registered already.
//
// Main thread only.
#pragma once

#include "config/ConfigTypes.h"
#include "cross_controls/menus/CustomMenuItem.h"
#include "scripter/EventAdapters.h"

class TMenuItem : public TCustomMenuItem {
public:
  // Check states.
  static constexpr quint8 kNoCheck = 0;
  static constexpr quint8 kUnchecked = 1;
  static constexpr quint8 kChecked = 2;
  // Appended to an item's name to name its atom.
  static constexpr const char* kAtomSuffix = "_Partitioning";

  TMenuItem(TCustomMenu* aOwnerMenu,
            TMenuItemList* aMenuItemList,
            const QString& aName,
            const QString& aShortCut = QString(),
            bool addAct = false,
            bool aGlobalKey = false);
  // Frees the native item and action, then unregisters the hot key and lets go of the atom.
  ~TMenuItem() override;

  static const TClassInfo& ScriptClassInfo();

  bool AddAct() const { return fAddAct; }
  bool GlobalKey() const { return fGlobalKey; }
  const QString& ShortCut() const { return fShortCut; }
  quint16 Atom() const { return fAtom; }
  quint8 CheckState() const { return fCheckState; }
  bool Checked() const { return fCheckState == kChecked; }
  // State 2 for true, 1 for false, and the native check mark to match.
  void SetChecked(bool aValue);
  TNativeAction* Action() const { return fAction.get(); }

  // The script's click: queued when the item is enabled, ignored when it is not.
  void click();
  // Queues a run of onClick (every road of a click ends here).
  void QueueClick();

  void nativeFree() override;
  void nativeCreate(bool createChilds) override;
  bool ApplyHotKey(quint16 aAtom) override;
  void SetCaption(const QString& aValue) override;

  TNotifyEvent onClick;
  // The program's own handler (a settings panel's item): it runs in onClick's place while no
  // script routine is bound there.
  TConfigNotifyEvent ProgramClick;

private:
  // Step 4 of nativeCreate: the global hot key, registered again when the item has an atom.
  void registerGlobalKey();
  // Unregisters the hot key and lets go of the atom (nothing without one).
  void releaseAtom();
  // The click as it runs from the queue.
  void runClick();

  bool fAddAct;
  bool fGlobalKey;
  quint8 fCheckState = kNoCheck;
  QString fShortCut;
  quint16 fAtom = 0;
  std::unique_ptr<TNativeAction> fAction;
};
