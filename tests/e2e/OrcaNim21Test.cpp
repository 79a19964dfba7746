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
#include "OrcaSampleGame.h"

#include <QRegularExpression>

using namespace orca_e2e;

namespace {

// The seed of the scripts' random generator: the bot's first drawn takes are 3 and 1, and the
// local player gets a heap he can leave at 4k + 1 on his third move.
constexpr quint32 kSeed = 7;
// nim21's rule: a player takes one to three sticks, and whoever takes the last one loses.
constexpr int kWholeHeap = 21;
constexpr int kMaxTake = 3;

class OrcaPlaysNim21 : public OrcaSampleGame {
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(setUpGame(u"nim21"_s));
    fNim21 = fGame.get();
    // "%d sticks left, %s to move": the heap and the player to move. The status line says only
    // what follows the last sentence sign the line shares with the one before ("Осталось
    // палочек: 20, ходит ..." is heard as "20, ходит ..."): what stands before the heap may be
    // left out.
    const QString line = (*fNim21)[u"nim21_heap_turn"_s];
    const qsizetype heapAt = line.indexOf(u"%d"_s);
    QString pattern = u"(?:"_s + QRegularExpression::escape(line.left(heapAt)) + u")?(?<heap>\\d+)"_s
                      + QRegularExpression::escape(line.mid(heapAt + 2));
    pattern.replace(QRegularExpression::escape(u"%s"_s), u"(?<player>.+)"_s);
    fHeapTurn = QRegularExpression(u'^' + pattern + u'$');
  }

  // The last status line the program said since utterance `from` that gives the move to
  // `player` (any player when empty): its heap and player; none when there is none.
  std::optional<std::pair<int, QString>> heapTurnSaid(size_t from, const QString& player) const
  {
    const std::vector<TUtterance> heard = fSession->heard();
    for (size_t i = heard.size(); i > from; --i) {
      const TUtterance& said = heard[i - 1];
      const QRegularExpressionMatch match = fHeapTurn.match(said.Text);
      if (said.Speaker == u"vynd"_s && match.hasMatch() && (player.isEmpty() || match.captured(u"player"_s) == player))
        return std::pair{match.captured(u"heap"_s).toInt(), match.captured(u"player"_s)};
    }
    return std::nullopt;
  }
  // Waits until the program, since utterance `from`, gave the move back to `player` or said the
  // game is over; the heap then, or 0 once the game is over, or -1 when neither was heard.
  int awaitTurnOrOver(size_t from, const QString& player) const
  {
    const QString over = text("game_over");
    int heap = -1;
    fSession->waitUntilHeard([&](const std::vector<TUtterance>& heard) {
      for (size_t i = from; i < heard.size(); ++i)
        if (heard[i].Speaker == u"vynd"_s && heard[i].Text.contains(over)) {
          heap = 0;
          return true;
        }
      if (const auto turn = heapTurnSaid(from, player)) {
        heap = turn->first;
        return true;
      }
      return false;
    });
    return heap;
  }
  // The take that leaves a heap of 4k + 1, or one stick when the heap already is one.
  static int takeByTheRule(int heap)
  {
    const int take = (heap - 1) % (kMaxTake + 1);
    return take == 0 ? 1 : take;
  }

  // The lines whose wording varies from run to run, each with the form the golden file holds
  // (empty: left out), for checkTranscript: as the room's window opens, Orca reads its settings
  // panel's focused check box in some runs, by its name or, before the name is there, without
  // it (left out); the program says a status line whole or only its new part depending on
  // whether its speech is still pending ("Осталось палочек: 13, ходит ..." or "13, ходит ..."):
  // the new part. The first line, which follows no other, is always said whole.
  QMap<QString, QString> unsteadyLines() const
  {
    QMap<QString, QString> lines = roomOpeningLines();
    const QString line = (*fNim21)[u"nim21_heap_turn"_s];
    const QString prefix = line.left(line.indexOf(u"%d"_s));
    for (const TUtterance& said : fSession->heard())
      if (const QRegularExpressionMatch match = fHeapTurn.match(said.Text);
          said.Speaker == u"vynd"_s && said.Text.startsWith(prefix) && match.hasMatch()
          && match.captured(u"heap"_s).toInt() != kWholeHeap)
        lines.insert(u"vynd: "_s + said.Text, u"vynd: "_s + said.Text.mid(prefix.size()));
    return lines;
  }

  const TGameTexts* fNim21 = nullptr;
  QRegularExpression fHeapTurn;
};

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
  const auto first = heapTurnSaid(from, {});
  ASSERT_TRUE(first.has_value());
  ASSERT_EQ(first->first, kWholeHeap);
  const QString me = first->second;
  // 3. The game: Tab goes from the heap's label to the take buttons; each take is heard as the
  // new status line, and so is the bot's answer.
  int heap = kWholeHeap;
  const QStringList buttons{nim21[u"take_1"_s], nim21[u"take_2"_s], nim21[u"take_3"_s]};
  for (int round = 0; heap > 0 && round < kWholeHeap; ++round) {
    const int take = takeByTheRule(heap);
    ASSERT_TRUE(fScenario->press(
        u"Tab"_s,
        u"orca"_s,
        QString(nim21[u"nim21_heap_turn"_s]).replace(u"%d"_s, QString::number(heap)).replace(u"%s"_s, me)));
    for (int button = 0; button < take; ++button)
      ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, buttons[button]));
    from = fSession->heard().size();
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, QString::number(heap - take)));
    heap = awaitTurnOrOver(from, me);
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
