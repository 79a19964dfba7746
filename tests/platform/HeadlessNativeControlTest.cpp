// The headless native controls: the notification order of keys, mouse and focus, the native
// tree (z-order, detaching on free), the fake font and the recorded accessibility events.
#include "platform/NativeStatusBar.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/TestRowName.h"
#include "tests/platform/ClickingKindRows.h"
#include "tests/platform/NotificationLog.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// These tests act as the user or the program on headless controls and compare what arrives, and in
// which order, with the expected text. make() wires a control to the shared log, so notifications
// from several controls end up in one sequence. Focus, held modifier sides, measured texts and
// accessibility events are kept by the platform and read from there. Both platform and log are
// fixture members, so they outlive the controls whose handlers write to the log.
struct HeadlessNativeControl : testing::Test {
  std::unique_ptr<THeadlessNativeControl> make(TNativeKind kind, const QString& name, TNativeControl* parent = nullptr)
  {
    std::unique_ptr<TNativeControl> control = platform.createNativeControl(kind);
    control->setComponentName(name);
    control->setNativeParent(parent);
    // watch() copies the component name into its handlers, so the name has to be set before; a
    // later change would not show in the log.
    log.watch(*control);
    return std::unique_ptr<THeadlessNativeControl>(static_cast<THeadlessNativeControl*>(control.release()));
  }

  THeadlessGuiPlatform platform;
  TNotificationLog log;
};

TEST_F(HeadlessNativeControl, KeyDownPressUpWithRepeatsAndConsumedKeys)
{
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  // One repeat gives two rounds of down and press but a single up. The key S is logged in hex as
  // 53, and the character 0x13 in decimal as #19.
  form->pressKey('S', kShiftCtrl, QChar(0x13), 1);
  // The handler sets the key to 0, yet the log still has press #13 and up d: consuming a key-down
  // holds back neither the character nor the key-up.
  log.ConsumedDown = {kVkReturn};
  form->pressKey(kVkReturn, 0, QChar('\r'));
  log.ReplacedChars = {{QChar('a'), QChar('b')}};
  // The log notes the character before replacing it, so its last line reads "press a" while the
  // caller gets b.
  EXPECT_EQ(form->keyPress(QChar('a')), QChar('b'));
  EXPECT_EQ(log.text().toStdString(),
            "form down 53 ctrl\nform press #19\n"
            "form down 53 ctrl\nform press #19\n"
            "form up 53 ctrl\n"
            "form down d\nform press #13\nform up d\n"
            "form press a");
}

// A side of a modifier goes down as its kind's key with the shift state of the sides held; the
// platform keeps the sides until they go up or the window is deactivated.
TEST_F(HeadlessNativeControl, ModifierSidesFollowTheKeysAndEndWithTheWindowsDeactivation)
{
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  // Made without make(), so the log does not watch the edit; its keys are observed through the
  // form's handler instead.
  std::unique_ptr<TNativeControl> edit = platform.createNativeControl(TNativeKind::Edit);
  edit->setNativeParent(form.get());
  std::vector<std::pair<quint16, TShiftState>> preview;
  auto& formEvents = dynamic_cast<TNativeForm&>(*form).formEvents();
  formEvents.onKeyDown = [&preview](quint16& key, TShiftState shift) { preview.emplace_back(key, shift); };
  auto& control = static_cast<THeadlessNativeControl&>(*edit);
  control.sideKeyDown(TModifierSide::RightAlt);
  control.sideKeyDown(TModifierSide::LeftCtrl);
  control.sideKeyUp(TModifierSide::LeftCtrl);
  const TModifierKeys& keys = platform.modifierKeys();
  EXPECT_TRUE(keys.isKeyDown(TModifierSide::RightAlt));
  EXPECT_FALSE(keys.isKeyDown(TModifierSide::LeftAlt));
  EXPECT_FALSE(keys.isKeyDown(TModifierSide::LeftCtrl));
  // The second entry carries Alt as well as Ctrl because the right Alt is still held. The release
  // of Ctrl adds no entry, since only key-downs are collected.
  EXPECT_EQ(preview,
            (std::vector<std::pair<quint16, TShiftState>>{{kVkMenu, kShiftAlt}, {kVkControl, kShiftAlt | kShiftCtrl}}));
  auto* window = dynamic_cast<THeadlessForm*>(form.get());
  ASSERT_NE(window, nullptr);
  window->activateByUser();
  // No key-up ever comes for the right Alt. Activating the window leaves it held, so it is the
  // deactivation below that clears it.
  EXPECT_TRUE(keys.isKeyDown(TModifierSide::RightAlt));
  window->deactivateByUser();
  EXPECT_FALSE(keys.isKeyDown(TModifierSide::RightAlt));
}

// An edit selects its text as it takes the focus, before its enter handler, which may free it.
TEST_F(HeadlessNativeControl, EditFreedByItsEnterHandlerIsLeftAlone)
{
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  // On a hidden form the edit would not take the focus, its enter handler would not run and the
  // edit would not be freed.
  form->setVisible(true);
  std::unique_ptr<TNativeControl> edit = platform.createNativeControl(TNativeKind::Edit);
  edit->setNativeParent(form.get());
  edit->setText(QStringLiteral("abc"));
  // This frees the edit while its own setFocus() is still running, so nothing after the enter
  // notification may touch the control.
  edit->events().onEnter = [&edit] { edit.reset(); };
  edit->setFocus();
  EXPECT_EQ(edit, nullptr);
}

TEST_F(HeadlessNativeControl, FocusEntersAndExitsOnlyShownEnabledFocusableControls)
{
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  auto first = make(TNativeKind::Panel, QStringLiteral("first"), form.get());
  auto second = make(TNativeKind::Panel, QStringLiteral("second"), form.get());
  auto caption = make(TNativeKind::StaticText, QStringLiteral("caption"), form.get());
  first->setFocus();
  EXPECT_FALSE(first->hasFocus()) << "the form is hidden";
  form->setVisible(true);
  first->setFocus();
  second->setFocus();
  caption->setFocus();
  EXPECT_TRUE(second->hasFocus()) << "a static text never takes the focus";
  second->setVisible(false);
  first->setFocus();
  form->setEnabled(false);
  // The refused attempts, on the hidden form and on the caption, leave no lines. Hiding second and
  // disabling the form each take the focus away with an exit, the latter although first itself
  // stays enabled.
  EXPECT_EQ(log.text().toStdString(), "first enter\nfirst exit\nsecond enter\nsecond exit\nfirst enter\nfirst exit");
  EXPECT_EQ(platform.focusedControl(), nullptr);
}

TEST_F(HeadlessNativeControl, FreedParentDetachesItsChildrenAndFrontIsLast)
{
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  auto panel = make(TNativeKind::Panel, QStringLiteral("panel"), form.get());
  auto a = make(TNativeKind::Panel, QStringLiteral("a"), panel.get());
  auto b = make(TNativeKind::Panel, QStringLiteral("b"), panel.get());
  // Children are listed from back to front, so bringing a to the front turns a, b into b, a.
  a->bringToFront();
  EXPECT_EQ(panel->children(), (std::vector<THeadlessNativeControl*>{b.get(), a.get()}));
  form->setVisible(true);
  a->setFocus();
  // The panel goes while both children are alive and one has the focus. They must lose their
  // parent pointer, and the form must drop the panel from its own list.
  panel.reset();
  EXPECT_EQ(a->nativeParent(), nullptr);
  EXPECT_EQ(b->nativeParent(), nullptr);
  EXPECT_EQ(form->children().size(), 2u) << "only the form's two live-region texts are left";
  EXPECT_EQ(log.text().toStdString(), "a enter\na exit") << "a detached control cannot keep the focus";
}

TEST_F(HeadlessNativeControl, FakeFontMeasuresExactly)
{
  auto text = make(TNativeKind::StaticText, QStringLiteral("text"));
  text->setFontSize(10);
  // The width is the longest line, 3 characters of 10 each; the height is 2 lines of twice the
  // font size.
  EXPECT_EQ(text->textExtent(QStringLiteral("ab\ncde")), QSize(3 * 10, 2 * 20));
  text->setFontSize(0);
  // Size 0 measures with the default size, but the record below keeps the 0 that was set.
  EXPECT_EQ(text->textExtent(QStringLiteral("x")), QSize(kHeadlessDefaultFontSize, 2 * kHeadlessDefaultFontSize));
  EXPECT_EQ(platform.measuredTexts(),
            (std::vector<std::pair<QString, int>>{{QStringLiteral("ab\ncde"), 10}, {QStringLiteral("x"), 0}}));
}

TEST_F(HeadlessNativeControl, AccessibilityEventsOnlyWhenAskedAndValuesAlways)
{
  auto region = make(TNativeKind::StaticText, QStringLiteral("region"));
  // Writes with false change the record silently, which is why the expected events begin with
  // "loud".
  region->setAccName(QStringLiteral("quiet"), false);
  region->setAccDescription(QStringLiteral("quiet"), false);
  region->setAccRole(kAccRoleGrouping);
  region->setAccLiveSetting(TLiveSetting::Polite);
  region->setAccName(QStringLiteral("loud"), true);
  region->setAccValue(QStringLiteral("7"));
  region->setText(QStringLiteral("Your turn"));
  region->notifyNameAndLiveRegion();
  region->notifyFocus();
  QStringList seen;
  // Each entry holds the record as it was at that event: the first shows no value because 7 was
  // written later.
  for (const auto& entry : platform.accEvents())
    seen << QStringLiteral("%1 %2 %3 %4").arg(int(entry.Event)).arg(entry.Record.Name, entry.Record.Value, entry.Text);
  // setText() adds no line of its own. The new text first appears with notifyNameAndLiveRegion(),
  // which gives two events, 0 and 4; notifyFocus() gives the 3.
  EXPECT_EQ(seen.join(u'\n').toStdString(),
            "0 loud  \n"
            "2 loud 7 \n"
            "0 loud 7 Your turn\n"
            "4 loud 7 Your turn\n"
            "3 loud 7 Your turn");
  EXPECT_EQ(region->accRecord().Description, QStringLiteral("quiet"));
  EXPECT_EQ(region->accRecord().Role, kAccRoleGrouping);
}

// As on the desktop, the status bar is named by its first panel: a new text there tells of a
// name change, the same text again or another panel's text does not, nor does any text once the
// bar was given a name of its own.
TEST_F(HeadlessNativeControl, StatusBarTellsOfANewFirstPanelText)
{
  auto bar = make(TNativeKind::StatusBar, QStringLiteral("statusBar"));
  auto* panels = dynamic_cast<INativeStatusBar*>(bar.get());
  ASSERT_NE(panels, nullptr);
  panels->setPanelCount(2);
  // Counts over all events so far, so a second result of 1 means that nothing was added in
  // between.
  const auto nameChanges = [this] {
    return std::count_if(platform.accEvents().begin(), platform.accEvents().end(), [](const auto& entry) {
      return entry.Event == TAccEvent::NameChange;
    });
  };
  panels->setPanelText(0, QStringLiteral("Your move"));
  panels->setPanelText(0, QStringLiteral("Your move"));
  panels->setPanelText(1, QStringLiteral("12:00"));
  EXPECT_EQ(nameChanges(), 1);
  // Written without notification, as an event from this call would itself raise the count to 2.
  bar->setAccName(QStringLiteral("Status"), false);
  panels->setPanelText(0, QStringLiteral("Carl to move"));
  EXPECT_EQ(nameChanges(), 1);
  // The panel still takes the new text; only the event is left out.
  EXPECT_EQ(panels->panelText(0), QStringLiteral("Carl to move"));
}

// Has no members: each row runs with a platform and log made in the test body, so no focus or
// consumed key carries over.
class HeadlessClickingKinds : public testing::TestWithParam<clicking_rows::TClickingRow> {};

TEST_P(HeadlessClickingKinds, ClickWhereAWindowsButtonClicks)
{
  const clicking_rows::TClickingRow& row = GetParam();
  THeadlessGuiPlatform platform;
  TNotificationLog log;
  std::unique_ptr<TNativeControl> made = platform.createNativeControl(row.Kind);
  auto& control = static_cast<THeadlessNativeControl&>(*made);
  control.setComponentName(QStringLiteral("b"));
  log.watch(control);
  // Keys put here are zeroed by the log's key-down handler, which stands in for a control's
  // handler that consumes them.
  for (const quint16 key : row.ConsumedDown)
    log.ConsumedDown.insert(key);
  for (const clicking_rows::TAction action : row.Actions) {
    switch (action) {
    case clicking_rows::TAction::MouseClick: control.clickByUser(TNativeMouseButton::Left, 8, 15); break;
    case clicking_rows::TAction::SpaceTap: control.pressKey(kVkSpace, 0, QChar(u' ')); break;
    case clicking_rows::TAction::EnterTap: control.pressKey(kVkReturn, 0, QChar(u'\r')); break;
    // The last argument is the number of repeats, so Enter goes down twice and up once.
    case clicking_rows::TAction::EnterHeldWithOneRepeat: control.pressKey(kVkReturn, 0, QChar(u'\r'), 1); break;
    }
  }
  EXPECT_EQ(log.text().toStdString(), row.Log);
  // The text is compared too, because a control may keep state there that the log does not show.
  EXPECT_EQ(control.text().toStdString(), row.Text);
}

// Each row becomes a test of its own, named from its Name field; gtest needs these names to be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(Kinds,
                         HeadlessClickingKinds,
                         testing::ValuesIn(clicking_rows::clickingRows()),
                         test_rows::TNameFrom<&clicking_rows::TClickingRow::Name>());

} // namespace
