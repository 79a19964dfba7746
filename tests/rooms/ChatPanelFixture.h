// The chat panel's harness: the chat room's (ChatRoomFixture.h) with the real chat panel as
// "TChatPanel", so that the development lobby's script builds one; fixture members joined to a
// room's control; the sounds and the status bar (where the room screen shows what it
// announces) as a user perceives them.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "cross_controls/lists/ListView.h"
#include "rooms/ChatPanel.h"
#include "tests/rooms/ChatRoomFixture.h"

#include <memory>

namespace room_test {

// Sets a public parameter of the member as a received term would (no change query), adding it
// when the package has none.
inline void setPublic(TUser& aUser, const QString& aName, const TVariant& aValue)
{
  TConfigSection* section = aUser.PublicSection();
  ASSERT_NE(section, nullptr);
  if (TConfigParam* param = section->find(aName))
    param->loadValue(aValue);
  else if (aValue.type() == varBoolean)
    section->addLocalParam(aName, TConfigParamType::cpBool, varToBoolean(aValue), false);
  else
    section->addLocalParam(aName, TConfigParamType::cpInt, varToInteger(aValue), false);
}

class ChatPanelFixture : public ChatRoomFixture {
protected:
  void SetUp() override
  {
    ChatRoomFixture::SetUp();
    fRealPanels = std::make_unique<TControlClassScope>(u"TChatPanel"_s, TChatPanel::ControlClass());
  }
  void TearDown() override
  {
    fRealPanels.reset();
    ChatRoomFixture::TearDown();
  }

  // The room's chat panel; nullptr when it has none.
  static TChatPanel* chatPanel(TChatRoomInterf& aRoom) { return dynamic_cast<TChatPanel*>(aRoom.ChatPanel()); }
  // The history's rows, as a screen reader reads them.
  static QStringList rows(const TChatPanel& aPanel)
  {
    QStringList lines;
    for (qint32 i = 0; i < aPanel.History()->Count(); ++i)
      lines << aPanel.History()->GetItem(i);
    return lines;
  }
  // A member of the room's control (not announced: the control joins it before the room is
  // told), with its name and gender.
  static TUser* member(TChatRoomInterf& aRoom, quint32 aID, const QString& aName, quint8 aGender = 0)
  {
    auto user = std::make_unique<TUser>(false);
    user->SetID(aID);
    user->SetName(aName);
    user->SetGender(aGender);
    return aRoom.Control()->userConnect(QString::number(aID), std::move(user), QString(), QString(), false);
  }

private:
  std::unique_ptr<TControlClassScope> fRealPanels;
};

} // namespace room_test
