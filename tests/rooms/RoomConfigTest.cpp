// The room configuration: its parameters and hooks, the change query and its rules, the done
// hook, the reset, the settings file and what scripts see of it.
#include "rooms/RoomConfig.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "tests/rooms/RoomFixture.h"

namespace room_test {
namespace {

class RoomConfigTest : public TRoomFixture {};

TEST_F(RoomConfigTest, WithoutInfoSectionTheRoomValuesReadZero)
{
  TFakeRoomHost host;
  TCustomRoomConfig config(&host, u"rcus_room"_s);
  EXPECT_EQ(config.GetMode(), TRoomMode::rmNew);
  EXPECT_EQ(config.Manager(), 0u);
  EXPECT_FALSE(config.isDone());
}

} // namespace
} // namespace room_test
