// The sample game, nim21, played by a blind user against the lobby's bot while Orca reads it, in
// English and in Russian. The program is vynd_seeded with a fixed seed, so that the bot's drawn
// takes, and with them the whole transcript, are the same in every run. From the offline screen:
// Enter on "Nim 21" opens the room on its settings panel, Enter confirms them and the lobby
// comes with its default button "Start [2]" focused; Enter starts the game and the first status
// line is heard. The local player takes by the rule (he leaves the bot a heap of 4k + 1 whenever
// he can; under this seed the bot's drawn takes give him that chance), each take by Tab from
// the heap's label to its button, each of his moves and the bot's answer heard once as the new
// status line; ctrl+1 and F3 read the players' taken sticks once. The game ends with the bot
// taking the last stick: the status line ending with "game_over" is heard and the status button
// "play_again" read; F10 reads the room's menus, Escape leaves them; the menu bar's "close" item
// leads back to the offline screen, where "quit" ends the program with status 0. The transcript is compared with
// tests/e2e/orca/nim21-<language>.txt; within a key nothing is said twice.
#include "OrcaNim21Program.h"

using namespace orca_e2e;

namespace {

// The seed of the scripts' random generator: the bot's first drawn takes are 3 and 1, and the
// local player gets a heap he can leave at 4k + 1 on his third move.
constexpr quint32 kSeed = 7;

class OrcaPlaysNim21 : public OrcaNim21Program {};

TEST_P(OrcaPlaysNim21, AGameAgainstTheBotWonByTheRule)
{
  const TGameTexts& nim21 = *fNim21;
  ASSERT_NO_FATAL_FAILURE(startSeeded(kSeed));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("game_row")));
  // 1. Down to nim21's row; Enter on it opens the room, titled by the game, on its settings
  // panel; Enter confirms them, and the lobby comes with its start button focused.
  const QString title = downToGame(u"nim21"_s);
  ASSERT_FALSE(title.isEmpty());
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, title));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("start") + u" [2]"_s));
  // 2. Enter starts the game: the first status line gives the local player the move.
  size_t from = fSession->heard().size();
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, QString(nim21[u"nim21_heap"_s]).replace(u"%d"_s, u"21"_s)));
  const auto first = heapTurnSaid(from, false);
  ASSERT_TRUE(first.has_value());
  ASSERT_EQ(first->Heap, kNim21WholeHeap);
  ASSERT_TRUE(first->Mine);
  // 3. The game: Tab goes from the heap's label to the take buttons; each take is heard as the
  // new status line, and so is the bot's answer.
  int heap = kNim21WholeHeap;
  for (int round = 0; heap > 0 && round < kNim21WholeHeap; ++round) {
    heap = takeByTab(heap, takeByTheRule(heap));
    ASSERT_GE(heap, 0) << fScenario->transcript().join(u'\n').toStdString();
    // After his second take and the bot's answer, ctrl+1 reads the next player's sticks taken,
    // and again the player after him; F3 reads the basic information.
    if (round == 1) {
      ASSERT_TRUE(fScenario->press(u"ctrl+1"_s, u"vynd"_s, nim21[u"nim21_taken"_s].section(u' ', 0, 0)));
      ASSERT_TRUE(fScenario->press(u"ctrl+1"_s, u"vynd"_s, nim21[u"nim21_taken"_s].section(u' ', 0, 0)));
      ASSERT_TRUE(fScenario->press(u"F3"_s, u"vynd"_s, nim21[u"nim21_taken"_s].section(u' ', 0, 0)));
    }
  }
  ASSERT_EQ(heap, 0);
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("play_again")));
  // 4. F10 reads the room's menus and their items with their shortcuts: the development menu,
  // the chat and close items of the bar, the announcements menu (opened as the development
  // menu was); Escape closes the open menu, then leaves the bar.
  ASSERT_TRUE(fScenario->press(u"F10"_s, u"orca"_s, text("development")));
  ASSERT_TRUE(fScenario->press(u"Down"_s, u"orca"_s, text("developmentconnect_client")));
  ASSERT_TRUE(fScenario->press(u"Down"_s, u"orca"_s, text("_app_start")));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("chat") + u" Ctrl+Tab"_s));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("close") + u" Esc"_s));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("announce_statusbar") + u" F2"_s));
  ASSERT_TRUE(fScenario->press(u"Down"_s, u"orca"_s, text("announce_prev_statusbar") + u" Alt+F2"_s));
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, text("announce")));
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, text("play_again")));
  // 5. The bar's "close" leads back to the offline screen, on the game's row, where
  // "quit" ends the program.
  ASSERT_TRUE(fScenario->press(u"F10"_s, u"orca"_s, text("development")));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("chat") + u" Ctrl+Tab"_s));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("close") + u" Esc"_s));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, title));
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  checkTranscript(u"nim21"_s, {}, false, unsteadyLines());
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaPlaysNim21, ::testing::Values("en", "ru"), languageRowName);

} // namespace
