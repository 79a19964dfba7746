// The fixture demo room that the Orca tests open, run headless: its window stays up from the
// settings panel to the running room, and once its settings panel is confirmed, its done procedure builds its window, fills the room's announcement history
// through the screen's script method, and Alt+F2 walks back from the status text (the settings
// panel's, which stays) through that history to its end.
#include "cross_controls/forms/MirvoForm.h"
#include "cross_controls/menus/MenuItem.h"
#include "platform/NativeForm.h"
#include "platform/headless/HeadlessForm.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <memory>

namespace room_test {
namespace {

class RoomDemoTest : public RoomInterfFixture {};

TEST_F(RoomDemoTest, ItsDoneProcedureFillsTheHistoryThatAltF2Walks)
{
  auto* room = open(u"@demo"_s, TControlRequestMode::crmInternet, 0);
  drain();
  ASSERT_NO_FATAL_FAILURE(confirmSettings(*room));
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  const QString opened = room->LangGet(u"demo_opened"_s);
  const QString ready = room->LangGet(u"demo_ready"_s);
  EXPECT_EQ(opened, u"The demo room opened."_s);
  EXPECT_EQ(room->History(), (QStringList{opened, ready}));
  ASSERT_NE(room->HistoryItem(), nullptr);
  EXPECT_TRUE(room->HistoryItem()->Visible());
  EXPECT_EQ(room->GetstatusBar(), room->LangGet(u"request_for_additional_parameters"_s));
  // The status text is none of the history's: the walk starts at its oldest text.
  QStringList walked;
  for (int press = 0; press < 3; ++press) {
    room->announcePrevStatusBar();
    walked << room->GetstatusBar();
  }
  EXPECT_EQ(walked, (QStringList{opened, room->LangGet(u"no_more_saved_status_bars"_s), ready}));
}

// Hidden and shown again, the window would hand the focus to another window and back, and a
// screen reader would read the window twice.
TEST_F(RoomDemoTest, ItsWindowStaysUpFromTheSettingsPanelToTheRunningRoom)
{
  auto* room = open(u"@demo"_s, TControlRequestMode::crmInternet, 0);
  drain();
  ASSERT_EQ(room->roomState(), TRoomState::rsPrepare);
  ASSERT_TRUE(room->ScreenForm()->Visible());
  TNativeForm::TFormEvents& events = room->ScreenForm()->NativeForm().formEvents();
  auto hidden = std::make_shared<int>(0);
  events.onHide = [hidden, formHides = events.onHide] {
    ++*hidden;
    if (formHides)
      formHides();
  };
  ASSERT_NO_FATAL_FAILURE(confirmSettings(*room));
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_EQ(*hidden, 0);
  EXPECT_TRUE(room->ScreenForm()->Visible());
  auto& window = static_cast<THeadlessForm&>(room->ScreenForm()->NativeWindow());
  const auto* focused = dynamic_cast<const THeadlessNativeControl*>(window.focusedControl());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->componentName(), u"demo_hello"_s) << "the room's own text has the keyboard focus";
}

} // namespace
} // namespace room_test
