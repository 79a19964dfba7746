// The chat panel as the lobby's script builds it: its layout and parts, the history's menu, the
// owner check, and the adders with their refusals, entries and notifications.
#include "appcore/CoreGlobals.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeEdits.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "platform/headless/VirtualMainLoop.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/rooms/ChatPanelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace room_test {
namespace {

// --- Structure ---

TEST_F(ChatPanelFixture, TheLobbysScriptBuildsTheRoomsPanelWithItsToolbarAtTheBottom)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel* panel = chatPanel(*room);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->FlexDirection(), TFlexDirection::ColumnReverse);
  EXPECT_EQ(panel->JustifyContent(), TJustify::SpaceAround);
  EXPECT_EQ(panel->AlignItems(), TAlign::Stretch);
  for (const TEdge edge : {TEdge::Left, TEdge::Top, TEdge::Right, TEdge::Bottom}) {
    EXPECT_EQ(panel->Margin(edge), TChatPanel::kBevelWidth);
    EXPECT_EQ(panel->Padding(edge), 1);
  }
  // The first child lies at the bottom: the toolbar, then the history above it.
  ASSERT_EQ(panel->Count(), 2);
  auto* toolbar = dynamic_cast<TPanel*>(panel->Children(0));
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->Name, u"toolbar"_s);
  EXPECT_EQ(toolbar->FlexGrow(), 1);
  EXPECT_EQ(toolbar->AlignSelf(), TAlign::Stretch);
  // Read as a lower limit on the toolbar's height, so its grow factor of 1 can make it taller but
  // shrinking stops here.
  EXPECT_EQ(toolbar->SizeLimit(TSizeLimit::MinHeight), TChatPanel::kToolbarMinHeight);
  EXPECT_EQ(panel->Children(1), panel->History());
  ASSERT_EQ(toolbar->Count(), 3);
  EXPECT_EQ(toolbar->Children(0), panel->Edit());
  EXPECT_EQ(toolbar->Children(1), panel->SendButton());
  EXPECT_EQ(toolbar->Children(2), panel->VoiceButton());
  // The edit, named by its translated caption.
  TTextEdit& edit = *panel->Edit();
  EXPECT_EQ(edit.Name, u"edit"_s);
  EXPECT_EQ(edit.NativeEdit().maxLength(), 255);
  // The first check ties the caption to the room's translation lookup. The second pins the
  // translated word itself: a lookup that merely gave back its key, "message", would pass the
  // first check and fail here.
  EXPECT_EQ(edit.GetCaption(), room->LangGet(u"message"_s));
  EXPECT_EQ(edit.GetCaption(), u"Message"_s);
  EXPECT_EQ(edit.FlexGrow(), 1);
  EXPECT_EQ(panel->SendButton()->Name, u"send"_s);
  EXPECT_EQ(panel->VoiceButton()->Name, u"voice"_s);
  // The minimum width is read after a size update and compared with a lower bound, so a width
  // above kVoiceMinWidth passes too.
  panel->VoiceButton()->UpdateSize();
  EXPECT_GE(panel->VoiceButton()->SizeLimit(TSizeLimit::MinWidth), TChatPanel::kVoiceMinWidth);
  // The history, read by its translated caption.
  EXPECT_EQ(panel->History()->Name, u"messages"_s);
  EXPECT_EQ(panel->History()->Caption(), u"Chat history"_s);
  // Spare height is shared by grow factor, 10 here against the toolbar's 1: of 110 spare pixels
  // the history takes 100 and the toolbar 10, as long as no size limit steps in.
  EXPECT_EQ(panel->History()->FlexGrow(), 10);
  EXPECT_EQ(panel->History()->countColumns(), 1);
}

TEST_F(ChatPanelFixture, ANewPanelsSendWaitsForATextAndItsVoiceForARecordingDevice)
{
  TChatRoomInterf* room = doneLobby();
  for (const bool recording : {false, true}) {
    // RecordReady is global, so its old value goes back as soon as the constructor has run and
    // later tests see it unchanged. In one of the two passes the restored value is the opposite of
    // the tested one, so the voice check below also shows that the panel took the flag while it
    // was being built.
    const bool saved = std::exchange(RecordReady, recording);
    // A second panel beside the room's own. It lives on the stack, so it is destroyed at the end
    // of its pass, before the room it was given as owner.
    TChatPanel fresh(room, u"fresh"_s);
    RecordReady = saved;
    EXPECT_FALSE(fresh.SendButton()->Enabled());
    EXPECT_EQ(fresh.VoiceButton()->Enabled(), recording);
    EXPECT_TRUE(fresh.Edit()->Enabled());
  }
  // Visible again, send still follows the edit's text.
  TChatPanel& panel = *chatPanel(*room);
  // Going invisible switches off all three controls, whatever state they were in.
  panel.setInvisible(true);
  EXPECT_FALSE(panel.SendButton()->Enabled());
  EXPECT_FALSE(panel.Edit()->Enabled());
  EXPECT_FALSE(panel.VoiceButton()->Enabled());
  panel.setInvisible(false);
  EXPECT_FALSE(panel.SendButton()->Enabled());
  EXPECT_TRUE(panel.Edit()->Enabled());
  EXPECT_TRUE(panel.VoiceButton()->Enabled());
  // Send is looked at after both the new text and a repeated setInvisible(false), so a call that
  // leaves the visibility as it was must still end with send enabled when the edit holds text.
  panel.Edit()->SetText(u"hi"_s);
  panel.setInvisible(false);
  EXPECT_TRUE(panel.SendButton()->Enabled());
  // The room went down: nothing can be typed or sent.
  panel.closeInput();
  // For the edit the check is on the native read-only state and not on Enabled(). The edit still
  // holds "hi" here, so send is off because the input was closed and not because the text is
  // empty.
  EXPECT_TRUE(panel.Edit()->NativeEdit().isReadOnly());
  EXPECT_FALSE(panel.SendButton()->Enabled());
  EXPECT_FALSE(panel.VoiceButton()->Enabled());
}

TEST_F(ChatPanelFixture, TheHistorysMenuHoldsTheFourFriendItemsHidden)
{
  TChatPanel* panel = chatPanel(*doneLobby());
  ASSERT_NE(panel, nullptr);
  auto* menu = static_cast<TMenuItemList*>(panel->History()->Menu());
  ASSERT_EQ(menu->Count(), 4);
  // Each row ties a menu position to a name, a shortcut and the panel's accessor. Two items
  // swapped in the menu, or an accessor that returns its neighbour, fail on the pointer comparison
  // even if the count is right.
  const struct {
    QString Name;
    QString ShortCut;
    TMenuItem* Item;
  } expected[] = {
      {u"add_to_friend"_s, u"Shift+Enter"_s, panel->AddFriendItem()},
      {u"sharerating"_s, u"ctrl+r"_s, panel->ShareRatingItem()},
      {u"remove_from_friend"_s, u"del"_s, panel->RemoveFriendItem()},
      {u"block_unblock"_s, u"ctrl+b"_s, panel->BlockItem()},
  };
  for (int i = 0; i < 4; ++i) {
    auto* item = dynamic_cast<TMenuItem*>(menu->Item(i));
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item, expected[i].Item) << i;
    EXPECT_EQ(item->Name(), expected[i].Name);
    EXPECT_EQ(item->ShortCut(), expected[i].ShortCut);
    EXPECT_FALSE(item->Visible()) << i;
    EXPECT_FALSE(item->AddAct()) << i;
    EXPECT_FALSE(item->GlobalKey()) << i;
  }
  // Captions are checked as translated text, apart from the item names above, which are fixed
  // identifiers such as "sharerating".
  EXPECT_EQ(panel->ShareRatingItem()->GetCaption(), u"Share rating"_s);
  EXPECT_EQ(panel->BlockItem()->GetCaption(), u"Block the user"_s);
  // The edit's menu sends with Enter.
  auto* editMenu = static_cast<TMenuItemList*>(panel->Edit()->Menu());
  ASSERT_EQ(editMenu->Count(), 1);
  auto* send = dynamic_cast<TMenuItem*>(editMenu->Item(0));
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->Name(), u"send"_s);
  EXPECT_EQ(send->ShortCut(), u"enter"_s);
}

TEST_F(ChatPanelFixture, TheVoiceButtonsPressesReachThePanelsHandlers)
{
  TChatPanel& panel = *chatPanel(*doneLobby());
  TButton& voice = *panel.VoiceButton();
  QStringList calls;
  // The three handlers write to one list, so it shows which events came and in what order. They
  // hold a reference to the local list, so all presses must happen within this test body.
  voice.onClick.Program = [&calls](TObject*) { calls << u"click"_s; };
  voice.onStartLongClick.Program = [&calls](TObject*) { calls << u"start"_s; };
  voice.onStopLongClick.Program = [&calls](TObject*) { calls << u"stop"_s; };
  // The button's initial state depends on whether a recording device was ready when the panel was
  // built, so it is switched on here to make the presses count on any machine.
  voice.setEnabled(true);
  // Keys are fed to the headless native control, so a press takes the route from the native side
  // up to the button's events instead of calling the handlers directly.
  auto& native = static_cast<THeadlessNativeControl&>(*voice.Obj());
  auto& clock = static_cast<TVirtualMainLoop&>(TGuiPlatform::installed()->mainLoop());
  // Space held past the click interval records; its release stops.
  native.keyDown(kVkSpace);
  // Time is virtual and moves by this call, so nothing really waits. Twice the click interval puts
  // the press clearly past the limit between a click and a long click.
  clock.advance(2 * TControl::kClickIntervalMs);
  native.keyUp(kVkSpace);
  drain();
  EXPECT_EQ(calls, (QStringList{u"start"_s, u"stop"_s}));
  // A short press is a click.
  calls.clear();
  native.keyDown(kVkSpace);
  native.keyUp(kVkSpace);
  // The clock moves on after the release as well: a long-click timer left running by the short
  // press would fire now and put "start" in the list beside "click".
  clock.advance(2 * TControl::kClickIntervalMs);
  drain();
  EXPECT_EQ(calls, QStringList{u"click"_s});
}

TEST_F(ChatPanelFixture, ThePanelsMenuIsMadeOnceForItsNativePanel)
{
  TChatPanel& panel = *chatPanel(*doneLobby());
  TObject* items = panel.Menu();
  ASSERT_NE(dynamic_cast<TMenuItemList*>(items), nullptr);
  // The first menu is still alive at the second call, so a menu built anew on each call would have
  // another address and fail here.
  EXPECT_EQ(panel.Menu(), items);
}

TEST_F(ChatPanelFixture, ThePanelsNativePanelIsNoTabStopSoTabReachesItsControls)
{
  TChatPanel& panel = *chatPanel(*doneLobby());
  // A container that took the focus itself would be an extra stop on the way to the edit and the
  // buttons.
  EXPECT_FALSE(panel.Obj()->tabStop());
}

TEST_F(ChatPanelFixture, AnOwnerWithoutANativeWindowIsRefusedByTheOwnerCheck)
{
  TObject plain;
  // Both ways to lack a native window are tried: no owner at all, and an object that is not a
  // control. The cast gives both elements the type TObject*, without which the list's type could
  // not be deduced.
  for (TObject* owner : {static_cast<TObject*>(nullptr), &plain}) {
    try {
      TChatPanel panel(owner, u"chat"_s);
      // ADD_FAILURE records the failure and goes on, so the second owner is still tried; FAIL
      // would leave the test at once.
      ADD_FAILURE() << "a panel was made";
    } catch (const Exception& e) {
      EXPECT_EQ(e.message(), u"Invalid aOwner parameter for TChatPanel constructor!"_s);
    }
  }
}

// --- Adders ---

TEST_F(ChatPanelFixture, DoneListsTheMembersQuietlyAndSelectsTheFirstRow)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel* panel = chatPanel(*room);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(rows(*panel), QStringList{u"You joined…"_s});
  EXPECT_EQ(panel->History()->GetItemIndex(), 0);
  // The whole list of sounds is compared, so a second sound for the same join would fail as well
  // as a missing one.
  EXPECT_EQ(sounds(), QStringList{u"sound user_connected.ogg"_s});
  // A history row has two sides: the text shown in the list and the entry behind it, which keeps
  // the kind and the user's ID. Both must speak of the local user.
  THistoryItem* entry = panel->Entry(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Kind(), THistoryKind::hkJoined);
  EXPECT_EQ(entry->UserID(), room->User()->ID());
}

// One adder called about a user: what it returns tells whether it added a row.
struct TAdderRow {
  // Becomes the test's name and also steers the tests: the row called "Invisible" gets the local
  // user instead of a member, so renaming it changes what is tested.
  const char* Name;
  // Gives the index of the new row, or -1 if nothing was added.
  std::function<qint32(TChatPanel&, TUser*)> Add;
};
// Google Test finds this function through the type's namespace and prints the row's name in its
// messages. Without it a failing row would be shown as raw bytes.
void PrintTo(const TAdderRow& row, std::ostream* out)
{
  *out << row.Name;
}
// The flag of addBlockedChanged is the new state, blocked or not, so that adder has two rows. Both
// refusals and additions are tested over this one table, so a new adder listed here is covered by
// both tests.
const TAdderRow kAdders[] = {
    {"Connected", [](TChatPanel& p, TUser* u) { return p.addUserConnected(u, true); }},
    {"Disconnected", [](TChatPanel& p, TUser* u) { return p.addUserDisconnected(u, true); }},
    {"BlockedAdded", [](TChatPanel& p, TUser* u) { return p.addBlockedChanged(u, true); }},
    {"BlockedRemoved", [](TChatPanel& p, TUser* u) { return p.addBlockedChanged(u, false); }},
    {"ViewerOnly", [](TChatPanel& p, TUser* u) { return p.addViewerOnlyChanged(u, true); }},
    {"Chat", [](TChatPanel& p, TUser* u) { return p.addChatChanged(u, true); }},
    {"Invisible", [](TChatPanel& p, TUser* u) { return p.addInvisibleChanged(u, true); }},
    {"Text", [](TChatPanel& p, TUser* u) { return p.addTextMessage(u, nullptr, u"hi"_s, true); }},
    {"Voice", [](TChatPanel& p, TUser* u) { return p.addVoiceMessage(u, nullptr, u"*"_s, true, true, true); }},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class ChatPanelAdders : public ChatPanelFixture, public testing::WithParamInterface<TAdderRow> {};

TEST_P(ChatPanelAdders, AddNothingAboutAnInvisibleOtherUser)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  TUser* boris = member(*room, 7, u"Boris"_s);
  boris->SetInvisible(true);
  // The rows are saved and the trace is emptied after Boris came in and turned invisible, so
  // whatever his arrival left behind is not counted against the adder.
  const QStringList before = rows(panel);
  screen_fakes::trace().clear();
  EXPECT_EQ(GetParam().Add(panel, boris), -1);
  EXPECT_EQ(rows(panel), before);
  EXPECT_EQ(sounds(), QStringList());
}

TEST_P(ChatPanelAdders, AddOneRowAboutAVisibleMemberOrTheLocalUser)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  // The invisibility entry is the local user's alone; every other entry is anybody's.
  const bool own = std::string_view(GetParam().Name) == "Invisible";
  TUser* u = own ? room->User() : member(*room, 7, u"Boris"_s);
  const qint32 row = GetParam().Add(panel, u);
  EXPECT_GE(row, 0);
  // New rows go to the end, so the returned index must be the last one: with three rows after the
  // call it is 2. An adder that returned the old last row without adding would pass this check,
  // but the user ID below would then belong to another entry or user.
  EXPECT_EQ(row, panel.History()->Count() - 1);
  ASSERT_NE(panel.Entry(row), nullptr);
  EXPECT_EQ(panel.Entry(row)->UserID(), u->ID());
  // The list's text and the entry's caption are made to agree, so a row cannot show one event
  // while its entry describes another.
  EXPECT_EQ(panel.History()->GetItem(row), panel.Entry(row)->getCaption());
}

// The generator takes the test names from Name, so names within the table must be unique or Google
// Test refuses to run.
INSTANTIATE_TEST_SUITE_P(Adders, ChatPanelAdders, testing::ValuesIn(kAdders), test_rows::TNameFrom<&TAdderRow::Name>());

TEST_F(ChatPanelFixture, ATextFromABlockedUserAddsNothing)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  TUser* boris = member(*room, 7, u"Boris"_s);
  // The block is set on the user directly and not through addBlockedChanged, which would add a row
  // of its own. The panel must find it by Boris's ID, 7.
  room->User()->addBlocked(7);
  const qint32 count = panel.History()->Count();
  EXPECT_EQ(panel.addTextMessage(boris, nullptr, u"hi"_s, true), -1);
  EXPECT_EQ(panel.History()->Count(), count);
  // Another member is still heard: "Name: text", without an ellipsis.
  TUser* clara = member(*room, 8, u"Clara"_s, 1);
  const qint32 row = panel.addTextMessage(clara, nullptr, u"hello"_s, true);
  EXPECT_EQ(panel.History()->GetItem(row), u"Clara: hello"_s);
}

TEST_F(ChatPanelFixture, AnUnknownUserLeavingAddsNothingAndFreesItsEntry)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  // The stranger never joins the room, so the panel has an ID, 99, that matches no member.
  TUser stranger(false);
  stranger.SetID(99);
  const qint32 count = panel.History()->Count();
  // Counted after the stranger was made, so he is part of the base number. An entry that is
  // created and then refused must be freed again, or the count below would be one higher.
  const qsizetype live = TObject::liveObjectCount();
  EXPECT_EQ(panel.addUserDisconnected(&stranger, true), -1);
  EXPECT_EQ(panel.addBlockedChanged(&stranger, true), -1);
  EXPECT_EQ(TObject::liveObjectCount(), live);
  EXPECT_EQ(panel.History()->Count(), count);
  // The trace is not emptied in this test: the one sound left is that of the local user's own
  // join.
  EXPECT_EQ(sounds(), QStringList{u"sound user_connected.ogg"_s});
}

TEST_F(ChatPanelFixture, BlockingIsHeardWhateverTheNotifyFlag)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  TUser* boris = member(*room, 7, u"Boris"_s);
  screen_fakes::trace().clear();
  // Blocking reads as the user leaving and unblocking as joining, in the status text and the sound
  // alike. The method takes no notify flag, so a caller cannot ask for a quiet change.
  ASSERT_GE(panel.addBlockedChanged(boris, true), 0);
  EXPECT_EQ(room->GetstatusBar(), u"Boris left…"_s);
  ASSERT_GE(panel.addBlockedChanged(boris, false), 0);
  EXPECT_EQ(room->GetstatusBar(), u"Boris joined…"_s);
  EXPECT_EQ(sounds(), (QStringList{u"sound user_disconnected.ogg"_s, u"sound user_connected.ogg"_s}));
}

TEST_F(ChatPanelFixture, OnlyTheLatestInvisibilityEntryOfTheLocalUserRemains)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  TUser* me = room->User();
  const qsizetype live = TObject::liveObjectCount();
  for (const bool invisible : {true, false, true}) {
    // The user's state is set before the call, because the flag passed to the adder is for
    // notifying and does not carry the new state.
    me->SetInvisible(invisible);
    panel.addInvisibleChanged(me, false);
  }
  qint32 entries = 0;
  for (qint32 i = 0; i < panel.History()->Count(); ++i)
    entries += panel.Entry(i)->Kind() == THistoryKind::hkInvisible ? 1 : 0;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(panel.Entry(panel.History()->Count() - 1)->Kind(), THistoryKind::hkInvisible);
  // The replaced entries were freed.
  EXPECT_EQ(TObject::liveObjectCount(), live + 1);
}

TEST_F(ChatPanelFixture, TheLocalUsersChatSwitchUpdatesTheChatMenu)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  ASSERT_NE(room->ChatMenuItem(), nullptr);
  // Hidden first, so that it can be visible afterwards only through the adder. The call passes
  // false for notifying, so the menu must be updated even when nothing is announced.
  room->ChatMenuItem()->SetVisible(false);
  panel.addChatChanged(room->User(), false);
  EXPECT_TRUE(room->ChatMenuItem()->Visible());
}

// Which adder with which flag sounds and announces: only with the notify flag (blocking: in
// any case), while the chat is active.
struct TNotifyRow {
  const char* Name;
  // Gets both the local user and another member, and the row picks the one its case is about.
  std::function<qint32(TChatPanel&, TUser* me, TUser* other)> Add;
  // Empty means that no sound is expected. The test also derives the expected status text from it,
  // so a row that announces without a sound has to be singled out there by name.
  QStringList Sounds;
};
void PrintTo(const TNotifyRow& row, std::ostream* out)
{
  *out << row.Name;
}
// The flag is the notify flag in these adders, and the state comes from the user.
// ViewerOnlyOffForAPlayer shows it: it passes true and still gets the "off" sound, since Boris is
// a player.
const TNotifyRow kNotifyRows[] = {
    {"ConnectedQuiet", [](TChatPanel& p, TUser*, TUser* o) { return p.addUserConnected(o, false); }, {}},
    {"Connected",
     [](TChatPanel& p, TUser*, TUser* o) { return p.addUserConnected(o, true); },
     {u"sound user_connected.ogg"_s}},
    {"Disconnected",
     [](TChatPanel& p, TUser*, TUser* o) { return p.addUserDisconnected(o, true); },
     {u"sound user_disconnected.ogg"_s}},
    {"ViewerOnlyOffForAPlayer",
     [](TChatPanel& p, TUser*, TUser* o) { return p.addViewerOnlyChanged(o, true); },
     {u"sound viewer_only_off.ogg"_s}},
    {"ChatOn", [](TChatPanel& p, TUser*, TUser* o) { return p.addChatChanged(o, true); }, {u"sound chat_on.ogg"_s}},
    {"InvisibleAnnouncedOnly", [](TChatPanel& p, TUser* me, TUser*) { return p.addInvisibleChanged(me, true); }, {}},
    {"TextIn",
     [](TChatPanel& p, TUser*, TUser* o) { return p.addTextMessage(o, nullptr, u"hi"_s, true); },
     {u"sound message_in.ogg"_s}},
    {"TextOut",
     [](TChatPanel& p, TUser* me, TUser*) { return p.addTextMessage(me, nullptr, u"hi"_s, true); },
     {u"sound message_out.ogg"_s}},
    {"TextQuiet", [](TChatPanel& p, TUser*, TUser* o) { return p.addTextMessage(o, nullptr, u"hi"_s, false); }, {}},
    {"OwnVoiceSilent",
     [](TChatPanel& p, TUser* me, TUser*) { return p.addVoiceMessage(me, nullptr, u"*"_s, true, true, true); },
     {}},
};

class ChatPanelNotifications : public ChatPanelFixture, public testing::WithParamInterface<TNotifyRow> {};

TEST_P(ChatPanelNotifications, SoundAndAnnounceOnlyWhenAskedWhileTheChatIsActive)
{
  const TNotifyRow& row = GetParam();
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  TUser* boris = member(*room, 7, u"Boris"_s);
  // Status text and trace are emptied after the member came in, so what is found below was caused
  // by the adder alone.
  room->setStatusBar(QString());
  screen_fakes::trace().clear();
  const qint32 added = row.Add(panel, room->User(), boris);
  // An assertion that stops the test, because the index is used below to read the row's text.
  ASSERT_GE(added, 0);
  EXPECT_EQ(sounds(), row.Sounds);
  // A sound goes with an announcement, and the announcement is the text of the new row. TextIn
  // thus expects "Boris: hi" in the status bar, while TextQuiet expects it to stay empty.
  const bool announced = !row.Sounds.isEmpty() || std::string_view(row.Name) == "InvisibleAnnouncedOnly";
  EXPECT_EQ(room->GetstatusBar(), announced ? panel.History()->GetItem(added) : QString());
}

INSTANTIATE_TEST_SUITE_P(Adders,
                         ChatPanelNotifications,
                         testing::ValuesIn(kNotifyRows),
                         test_rows::TNameFrom<&TNotifyRow::Name>());

// A game room as the panel sees it: the local user's chat switch, and what the room announces.
class TChatGameFake : public TChatRoomInterf, public IChatGameRoom {
public:
  using TChatRoomInterf::TChatRoomInterf;
  // Scripts see it as the chat room it is.
  static const TClassInfo& ScriptClassInfo()
  {
    // Built on the first call and kept until the program ends, because a reference into it is
    // returned. The parent's class info links the fake to TChatRoomInterf for scripts.
    static const TFiledClass filed(
        TClassBuilder<TChatGameFake>(u"TChatGameFake"_s, u"tests"_s, &TChatRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }
  // Answers from the field, so a test can switch the chat off in the middle of its run.
  bool chatEnabled() const override { return ChatEnabled; }
  bool canPlay(TUser*, bool) const override { return true; }
  void switchViewerOnly(TUser*) override {}
  bool GameRunning() const override { return false; }
  // Records text, lifetime and interruption as one string, such as "Boris: hi 1000 queued", and
  // then lets the base class do its normal work.
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override
  {
    Announced << u"%1 %2 %3"_s.arg(aText).arg(aLifetime).arg(aInterupt ? u"interrupting"_s : u"queued"_s);
    TChatRoomInterf::Announcement(aText, aLifetime, aInterupt);
  }
  bool ChatEnabled = true;
  QStringList Announced;
};

TEST_F(ChatPanelFixture, AGameRoomWithTheChatOffHearsNothingButItsOwnChatSwitch)
{
  // A local static runs its initializer once per process, so the class is registered a single time
  // even if the test is repeated.
  static const bool registered = [] {
    GetScriptGlobal()->RegisterClass(TChatGameFake::ScriptClassInfo());
    return true;
  }();
  (void)registered;
  // Opened by its own type and not through doneLobby(), because the test needs the fake's
  // ChatEnabled and Announced. Draining and confirming the settings must come before the panel is
  // used.
  auto* room = open<TChatGameFake>(u"@lobby"_s, TControlRequestMode::crmInternet, 0);
  drain();
  confirmSettings(*room);
  TChatPanel& panel = *chatPanel(*room);
  TUser* boris = member(*room, 7, u"Boris"_s);
  EXPECT_TRUE(panel.chatActive());
  room->Announced.clear();
  screen_fakes::trace().clear();
  panel.addTextMessage(boris, nullptr, u"hi"_s, true);
  EXPECT_EQ(room->Announced, QStringList{u"Boris: hi 1000 queued"_s});
  EXPECT_EQ(sounds(), QStringList{u"sound message_in.ogg"_s});
  room->ChatEnabled = false;
  EXPECT_FALSE(panel.chatActive());
  room->Announced.clear();
  screen_fakes::trace().clear();
  // A switched-off chat silences the message but does not lose it: the row is still added, so the
  // index is not -1.
  const qint32 quiet = panel.addTextMessage(boris, nullptr, u"again"_s, true);
  EXPECT_GE(quiet, 0);
  panel.addUserConnected(member(*room, 8, u"Clara"_s, 1), true);
  // Blocking ignores the notify flag, but not the chat switch: here it stays silent too.
  panel.addBlockedChanged(boris, true);
  panel.addChatChanged(boris, true);
  EXPECT_EQ(room->Announced, QStringList());
  EXPECT_EQ(sounds(), QStringList());
  // The local user's own switch is heard even then.
  panel.addChatChanged(room->User(), true);
  EXPECT_EQ(room->Announced, QStringList{u"You turned the chat on… 1000 queued"_s});
  EXPECT_EQ(sounds(), QStringList{u"sound chat_on.ogg"_s});
}

TEST_F(ChatPanelFixture, AVoiceContinuationJoinsTheSendersLatestEntryToThatAddressee)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  TUser* boris = member(*room, 7, u"Boris"_s);
  TUser* clara = member(*room, 8, u"Clara"_s, 1);
  // With the first flag false the call continues an earlier voice message. Boris has no entry yet,
  // so there is nothing to join and no row is made.
  EXPECT_EQ(panel.addVoiceMessage(boris, clara, u"*"_s, false, false, true), -1);
  const qint32 toAll = panel.addVoiceMessage(boris, nullptr, u"*"_s, true, false, true);
  const qint32 toClara = panel.addVoiceMessage(boris, clara, u"*"_s, true, false, true);
  const qint32 count = panel.History()->Count();
  screen_fakes::trace().clear();
  // To everyone: any of the sender's entries, the latest first; to Clara: hers.
  EXPECT_EQ(panel.addVoiceMessage(boris, nullptr, u"*"_s, false, true, true), toClara);
  // A named addressee must match: Boris has entries to everyone and to Clara, but none to the
  // local user.
  EXPECT_EQ(panel.addVoiceMessage(boris, room->User(), u"*"_s, false, true, true), -1);
  EXPECT_NE(toAll, toClara);
  // The sender must match as well. Clara was an addressee but sent nothing herself.
  EXPECT_EQ(panel.addVoiceMessage(clara, nullptr, u"*"_s, false, true, true), -1);
  EXPECT_EQ(panel.History()->Count(), count);
  EXPECT_EQ(sounds(), QStringList());
}

} // namespace
} // namespace room_test
