// The waiting sound in an offline game: nim21 opened offline from the package cache, as the
// offline screen opens it, whose user manages the room; a room played offline waits for nobody.
#include "tests/games/GameLifeFixture.h"

#include <gtest/gtest.h>

namespace game_life_test {
namespace {

class OfflineReactions : public GameLifeFixture {};

TEST_F(OfflineReactions, AnOfflineRoomSetWaitingIsSilent)
{
  TGameRoomInterf* room = offlineNim();
  ASSERT_NE(room, nullptr);
  TGameRoomConfig& game = *room->GameRoom();
  ASSERT_TRUE(game.Offline());
  ASSERT_TRUE(room->isManager());
  setTrusted(*room, u"i__.mode"_s, TVariant(qint32(TRoomMode::rmPlaying)));
  screen_fakes::trace().clear();
  game.SetMode(TRoomMode::rmWaiting);
  EXPECT_EQ(game.GetMode(), TRoomMode::rmWaiting);
  EXPECT_EQ(screen_fakes::trace().filter(u"sound "_s), QStringList());
}

} // namespace
} // namespace game_life_test
