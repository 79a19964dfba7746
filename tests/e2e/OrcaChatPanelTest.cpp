// The chat panel read by Orca, in English and in Russian: the development chat lobby opened
// from the fixture dialog "rooms".
#include "OrcaRoomProgram.h"

using namespace orca_e2e;

namespace {

class OrcaChatPanel : public OrcaRoomProgram {};

TEST_P(OrcaChatPanel, Discovery)
{
  ASSERT_NO_FATAL_FAILURE(openTheChatLobby());
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, u"NEVER SAID"_s));
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaChatPanel, ::testing::Values("en", "ru"), languageRowName);

} // namespace
