// The changer of a change query: what it tells the rules about the member making the change,
// and how its message decides.
#include "rooms/RoomChanger.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "tests/rooms/RoomFixture.h"

namespace room_test {
namespace {

class RoomChangerTest : public TRoomFixture {
protected:
  TCustomRoomConfig config{nullptr, u"rcus_room"_s};
  TUser user{false};
  TConfigParam* add(const QString& section)
  {
    return config.get(section)->addGlobalParam(u"p"_s, TConfigParamType::cpInt, qint32(0), false);
  }
};

// The user's private and public sections are its own; another member's or the room's are not.
TEST_F(RoomChangerTest, UserParamIsOneOfTheUsersSections)
{
  TConfigParam* own = add(u"r__5"_s);
  TConfigParam* visible = add(u"u__5"_s);
  TConfigParam* other = add(u"r__6"_s);
  TConfigParam* room = add(u"c__"_s);
  user.SetID(5);
  user.SetPrivateSection(config.findSection(u"r__5"));
  user.SetPublicSection(config.findSection(u"u__5"));
  const auto userParam = [this](TConfigParam* param, TUser* u) {
    TCustomRoomChanger changer(&config, param);
    changer.SetUser(u);
    return changer.isUserParam();
  };
  EXPECT_TRUE(userParam(own, &user));
  EXPECT_TRUE(userParam(visible, &user));
  EXPECT_FALSE(userParam(other, &user));
  EXPECT_FALSE(userParam(room, &user));
  EXPECT_FALSE(userParam(own, nullptr));
}

// Manager: the user's ID is the room's Manager; developer (isControl for the game rules): a
// role above ROLE_ADMIN; nobody without a user.
TEST_F(RoomChangerTest, ManagerAndDeveloperAreTheUsers)
{
  config.prepareParams();
  config.setApplyMode(2);
  config.SetManager(5);
  TCustomRoomChanger changer(&config, add(u"c__"_s));
  EXPECT_FALSE(changer.isManager());
  EXPECT_FALSE(changer.isControl());
  user.SetID(5);
  user.SetRole(ROLE_ADMIN);
  changer.SetUser(&user);
  EXPECT_TRUE(changer.isManager());
  EXPECT_FALSE(changer.isDeveloper());
  user.SetRole(ROLE_DEVEL);
  EXPECT_TRUE(changer.isDeveloper());
  EXPECT_TRUE(changer.isControl());
}

TEST_F(RoomChangerTest, BlankMessageAllowsAndAnyOtherRefuses)
{
  TCustomRoomChanger changer(&config, add(u"c__"_s));
  EXPECT_FALSE(changer.Allow());
  changer.SetError(u"  \t"_s);
  EXPECT_TRUE(changer.Allow());
  EXPECT_EQ(changer.Error(), QString());
  changer.SetError(u" too_late "_s);
  EXPECT_FALSE(changer.Allow());
  EXPECT_EQ(changer.Error(), u" too_late "_s);
}

// A changer a script made, or one whose parameter is gone, answers without one.
TEST_F(RoomChangerTest, WithoutParameterValuesAreEmpty)
{
  TCustomRoomChanger made(nullptr, nullptr);
  EXPECT_TRUE(made.GetoldVal().isEmpty());
  EXPECT_FALSE(made.isUserParam());
  EXPECT_FALSE(made.isManager());
  auto param = std::make_unique<TConfigParam>(nullptr, u"p"_s, TConfigParamType::cpInt, TVariant(qint32(1)));
  TCustomRoomChanger orphan(&config, param.get());
  EXPECT_EQ(orphan.GetoldVal(), TVariant(qint32(1)));
  param.reset();
  EXPECT_EQ(orphan.GetParam(), nullptr);
  EXPECT_TRUE(orphan.GetnewVal().isEmpty());
}

} // namespace
} // namespace room_test
