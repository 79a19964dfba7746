// A development chat lobby with its manager and two clients in one process: messages travel
// through the managing control's flush and the main screen's pushes to the other members'
// chat panels, a message to one member reaches him alone, a member's chat switch reaches every
// instance, and a member leaving is an entry on the others.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "platform/headless/HeadlessNativeMenu.h"
#include "tests/rooms/ChatRoomFixture.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

class ChatFlowTest : public ChatRoomFixture {
protected:
  void SetUp() override
  {
    ChatRoomFixture::SetUp();
    fManager = doneLobby();
    fFirst = joinClient(*fManager);
    fSecond = joinClient(*fManager);
    flush();
    for (TChatRoomInterf* room : {fManager, fFirst, fSecond}) {
      ASSERT_EQ(room->roomState(), TRoomState::rsDone);
      ASSERT_NE(panelOf(*room), nullptr);
      panelOf(*room)->Calls.clear();
    }
  }
  // The history entries a room's panel recorded since SetUp.
  static QStringList entries(TChatRoomInterf& aRoom)
  {
    QStringList lines;
    for (const QString& line : panelOf(aRoom)->Calls)
      if (!line.startsWith(u"select") && !line.startsWith(u"focus") && !line.startsWith(u"input"))
        lines << line;
    return lines;
  }
  static std::optional<bool> chatOf(TChatRoomInterf& aRoom, quint32 aID)
  {
    TUser* u = aRoom.Control()->findUserByID(aID);
    TConfigParam* chat = u && u->PublicSection() ? u->PublicSection()->find(u"chat"_s) : nullptr;
    return chat ? std::optional<bool>(varToBoolean(chat->GetValue())) : std::nullopt;
  }
  // The flush of the managing control, then the pushes it made.
  void flush()
  {
    loop().advance(200);
    drain();
  }

  TChatRoomInterf* fManager = nullptr;
  TChatRoomInterf* fFirst = nullptr;
  TChatRoomInterf* fSecond = nullptr;
};

TEST_F(ChatFlowTest, TextToEveryoneReachesTheOthersWithTheSendersKey)
{
  const QString first = QString::number(fFirst->User()->ID());
  ASSERT_TRUE(fFirst->sendText(u"hello"_s, u"*"_s));
  flush();
  EXPECT_EQ(entries(*fManager), QStringList{u"text "_s + first + u" * hello"_s});
  EXPECT_EQ(entries(*fSecond), QStringList{u"text "_s + first + u" * hello"_s});
  EXPECT_EQ(entries(*fFirst), QStringList());
}

TEST_F(ChatFlowTest, TextToOneMemberReachesHimAlone)
{
  const QString first = QString::number(fFirst->User()->ID());
  const QString second = QString::number(fSecond->User()->ID());
  ASSERT_TRUE(fFirst->sendText(u"psst"_s, second));
  flush();
  EXPECT_EQ(entries(*fSecond), QStringList{u"text "_s + first + u' ' + second + u" psst"_s});
  EXPECT_EQ(entries(*fManager), QStringList());
  EXPECT_EQ(entries(*fFirst), QStringList());
}

TEST_F(ChatFlowTest, CtrlF5OfAClientTurnsItsChatOffOnAllThree)
{
  const quint32 second = fSecond->User()->ID();
  const auto* native = dynamic_cast<const THeadlessNativeMenuItem*>(fSecond->ChatMenuItem()->NativeItem());
  ASSERT_NE(native, nullptr);
  static_cast<const THeadlessNativeAction*>(native->action())->triggerByUser();
  drain();
  flush();
  for (TChatRoomInterf* room : {fManager, fFirst, fSecond})
    EXPECT_EQ(chatOf(*room, second), false) << room->User()->ID();
}

TEST_F(ChatFlowTest, AClientLeavingIsALeftEntryOnTheOthers)
{
  const QString first = QString::number(fFirst->User()->ID());
  fFirst->Close(false);
  drain();
  flush();
  EXPECT_EQ(entries(*fManager), QStringList{u"left "_s + first});
  EXPECT_EQ(entries(*fSecond), QStringList{u"left "_s + first});
}

} // namespace
} // namespace room_test
