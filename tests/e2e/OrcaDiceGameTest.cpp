// The sample dice game, Five dice, played by a blind user against the lobby's bot while Orca
// reads it, in English and in Russian. The program is vynd_seeded with a fixed seed, so that the
// faces drawn, the bot's name and with them the whole transcript are the same in every run. From
// the offline screen: Enter on "Five dice" opens the room on its settings panel, Enter confirms
// them and the lobby comes with its default button "Start [2]" focused; Enter starts the game and
// the first status line is heard; Tab walks the status label and the dice to the "roll" button.
// Then three rounds by keys, each the same: "roll" (the faces heard in the status line),
// shift+Tab back to the dice, the arrows read each of the five dice by its face and place, Space
// on the last two heard as "selected", Tab to "roll" again (only those two roll), Tab to "stop",
// which scores the hand; the bot's turns are heard as status lines, and after the third round the
// winner. The menu bar's "close" leads back to the offline screen, where "quit" ends the program
// with status 0. The transcript is compared with tests/e2e/orca/fivedice-<language>.txt; within a
// key nothing is said twice and no control is read without its name.
#include "OrcaSeededGame.h"

#include <QRegularExpression>

using namespace orca_e2e;

namespace {

// The seed of the scripts' random generator.
constexpr quint32 kSeed = 79;
constexpr int kDice = 5;
constexpr int kRounds = 3;
// The bot rolls once a tick of its 3 s timer, up to three times and a stop: a turn of the bot
// takes longer than one utterance's wait.
constexpr int kBotTurnMs = 60000;

class OrcaPlaysFiveDice : public OrcaSeededGame, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(setUpRow(GetParam()));
    fDice = std::make_unique<TGameTexts>(u"fivedice"_s, fCode);
  }

  // The faces of the last status line the program said since utterance `from` that names five
  // faces ("3, 4, 5, 1, 3"); empty when there is none.
  QList<int> facesSaid(size_t from) const
  {
    static const QRegularExpression faces(u"(\\d), (\\d), (\\d), (\\d), (\\d)"_s);
    const std::vector<TUtterance> heard = fSession->heard();
    for (size_t i = heard.size(); i > from; --i)
      if (const QRegularExpressionMatch match = faces.match(heard[i - 1].Text);
          heard[i - 1].Speaker == u"vynd"_s && match.hasMatch()) {
        QList<int> found;
        for (int d = 1; d <= kDice; ++d)
          found << match.captured(d).toInt();
        return found;
      }
    return {};
  }
  // A face's name as a die's caption says it.
  QString faceName(int face) const
  {
    static const QStringList names = {u"one"_s, u"two"_s, u"three"_s, u"four"_s, u"five"_s, u"six"_s};
    return face >= 1 && face <= 6 ? text(("_app_card_value_" + names[face - 1]).toLatin1().constData()) : QString();
  }
  // Waits up to `timeoutMs` for the program to say, since utterance `from`, a text that holds
  // one of `texts`.
  bool awaitProgram(size_t from, const QStringList& texts, int timeoutMs) const
  {
    return fSession->waitUntilHeard(
        [&](const std::vector<TUtterance>& heard) {
          for (size_t i = from; i < heard.size(); ++i)
            for (const QString& wanted : texts)
              if (heard[i].Speaker == u"vynd"_s && heard[i].Text.contains(wanted))
                return true;
          return false;
        },
        timeoutMs);
  }

  std::unique_ptr<TGameTexts> fDice;
};

TEST_P(OrcaPlaysFiveDice, ThreeRoundsAgainstTheBot)
{
  const TGameTexts& dice = *fDice;
  ASSERT_NO_FATAL_FAILURE(startSeeded(kSeed));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("game_row")));
  // 1. To Five dice's row; Enter on it opens the room, titled by the game, on its settings
  // panel; Enter confirms them, and the lobby comes with its start button focused.
  const QString title = downToGame(u"fivedice"_s);
  ASSERT_FALSE(title.isEmpty());
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, title));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("start") + u" [2]"_s));
  // 2. Enter starts the game: the first status line gives the local player the first roll. Tab
  // reads the status label, the dice (the first one focused) and the "roll" button.
  const QString firstTurn = dice.format(u"fd_turn_mine"_s, {u"1"_s});
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, firstTurn));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, firstTurn));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, dice[u"fd_dice"_s]));
  // End to the last die (every die shows 1 before the first roll): the panel's focused die is
  // then the one shift+Tab comes back to from the buttons (see 4).
  ASSERT_TRUE(fScenario->press(u"End"_s, u"orca"_s, faceName(1)));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, dice[u"roll"_s]));
  for (int round = 1; round <= kRounds; ++round) {
    // 3. "roll": the five faces in the status line.
    size_t from = fSession->heard().size();
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, dice.lastWords(u"fd_hand_mine"_s)));
    const QList<int> faces = facesSaid(from);
    ASSERT_EQ(faces.size(), kDice) << fScenario->transcript().join(u'\n').toStdString();
    // 4. shift+Tab back to the dice lands on the last die's window; the panel's focused die
    // is the last one too, as each round leaves it (the panel would otherwise walk on from
    // another die than the one just read). Home to the first die, and the arrows read each die
    // by its face (the panel names a die by its caption as an arrow reaches it; its place is
    // said only where the arrow stops at the row's end).
    ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, faceName(faces[kDice - 1])));
    ASSERT_TRUE(fScenario->press(u"Home"_s, u"orca"_s, faceName(faces[0])));
    for (int die = 2; die <= kDice; ++die)
      ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, faceName(faces[die - 1])));
    // 5. Space on the last two dice selects them: the die's new name ("selected" and its face)
    // is heard as the program says it (Orca drops the name change of a list item; the selection
    // sound plays), and again as the arrows come back to each of them. The walk ends on the
    // last die. (The word "selected" takes the neuter form of the die's language text, which
    // the golden file holds; the waits look for the face.)
    ASSERT_TRUE(fScenario->press(u"space"_s, u"vynd"_s, faceName(faces[kDice - 1])));
    ASSERT_TRUE(fScenario->press(u"Left"_s, u"orca"_s, faceName(faces[kDice - 2])));
    ASSERT_TRUE(fScenario->press(u"space"_s, u"vynd"_s, faceName(faces[kDice - 2])));
    ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, u' ' + faceName(faces[kDice - 1])));
    ASSERT_TRUE(fScenario->press(u"Left"_s, u"orca"_s, u' ' + faceName(faces[kDice - 2])));
    ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, u' ' + faceName(faces[kDice - 1])));
    // 6. "roll" again: only the two selected dice roll; the new faces are heard.
    ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, dice[u"roll"_s]));
    from = fSession->heard().size();
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, dice.lastWords(u"fd_hand_mine"_s)));
    const QList<int> again = facesSaid(from);
    ASSERT_EQ(again.size(), kDice);
    EXPECT_EQ(again.mid(0, kDice - 2), faces.mid(0, kDice - 2)) << "a die that was not selected rolled";
    // 7. "stop" scores the hand; the bot's turn is heard, until the next round is the local
    // player's, or the winner is said.
    ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, dice[u"stop"_s]));
    from = fSession->heard().size();
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, dice.lastWords(u"fd_scored_mine"_s)));
    if (round < kRounds) {
      ASSERT_TRUE(awaitProgram(from, {dice.format(u"fd_turn_mine"_s, {QString::number(round + 1)})}, kBotTurnMs))
          << fScenario->transcript().join(u'\n').toStdString();
      ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, dice[u"roll"_s]));
    } else {
      ASSERT_TRUE(awaitProgram(from, {text("game_over")}, kBotTurnMs))
          << fScenario->transcript().join(u'\n').toStdString();
    }
  }
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("play_again")));
  // 8. The bar's "close" leads back to the offline screen, on the game's row, where "quit" ends
  // the program.
  ASSERT_TRUE(fScenario->press(u"F10"_s, u"orca"_s, text("development")));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("chat") + u" Ctrl+Tab"_s));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("close") + u" Esc"_s));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, title));
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  checkTranscript(u"fivedice"_s, {}, false, roomOpeningLines());
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaPlaysFiveDice, ::testing::Values("en", "ru"), languageRowName);

} // namespace
