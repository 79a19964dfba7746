// Enter (or a click) on the chat panel's history: in a game room (the stand-in of
// ChatPanelActionFixture.h) a joined entry of the manager switches his chat, a member's
// joined or viewer-only entry switches viewer-only by his resources, a chat entry switches
// that member's chat; a text entry is read again; a row-less Enter beeps.
#include "screens/dialogs/DialogInterf.h"
#include "tests/TestRowName.h"
#include "tests/rooms/ChatPanelActionFixture.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

constexpr quint32 kBorisId = 7;

class ChatPanelActivate : public ChatPanelActionFixture {
protected:
  void SetUp() override
  {
    // The base SetUp registers TFakeGameRoom with the scripts, so it has to run before a lobby of
    // that class is opened.
    ChatPanelActionFixture::SetUp();
    fRoom = lobby<TFakeGameRoom>();
    fPanel = chatPanel(*fRoom);
    ASSERT_NE(fPanel, nullptr);
    fBoris = member(*fRoom, kBorisId, u"Boris"_s);
    ASSERT_NE(fBoris, nullptr);
    // Boris's join is announced in the status bar; it has to run out first, or a test that
    // compares the bar with its earlier text would see the join's.
    settle();
    // Kept apart from fRoom because a test may close the room, after which the pointer must not be
    // followed.
    fRoomId = fRoom->GetuniqueID();
  }
  // Makes the row current and presses Enter on the history.
  void activate(qint32 aRow)
  {
    // Catches the -1 of rowOf. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_GE(aRow, 0);
    fPanel->History()->SetItemIndex(aRow);
    enterOnHistory(*fPanel);
  }
  // Searches from the newest row back, so of several entries of one kind about one member the
  // latest is found; -1 when there is none.
  qint32 rowOf(THistoryKind aKind, quint32 aID) const
  {
    for (qint32 row = fPanel->History()->Count() - 1; row >= 0; --row)
      if (THistoryItem* e = fPanel->Entry(row); e && e->Kind() == aKind && e->UserID() == aID)
        return row;
    return -1;
  }
  // Looks the room up by ID, so it can be asked after the room is gone.
  bool roomOpen() const { return TGuiInterf::FindInterfByUniqueID(fRoomId) != nullptr; }
  static bool subscriptionOpen()
  {
    // The ID is built from the dialog's name and its parameters, so a subscription dialog opened
    // with other parameters would not be found here.
    return TGuiInterf::FindInterfByUniqueID(
               TDialogInterf::DialogId(u"subscription"_s, {TVariant(u"resources"_s), TVariant(u"games"_s)}, 1))
           != nullptr;
  }

  TFakeGameRoom* fRoom = nullptr;
  TChatPanel* fPanel = nullptr;
  TUser* fBoris = nullptr;
  QString fRoomId;
};

TEST_F(ChatPanelActivate, TheManagersJoinedEntrySwitchesHisChat)
{
  TUser* manager = fRoom->User();
  ASSERT_TRUE(fRoom->Room()->findSection(u"i__")->find(u"manager"_s));
  // Makes the local user the room's manager by writing his ID where the room keeps it; the ASSERT
  // above guards this dereference.
  fRoom->Room()->findSection(u"i__")->find(u"manager"_s)->SetValue(TVariant(qint64(manager->ID())));
  // The same kind of entry about Boris leads to viewer-only in the table below; here the manager's
  // ID turns it into a chat switch.
  activate(rowOf(THistoryKind::hkJoined, manager->ID()));
  EXPECT_EQ(fRoom->Calls, QStringList{u"switch chat "_s + QString::number(manager->ID())});
}

enum class TEntry { Joined, ViewerOnly };

// Entry to MyPlayer set the situation; Switches to Closes are what must follow from it.
struct TViewerRow {
  const char* Name;
  TEntry Entry;
  // True gives Boris the public parameter "player" with 1; false leaves his package as it was
  // made.
  bool Player;
  // The answer to canPlay when asked about resources alone; Fully answers the other form of the
  // question.
  bool Resources;
  bool Fully;
  bool Running;
  bool MyPlayer;
  bool Switches;
  // Refusal means both the error sound and the not_enough_runits text in the status bar.
  bool Refused;
  bool Subscription;
  bool Closes;
};
void PrintTo(const TViewerRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ChatPanelViewerOnly : public ChatPanelActivate, public testing::WithParamInterface<TViewerRow> {};

TEST_P(ChatPanelViewerOnly, FollowsTheMembersResources)
{
  const TViewerRow& row = GetParam();
  if (row.Player)
    setPublic(*fBoris, u"player"_s, TVariant(qint32(1)));
  fRoom->HasResources = row.Resources;
  fRoom->PlaysFully = row.Fully;
  fRoom->Running = row.Running;
  fRoom->MyPlayer = row.MyPlayer;
  // The joined entry is already there from SetUp, but a viewer-only entry has to be added first.
  if (row.Entry == TEntry::ViewerOnly) {
    ASSERT_GE(fPanel->addViewerOnlyChanged(fBoris, false), 0);
  }
  fPanel->History()->SetItemIndex(
      rowOf(row.Entry == TEntry::Joined ? THistoryKind::hkJoined : THistoryKind::hkViewerOnly, kBorisId));
  // Called directly, because enterOnHistory would drain the queue and a closing room would be gone
  // before its Calls are read.
  fPanel->onHistoryClick();

  // The room goes only through the queue: what it did can be read until then.
  EXPECT_EQ(fRoom->Calls, row.Switches ? QStringList{u"viewer-only 7"_s} : QStringList());
  EXPECT_EQ(playing(fRoom->Audio(), u"error.ogg"_s), row.Refused);
  if (row.Refused) {
    EXPECT_EQ(fRoom->GetstatusBar(), fRoom->LangGet(u"not_enough_runits"_s));
  }
  // From here on fRoom may point to a closed room, so the remaining checks go by ID.
  drain();
  EXPECT_EQ(subscriptionOpen(), row.Subscription);
  EXPECT_EQ(roomOpen(), !row.Closes);
}

// Columns: entry, player, resources, fully, running, my player; switches, refused,
// subscription, closes.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ChatPanelViewerOnly, testing::Values(
    TViewerRow{"JoinedWithResourcesSwitches",            TEntry::Joined,     true,  true,  true,  false, false, true,  false, false, false},
    TViewerRow{"ViewerOnlyWithResourcesSwitches",        TEntry::ViewerOnly, true,  true,  true,  false, false, true,  false, false, false},
    TViewerRow{"NotFullyIsRefused",                      TEntry::ViewerOnly, true,  true,  false, false, false, false, true,  false, false},
    TViewerRow{"NoResourcesOpensSubscriptionAndCloses",  TEntry::Joined,     true,  false, false, false, false, false, false, true,  true},
    TViewerRow{"NoResourcesWhileMyGameRunsKeepsTheRoom", TEntry::Joined,     true,  false, false, true,  true,  false, false, true,  false},
    TViewerRow{"NoResourcesWithoutMyPlayerCloses",       TEntry::Joined,     true,  false, false, true,  false, false, false, true,  true},
    TViewerRow{"WithoutPlayerNothing",                   TEntry::Joined,     false, true,  true,  false, false, false, false, false, false}),
  test_rows::TNameFrom<&TViewerRow::Name>());
// clang-format on

TEST_F(ChatPanelActivate, AChatEntrySwitchesThatMembersChat)
{
  ASSERT_GE(fPanel->addChatChanged(fBoris, false), 0);
  activate(rowOf(THistoryKind::hkChat, kBorisId));
  EXPECT_EQ(fRoom->Calls, QStringList{u"switch chat 7"_s});
}

TEST_F(ChatPanelActivate, ATextEntryIsReadAgainForTenSeconds)
{
  const qint32 row = fPanel->addTextMessage(fBoris, nullptr, u"hi there"_s, false);
  ASSERT_GE(row, 0);
  // Read before Enter, since this is the text the bar must return to once the entry's time is
  // over.
  const QString before = fRoom->GetstatusBar();
  activate(row);
  expectShownFor(*fRoom, fPanel->History()->GetItem(row), TChatPanel::kTextActivateMs, before);
  EXPECT_TRUE(fRoom->Calls.isEmpty());
}

TEST_F(ChatPanelActivate, EnterWithoutACurrentRowBeeps)
{
  // With rows present, the beep can be put down to the missing current row and not to an empty
  // history.
  ASSERT_GT(fPanel->History()->Count(), 0);
  fPanel->History()->SetItemIndex(-1);
  enterOnHistory(*fPanel);
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(fRoom->Calls.isEmpty());
}

TEST_F(ChatPanelActionFixture, OutsideAGameRoomJoinedAndChatEntriesDoNothing)
{
  TChatRoomInterf* room = lobby();
  TChatPanel* p = chatPanel(*room);
  TUser* boris = member(*room, kBorisId, u"Boris"_s);
  // Boris gets a player because without one even a game room ignores his joined entry, and the
  // test would not show the difference the room makes.
  setPublic(*boris, u"player"_s, TVariant(qint32(1)));
  const qint32 chat = p->addChatChanged(boris, false);
  ASSERT_GE(chat, 0);
  const QString before = room->GetstatusBar();
  // The row before the chat entry is Boris's joined entry, as nothing is added between the two.
  for (qint32 row : {chat, chat - 1}) {
    p->History()->SetItemIndex(row);
    enterOnHistory(*p);
  }
  EXPECT_EQ(room->GetstatusBar(), before);
  // These entries are ignored silently, unlike an Enter without a current row, which beeps.
  EXPECT_EQ(beeps(), 0);
}

} // namespace
} // namespace room_test
