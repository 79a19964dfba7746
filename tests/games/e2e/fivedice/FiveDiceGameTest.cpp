// The sample dice game "Five dice" end to end on the headless backend, in one process and with
// no network: the development room "@fivedice" served in-process as the offline screen opens it
// (the sample games as the development folder), the scripts' generator seeded and the virtual
// clock. Against the bot, the local player asks for rolls with the "roll" button, walks the dice
// by arrow keys, selects two with Space and rolls only those, stops or has his third roll scored;
// the bot plays on the room's bot timer; what the screen reader is given to speak is the game's
// transcript, compared with its golden file for the seed. With a client connected through the
// development menu, the client's roll requests are drawn by the managing instance, both show the
// same faces, and a fourth roll request in one turn is refused by the client's own move query.
#include "tests/games/e2e/SampleGameFixture.h"

#include "core/ObjectValue.h"
#include "cross_controls/forms/ControlTimer.h"
#include "cross_controls/leaves/Button.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExItem.h"
#include "games/dice/DiceExPanel.h"
#include "games/dice/DiceWord.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "scripter/ScriptEngine.h"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

namespace fivedice_test {
namespace {

using namespace Qt::StringLiterals;
using game_start_test::TStartRoom;

constexpr quint32 kSeed = 79;
constexpr qint32 kDice = 5;
constexpr qint32 kRounds = 3;
constexpr qint32 kMaxRolls = 3;
// The bot's step waits for the next tick of the room's bot timer, which the test's clock reaches
// in steps of kClockStepMs.
constexpr qint64 kBotTickMs = 3000;
constexpr qint64 kClockStepMs = 100;
// The bot's turn takes at most this many steps: three rolls and a stop.
constexpr qint32 kBotStepsATurn = kMaxRolls + 1;
// The two dice the local player rolls again in his first turn.
constexpr std::array<qint32, 2> kRolledAgain = {1, 3};

using TFaces = std::array<qint32, kDice>;

// The test's own score rule, from the package's rules text: five of a kind 50, four of a kind
// 40, full house 30, straight 25, three of a kind 15, two pairs 10, one pair 5, else 0.
qint32 points(const TFaces& aFaces)
{
  std::array<qint32, 7> counts{};
  for (const qint32 face : aFaces)
    ++counts[size_t(face)];
  const qint32 most = *std::max_element(counts.begin() + 1, counts.end());
  const qint32 pairs = qint32(std::count(counts.begin() + 1, counts.end(), 2));
  const bool three = std::count(counts.begin() + 1, counts.end(), 3) == 1;
  const bool straight = most == 1 && (counts[1] == 0 || counts[6] == 0);
  if (most == 5)
    return 50;
  if (most == 4)
    return 40;
  if (three && pairs == 1)
    return 30;
  if (straight)
    return 25;
  if (three)
    return 15;
  return pairs == 2 ? 10 : pairs * 5;
}

class FiveDice : public sample_game_test::SampleGameFixture {
protected:
  void SetUp() override
  {
    SampleGameFixture::SetUp();
    static const bool registered = [] {
      RegisterDiceExDataScripts(GetScriptGlobal());
      RegisterDiceExPanelScripts(GetScriptGlobal());
      TDiceExPanel::RegisterControlClass();
      return true;
    }();
    (void)registered;
    // The real dice data in place of the harness's fake, for this test.
    RegisterDiceExDataMaker();
    openSample(u"fivedice"_s, kSeed);
  }

  static TDiceExDataItem* rowOf(TGameRoomInterf& aRoom)
  {
    return dynamic_cast<TDiceExDataItem*>(game_room_test::paramAt(*aRoom.Room(), u"c__.dice"_s)->Obj());
  }
  static QList<qint64> wordsOf(TGameRoomInterf& aRoom) { return rowOf(aRoom)->PublicWords(); }
  // The faces every die shows; each must be a drawn face, 1 to 6.
  static TFaces facesOf(TGameRoomInterf& aRoom)
  {
    TFaces faces{};
    const QList<qint64> words = wordsOf(aRoom);
    EXPECT_EQ(words.size(), kDice);
    for (qint32 i = 0; i < kDice && i < words.size(); ++i) {
      faces[size_t(i)] = DiceWord::face(words[i]);
      EXPECT_TRUE(DiceWord::isRealFace(quint8(faces[size_t(i)]))) << "die " << i << " shows " << faces[size_t(i)];
    }
    return faces;
  }
  static qint64 playerValue(TGameRoomInterf& aRoom, qint32 aSeat, const QString& aName)
  {
    return varToInt64(value(aRoom, u"p__%1.%2"_s.arg(aSeat).arg(aName)));
  }
  static bool myTurn(TGameRoomInterf& aRoom)
  {
    return varToInt64(value(aRoom, u"c__.activeplayer"_s)) == aRoom.myPlayer()->realIndex() + 1;
  }
  static TButton* button(TGameRoomInterf& aRoom, const QString& aVariable)
  {
    return dynamic_cast<TButton*>(VarToObject(aRoom.Scripter()->Get(aVariable)));
  }
  // A button of the view pressed by keys: focused, then Enter.
  void press(TGameRoomInterf& aRoom, const QString& aVariable)
  {
    TButton* pressed = button(aRoom, aVariable);
    ASSERT_NE(pressed, nullptr) << aVariable.toStdString();
    pressed->setFocus();
    drain();
    key(kVkReturn);
  }
  void focusDie(TGameRoomInterf& aRoom, qint32 aDie)
  {
    auto* control = dynamic_cast<TDiceExItem*>(rowOf(aRoom)->dieAt(aDie)->item());
    ASSERT_NE(control, nullptr) << "die " << aDie << " has no control";
    control->setFocus();
    drain();
  }
  // The die whose control has the focus, or -1.
  qint32 focusedDie(TGameRoomInterf& aRoom)
  {
    TDiceExDataItem* row = rowOf(aRoom);
    for (qint32 i = 0; i < kDice; ++i)
      if (auto* control = dynamic_cast<TDiceExItem*>(row->dieAt(i)->item());
          control && fPlatform->focusedControl() == control->Obj())
        return i;
    return -1;
  }
  // The focused die's name as the screen reader reads it, into the transcript.
  void heardFocus()
  {
    drain();
    auto* focused = fPlatform->focusedControl();
    ASSERT_NE(focused, nullptr);
    fTranscript << u"focus: "_s + focused->accRecord().Name.trimmed();
  }
  // The bot's turn, step by step: the virtual clock runs until the bot timer's tick makes a step
  // (within one period), and what it made heard is taken; until the turn leaves the bot or the
  // game ends.
  void botTurn(TGameRoomInterf& aRoom)
  {
    for (qint32 step = 0; step < kBotStepsATurn && !myTurn(aRoom) && !aRoom.GameRoom()->isOver(); ++step) {
      ASSERT_NE(aRoom.BotTimer(), nullptr);
      EXPECT_TRUE(aRoom.BotTimer()->Running());
      const qint64 id = varToInt64(value(aRoom, u"c__.id"_s));
      for (qint64 waited = 0; waited <= kBotTickMs && varToInt64(value(aRoom, u"c__.id"_s)) == id;
           waited += kClockStepMs) {
        loop().advance(kClockStepMs);
        drain();
      }
      ASSERT_GT(varToInt64(value(aRoom, u"c__.id"_s)), id) << "no tick of the bot timer made a step";
      flush();
      heard(u"bot"_s);
    }
    EXPECT_TRUE(myTurn(aRoom) || aRoom.GameRoom()->isOver()) << "the bot's turn did not end";
  }
  // The local player's roll by the "roll" button: every die shows a drawn face afterwards.
  TFaces roll(TGameRoomInterf& aRoom, const QString& aStep)
  {
    const qint64 id = varToInt64(value(aRoom, u"c__.id"_s));
    press(aRoom, u"fdRollButton"_s);
    heard(aStep);
    EXPECT_GT(varToInt64(value(aRoom, u"c__.id"_s)), id) << "no step was made";
    return facesOf(aRoom);
  }
};

// A whole game against the bot by keys, three rounds:
// - round 1: "roll" (the request travels to the serving step, the faces come back and are
//   spoken), the arrows walk the five dice, Space on two dice, "roll" rolls only those, and the
//   third roll scores;
// - round 2: "roll", then "stop" scores the hand as it stands;
// - round 3: three rolls of all five (the second and third with every die selected).
TEST_F(FiveDice, AWholeGameAgainstTheBotByKeys)
{
  // 1. The room's own lobby: the local user and a bot; Start.
  TStartRoom* room = startAgainstBot(u"fivedice"_s);
  ASSERT_NE(room, nullptr);
  TDiceExDataItem* row = rowOf(*room);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->Count(), kDice);
  const qint32 me = room->myPlayer()->realIndex();
  const qint32 bot = 1 - me;
  qint64 myTotal = 0;

  for (qint32 round = 1; round <= kRounds; ++round) {
    if (!myTurn(*room))
      botTurn(*room);
    ASSERT_TRUE(myTurn(*room)) << "round " << round;
    ASSERT_EQ(playerValue(*room, me, u"rolls"_s), 0);
    // 2. The first roll: all five dice.
    const QList<qint64> before = wordsOf(*room);
    TFaces faces = roll(*room, u"round %1 roll 1"_s.arg(round));
    for (qint32 i = 0; i < kDice; ++i)
      EXPECT_NE(wordsOf(*room)[i], before[i]) << "die " << i << " was not rolled";
    EXPECT_EQ(playerValue(*room, me, u"rolls"_s), 1);
    if (round == 1) {
      // 3. The arrows walk the dice, each read by its face and place; Space on two dice.
      auto* first = dynamic_cast<TDiceExItem*>(row->dieAt(0)->item());
      ASSERT_NE(first, nullptr) << "the dice have no panel";
      first->setFocus();
      heardFocus();
      for (qint32 i = 1; i < kDice; ++i) {
        key(kVkRight);
        ASSERT_EQ(focusedDie(*room), i);
        heardFocus();
      }
      for (const qint32 die : kRolledAgain) {
        for (qint32 at = focusedDie(*room); at >= 0 && at != die; at = focusedDie(*room)) {
          key(at > die ? kVkLeft : kVkRight);
          ASSERT_NE(focusedDie(*room), at) << "the arrow did not move";
        }
        ASSERT_EQ(focusedDie(*room), die);
        key(kVkSpace);
        heardFocus();
        EXPECT_TRUE(row->dieAt(die)->selected()) << "Space did not select die " << die;
      }
      heard(u"selected"_s);
      // 4. "roll" again: only the selected dice roll, and come back unselected.
      const QList<qint64> kept = wordsOf(*room);
      const TFaces again = roll(*room, u"round 1 roll 2"_s);
      const QList<qint64> rolled = wordsOf(*room);
      for (qint32 i = 0; i < kDice; ++i) {
        const bool selected = std::find(kRolledAgain.begin(), kRolledAgain.end(), i) != kRolledAgain.end();
        EXPECT_EQ(rolled[i] != kept[i], selected) << "die " << i;
        EXPECT_FALSE(DiceWord::selected(rolled[i])) << "die " << i;
        if (!selected) {
          EXPECT_EQ(again[size_t(i)], faces[size_t(i)]);
        }
      }
      // 5. The third roll (the same two dice again) scores the hand, and the turn passes.
      for (const qint32 die : kRolledAgain) {
        focusDie(*room, die);
        key(kVkSpace);
      }
      heard(u"selected again"_s);
      faces = roll(*room, u"round 1 roll 3"_s);
    } else if (round == 2) {
      // 6. "stop" scores the hand of the first roll.
      press(*room, u"fdStopButton"_s);
      heard(u"round 2 stop"_s);
    } else {
      // 7. Three rolls; the second and third roll all five, every die selected.
      for (qint32 n = 2; n <= kMaxRolls; ++n) {
        for (qint32 i = 0; i < kDice; ++i) {
          focusDie(*room, i);
          key(kVkSpace);
        }
        heard(u"round 3 all selected"_s);
        faces = roll(*room, u"round 3 roll %1"_s.arg(n));
      }
    }
    // 8. The hand scored by the rule, the turn gone to the bot.
    myTotal += points(faces);
    EXPECT_EQ(playerValue(*room, me, u"score"_s), myTotal) << "round " << round;
    EXPECT_FALSE(myTurn(*room));
    if (HasFatalFailure())
      return;
  }
  botTurn(*room);

  // 9. The end: the highest total wins, a tie is shared, with the game-over sound once.
  ASSERT_TRUE(room->GameRoom()->isOver());
  heard(u"over"_s);
  const qint64 botTotal = playerValue(*room, bot, u"score"_s);
  EXPECT_EQ(room->myPlayer()->isWinner(), myTotal >= botTotal);
  const QString said = fTranscript.join(u'\n');
  if (myTotal > botTotal)
    EXPECT_TRUE(said.contains(room->LangGet(u"fd_won_mine"_s).replace(u"%d"_s, QString::number(myTotal))));
  else if (myTotal == botTotal)
    EXPECT_TRUE(
        said.contains(room->LangGet(u"fd_shared"_s).section(u"%s"_s, 1).replace(u"%d"_s, QString::number(myTotal))));
  else
    EXPECT_TRUE(
        said.contains(room->LangGet(u"fd_won"_s).section(u"%s"_s, 1).replace(u"%d"_s, QString::number(botTotal))));
  const QString over = myTotal >= botTotal ? u"sound games/win.ogg"_s : u"sound games/loss.ogg"_s;
  EXPECT_EQ(sounds().count(over), 1) << sounds().join(u'\n').toStdString();

  // 10. The transcript of the seed.
  EXPECT_TRUE(transcriptMatches(u"tests/games/e2e/fivedice/fivedice-seed79.txt"_s));
}

// Two instances through the development harness: the manager and a client in one process. The
// client's roll requests are drawn by the managing instance (the client only marks its dice as
// rolling), and both show the same faces; a fourth roll request in the client's turn is refused
// by the client's own move query: its dice are put back, the reason is said, and the managing
// instance sees no change.
TEST_F(FiveDice, AClientsRollsAreDrawnByTheManagerAndAFourthIsRefusedAtHome)
{
  // 1. The managing instance, its client, and a game of the two started from the client.
  TStartRoom* managingRoom = nullptr;
  TStartRoom* client = nullptr;
  ASSERT_NO_FATAL_FAILURE(startTwoInstances(u"fivedice"_s, TFirstSeat::Managing, managingRoom, client));
  ASSERT_FALSE(client->Room()->isServer());
  ASSERT_TRUE(myTurn(*managingRoom));

  // 2. The manager rolls once and stops; the client's turn.
  press(*managingRoom, u"fdRollButton"_s);
  press(*managingRoom, u"fdStopButton"_s);
  ASSERT_TRUE(myTurn(*client));

  // 3. The client's three rolls, the second and third of two selected dice: each request is
  //    drawn on the managing instance, and both rows hold the same words.
  for (qint32 n = 1; n <= kMaxRolls; ++n) {
    if (n > 1)
      for (const qint32 die : kRolledAgain) {
        focusDie(*client, die);
        key(kVkSpace);
        EXPECT_TRUE(rowOf(*client)->dieAt(die)->selected());
        EXPECT_TRUE(rowOf(*managingRoom)->dieAt(die)->selected()) << "the selection did not travel";
      }
    const QList<qint64> before = wordsOf(*client);
    const qint64 id = varToInt64(value(*managingRoom, u"c__.id"_s));
    press(*client, u"fdRollButton"_s);
    EXPECT_GT(varToInt64(value(*managingRoom, u"c__.id"_s)), id) << "roll " << n << " did not reach the manager";
    const TFaces faces = facesOf(*client);
    EXPECT_EQ(facesOf(*managingRoom), faces);
    EXPECT_EQ(wordsOf(*client), wordsOf(*managingRoom));
    EXPECT_NE(wordsOf(*client), before);
    if (n < kMaxRolls) {
      EXPECT_EQ(playerValue(*managingRoom, client->myPlayer()->realIndex(), u"rolls"_s), n);
    }
  }
  ASSERT_TRUE(myTurn(*managingRoom)) << "the third roll did not score the client's hand";

  // 4. A fourth roll request from the client: refused by its own move query.
  const qint64 id = varToInt64(value(*managingRoom, u"c__.id"_s));
  const QList<qint64> words = wordsOf(*managingRoom);
  const qsizetype errors = sounds().count(u"sound error.ogg"_s);
  fSpeech->Clear();
  press(*client, u"fdRollButton"_s);
  heard(u"fourth roll"_s);
  EXPECT_EQ(wordsOf(*client), words) << "the client's dice were not put back";
  EXPECT_EQ(wordsOf(*managingRoom), words) << "the managing instance took the roll";
  EXPECT_EQ(varToInt64(value(*managingRoom, u"c__.id"_s)), id) << "a change was sent";
  EXPECT_EQ(sounds().count(u"sound error.ogg"_s), errors + 1);
  EXPECT_TRUE(fTranscript.join(u'\n').contains(client->LangGet(u"fd_no_more_rolls"_s)))
      << fTranscript.join(u'\n').toStdString();
}

} // namespace
} // namespace fivedice_test
