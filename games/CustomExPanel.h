// TCustomExPanel, the accessible panel of one game data item (a hand, a board, a row of dice):
// it holds one item per element, the focused item, the keyboard navigation between the items
// (one-dimensional here; the board panels add the grid), the announcements, the popup menu and
// the refresh of its items. Card, dice and board panels derive from it.
//
// Announcements: every text the navigation speaks starts with as many blanks as the
// program-wide counter gAnnounceCounter holds (appcore/CoreGlobals.h), one more after each
// refused key, back to 1 after a move, so that a repeated text differs and is spoken again.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/GameControl.h"
#include "cross_controls/forms/Panel.h"
#include "games/CustomExData.h"
#include "games/CustomExDataItem.h"
#include "games/CustomExModes.h"

#include <QString>

class TCustomExItem;
class THtScriptParser;
struct TClassInfo;

class TCustomExPanel : public TPanel, public IGamePanel, public IExDataPanel {
public:
  // 1-7 of the creation: a grouping named aName in aOwner for aData (nullptr: none), given to
  // aData when aAttach, captioned by the language text of aName.
  TCustomExPanel(TObject* aOwner, const QString& aName, TCustomExDataItem* aData, bool aAttach);
  // The data item forgets the panel.
  ~TCustomExPanel() override;

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addCustomExPanel).
  static void RegisterControlClass();

  // --- Virtual operations the panel adds, in slot order ---
  // Refreshes every item, lays the screen out and places the items, runs the engine's update
  // and, when aStartAnimation, the screen's animations. Nothing while the data or the panel is
  // updating.
  void Update(bool aStartAnimation) override;
  // A derived item was clicked (after it became the focused item): the panel's name is cleared.
  virtual void itemClicked(TCustomExItem* aItem);
  // Whether the key was handled. aRemapped and aKey are for the board panels; the base ignores
  // them.
  virtual bool navigateHorizontal(TShiftState aShift, bool aForward, bool aToEnd, bool aRemapped, quint16 aKey);
  virtual bool navigateVertical(TShiftState aShift, bool aForward, bool aToEnd, bool aRemapped, quint16 aKey);

  // --- Toolkit operations it overrides ---
  // Leaving the panel; aKeyboard: by Tab (the status button of a game room may take the focus).
  virtual void FocusNext(bool aKeyboard);
  virtual void FocusPrevious(bool aKeyboard);
  void FocusNext() override { FocusNext(false); }
  void FocusPrevious() override { FocusPrevious(false); }
  TObject* Menu() override;
  void KeyDown(quint16& Key, TShiftState Shift) override;
  QString GetDescription() const override { return fDescription; }
  void SetDescription(const QString& aText) override;
  void SetonClick(TScriptFunc* aHandler) override;
  // Stores the caption and sets it as the accessible name, with notification.
  void SetCaption(const QString& aValue) override;

  // --- Native operations of the game panels ---
  const QString& Caption() const { return fCaption; }
  TCustomExItem* focusedItem() const;
  // Stores aItem and runs focusChanged when it differs.
  void setFocusedItem(TCustomExItem* aItem);
  // Stores aItem without the focus-changed event (an item's own focusing runs it after).
  void setFocusedItemSilently(TCustomExItem* aItem);
  // The focused item goes (its destructor): the field is cleared without the event.
  void forgetFocusedItem() { fFocusedItem.reset(); }
  // The panel's window has a popup menu (made by Menu).
  bool HasPopupMenu() const { return PopupMenu() != nullptr; }
  // The data item's onFocusChanged with the focused item as sender.
  void focusChanged();
  quint8 GetFocusableMode() const { return quint8(fFocusableMode); }
  void SetFocusableMode(quint8 aValue) override;
  TCustomExDataItem* Data() const;
  // Replaces the data item without any other effect.
  void setData(TCustomExDataItem* aData);
  // The first child item that is enabled, visible, not hidden and focusable; nullptr when none.
  TCustomExItem* firstItem() const;
  // The accessible name of the panel's window.
  void setAccessibleName(const QString& aText, bool aNotify);
  // The focus entered the panel's window.
  void panelEntered();
  // The plain panel focusing (the script member "setFocus()").
  void BaseSetFocus();
  TKeyboardNavigationMode KeyboardNavigationMode() const { return fKeyboardNavigationMode; }
  void SetKeyboardNavigationMode(TKeyboardNavigationMode aValue) { fKeyboardNavigationMode = aValue; }
  TDrawImageMode DrawImageMode() const { return fDrawImageMode; }
  bool AnnounceChanges() const { return fAnnounceChanges; }
  void SetAnnounceChanges(bool aValue) { fAnnounceChanges = aValue; }
  // Binds or unbinds the window's mouse presses to the toolkit's press handlers.
  void bindMousePresses();
  // Whether an item is an item of a focusable kind that qualifies for the navigation.
  static bool qualifies(const TCustomControl* aControl);

  // --- IExDataPanel ---
  quint8 FocusableMode() const override { return GetFocusableMode(); }
  void SetDrawImageMode(qint32 aValue) override;
  void SetBackgroundColor(qint32 aValue) override;
  void itemReleased() override;

  // Published; the base never calls it (board items do).
  TScriptEventSlot OnGetItemCaptionAccessibility;

protected:
  // The counter's blanks.
  static QString counterBlanks();
  // A refused key: beep, counter + 1.
  void refuse();
  // Leaving: the status button by keyboard, else the next (previous) focusable control, which
  // becomes the soft focus control; false when there is none.
  bool leave(bool aKeyboard, bool aForward);

  QString fCaption;
  QString fDescription;
  TLiveRef<TObject> fFocusedItem;
  bool fUpdating = false;
  bool fAnnounceChanges = true;
  TFocusableMode fFocusableMode = TFocusableMode::fmEnableForAll;
  TKeyboardNavigationMode fKeyboardNavigationMode = TKeyboardNavigationMode::knm1D;
  TDrawImageMode fDrawImageMode = TDrawImageMode::dimCenter;
  TLiveRef<TObject> fData;
};

// The enumerations TKeyboardNavigationMode and TDrawImageMode, the classes TCustomExItem and
// TCustomExPanel, and the containers' "addCustomExPanel".
void RegisterCustomExPanelScripts(THtScriptParser* aGlobal);
