// The chat panel's friend actions on the focused entry's user: which of the history menu's four
// items show (the shared test account, a share-friend account, a name of the room's, the
// focused user's roster state and blocking, the own entry), and what each does.
#include "appcore/SharedObjects.h"
#include "screens/dialogs/DialogInterf.h"
#include "tests/TestRowName.h"
#include "tests/rooms/ChatPanelActionFixture.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

// These tests put a member in a certain relation to the local user, through the roster, the
// blocked list or the kind of account, and then focus his joined entry. Focusing is what makes the
// panel work out its menu items, so the relation has to be set up before it. The actions are then
// called as clicks and judged by their sound or beep, by the item becoming disabled and by the
// requests taken from the wire. Requests can go out only after wire() has been called, which the
// tests use to produce the failing case as well.
constexpr quint32 kBorisId = 7;

// What rosterHolds enters for Boris: nothing, a subscription in both directions, one from his side
// alone, or a full friend marked as blocked.
enum class TRosterState { None, Friend, Requested, Blocked };

class ChatPanelFriends : public ChatPanelActionFixture {
protected:
  void SetUp() override
  {
    ChatPanelActionFixture::SetUp();
    fRoom = lobby();
    fPanel = chatPanel(*fRoom);
    ASSERT_NE(fPanel, nullptr);
    fBoris = member(*fRoom, kBorisId, u"Boris"_s);
    ASSERT_NE(fBoris, nullptr);
    settle();
  }
  void TearDown() override
  {
    // The list is global, so a share-friend account set by one row would otherwise carry over into
    // the next test.
    ShareFriendLogins.clear();
    ChatPanelActionFixture::TearDown();
  }
  // The row of the user's join entry.
  qint32 joinRow(quint32 aID) const
  {
    // Goes from the oldest row on and returns the first join of the user; -1 when he has none.
    for (qint32 row = 0; row < fPanel->History()->Count(); ++row)
      if (THistoryItem* e = fPanel->Entry(row); e && e->Kind() == THistoryKind::hkJoined && e->UserID() == aID)
        return row;
    return -1;
  }
  // The entry is made under the name "Boris", the one the member got in SetUp, because the name is
  // what links the member to the roster. None leaves the roster alone.
  void rosterHolds(TRosterState aState)
  {
    if (aState == TRosterState::Friend)
      Network.AddFriend(u"Boris"_s, u"Boris"_s, TXMPPSubscribe::csBoth);
    else if (aState == TRosterState::Requested)
      Network.AddFriend(u"Boris"_s, u"Boris"_s, TXMPPSubscribe::csFrom);
    else if (aState == TRosterState::Blocked)
      Network.AddFriend(u"Boris"_s, u"Boris"_s, TXMPPSubscribe::csBoth, true);
  }
  // The program's local user (Me), whose blocked list the friend actions read.
  static TUser& globalMe() { return *dynamic_cast<TUser*>(Me); }
  // The requests the main screen queued, as they went out.
  QStringList sent()
  {
    QStringList texts;
    // Each sendNext takes one request off the queue, and an empty text ends it. A second call of
    // sent() therefore returns only what was queued since.
    for (QString text = wire().sendNext(); !text.isEmpty(); text = wire().sendNext())
      texts << text;
    return texts;
  }

  TChatRoomInterf* fRoom = nullptr;
  TChatPanel* fPanel = nullptr;
  TUser* fBoris = nullptr;
};

// Tester to MeBlocked describe the account and the focused user; the rest is the state of the four
// menu items.
struct TVisibilityRow {
  const char* Name;
  bool Tester;
  bool ShareFriend;
  bool RoomName;
  bool OwnEntry;
  TRosterState Roster;
  // Blocking through the local user's own list, independent of the roster's blocked mark; either
  // one must offer unblocking.
  bool MeBlocked;
  bool AddVisible;
  // Separate from AddVisible because the two can differ: for a user blocked by Me the item is
  // hidden but still enabled.
  bool AddEnabled;
  // Expected of both the visibility and the enabled state of the remove item.
  bool Remove;
  // The share rating and block items go together, so one value covers the visibility and the
  // enabled state of both.
  bool Other;
  // The language key of the caption, not the caption itself. It is checked for hidden items too.
  const char* BlockCaption;
};
void PrintTo(const TVisibilityRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ChatPanelFriendItems : public ChatPanelFriends, public testing::WithParamInterface<TVisibilityRow> {};

TEST_P(ChatPanelFriendItems, ShowWhatTheFocusedUserAllows)
{
  const TVisibilityRow& row = GetParam();
  // Makes the current account the shared test account by giving it the same login.
  if (row.Tester)
    Network.CurrentLogin = Network.SharedLogin;
  if (row.ShareFriend)
    ShareFriendLogins = QStringList{LastAuth};
  if (row.RoomName) {
    // As a synchronisation from the room's server brings it.
    fRoom->Room()->setApplyMode(2);
    setPublic(*fRoom->User(), u"name"_s, TVariant(u"Zed"_s));
    fRoom->Room()->setApplyMode(0);
    // Makes sure the name was really stored, since the row would otherwise run with an ordinary
    // user name.
    ASSERT_EQ(varToStr(fRoom->User()->PublicSection()->find(u"name"_s)->GetValue()), u"Zed"_s);
  }
  rosterHolds(row.Roster);
  if (row.MeBlocked)
    globalMe().addBlocked(kBorisId);
  // Comes last, as onHistoryFocus sets the items from the state found at that moment.
  focusRow(*fPanel, joinRow(row.OwnEntry ? fRoom->User()->ID() : kBorisId));

  EXPECT_EQ(fPanel->AddFriendItem()->Visible(), row.AddVisible);
  EXPECT_EQ(fPanel->AddFriendItem()->Enabled(), row.AddEnabled);
  EXPECT_EQ(fPanel->RemoveFriendItem()->Visible(), row.Remove);
  EXPECT_EQ(fPanel->RemoveFriendItem()->Enabled(), row.Remove);
  EXPECT_EQ(fPanel->ShareRatingItem()->Visible(), row.Other);
  EXPECT_EQ(fPanel->ShareRatingItem()->Enabled(), row.Other);
  EXPECT_EQ(fPanel->BlockItem()->Visible(), row.Other);
  EXPECT_EQ(fPanel->BlockItem()->Enabled(), row.Other);
  EXPECT_EQ(fPanel->BlockItem()->GetCaption(), Main->LangGet(QString::fromLatin1(row.BlockCaption)));
}

using R = TRosterState;
// Columns: tester, share friend, room name, own entry, roster, blocked by Me; add shown, add
// enabled, remove, rating and block, the block item's caption.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ChatPanelFriendItems, testing::Values(
    TVisibilityRow{"StrangerCanBeAdded",              false, false, false, false, R::None,      false, true,  true,  false, true,  "block_user"},
    TVisibilityRow{"FriendCanBeRemoved",              false, false, false, false, R::Friend,    false, false, false, true,  true,  "block_user"},
    TVisibilityRow{"RequestedFriendBoth",             false, false, false, false, R::Requested, false, true,  true,  true,  true,  "block_user"},
    TVisibilityRow{"BlockedFriendOffersUnblock",      false, false, false, false, R::Blocked,   false, false, false, true,  true,  "unblock_user"},
    TVisibilityRow{"BlockedByMeHidesAdd",             false, false, false, false, R::None,      true,  false, true,  false, true,  "unblock_user"},
    TVisibilityRow{"SharedTestAccountOffersNothing",  true,  false, false, false, R::Friend,    false, false, false, false, false, "block_user"},
    TVisibilityRow{"ShareFriendOffersRatingAndBlock", false, true,  false, false, R::Friend,    false, false, false, false, true,  "block_user"},
    TVisibilityRow{"RoomNameOffersNothing",           false, false, true,  false, R::Friend,    false, false, false, false, false, "block_user"},
    TVisibilityRow{"OwnEntryOffersNothing",           false, false, false, true,  R::Friend,    false, false, false, false, false, "block_user"}),
  test_rows::TNameFrom<&TVisibilityRow::Name>());
// clang-format on

TEST_F(ChatPanelFriends, AddSendsTheRequestWithItsSoundOrBeeps)
{
  focusRow(*fPanel, joinRow(kBorisId));
  // No network thread: the request cannot be made.
  fPanel->addFriendClick();
  // The click disables the item even when the request could not be made.
  EXPECT_FALSE(fPanel->AddFriendItem()->Enabled());
  EXPECT_EQ(beeps(), 1);
  // The first call brings up the test's connection, so the same click succeeds from here on.
  wire();
  fPanel->addFriendClick();
  // The count runs on from the first click, so 1 means that the second one did not beep.
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(sounds().contains(u"sound friend_request.ogg"_s));
  const QStringList texts = sent();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains(u"afriend"_s)) << texts[0].toStdString();
}

TEST_F(ChatPanelFriends, RemoveSendsTheRequestWithItsSoundOrBeeps)
{
  focusRow(*fPanel, joinRow(kBorisId));
  wire();
  // Not a friend: nothing to remove.
  fPanel->removeFriendClick();
  EXPECT_FALSE(fPanel->RemoveFriendItem()->Enabled());
  EXPECT_EQ(beeps(), 1);
  // The same row stays focused; the second click finds Boris in the roster although the item was
  // set up while he was not.
  rosterHolds(R::Friend);
  fPanel->removeFriendClick();
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(sounds().contains(u"sound friend_offline.ogg"_s));
}

TEST_F(ChatPanelFriends, ShareRatingOpensItsDialogWithTheName)
{
  focusRow(*fPanel, joinRow(kBorisId));
  fPanel->shareRatingClick();
  EXPECT_FALSE(fPanel->ShareRatingItem()->Enabled());
  // The dialog's ID contains the name it was opened with, so finding it also proves that Boris's
  // name was passed on.
  EXPECT_NE(TGuiInterf::FindInterfByUniqueID(TDialogInterf::DialogId(u"sharerating"_s, {TVariant(u"Boris"_s)}, 0)),
            nullptr);
}

// Roster and MeBlocked are the two ways a user can be blocked; with neither, the click has to
// block.
struct TBlockRow {
  const char* Name;
  TRosterState Roster;
  bool MeBlocked;
  // A part of the request's text. "bfriend" and "ufriend" do not contain each other, so the wrong
  // request cannot pass.
  const char* Request;
};
void PrintTo(const TBlockRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ChatPanelBlock : public ChatPanelFriends, public testing::WithParamInterface<TBlockRow> {};

TEST_P(ChatPanelBlock, ChoosesBlockOrUnblockByTheBlockedState)
{
  const TBlockRow& row = GetParam();
  rosterHolds(row.Roster);
  if (row.MeBlocked)
    globalMe().addBlocked(kBorisId);
  focusRow(*fPanel, joinRow(kBorisId));
  wire();
  fPanel->blockClick();
  EXPECT_FALSE(fPanel->BlockItem()->Enabled());
  const QStringList texts = sent();
  // Exactly one request, so blocking and unblocking cannot both have been sent.
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains(QString::fromLatin1(row.Request))) << texts[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ChatPanelBlock,
                         testing::Values(TBlockRow{"StrangerIsBlocked", R::None, false, "bfriend"},
                                         TBlockRow{"BlockedFriendIsUnblocked", R::Blocked, false, "ufriend"},
                                         TBlockRow{"BlockedByMeIsUnblocked", R::None, true, "ufriend"}),
                         test_rows::TNameFrom<&TBlockRow::Name>());

TEST_F(ChatPanelFriends, NoActionOnTheOwnEntry)
{
  focusRow(*fPanel, joinRow(fRoom->User()->ID()));
  wire();
  fPanel->addFriendClick();
  fPanel->blockClick();
  // The own entry is ignored in silence: no beep, as a failed request would give, and nothing on
  // the wire although it is connected.
  EXPECT_EQ(beeps(), 0);
  EXPECT_TRUE(sent().isEmpty());
}

} // namespace
} // namespace room_test
