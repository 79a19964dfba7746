// The room windows on the headless backend: the game layout as a function of the client size
// and the status button, the parts of each window at its first size and after resizes, the
// status button's caption and name, the chat view, and the game window's activation and
// deactivation over a fake room screen.
#include "rooms/RoomForms.h"

#include "appcore/CoreGlobals.h"
#include "cross_controls/forms/FormScreen.h"
#include "platform/NativeForm.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/RoomFormScreen.h"
#include "tests/TestRowName.h"
#include "tests/platform/HeadlessControlSearch.h"
#include "tests/rooms/RoomFormRows.h"
#include "tests/screens/base/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;
using namespace room_form_test;

namespace {

THeadlessForm& headless(const TMirvoForm& form)
{
  return static_cast<THeadlessForm&>(form.NativeWindow());
}

// The window's part of that component name.
THeadlessNativeControl& part(const TMirvoForm& form, const QString& name)
{
  THeadlessNativeControl* found = findHeadlessControl(headless(form), name);
  if (!found) {
    ADD_FAILURE() << "no part " << name.toStdString();
    throw std::runtime_error("no part");
  }
  return *found;
}

// The tests' windows leave the live regions of the last activated one behind.
class TRoomFormTest {
protected:
  ~TRoomFormTest() { gPoliteRegion = gAssertiveRegion = nullptr; }

  THeadlessGuiPlatform fPlatform;
};

// --- The game layout as a function ---

struct TLayoutRow {
  const char* Name;
  QSize Client;
  bool ButtonShown;
  QSize ButtonSize;
  QRect Panels, StatusBar, StatusButton;
};

void PrintTo(const TLayoutRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TLayoutRow kLayoutRows[] = {
    {"FirstSizeButtonHidden", {304, 236}, false, {75, 25}, {0, 0, 304, 217}, {0, 217, 304, 19}, {229, 211, 75, 25}},
    {"FirstSizeButtonShown", {304, 236}, true, {75, 25}, {0, 0, 304, 217}, {0, 217, 229, 19}, {229, 211, 75, 25}},
    {"WideButtonShown", {640, 480}, true, {75, 25}, {0, 0, 640, 461}, {0, 461, 565, 19}, {565, 455, 75, 25}},
    {"WideButtonHidden", {640, 480}, false, {75, 25}, {0, 0, 640, 461}, {0, 461, 640, 19}, {565, 455, 75, 25}},
    {"WiderButtonShown", {500, 300}, true, {120, 30}, {0, 0, 500, 281}, {0, 281, 380, 19}, {380, 270, 120, 30}},
    {"NarrowerThanTheButton", {50, 100}, true, {75, 25}, {0, 0, 50, 81}, {0, 81, 0, 19}, {-25, 75, 75, 25}},
    {"LowerThanTheStrip", {200, 10}, false, {75, 25}, {0, 0, 200, 0}, {0, -9, 200, 19}, {125, -15, 75, 25}},
};

class GameLayout : public testing::TestWithParam<TLayoutRow> {};

TEST_P(GameLayout, PanelsAboveTheStripAndTheButtonInTheCorner)
{
  const TLayoutRow& row = GetParam();
  const TGameRoomForm::TLayout layout = TGameRoomForm::GameLayout(row.Client, row.ButtonShown, row.ButtonSize);
  EXPECT_EQ(layout.MainPanel, row.Panels);
  EXPECT_EQ(layout.ChatPanel, row.Panels);
  EXPECT_EQ(layout.Status.StatusBar, row.StatusBar);
  EXPECT_EQ(layout.Status.StatusButton, row.StatusButton);
  EXPECT_EQ(TGameRoomForm::StatusLineLayout(row.Client, row.ButtonShown, row.ButtonSize), layout.Status);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameLayout, testing::ValuesIn(kLayoutRows), test_rows::TNameFrom<&TLayoutRow::Name>());

// --- The windows' parts ---

class RoomFormParts : public TRoomFormTest, public testing::TestWithParam<TWindowRow> {};

TEST_P(RoomFormParts, StripStaysReservedAndTheButtonShortensTheBar)
{
  const TWindowRow& row = GetParam();
  std::unique_ptr<TDialogForm> form = makeWindow(row.Window);
  auto* game = dynamic_cast<TGameRoomForm*>(form.get());
  form->SetStatusBarVisible(row.BarShown);
  if (game)
    game->SetStatusButtonCaption(QString::fromUtf16(row.Caption));
  if (row.Resized)
    headless(*form).resizeByUser(*row.Resized);
  EXPECT_EQ(form->NativeForm().clientSize(), row.Client);
  EXPECT_EQ(form->Container(), &part(*form, u"mainPanel"_s));
  EXPECT_EQ(form->Container()->bounds(), row.MainPanel);
  EXPECT_TRUE(form->Container()->isVisible());
  EXPECT_EQ(part(*form, u"statusBar"_s).bounds(), row.StatusBar);
  EXPECT_EQ(form->StatusBarVisible(), row.BarShown);
  if (!game)
    return;
  EXPECT_EQ(&game->ChatPanel(), &part(*form, u"chatPanel"_s));
  EXPECT_EQ(game->ChatPanel().bounds(), row.MainPanel);
  EXPECT_FALSE(game->ChatPanel().isVisible());
  TNativeControl& button = part(*form, u"statusButton"_s);
  EXPECT_EQ(&game->StatusButton(), &button);
  EXPECT_EQ(button.kind(), TNativeKind::Button);
  EXPECT_EQ(button.bounds(), row.StatusButton);
  EXPECT_EQ(button.isVisible(), row.Caption[0] != u'\0');
}

INSTANTIATE_TEST_SUITE_P(Windows,
                         RoomFormParts,
                         testing::ValuesIn(kWindowRows),
                         test_rows::TNameFrom<&TWindowRow::Name>());

// --- The status button and the chat view ---

class GameRoomFormTest : public TRoomFormTest, public testing::Test {};

TEST_F(GameRoomFormTest, StatusButtonShowsExactlyWhileItHasACaption)
{
  TGameRoomForm form;
  form.SetStatusBarVisible(true);
  TNativeControl& bar = part(form, u"statusBar"_s);
  int clicks = 0;
  form.SetStatusButtonClick([&clicks] { ++clicks; });

  form.SetStatusButtonCaption(u"Ready to play"_s);
  EXPECT_TRUE(form.StatusButton().isVisible());
  EXPECT_EQ(form.StatusButtonCaption(), u"Ready to play"_s);
  EXPECT_EQ(bar.bounds(), QRect(0, 217, 229, 19));
  form.Show();
  form.StatusButton().setFocus();
  EXPECT_TRUE(form.StatusButton().hasFocus());
  static_cast<THeadlessNativeControl&>(form.StatusButton()).clickByUser(TNativeMouseButton::Left, 5, 5);
  EXPECT_EQ(clicks, 1);

  // Without a caption the button goes, and with it the gap at the bar's end.
  form.SetStatusButtonCaption(QString());
  EXPECT_FALSE(form.StatusButton().isVisible());
  EXPECT_EQ(bar.bounds(), QRect(0, 217, 304, 19));
  form.SetStatusButtonClick({});
  form.SetStatusButtonCaption(u"Hurry"_s);
  static_cast<THeadlessNativeControl&>(form.StatusButton()).clickByUser(TNativeMouseButton::Left, 5, 5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GameRoomFormTest, ChatViewIsANamedGroupTabPassesThrough)
{
  screen_test::TShippedLanguage language;
  for (const auto& [code, name] : {std::pair{u"en"_s, u"Chat"_s}, std::pair{u"ru"_s, u"Чат"_s}}) {
    SCOPED_TRACE(code.toStdString());
    ASSERT_TRUE(language.Use(code));
    TGameRoomForm form;
    EXPECT_EQ(form.ChatPanel().accRecord().Name, name);
    EXPECT_EQ(form.ChatPanel().accRecord().Role, kAccRoleGrouping);
    EXPECT_FALSE(form.ChatPanel().tabStop());
    form.SetChatPanelName(u"Room chat"_s);
    EXPECT_EQ(form.ChatPanel().accRecord().Name, u"Room chat"_s);
  }
}

// --- Activation and deactivation over a fake room screen ---

// A screen in a window that is no room screen (a dialog's, say).
class TPlainScreen : public TObject, public IFormScreen {
public:
  bool Destroyed() const override { return TornDown; }
  bool DoShortCut(quint16) override { return false; }
  void Close() override {}
  void Realign() override {}
  bool ScriptInitialized() const override { return false; }
  TMirvoForm* ScreenForm() const override { return Form; }
  void ClearScreenForm() override { Form = nullptr; }

  TMirvoForm* Form = nullptr;
  bool TornDown = false;
};

// A room screen that counts what its window asks of it.
class TFakeRoomScreen : public TPlainScreen, public IRoomFormScreen {
public:
  void Activate() override { ++Activations; }
  bool saveRoomData() override
  {
    ++Saves;
    return true;
  }

  int Activations = 0, Saves = 0;
};

enum class TScreenKind { Room, TornDown, NotARoomScreen, None };

struct TActivationRow {
  const char* Name;
  TScreenKind Screen;
  // The window's notifications in order: 'a' activate, 'd' deactivate.
  std::string_view Steps;
  int Activations, Saves;
  bool ActivatedAtEnd;
};

void PrintTo(const TActivationRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TActivationRow kActivationRows[] = {
    {"ActivatedOnce", TScreenKind::Room, "a", 1, 0, true},
    {"ActivatedTwice", TScreenKind::Room, "aa", 1, 0, true},
    {"ActivatedThenDeactivated", TScreenKind::Room, "ad", 1, 1, false},
    {"DeactivatedTwice", TScreenKind::Room, "add", 1, 1, false},
    {"DeactivatedWithoutActivation", TScreenKind::Room, "d", 0, 0, false},
    {"ActivatedAgainAfterDeactivation", TScreenKind::Room, "adaad", 2, 2, false},
    {"ScreenBeingTornDown", TScreenKind::TornDown, "ad", 0, 0, false},
    {"NotARoomScreen", TScreenKind::NotARoomScreen, "ad", 0, 0, false},
    {"NoScreen", TScreenKind::None, "aad", 0, 0, false},
};

class GameRoomFormActivation : public TRoomFormTest, public testing::TestWithParam<TActivationRow> {};

TEST_P(GameRoomFormActivation, OncePerChange)
{
  const TActivationRow& row = GetParam();
  TGameRoomForm form;
  TFakeRoomScreen screen;
  TPlainScreen plain;
  screen.TornDown = row.Screen == TScreenKind::TornDown;
  screen.Form = &form;
  if (row.Screen == TScreenKind::NotARoomScreen)
    form.setInterf(&plain);
  else if (row.Screen != TScreenKind::None)
    form.setInterf(&screen);
  for (const char step : row.Steps)
    step == 'a' ? form.FormActivate() : form.FormDeactivate();
  EXPECT_EQ(screen.Activations, row.Activations);
  EXPECT_EQ(screen.Saves, row.Saves);
  EXPECT_EQ(form.Activated(), row.ActivatedAtEnd);
  form.setInterf(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Steps,
                         GameRoomFormActivation,
                         testing::ValuesIn(kActivationRows),
                         test_rows::TNameFrom<&TActivationRow::Name>());

// The desktop's activation reaches the game window's handlers through the base window's
// binding: the screen goes on when the window becomes active and saves when it stops being it.
TEST_F(GameRoomFormTest, TheDesktopsActivationReachesTheScreen)
{
  TGameRoomForm form;
  TFakeRoomScreen screen;
  screen.Form = &form;
  form.setInterf(&screen);
  form.Show();
  headless(form).activateByUser();
  EXPECT_EQ(screen.Activations, 1);
  EXPECT_TRUE(form.Activated());
  EXPECT_EQ(gPoliteRegion, &form.AccessibilityPolite());
  headless(form).deactivateByUser();
  EXPECT_EQ(screen.Saves, 1);
  EXPECT_FALSE(form.Activated());
  form.setInterf(nullptr);
}

// The custom and user windows keep the base window's activation: they ask nothing of a room
// screen.
TEST_F(GameRoomFormTest, CustomAndUserWindowsLeaveTheScreenAlone)
{
  for (TWindow window : {TWindow::Custom, TWindow::User}) {
    std::unique_ptr<TDialogForm> form = makeWindow(window);
    TFakeRoomScreen screen;
    screen.Form = form.get();
    form->setInterf(&screen);
    form->FormActivate();
    EXPECT_TRUE(form->Activated());
    form->FormDeactivate();
    EXPECT_EQ(screen.Activations + screen.Saves, 0);
    form->setInterf(nullptr);
  }
}

} // namespace
