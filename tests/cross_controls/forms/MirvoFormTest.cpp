// The base window on the headless backend: the close query, the main screen coming back, key
// preview and the dialog keys, resizing, and the live regions.
#include "cross_controls/forms/MirvoForm.h"
#include "appcore/CoreGlobals.h"
#include "appcore/CoreScreen.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/MainInterf.h"
#include "cross_controls/forms/FormScreen.h"
#include "platform/NativeForm.h"
#include "platform/NativeLeafControls.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TFakeScreen : public TObject, public IFormScreen {
public:
  bool Destroyed() const override { return DestroyedFlag; }
  bool DoShortCut(quint16 aShortCut) override
  {
    // Answering true claims the shortcut. KeyPreview relies on this: a claimed key comes back as 0
    // and the focused control's handler does not run.
    ShortCuts.push_back(aShortCut);
    return true;
  }
  void Close() override { ++Closes; }
  void Realign() override { ++Realigns; }
  bool ScriptInitialized() const override { return true; }
  TMirvoForm* ScreenForm() const override { return Form; }
  // Called as the window lets go of its screen; MainScreenReturn checks that Form is null after a
  // close.
  void ClearScreenForm() override { Form = nullptr; }

  TMirvoForm* Form = nullptr;
  bool DestroyedFlag = false;
  std::vector<quint16> ShortCuts;
  int Closes = 0;
  int Realigns = 0;
};

// Main screen that counts Show and Hide and answers the rest with nothing or false. Hides tells
// that a close was turned into hiding the main window, Shows that the main screen was brought
// back.
class TFakeMainScreen : public TObject, public IMainInterf, public ICoreScreen {
public:
  void Show() override { ++Shows; }
  void Hide() override { ++Hides; }
  void Close(bool) override {}
  void Start(const QString&) override {}
  void ReinitAudio() override {}
  bool betAllowed() const override { return false; }
  bool cacheDialogExists(const QString&, bool, const QStringList&, int) const override { return false; }
  bool Destroyed() const override { return false; }
  bool ApplyHotKey(quint16) override { return false; }
  bool keepScreenOn() const override { return false; }
  void Free() override {}

  int Shows = 0;
  int Hides = 0;
};

// The main window: live settings only when it gives them.
class TTestMainForm : public TMirvoForm {
public:
  // With Later the regions start as Off, and the using line below lets a test call InitLiveRegions
  // itself when it wants them on.
  TTestMainForm() : TMirvoForm(TLiveRegionSetup::Later) {}
  using TMirvoForm::InitLiveRegions;
};

THeadlessForm& headless(const TMirvoForm& form)
{
  // Unchecked downcast, valid because the fixture's headless platform makes the native window. It
  // would be undefined behaviour on a window of another backend.
  return static_cast<THeadlessForm&>(form.NativeWindow());
}

// The program's state as the base window reads it, restored after each test.
class MirvoForm : public testing::Test {
protected:
  MirvoForm()
  {
    // The parameter has to exist before setCloseOnBack runs, since that dereferences the result of
    // find without a check.
    fConf.get(u"init"_s)->addLocalParam(u"close_on_back"_s, TConfigParamType::cpBool, true, true);
    Conf = &fConf;
    InterfaceList = &fScreens;
    MainInterf = &fMain;
    CoreStarted = true;
    SignedIn = true;
  }
  // The globals are raw pointers into this fixture's members, so they are cleared in the body,
  // which runs before the members are destroyed. The flags are reset too, because tests in one
  // process share them and some rows set Closing or Quitting.
  ~MirvoForm() override
  {
    Conf = nullptr;
    InterfaceList = nullptr;
    MainInterf = nullptr;
    CoreStarted = SignedIn = Closing = Quitting = false;
    gPoliteRegion = gAssertiveRegion = nullptr;
  }
  // Goes through fConf rather than the global Conf, so it does not depend on Conf being set.
  void setCloseOnBack(bool value) { fConf.get(u"init"_s)->find(u"close_on_back")->SetValue(TVariant(value)); }
  // A shown dialog window showing an open screen.
  TMirvoForm* openDialog(TFakeScreen& screen)
  {
    // The caller takes over the raw pointer: it deletes the window, hands it to a unique_ptr, or
    // closes it and lets the main loop free it. The screen must outlive the window, which keeps a
    // pointer to it.
    auto* form = new TMirvoForm;
    form->setInterf(&screen);
    screen.Form = form;
    fScreens.AddObject(u"dlgs"_s, &screen);
    form->Show();
    return form;
  }

  // Declared first, so it is built before the other members and destroyed after them; windows and
  // controls held by derived fixtures also live entirely within its lifetime.
  THeadlessGuiPlatform fPlatform;
  TConfigManager fConf{u"app"_s};
  TStringList fScreens;
  TFakeMainScreen fMain;
};

// One close attempt: the state the window finds, then the three expected results in the last line
// of fields.
struct TCloseRow {
  const char* Name;
  bool MainForm, Quitting, Started, SignedIn, Visible, HasConf, CloseOnBack;
  bool Closing, HasScreen, ScreenDestroyed;
  // CanClose is the flag's value after the query; the other two say whether the main screen was
  // hidden or the screen was asked to close.
  bool CanClose, MainHidden, ScreenClosed;
};

// The first row meets the whole condition for hiding the main window. Each of the next seven
// changes one input of it, and the close then goes to the screen instead; in all eight canClose
// ends false, as the window itself must stay. The last three have no live screen to ask or are
// already shutting down, so canClose stays true and nothing is called.
const TCloseRow kCloseRows[] = {
    // name, main, quitting, started, signed, visible, conf, close_on_back, closing, screen, destroyed
    {"MainWindowGoesToTray", true, false, true, true, true, true, false, false, true, false, false, true, false},
    {"CloseOnBack", true, false, true, true, true, true, true, false, true, false, false, false, true},
    {"Quitting", true, true, true, true, true, true, false, false, true, false, false, false, true},
    {"NotStarted", true, false, false, true, true, true, false, false, true, false, false, false, true},
    {"NotSignedIn", true, false, true, false, true, true, false, false, true, false, false, false, true},
    {"Dialog", false, false, true, true, true, true, false, false, true, false, false, false, true},
    {"MainHidden", true, false, true, true, false, true, false, false, true, false, false, false, true},
    {"NoSettings", true, false, true, true, true, false, false, false, true, false, false, false, true},
    {"ShuttingDown", false, false, true, true, true, true, true, true, true, false, true, false, false},
    {"NoScreen", false, false, true, true, true, true, true, false, false, false, true, false, false},
    {"DestroyedScreen", false, false, true, true, true, true, true, false, true, true, true, false, false},
};

class CloseQuery : public MirvoForm, public testing::WithParamInterface<TCloseRow> {};

TEST_P(CloseQuery, DecidesAndHandsOver)
{
  const TCloseRow& row = GetParam();
  std::unique_ptr<TMirvoForm> form = row.MainForm ? std::make_unique<TTestMainForm>() : std::make_unique<TMirvoForm>();
  TFakeScreen screen;
  screen.DestroyedFlag = row.ScreenDestroyed;
  if (row.HasScreen)
    form->setInterf(&screen);
  if (row.Visible)
    form->Show();
  // The row's state is set after Show, so the window is shown under the fixture's defaults and the
  // row affects the query alone.
  Quitting = row.Quitting;
  CoreStarted = row.Started;
  SignedIn = row.SignedIn;
  Closing = row.Closing;
  setCloseOnBack(row.CloseOnBack);
  if (!row.HasConf)
    Conf = nullptr;

  // Starts true, as a query that raises no objection leaves it; rows such as NoScreen expect it
  // back unchanged.
  bool canClose = true;
  form->FormCloseQuery(canClose);
  EXPECT_EQ(canClose, row.CanClose);
  EXPECT_EQ(fMain.Hides, row.MainHidden ? 1 : 0);
  EXPECT_EQ(screen.Closes, row.ScreenClosed ? 1 : 0);
}

// Test names come from each row's Name, so names must be unique within a table and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Steps, CloseQuery, testing::ValuesIn(kCloseRows), test_rows::TNameFrom<&TCloseRow::Name>());

struct TReturnRow {
  const char* Name;
  bool Hide; // hide the dialog instead of closing it
  bool ShuttingDown;
  bool OtherVisible;
  // Expected number of times the main screen is shown again.
  int Shows;
};

// The main screen returns when the last dialog goes, whether closed or hidden: one Show. Shutting
// down, or a second dialog still visible, gives zero.
const TReturnRow kReturnRows[] = {
    {"CloseLast", false, false, false, 1},
    {"CloseWhileShuttingDown", false, true, false, 0},
    {"CloseWithAnotherShown", false, false, true, 0},
    {"HideLast", true, false, false, 1},
    {"HideWhileShuttingDown", true, true, false, 0},
};

class MainScreenReturn : public MirvoForm, public testing::WithParamInterface<TReturnRow> {};

TEST_P(MainScreenReturn, OnlyWhenNoScreenWindowIsLeft)
{
  const TReturnRow& row = GetParam();
  TFakeScreen screen, other;
  TMirvoForm* dialog = openDialog(screen);
  // Declared after both screens, so the second window is destroyed before the screen it points to.
  std::unique_ptr<TMirvoForm> otherForm;
  if (row.OtherVisible)
    otherForm.reset(openDialog(other));
  Closing = row.ShuttingDown;
  // A screen being torn down lets its window close.
  screen.DestroyedFlag = true;
  if (row.Hide)
    dialog->Hide();
  else
    headless(*dialog).closeByUser();
  // Read before either window is deleted, so that nothing done by a destructor can add to the
  // count.
  EXPECT_EQ(fMain.Shows, row.Shows);
  if (row.Hide) {
    // A hidden window does not free itself, unlike a closed one, so the test deletes it.
    delete dialog;
  } else {
    EXPECT_EQ(screen.Form, nullptr);
    // The close query leaves a destroyed screen alone, as the DestroyedScreen row shows, so this
    // single Close comes from the closing that follows the query.
    EXPECT_EQ(screen.Closes, 1);
    // Freeing is queued, not immediate, so it has to run while the platform and the screens still
    // exist. After this line dialog is dangling.
    fPlatform.mainLoop().drain(); // the closed window frees itself
  }
}

INSTANTIATE_TEST_SUITE_P(Windows,
                         MainScreenReturn,
                         testing::ValuesIn(kReturnRows),
                         test_rows::TNameFrom<&TReturnRow::Name>());

struct TPreviewRow {
  const char* Name;
  quint16 Key;
  TShiftState Shift;
  // What the screen should be offered. Empty means the key is no shortcut and goes on to the
  // control.
  std::vector<quint16> ShortCuts;
};

// A modifier pressed alone makes no shortcut. Ctrl+S arrives as one number: 0x53 is the letter S,
// and the remaining 0x4000 stands for Ctrl, giving 0x4053.
const TPreviewRow kPreviewRows[] = {
    {"ShiftAlone", kVkShift, kShiftShift, {}},
    {"CtrlAlone", kVkControl, kShiftCtrl, {}},
    {"AltAlone", kVkMenu, kShiftAlt, {}},
    {"CtrlS", quint16('S'), kShiftCtrl, {0x4053}},
};

class KeyPreview : public MirvoForm, public testing::WithParamInterface<TPreviewRow> {};

TEST_P(KeyPreview, OffersShortCutsToTheScreen)
{
  const TPreviewRow& row = GetParam();
  TMirvoForm form;
  TFakeScreen screen;
  form.setInterf(&screen);
  form.Show();
  auto control = fPlatform.createNativeControl(TNativeKind::Panel);
  control->setNativeParent(&form.NativeWindow());
  int controlKeys = 0;
  control->events().onKeyDown = [&](quint16&, TShiftState) { ++controlKeys; };
  // keyDown returns what is left of the key after the handlers: 0 for Ctrl+S, which the screen
  // took, and kVkShift unchanged for Shift alone.
  const quint16 left = static_cast<THeadlessNativeControl&>(*control).keyDown(row.Key, row.Shift);
  EXPECT_EQ(screen.ShortCuts, row.ShortCuts);
  // A key the screen took never reaches the control.
  EXPECT_EQ(controlKeys, row.ShortCuts.empty() ? 1 : 0);
  EXPECT_EQ(left, row.ShortCuts.empty() ? row.Key : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPreview, testing::ValuesIn(kPreviewRows), test_rows::TNameFrom<&TPreviewRow::Name>());

// The dialog keys, on a window whose screen takes no shortcut.
class DialogKeys : public MirvoForm {
protected:
  // The base fixture is complete by now, so the platform exists before the window and buttons are
  // made.
  DialogKeys()
  {
    fForm.Show();
    for (auto* control : {&fFirst, &fSecond})
      (*control)->setNativeParent(&fForm.NativeWindow());
  }
  THeadlessNativeControl& at(std::unique_ptr<TNativeControl>& control)
  {
    return static_cast<THeadlessNativeControl&>(*control);
  }

  // The window comes before the buttons, so the buttons are destroyed first, while their parent
  // still exists.
  TMirvoForm fForm;
  std::unique_ptr<TNativeControl> fFirst = fPlatform.createNativeControl(TNativeKind::Button);
  std::unique_ptr<TNativeControl> fSecond = fPlatform.createNativeControl(TNativeKind::Button);
};

TEST_F(DialogKeys, TabStaysWithAHostWindowThatHandlesKeysAndLeavesAButton)
{
  auto host = fPlatform.createNativeControl(TNativeKind::Layout);
  host->setTabStop(true);
  host->setNativeParent(&fForm.NativeWindow());
  std::vector<quint16> hostKeys;
  // The handler notes the key but does not zero it, so the focus stays on the host even though the
  // key was not consumed.
  host->events().onKeyDown = [&](quint16& key, TShiftState) { hostKeys.push_back(key); };
  host->setFocus();
  at(host).pressKey(kVkTab);
  EXPECT_TRUE(host->hasFocus());
  EXPECT_EQ(hostKeys, std::vector<quint16>{kVkTab});

  fFirst->setFocus();
  at(fFirst).pressKey(kVkTab);
  EXPECT_TRUE(fSecond->hasFocus());
}

// The focused button wins over the form's default. The count of exactly one also catches a press
// handled twice, once by the button and once by the window's dialog keys.
TEST_F(DialogKeys, EnterClicksTheFocusedPlainButtonOnceNotTheDefault)
{
  int firstClicks = 0, defaultClicks = 0;
  fFirst->events().onClick = [&] { ++firstClicks; };
  fSecond->events().onClick = [&] { ++defaultClicks; };
  fForm.NativeForm().setDefaultButton(fSecond.get());
  fFirst->setFocus();
  at(fFirst).pressKey(kVkReturn);
  EXPECT_EQ(firstClicks, 1);
  EXPECT_EQ(defaultClicks, 0);
}

TEST_F(MirvoForm, ResizeToTheSameSizeDoesNotRealign)
{
  TMirvoForm form;
  TFakeScreen screen;
  form.setInterf(&screen);
  headless(form).resizeByUser(TMirvoForm::kInitialClientSize);
  // Neither a resize to the starting size nor a direct FormResize call may realign, since the
  // client size has not changed. The 400 by 300 resize below then counts once.
  form.FormResize();
  EXPECT_EQ(screen.Realigns, 0);
  headless(form).resizeByUser({400, 300});
  EXPECT_EQ(screen.Realigns, 1);
}

TEST_F(MirvoForm, MainFormHasNoLiveSettingsUntilItGivesThem)
{
  TTestMainForm main;
  // An ordinary window gets its live settings in its constructor and serves as the contrast to the
  // main form, which stays Off until InitLiveRegions.
  TMirvoForm dialog;
  EXPECT_EQ(main.AccessibilityPolite().accRecord().LiveSetting, TLiveSetting::Off);
  EXPECT_EQ(main.AccessibilityAssertive().accRecord().LiveSetting, TLiveSetting::Off);
  EXPECT_EQ(dialog.AccessibilityPolite().accRecord().LiveSetting, TLiveSetting::Polite);
  EXPECT_EQ(dialog.AccessibilityAssertive().accRecord().LiveSetting, TLiveSetting::Assertive);
  main.InitLiveRegions();
  EXPECT_EQ(main.AccessibilityPolite().accRecord().LiveSetting, TLiveSetting::Polite);
  EXPECT_EQ(main.AccessibilityAssertive().accRecord().LiveSetting, TLiveSetting::Assertive);
}

// Activation points the two globals at regions owned by the form, so the form's destruction has to
// null them or they would dangle. The globals are checked after the destruction, not between it
// and the deactivation.
TEST_F(MirvoForm, ActivationSetsAndDestructionClearsTheLiveRegions)
{
  auto form = std::make_unique<TMirvoForm>();
  headless(*form).activateByUser();
  EXPECT_TRUE(form->Activated());
  EXPECT_EQ(gPoliteRegion, &form->AccessibilityPolite());
  EXPECT_EQ(gAssertiveRegion, &form->AccessibilityAssertive());
  headless(*form).deactivateByUser();
  EXPECT_FALSE(form->Activated());
  form.reset();
  EXPECT_EQ(gPoliteRegion, nullptr);
  EXPECT_EQ(gAssertiveRegion, nullptr);
}

} // namespace

namespace {

// A key on the first of three controls (focused control, a button, a check box) of a window
// whose second control is the default button and third the cancel button.
struct TDialogKeyRow {
  const char* Name;
  TNativeKind Focused;
  quint16 Key;
  TShiftState Shift;
  int FocusAfter; // 0, 1 or 2: the control focused afterwards
  int DefaultClicks, CancelClicks;
};

// Focus moves in a ring: Left or Shift+Tab on control 0 wraps to control 2, while Right goes to 1.
// Down depends on the focused kind: a check box keeps the focus, a panel or label passes it on.
// Enter and Escape click a button without moving the focus.
const TDialogKeyRow kDialogKeyRows[] = {
    {"EnterOnAPanelClicksTheDefault", TNativeKind::Panel, kVkReturn, 0, 0, 1, 0},
    {"EscapeClicksTheCancel", TNativeKind::Panel, kVkEscape, 0, 0, 0, 1},
    {"RightOnAButtonMovesOn", TNativeKind::Button, kVkRight, 0, 1, 0, 0},
    {"LeftOnAButtonMovesBack", TNativeKind::Button, kVkLeft, 0, 2, 0, 0},
    {"DownOnACheckBoxStays", TNativeKind::CheckBox, kVkDown, 0, 0, 0, 0},
    {"DownOnAPanelMovesOn", TNativeKind::Panel, kVkDown, 0, 1, 0, 0},
    {"DownOnALabelMovesOn", TNativeKind::Label, kVkDown, 0, 1, 0, 0},
    {"ShiftTabMovesBack", TNativeKind::Button, kVkTab, kShiftShift, 2, 0, 0},
};

class DialogKeyTable : public MirvoForm, public testing::WithParamInterface<TDialogKeyRow> {};

TEST_P(DialogKeyTable, MovesOrClicks)
{
  const TDialogKeyRow& row = GetParam();
  TMirvoForm form;
  form.Show();
  std::unique_ptr<TNativeControl> controls[] = {fPlatform.createNativeControl(row.Focused),
                                                fPlatform.createNativeControl(TNativeKind::Button),
                                                fPlatform.createNativeControl(TNativeKind::Button)};
  // Parented in array order, so that FocusAfter can be used as an index into the same array.
  for (auto& control : controls)
    control->setNativeParent(&form.NativeWindow());
  int defaultClicks = 0, cancelClicks = 0;
  controls[1]->events().onClick = [&] { ++defaultClicks; };
  controls[2]->events().onClick = [&] { ++cancelClicks; };
  form.NativeForm().setDefaultButton(controls[1].get());
  form.NativeForm().setCancelButton(controls[2].get());
  controls[0]->setFocus();
  static_cast<THeadlessNativeControl&>(*controls[0]).pressKey(row.Key, row.Shift);
  EXPECT_TRUE(controls[size_t(row.FocusAfter)]->hasFocus());
  EXPECT_EQ(defaultClicks, row.DefaultClicks);
  EXPECT_EQ(cancelClicks, row.CancelClicks);
}

INSTANTIATE_TEST_SUITE_P(Keys,
                         DialogKeyTable,
                         testing::ValuesIn(kDialogKeyRows),
                         test_rows::TNameFrom<&TDialogKeyRow::Name>());

// A key in an edit of a window whose buttons carry their own default and cancel flags (the
// script's Default and Cancel), with no default or cancel button set on the form: Enter clicks
// the shown default button, Escape the shown cancel button, as a Windows dialog does; a hidden
// one clicks nothing and the edit keeps the key.
struct TButtonFlagRow {
  const char* Name;
  quint16 Key;
  // Applies to both flagged buttons at once; the plain button stays shown either way.
  bool FlaggedShown;
  int DefaultClicks, CancelClicks;
  bool EditSawKey;
};

// A key that clicks a button is used up, so the edit does not see it. With the flagged buttons
// hidden nothing is clicked and the same key reaches the edit's handler.
const TButtonFlagRow kButtonFlagRows[] = {
    {"EnterClicksTheDefaultButton", kVkReturn, true, 1, 0, false},
    {"EscapeClicksTheCancelButton", kVkEscape, true, 0, 1, false},
    {"EnterWithTheDefaultHiddenStaysInTheEdit", kVkReturn, false, 0, 0, true},
    {"EscapeWithTheCancelHiddenStaysInTheEdit", kVkEscape, false, 0, 0, true},
};

class ButtonFlagTable : public MirvoForm, public testing::WithParamInterface<TButtonFlagRow> {};

TEST_P(ButtonFlagTable, ClicksTheFlaggedButton)
{
  const TButtonFlagRow& row = GetParam();
  TMirvoForm form;
  form.Show();
  auto edit = fPlatform.createNativeControl(TNativeKind::Edit);
  auto plain = fPlatform.createNativeControl(TNativeKind::Button);
  auto flaggedDefault = fPlatform.createNativeControl(TNativeKind::Button);
  auto flaggedCancel = fPlatform.createNativeControl(TNativeKind::Button);
  for (auto* control : {&edit, &plain, &flaggedDefault, &flaggedCancel})
    (*control)->setNativeParent(&form.NativeWindow());
  // The flags are set on the buttons themselves. Unlike in DialogKeyTable, the form is told of no
  // default or cancel button, so it has to find them among its controls.
  buttonOf(flaggedDefault.get())->setDefault(true);
  buttonOf(flaggedCancel.get())->setCancel(true);
  flaggedDefault->setVisible(row.FlaggedShown);
  flaggedCancel->setVisible(row.FlaggedShown);
  int plainClicks = 0, defaultClicks = 0, cancelClicks = 0;
  // The plain button is parented before the flagged ones, so a search that took the first button
  // it met would show up here.
  plain->events().onClick = [&] { ++plainClicks; };
  flaggedDefault->events().onClick = [&] { ++defaultClicks; };
  flaggedCancel->events().onClick = [&] { ++cancelClicks; };
  bool editSawKey = false;
  // Once true it stays true, and other keys do not count, so the flag tells whether the row's own
  // key arrived at least once.
  edit->events().onKeyDown = [&](quint16& key, TShiftState) { editSawKey = editSawKey || key == row.Key; };
  edit->setFocus();
  static_cast<THeadlessNativeControl&>(*edit).pressKey(row.Key);
  EXPECT_EQ(plainClicks, 0);
  EXPECT_EQ(defaultClicks, row.DefaultClicks);
  EXPECT_EQ(cancelClicks, row.CancelClicks);
  EXPECT_EQ(editSawKey, row.EditSawKey);
}

INSTANTIATE_TEST_SUITE_P(Keys,
                         ButtonFlagTable,
                         testing::ValuesIn(kButtonFlagRows),
                         test_rows::TNameFrom<&TButtonFlagRow::Name>());

} // namespace
