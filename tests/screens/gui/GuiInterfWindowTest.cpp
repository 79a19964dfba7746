// The script-built screen's window on the headless backend: its size and orientation from
// "main.ini", the caption, the announcement history, focus and showing, the message boxes,
// keep-screen-on, hot keys and shortcuts, and controls on the real screen.
#include "appcore/OpenScreenList.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "media/AudioManager.h"
#include "platform/GuiPlatform.h"
#include "platform/headless/HeadlessForm.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/screens/gui/GuiInterfFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;
using O = TInterfaceOrientationMode;

// Adds nothing to the fixture: it gives these tests a suite name of their own, while the screens,
// the trace and the headless platform come from the shared screen_test code.
class GuiInterfWindowTest : public TGuiInterfFixture {};

// --- Window preparation ---

struct TWindowRow {
  const char* Name;
  QString Id;
  // Empty: no "main.ini".
  QString MainIni;
  // Expected client size of the native window after the preparation.
  QSize ClientSize;
  // Expected orientation after the preparation; before it, each row's screen is checked to be
  // landscape.
  O Orientation;
};

TEST_F(GuiInterfWindowTest, MainIniSizesTheWindowAndATallWindowTurnsPortrait)
{
  // Rows whose ini leaves a side out compare with the form's own start size, so a new default
  // needs no change here.
  const QSize initial = TMirvoForm::kInitialClientSize;
  // A window of 300 by 500 is higher than wide and turns portrait, while 800 by 600 stays
  // landscape. The hexadecimal 0x12C is 256 + 32 + 12 = 300, so that row ends like the decimal
  // one. The last row writes the section as [Window] and still gets its height of 100, so the case
  // of the section name does not matter.
  const std::vector<TWindowRow> rows = {
      {"tall window", u"dlgs_test"_s, u"[window]\nwidth=300\nheight=500"_s, {300, 500}, O::omPortrait},
      {"wide main screen stays landscape",
       u"mwnd_vynd"_s,
       u"[window]\nwidth=800\nheight=600"_s,
       {800, 600},
       O::omLandscape},
      {"hexadecimal width", u"dlgs_test"_s, u"[window]\nwidth=0x12C\nheight=500"_s, {300, 500}, O::omPortrait},
      {"no window section keeps the size",
       u"dlgs_test"_s,
       u"[other]\nwidth=300\nheight=500"_s,
       initial,
       O::omLandscape},
      {"no main.ini keeps the size", u"dlgs_test"_s, QString(), initial, O::omLandscape},
      {"a missing key keeps its side",
       u"dlgs_test"_s,
       u"[Window]\nheight=100"_s,
       {initial.width(), 100},
       O::omLandscape},
  };
  for (const TWindowRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TTestGuiScreen* s = guiScreen(row.Id);
    // Landscape holds here because the previous row's screen was freed: a living main screen in
    // portrait would pass its orientation on, as the next test shows.
    EXPECT_EQ(s->Orientation(), O::omLandscape);
    // The check is isNull, not isEmpty, so a row could still put in an empty "main.ini", which is
    // another case than having none.
    if (!row.MainIni.isNull())
      putText(*s, u"main.ini"_s, row.MainIni);
    s->PrepareWindowNow();
    EXPECT_TRUE(s->WindowPrepared());
    EXPECT_EQ(s->ScreenForm()->NativeForm().clientSize(), row.ClientSize);
    EXPECT_EQ(s->Orientation(), row.Orientation);
    // The screen goes within its own row, and the drain runs what it left posted, so nothing
    // reaches the next row's screen.
    s->Free();
    drain();
  }
}

TEST_F(GuiInterfWindowTest, ANewScreenTakesTheMainScreensOrientationAtItsCreation)
{
  // The order matters: the main screen must be portrait before the dialog is created, because the
  // dialog takes the orientation at its creation.
  TTestGuiScreen* main = guiScreen(u"mwnd_vynd"_s);
  putText(*main, u"main.ini"_s, u"[window]\nwidth=300\nheight=500"_s);
  main->PrepareWindowNow();
  ASSERT_EQ(main->Orientation(), O::omPortrait);
  TTestGuiScreen* dialog = guiScreen();
  EXPECT_EQ(dialog->Orientation(), O::omPortrait);
  // 800 by 600 is wider than high, yet the dialog stays portrait: the preparation turns a tall
  // window to portrait but does not turn a wide one back.
  putText(*dialog, u"main.ini"_s, u"[window]\nwidth=800\nheight=600"_s);
  dialog->PrepareWindowNow();
  EXPECT_EQ(dialog->Orientation(), O::omPortrait);
}

// --- Language constants ---

struct TLngRow {
  const char* Name;
  QString Lng;
  // Expected constants as one text, one line for each, ended by CR LF; a null string when the line
  // gives none.
  QString Constants;
};

TEST_F(GuiInterfWindowTest, LngLinesBecomeTrimmedLowerCasedConstants)
{
  // A line is cut at "//", split at its first "=" and trimmed on both sides, and the name is
  // lower-cased. So "Sum=a=b" gives the name sum with the value a=b, and a line left with an empty
  // name or an empty value gives no constant.
  const std::vector<TLngRow> rows = {
      {"name, value and comment", u"  Greeting = Hello there  // a comment"_s, u"greeting=Hello there\r\n"_s},
      {"line starting with =", u"=value"_s, QString()},
      {"empty value", u"name =   "_s, QString()},
      {"comment only", u"// name=value"_s, QString()},
      {"value with =", u"Sum=a=b"_s, u"sum=a=b\r\n"_s},
      {"several lines in order", u"b=2\r\nA=1\r\n"_s, u"b=2\r\na=1\r\n"_s},
  };
  for (const TLngRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TTestGuiScreen* s = guiScreen();
    // The language text goes into the store before Start, and the constants are compared after the
    // posted start steps have run.
    putText(*s, u"lng"_s, row.Lng);
    putText(*s, u"test.pas"_s, u"print('ran');"_s);
    s->Start(u"test"_s, TVariantDynArray());
    drain();
    EXPECT_EQ(s->constants().text(), row.Constants);
    s->Free();
    drain();
  }
}

// --- Caption and history ---

// A listener hears a title and a state ("Sign in, offline"), not one phrase ("Sign in offline").
TEST_F(GuiInterfWindowTest, TheCaptionIsTheTitleAndASubtitleAfterAComma)
{
  TTestGuiScreen* s = guiScreen();
  s->SetTitle(u"no_such_key"_s);
  EXPECT_EQ(s->ScreenForm()->NativeWindow().text(), u"no_such_key"_s);
  // The blanks around the subtitle are trimmed before it is joined on with a comma and one blank.
  s->SetSubtitle(u"  second  "_s);
  EXPECT_EQ(s->ScreenForm()->NativeWindow().text(), u"no_such_key, second"_s);
  // An empty subtitle takes the comma away as well, leaving the bare title.
  s->SetSubtitle(QString());
  EXPECT_EQ(s->ScreenForm()->NativeWindow().text(), u"no_such_key"_s);
}

TEST_F(GuiInterfWindowTest, TheHistoryKeepsTenDistinctTextsAndShowsItsItemFromTwo)
{
  TTestGuiScreen* s = guiScreen();
  TMenuItem* item = s->ScreenMenuItems()->addItem(u"history"_s, QString(), false, false);
  s->SetHistoryItem(item);
  EXPECT_FALSE(item->Visible());
  s->addAnnouncementHistory(u"one"_s);
  // A repeat of the last text and an empty text are both dropped, so one entry is left and the
  // item, which needs two, stays hidden.
  s->addAnnouncementHistory(u"one"_s);
  s->addAnnouncementHistory(QString());
  EXPECT_EQ(s->History(), QStringList{u"one"_s});
  EXPECT_FALSE(item->Visible());
  // Moves the index off -1, so that the check below proves that adding a text sets it back.
  s->SetHistoryIndex(0);
  s->addAnnouncementHistory(u"two"_s);
  EXPECT_TRUE(item->Visible());
  EXPECT_EQ(s->HistoryIndex(), -1);
  // Adds nine texts to "one" and "two", eleven in all and one over the limit of ten, so the
  // oldest, "one", drops out and "two" becomes the first.
  for (int i = 3; i <= 11; ++i)
    s->addAnnouncementHistory(u"text %1"_s.arg(i));
  ASSERT_EQ(s->History().size(), TGuiInterf::kHistoryLimit);
  EXPECT_EQ(s->History().first(), u"two"_s);
  EXPECT_EQ(s->History().last(), u"text 11"_s);
}

// --- Focus and showing ---

TEST_F(GuiInterfWindowTest, AFocusControlWrittenWhileHiddenIsFocusedOnlyWhenShown)
{
  TTestGuiScreen* s = guiScreen();
  // Created before the other button on purpose: focus landing on `first` then comes from the
  // written focus control and not from the order of creation.
  auto* second = new TButton(s, u"second"_s);
  auto* first = new TButton(s, u"first"_s);
  (void)second;
  // The property answers with the new control at once, while the native focus has to wait until
  // the window is shown.
  s->SetFocusControl(first);
  EXPECT_EQ(s->FocusControl(), first);
  EXPECT_FALSE(first->Obj()->hasFocus());
  putText(*s, u"test.pas"_s, u"print('ran');"_s);
  s->Start(u"test"_s, TVariantDynArray());
  drain();
  EXPECT_TRUE(s->formIsVisible());
  EXPECT_TRUE(first->Obj()->hasFocus());
  // The controls see the real screen: its window, its focus control.
  EXPECT_EQ(first->Interf(), static_cast<IControlScreen*>(s));
  EXPECT_EQ(first->Interf()->Form(), &s->ScreenForm()->NativeWindow());
  EXPECT_EQ(first->Interf()->GetFocusControl(), first);
}

TEST_F(GuiInterfWindowTest, OnShowUnsetFocusesTheFirstControlAndOnShowSetTakesOver)
{
  const std::vector<std::pair<const char*, QString>> rows = {
      {"no OnShow", u"print('ran');"_s},
      {"OnShow", u"procedure shown(Sender: TObject); begin print('shown'); end;\nself.OnShow := @shown;"_s},
  };
  for (const auto& [name, script] : rows) {
    SCOPED_TRACE(name);
    // The rows share one trace, so a "shown" left from another row would spoil the check.
    trace().clear();
    TTestGuiScreen* s = guiScreen();
    auto* button = new TButton(s, u"b"_s);
    // Without a handler this button gets the focus on showing. With one the script is in charge,
    // and since its handler sets no focus, the button stays without it.
    s->setSoftFocusControl(button);
    putText(*s, u"test.pas"_s, script);
    s->Start(u"test"_s, TVariantDynArray());
    drain();
    const bool onShow = trace().contains(u"shown"_s);
    // The expectation is read from the row's script itself and proves that the handler ran in the
    // one row and not in the other.
    EXPECT_EQ(onShow, script.contains(u"OnShow"_s));
    EXPECT_EQ(button->Obj()->hasFocus(), !onShow);
    s->Free();
    drain();
  }
}

TEST_F(GuiInterfWindowTest, ShowingADialogHidesTheMainScreensWindowButShowingTheMainScreenDoesNot)
{
  TTestGuiScreen* main = runScreen(u"print('main');"_s, u"mwnd_vynd"_s);
  EXPECT_TRUE(main->formIsVisible());
  // The main screen has to be visible first, so that its hiding can be put down to the dialog.
  // Both screens still exist afterwards, but the count takes in just the visible one.
  TTestGuiScreen* dialog = runScreen(u"print('dialog');"_s);
  EXPECT_TRUE(dialog->formIsVisible());
  EXPECT_FALSE(main->formIsVisible());
  EXPECT_EQ(TGuiInterf::countVisibleInterfaces(), 1);
}

TEST_F(GuiInterfWindowTest, ASettingsPanelBuildsOnTheRealScreenAndPutsItsItemsInItsMenu)
{
  TTestGuiScreen* s = guiScreen();
  TConfigManager set(u"room"_s);
  TConfigSection& info = *set.get(u"i__"_s);
  info.addLocalParam(u"done"_s, TConfigParamType::cpBool, false, false);
  info.addLocalParam(u"id"_s, TConfigParamType::cpInt, qint32(1), false);
  info.addLocalParam(u"mode"_s, TConfigParamType::cpInt, qint32(1), false);
  set.get(u"opts"_s)->addLocalParam(u"bots"_s, TConfigParamType::cpBool, false, true);
  // The callback holds this counter by reference, and the panel is built from `set`, so both
  // locals have to outlive the panel; the Clear below frees it in time.
  int closes = 0;
  TObject* first = set.ShowPanel(s, {}, TConfigNotifyEvent([&closes](TObject*) { ++closes; }), false);
  ASSERT_NE(first, nullptr);
  // A plus and then a minus: the building flag went up once and came down once during ShowPanel.
  EXPECT_EQ(s->BuildFlag, u"+-"_s);
  EXPECT_FALSE(s->BuildingControls());
  TMenuItemList* items = s->ScreenMenuItems();
  ASSERT_GE(items->Count(), 1);
  // The list hands out its items under a more general type, so the cast is checked before the name
  // and the shortcut are read.
  auto* close = dynamic_cast<TMenuItem*>(items->Item(0));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->Name(), u"close"_s);
  EXPECT_EQ(close->ShortCut(), u"esc"_s);
  // Clearing the screen frees the panel; the flag is down again after.
  s->Clear();
  EXPECT_EQ(s->Count(), 0);
  EXPECT_FALSE(s->BuildingControls());
}

// --- Keep screen on, activation, hot keys, shortcuts ---

TEST_F(GuiInterfWindowTest, KeepScreenOnHoldsTheInhibitorUntilItsScreenCloses)
{
  THeadlessIdleInhibitor& inhibitor = fPlatform->idleInhibitor();
  // What the tray window does with the open screens' flags.
  setOpenScreensListener([&inhibitor] { inhibitor.setInhibited(anyScreenKeepsScreenOn(), u"test"_s); });
  TTestGuiScreen* s = guiScreen();
  s->setKeepScreenOn(true);
  EXPECT_TRUE(inhibitor.inhibited());
  EXPECT_TRUE(s->keepScreenOn());
  s->Close(true);
  drain();
  EXPECT_FALSE(inhibitor.inhibited());
  // Two changes and no more: one when the flag is set and one when the closed screen no longer
  // counts.
  EXPECT_EQ(inhibitor.changes(), (std::vector<bool>{true, false}));
  // The listener outlives the screen and refers to this test's inhibitor, so it is taken off
  // before the platform goes.
  setOpenScreensListener({});
}

TEST_F(GuiInterfWindowTest, AHotKeyAtomOfAScreensMenuItemIsTaken)
{
  TTestGuiScreen* s = guiScreen();
  EXPECT_FALSE(s->ApplyHotKey(1));
  TMenuItem* item = s->ScreenMenuItems()->addItem(u"hot"_s, u"ctrl+shift+k"_s, false, true);
  // Zero would mean that the item got no atom, and the match below would then prove nothing.
  ASSERT_NE(item->Atom(), 0);
  EXPECT_TRUE(s->ApplyHotKey(item->Atom()));
  // The neighbouring number is refused, so the match is exact. The sum is an int in C++ and is
  // cast back to the 16-bit type of an atom.
  EXPECT_FALSE(s->ApplyHotKey(quint16(item->Atom() + 1)));
}

TEST_F(GuiInterfWindowTest, FormIsActiveNeedsTheApplicationAndTheActivatedWindow)
{
  TTestGuiScreen* s = runScreen(u"print('ran');"_s);
  s->ScreenForm()->FormActivate();
  EXPECT_TRUE(s->formIsActive());
  // The form still counts as activated here, so the false answer comes from the application alone.
  fPlatform->activate(false);
  EXPECT_FALSE(s->formIsActive());
  // The application is made active again first, so that the last check depends on the window
  // alone.
  fPlatform->activate(true);
  s->ScreenForm()->FormDeactivate();
  EXPECT_FALSE(s->formIsActive());
}

TEST_F(GuiInterfWindowTest, TheApplicationsActivationReachesTheActiveWindow)
{
  TTestGuiScreen* s = runScreen(u"print('ran');"_s);
  TMirvoForm& form = *s->ScreenForm();
  // The cast holds because the fixture runs on the headless platform, whose native forms are
  // THeadlessForm.
  static_cast<THeadlessForm&>(form.NativeForm()).activateByUser();
  ASSERT_TRUE(form.Activated());
  // The application's calls go to the screen, which passes them on to its form; the form must be
  // the active window for this, hence the activation above.
  s->applicationDeactivated();
  EXPECT_FALSE(form.Activated());
  s->applicationActivated();
  EXPECT_TRUE(form.Activated());
}

TEST_F(GuiInterfWindowTest, ActivationSwitchesTheSoundStoreAndTheDeactivatedFlag)
{
  TTestGuiScreen* s = guiScreen();
  // Goes down first and up again, so that the flag and the sound store are each seen in both
  // positions.
  s->Deactivate();
  EXPECT_TRUE(s->Deactivated());
  EXPECT_FALSE(s->Audio().Enabled());
  s->Activate();
  EXPECT_FALSE(s->Deactivated());
  EXPECT_TRUE(s->Audio().Enabled());
}

TEST_F(GuiInterfWindowTest, AShortCutReachesTheScriptWithItsTextAndATrueResultTakesIt)
{
  TTestGuiScreen* s = runScreen(u"function key(k: integer; t: string): boolean;\n"
                                u"begin print(IntToStr(k) + ' ' + t); result := t = 'Ctrl+S'; end;\n"
                                u"self.onShortCut := @key;"_s);
  trace().clear();
  // The Ctrl bit with the key's character code: 0x4000 is 16384 and 'S' is 83, so the script gets
  // 16467 and prints "16467 Ctrl+S". Ctrl+T is one higher.
  constexpr quint16 kCtrlS = 0x4000 | 'S';
  constexpr quint16 kCtrlT = 0x4000 | 'T';
  EXPECT_TRUE(s->DoShortCut(kCtrlS));
  // The script is called for this key too, as the trace shows; its false result is what leaves the
  // key untaken.
  EXPECT_FALSE(s->DoShortCut(kCtrlT));
  EXPECT_EQ(trace(), (QStringList{u"%1 Ctrl+S"_s.arg(kCtrlS), u"%1 Ctrl+T"_s.arg(kCtrlT)}));
}

TEST_F(GuiInterfWindowTest, ALeftClickOnTheStatusBarRunsItsFunctionWithPanelZero)
{
  TTestGuiScreen* s = runScreen(u"procedure clicked(panel: integer); begin print('panel ' + IntToStr(panel)); end;\n"
                                u"self.statusBarOnClick := @clicked;"_s);
  trace().clear();
  // A full right click, press and release, must run nothing; the left click after it then leaves
  // the single line.
  s->StatusBarMouseDown(s, TMouseButton::mbRight, 0, 1, 1);
  s->StatusBarMouseUp(s, TMouseButton::mbRight, 0, 1, 1);
  EXPECT_TRUE(trace().isEmpty());
  s->StatusBarMouseDown(s, TMouseButton::mbLeft, 0, 1, 1);
  s->StatusBarMouseUp(s, TMouseButton::mbLeft, 0, 1, 1);
  EXPECT_EQ(trace(), QStringList{u"panel 0"_s});
}

// --- Message boxes ---

struct TBoxRow {
  const char* Name;
  TMessageButtons Buttons;
  TMessageAnswer Answer;
  QString Expected;
};

TEST_F(GuiInterfWindowTest, QuestionBoxesHandTheirAnswerToTheScript)
{
  using A = TMessageAnswer;
  using B = TMessageButtons;
  // Yes is 1 and No is 0. A box closed without an answer takes the mildest one it offers: 0 where
  // there is no Cancel, and -1, the same as Cancel, where there is one.
  const std::vector<TBoxRow> rows = {
      {"yes/no yes", B::YesNo, A::Yes, u"answer 1"_s},
      {"yes/no no", B::YesNo, A::No, u"answer 0"_s},
      {"yes/no closed", B::YesNo, A::Closed, u"answer 0"_s},
      {"yes/no/cancel yes", B::YesNoCancel, A::Yes, u"answer 1"_s},
      {"yes/no/cancel no", B::YesNoCancel, A::No, u"answer 0"_s},
      {"yes/no/cancel cancel", B::YesNoCancel, A::Cancel, u"answer -1"_s},
      {"yes/no/cancel closed", B::YesNoCancel, A::Closed, u"answer -1"_s},
  };
  TTestGuiScreen* s =
      runScreen(u"procedure answer(r: integer); begin print('answer ' + IntToStr(r)); end;\nprint('ran');"_s);
  TScriptFunc* answer = s->Scripter()->Engine().FindProc(u"answer"_s);
  ASSERT_NE(answer, nullptr);
  for (const TBoxRow& row : rows) {
    SCOPED_TRACE(row.Name);
    trace().clear();
    // The answer is laid ready before the box is asked for, because the headless box takes it
    // during the call. The script has therefore printed by the time the call returns, and no drain
    // is needed.
    dialogs().setAnswers({row.Answer});
    if (row.Buttons == B::YesNo)
      s->showMessageYesNo(u"sure?"_s, answer);
    else
      s->showMessageYesNoCancel(u"sure?"_s, answer);
    EXPECT_EQ(trace(), QStringList{row.Expected});
    // The recorded boxes pile up over the rows, so the last one is this row's.
    const THeadlessDesktopDialogs::TMessage& box = dialogs().messages().back();
    EXPECT_EQ(box.Buttons, row.Buttons);
    EXPECT_EQ(box.Icon, TMessageIcon::Question);
    EXPECT_EQ(box.Caption, u"_app_title"_s);
    EXPECT_EQ(box.Text, u"sure?"_s);
    EXPECT_EQ(box.Owner, &s->ScreenForm()->NativeWindow());
  }
}

TEST_F(GuiInterfWindowTest, TheCallingScriptsLockIsLetGoWhileABoxIsOpen)
{
  TTestGuiScreen* s = runScreen(u"procedure answer(r: integer); begin print('answer ' + IntToStr(r)); end;\n"
                                u"procedure ask(); begin askBox(); end;"_s);
  THtScriptParser& engine = s->Scripter()->Engine();
  // Starts at -1, a value the lock query is not expected to give, so a box that never opened
  // cannot pass for a released lock.
  int heldWhileOpen = -1;
  dialogs().setWhileOpen([&engine, &heldWhileOpen] { heldWhileOpen = engine.Lock().HeldByMe(); });
  dialogs().setAnswers({TMessageAnswer::Yes});
  trace().clear();
  // The box has to be opened from inside a script call: that is when the calling script has a lock
  // to let go. The answer procedure then runs in the same engine.
  s->Call(u"ask"_s, TVariantDynArray());
  // The callback refers to locals of this test, so it is removed before they go out of scope.
  dialogs().setWhileOpen({});
  EXPECT_EQ(heldWhileOpen, 0);
  EXPECT_EQ(trace(), QStringList{u"answer 1"_s});
}

TEST_F(GuiInterfWindowTest, InformationAndErrorBoxesAreModalOverTheWindowOrGlobalWithoutOne)
{
  TTestGuiScreen* s = guiScreen();
  // Built without a form, so its box has no window to belong to and comes out with no owner and an
  // empty caption.
  auto* bare = new TTestGuiScreen(nullptr, *fHost, u"dlgs_bare"_s);
  s->showMessage(u"info"_s);
  s->showMessageErr(u"error"_s);
  bare->showMessage(u"no window"_s);
  const auto& boxes = dialogs().messages();
  // Stops the test before the indexing below if a box is missing.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].Icon, TMessageIcon::Information);
  EXPECT_EQ(boxes[0].Caption, u"_app_title"_s);
  EXPECT_EQ(boxes[0].Owner, &s->ScreenForm()->NativeWindow());
  EXPECT_EQ(boxes[1].Icon, TMessageIcon::Error);
  EXPECT_EQ(boxes[2].Text, u"no window"_s);
  EXPECT_TRUE(boxes[2].Caption.isEmpty());
  EXPECT_EQ(boxes[2].Owner, nullptr);
}

} // namespace
