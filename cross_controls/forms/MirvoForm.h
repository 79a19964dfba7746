// TMirvoForm, the base window of every screen (the main window, dialogs, room windows): a
// top-level native form (NativeForm.h) with its two hidden live-region texts, key preview that
// offers every key to the screen's shortcut handler, the dialog keys of the native form, a close
// query that lets the main window go to the notification area, and the rule that closing or
// hiding the last visible screen window brings the main screen back. It registers nothing for
// scripts.
//
// The window is freed after it closes (its close action is always to free): Release posts the
// deletion to the main loop, so the window must have been created with new and be owned by
// nobody else once it may close. The main window, which the tray window owns, closes in its
// own way (FormClose is virtual).
//
// Main thread only.
#pragma once

#include <QSize>

#include <memory>
#include <vector>

class IFormScreen;
class TCustomControl;
class TNativeControl;
class TNativeForm;
class TNativeMenu;

class TMirvoForm {
public:
  // The client size at creation, in pixels (the window's resource).
  static constexpr QSize kInitialClientSize{308, 237};

  // A dialog or room window: the live-region texts get their live settings now.
  TMirvoForm();
  TMirvoForm(const TMirvoForm&) = delete;
  TMirvoForm& operator=(const TMirvoForm&) = delete;
  // Releases the live regions when they are this window's; then the native window goes.
  virtual ~TMirvoForm();

  TNativeControl& NativeWindow() const { return *fNative; }
  TNativeForm& NativeForm() const { return *fForm; }
  // The live-region texts (accessibilityPolite, accessibilityAssertive).
  TNativeControl& AccessibilityPolite() const;
  TNativeControl& AccessibilityAssertive() const;
  // A new menu bar of this window (nativeMenu), whose actions are the window's (nativeActions).
  std::unique_ptr<TNativeMenu> CreateNativeMenu() const;

  // The window that hosts the screen's root container; nullptr in the base.
  virtual TNativeControl* Container() const { return nullptr; }
  virtual void FormActivate();
  virtual void FormDeactivate();
  virtual void setInterf(IFormScreen* aValue) { fInterf = aValue; }
  IFormScreen* Interf() const { return fInterf; }
  // Around a screen's script run (also when it fails); empty in the base.
  virtual void BeginFormUpdate() {}
  virtual void EndFormUpdate() {}
  // Lays out the window's own parts; empty in the base.
  virtual void Realign() {}

  // The event handlers, bound to the native form's notifications. The main window closes and
  // hides in its own way.
  virtual void FormClose();
  void FormCloseQuery(bool& aCanClose);
  virtual void FormHide();
  void FormKeyDown(quint16& aKey, quint16 aShift);
  void FormKeyUp(quint16& /*aKey*/, quint16 /*aShift*/) {}
  void FormResize();

  void Show();
  void Hide();
  bool Visible() const;
  bool Activated() const { return fActivated; }
  // Reading direction: right-to-left mirrors the window's layout.
  bool RightToLeft() const;
  void SetRightToLeft(bool aValue);

  TCustomControl* FirstControl() const { return fFirstControl; }
  // Sets the focus control and focuses its native control; nullptr clears it.
  void SetFirstControl(TCustomControl* aValue);
  // Sets the focus control without moving the focus.
  void setSoftFirstControl(TCustomControl* aValue) { fFirstControl = aValue; }
  // What a screen reader reads of the window after its title when the window becomes active
  // (ArrivalText.h): the native window's accessible description. A change raises its
  // notification, so set it while the window is hidden or inactive (a screen reader speaks a
  // change of the window it reads at once).
  void SetArrivalText(const QString& aText);
  // The web view controls on this window.
  std::vector<TCustomControl*>& ListWebBrowserCollection() { return fListWebBrowserCollection; }

  // Frees the window from the main loop once the current event is over.
  void Release();

protected:
  // Whether the live-region texts get their live settings at construction.
  enum class TLiveRegionSetup { AtConstruction, Later };
  // The main window: no live settings until it gives them itself (InitLiveRegions).
  explicit TMirvoForm(TLiveRegionSetup aSetup);
  // A window whose native form (kind Form) the platform made apart (the main window's).
  TMirvoForm(std::unique_ptr<TNativeControl> aNative, TLiveRegionSetup aSetup);
  // Gives the live-region texts their live settings: polite and assertive.
  void InitLiveRegions();
  bool IsMainForm() const { return fMainForm; }

private:
  void BindEvents();

  std::unique_ptr<TNativeControl> fNative;
  TNativeForm* fForm; // fNative's
  int fOldWidth, fOldHeight;
  TCustomControl* fFirstControl = nullptr;
  std::vector<TCustomControl*> fListWebBrowserCollection;
  bool fActivated = false;
  IFormScreen* fInterf = nullptr;
  bool fMainForm;
};
