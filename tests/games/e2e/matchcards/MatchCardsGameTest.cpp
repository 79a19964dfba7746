// The sample card game "Matching cards" end to end on the headless backend, in one process and
// with no network: the development room "@matchcards" served in-process as the offline screen
// opens it (the sample games as the development folder), the room's own lobby started with the
// local user and one bot, the scripts' generator seeded and the virtual clock. The local player
// plays by keys on his hand and the deck; the bot moves on the room's bot timer. What the screen
// reader is given to speak is the game's transcript, compared with a golden file for the seed
// (on a difference the transcript is written to the build folder).
#include "tests/games/CardTableFixture.h"
#include "tests/games/e2e/SampleGameFixture.h"

#include "core/ObjectValue.h"
#include "cross_controls/forms/ControlTimer.h"
#include "cross_controls/leaves/Button.h"
#include "games/CardTableLayouts.h"
#include "games/cards/Card.h"
#include "games/cards/CardWord.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "scripter/lib/ScriptRandom.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace matchcards_test {
namespace {

using namespace Qt::StringLiterals;
using game_start_test::TStartRoom;

constexpr quint32 kSeed = 78;
// A hand holds seven cards after the deal.
constexpr qint32 kHandSize = 7;
// The bot's move waits for the next tick of the room's bot timer.
constexpr qint64 kBotTickMs = 3000;
// A game of two seats ends long before this many moves (the bot plays its first match).
constexpr int kMaxMoves = 400;

class MatchCards : public sample_game_test::SampleGameFixture {
protected:
  void SetUp() override
  {
    SampleGameFixture::SetUp();
    static const bool registered = [] {
      RegisterCardsExDataScripts(GetScriptGlobal());
      RegisterCardsExPanelScripts(GetScriptGlobal());
      TCardsExPanel::RegisterControlClass();
      RegisterCardTableLayouts();
      return true;
    }();
    (void)registered;
    // The real card data in place of the harness's fake, for this test (the harness's scope
    // puts its own maker back when it ends).
    RegisterCardsExDataMaker();
    TStartRoom::OwnLobby = true;
    openSample(u"matchcards"_s, kSeed);
  }

  static TCardsExDataItem* itemAt(TGameRoomInterf& aRoom, const QString& aPath)
  {
    return dynamic_cast<TCardsExDataItem*>(game_room_test::paramAt(*aRoom.Room(), aPath)->Obj());
  }

  // The local player's hand on aRoom.
  static TCardsExDataItem* myHand(TGameRoomInterf& aRoom)
  {
    return itemAt(aRoom, u"p__%1.cards"_s.arg(aRoom.myPlayer()->realIndex()));
  }
  // The card panel of the table's layout named aName, or nullptr.
  static TCardsExPanel* panelNamed(const TContainer& aOwner, const QString& aName)
  {
    for (int i = 0; i < aOwner.Count(); ++i) {
      auto* panel = dynamic_cast<TCardsExPanel*>(aOwner.Children(i));
      if (panel && panel->Name == aName)
        return panel;
      if (const auto* box = dynamic_cast<const TContainer*>(aOwner.Children(i)); box && !panel)
        if (TCardsExPanel* found = panelNamed(*box, aName))
          return found;
    }
    return nullptr;
  }
  // The card of the local hand whose control has the focus, or nullptr.
  TCard* focusedCard(TGameRoomInterf& aRoom)
  {
    TCardsExDataItem* hand = myHand(aRoom);
    for (qint32 i = 0; i < hand->cardCount(); ++i)
      if (TCard* card = hand->Get(i))
        if (auto* control = dynamic_cast<TCardsExItem*>(card->control());
            control && fPlatform->focusedControl() == control->Obj())
          return card;
    return nullptr;
  }
  // The card's control takes the focus, as the arrows or a click give it.
  void focusCard(TCard& aCard)
  {
    auto* control = dynamic_cast<TCardsExItem*>(aCard.control());
    ASSERT_NE(control, nullptr);
    control->setFocus();
    drain();
  }

  static bool matches(const TCard& aCard, const TCard& aTop)
  {
    return aCard.Value() == aTop.Value() || aCard.Suit() == aTop.Suit();
  }
  // The local player's turn by keys: the first card of the hand gets the focus, Right moves on
  // until a card matches the top of the table (or the hand ends), Enter plays it; without a
  // matching card Enter on the deck draws.
  void myMove(TGameRoomInterf& aRoom)
  {
    TCardsExDataItem* hand = myHand(aRoom);
    const TCard* top = itemAt(aRoom, u"c__.center"_s)->Get(-1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(hand->Get(0), nullptr);
    focusCard(*hand->Get(0));
    for (qint32 i = 0; i < hand->cardCount(); ++i) {
      const TCard* card = focusedCard(aRoom);
      ASSERT_NE(card, nullptr) << "no card of the hand has the focus";
      if (matches(*card, *top)) {
        key(kVkReturn);
        heard(u"play"_s);
        return;
      }
      if (i + 1 < hand->cardCount())
        key(kVkRight);
    }
    TCardsExPanel* deck = panelNamed(aRoom, u"deck"_s);
    ASSERT_NE(deck, nullptr) << card_table_test::namesOf(aRoom).toStdString();
    // The deck's one control: its top card, face down, with the cards left.
    ASSERT_NE(deck->DeckItem(), nullptr);
    deck->DeckItem()->setFocus();
    drain();
    key(kVkReturn);
    heard(u"draw"_s);
  }
  // On the local player's turn, Enter on a card that matches nothing: refused with the
  // package's text, the card stays in the hand and the turn stays his. False when the hand
  // has no such card now.
  bool refusedPlay(TGameRoomInterf& aRoom)
  {
    TCardsExDataItem* hand = myHand(aRoom);
    const TCard* top = itemAt(aRoom, u"c__.center"_s)->Get(-1);
    TCard* wrong = nullptr;
    for (qint32 i = 0; i < hand->cardCount() && !wrong; ++i)
      if (TCard* card = hand->Get(i); card && !matches(*card, *top))
        wrong = card;
    if (!wrong)
      return false;
    const qint32 before = hand->cardCount();
    const QVariant id = QVariant::fromValue(varToInt64(value(aRoom, u"c__.id"_s)));
    focusCard(*wrong);
    EXPECT_EQ(focusedCard(aRoom), wrong);
    key(kVkReturn);
    heard(u"refused"_s);
    EXPECT_EQ(wrong->Item(), hand);
    EXPECT_EQ(hand->cardCount(), before);
    EXPECT_EQ(itemAt(aRoom, u"c__.center"_s)->Get(-1), top);
    EXPECT_EQ(QVariant::fromValue(varToInt64(value(aRoom, u"c__.id"_s))), id);
    EXPECT_TRUE(fTranscript.contains(aRoom.LangGet(u"mc_no_match"_s))) << fTranscript.join(u"\n"_s).toStdString();
    return true;
  }
  // The words of another player's hand as this instance holds them: none shows its face.
  static void noFaceShown(TCardsExDataItem& aHand)
  {
    const TCardWordLayout& layout = aHand.CardsOwner()->Layout();
    for (const qint64 word : aHand.PublicWords())
      EXPECT_FALSE(layout.DefinedOf(word)) << word;
  }
  // One move of whoever moves: the local player by keys, else the bot on the bot timer's tick.
  void step(TGameRoomInterf& aRoom)
  {
    if (varToInt64(value(aRoom, u"c__.activeplayer"_s)) == aRoom.myPlayer()->realIndex() + 1) {
      myMove(aRoom);
      return;
    }
    ASSERT_NE(aRoom.BotTimer(), nullptr);
    EXPECT_TRUE(aRoom.BotTimer()->Running());
    loop().advance(kBotTickMs);
    drain();
    flush();
    heard(u"bot"_s);
  }
  // Every card of the room's card data as this instance holds it: its place, face and whether
  // it shows; then the private code list.
  static QStringList faces(TGameRoomInterf& aRoom)
  {
    QStringList lines;
    const TCardsExData* data = itemAt(aRoom, u"c__.deck"_s)->CardsOwner();
    for (qint32 g = 0; data && g < data->CardCount(); ++g) {
      const TCard* card = data->CardAt(g);
      const TCardsExDataItem* item = card ? card->Item() : nullptr;
      lines << u"%1 %2 %3/%4 %5"_s.arg(g)
                   .arg(item ? item->name() : u"-"_s)
                   .arg(card ? card->Value() : -1)
                   .arg(card ? card->Suit() : -1)
                   .arg(card && card->GetDefined());
    }
    QStringList codes;
    for (const qint64 code : data ? data->PrivateCodes() : QList<qint64>())
      codes << QString::number(code);
    lines << u"codes "_s + codes.join(u' ');
    return lines;
  }
};

TEST_F(MatchCards, AWholeGameAgainstTheBotByKeys)
{
  // 1. The room's own lobby: the local user and a bot; Start.
  auto* room = managing(u"matchcards"_s);
  ASSERT_NE(room, nullptr);
  auto* start = dynamic_cast<TButton*>(room->StartButton());
  ASSERT_NE(start, nullptr);
  fSpeech->Clear();
  start->Click();
  drain();
  flush();
  heard(u"deal"_s);
  ASSERT_TRUE(room->GameRoom()->isStart());

  // 2. The deal: seven cards a hand, one face up on the table, the rest in the deck; the
  //    bot's words carry no face.
  TCardsExDataItem* mine = itemAt(*room, u"p__0.cards"_s);
  TCardsExDataItem* bots = itemAt(*room, u"p__1.cards"_s);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(bots, nullptr);
  EXPECT_EQ(mine->cardCount(), kHandSize);
  EXPECT_EQ(bots->cardCount(), kHandSize);
  EXPECT_EQ(itemAt(*room, u"c__.center"_s)->cardCount(), 1);
  EXPECT_EQ(itemAt(*room, u"c__.deck"_s)->cardCount(), 52 - 2 * kHandSize - 1);
  noFaceShown(*bots);

  // 3. Moves to the end: the local player by keys, the bot on the bot timer's tick. The first
  //    time the local hand holds a card that matches nothing, it is tried and refused.
  bool refused = false;
  int moves = 0;
  for (; moves < kMaxMoves && room->GameRoom()->isStart() && !room->GameRoom()->isOver(); ++moves) {
    const qint64 id = varToInt64(value(*room, u"c__.id"_s));
    if (varToInt64(value(*room, u"c__.activeplayer"_s)) == room->myPlayer()->realIndex() + 1) {
      if (!refused)
        refused = refusedPlay(*room);
      myMove(*room);
    } else {
      ASSERT_NE(room->BotTimer(), nullptr);
      EXPECT_TRUE(room->BotTimer()->Running());
      loop().advance(kBotTickMs);
      drain();
      flush();
      heard(u"bot"_s);
      noFaceShown(*bots);
    }
    ASSERT_GT(varToInt64(value(*room, u"c__.id"_s)), id)
        << "no move was made: " << fTranscript.join(u"\n"_s).toStdString();
    if (HasFatalFailure())
      return;
  }
  EXPECT_TRUE(refused);

  // 4. One winner, whose hand is empty; the game-over sound of the local player's result.
  ASSERT_TRUE(room->GameRoom()->isOver()) << moves;
  qint32 winners = 0;
  for (qint32 seat = 0; seat < 2; ++seat) {
    const TPlayer* player = room->GameRoom()->pGetPlayer(seat);
    ASSERT_NE(player, nullptr);
    if (player->isWinner()) {
      ++winners;
      auto* hand = dynamic_cast<TCardsExDataItem*>(player->PublicSection()->find(u"cards")->Obj());
      ASSERT_NE(hand, nullptr);
      EXPECT_EQ(hand->cardCount(), 0);
    }
  }
  EXPECT_EQ(winners, 1);
  const TPlayer* me = room->myPlayer();
  ASSERT_NE(me, nullptr);
  const QStringList over = sounds().filter(QRegularExpression(u"games/(win|loss|over)\\.ogg"_s));
  EXPECT_EQ(over, QStringList{me->isWinner() ? u"sound games/win.ogg"_s : u"sound games/loss.ogg"_s});
  heard(u"over"_s);

  // 5. The transcript of the seed.
  EXPECT_TRUE(transcriptMatches(u"tests/games/e2e/matchcards/matchcards-seed78.txt"_s));
}

// The same package cached as the program's cache writer leaves it and opened as an offline
// room: leaving the window mid-game writes the saved game, and reopening it restores every
// card's place and face, the private code list included.
TEST_F(MatchCards, AnOfflineGameLeftMidGameComesBackWithEveryCard)
{
  auto* room =
      dynamic_cast<TStartRoom*>(offlineGame(game_life_test::sampleGameFolder(u"matchcards"_s), u"matchcards"_s));
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->GameRoom()->Offline());
  auto* start = dynamic_cast<TButton*>(room->StartButton());
  ASSERT_NE(start, nullptr);
  start->Click();
  drain();
  flush();
  ASSERT_TRUE(room->GameRoom()->isStart());
  for (int i = 0; i < 4 && !room->GameRoom()->isOver(); ++i) {
    ASSERT_NO_FATAL_FAILURE(step(*room));
  }
  ASSERT_FALSE(room->GameRoom()->isOver());
  const QStringList before = faces(*room);
  const qint64 active = varToInt64(value(*room, u"c__.activeplayer"_s));

  // Leaving the window writes the saved game; the window closes.
  const QString saved = getOfflineDir() + u"/rgam_matchcards.dat"_s;
  room->ScreenForm()->FormActivate();
  room->ScreenForm()->FormDeactivate();
  ASSERT_TRUE(QFile::exists(saved));
  room->Close(true);
  drain();

  // Reopened as the offline screen reopens a saved game (startGameRoom with ROOM_OFFLINE), the
  // package still in the cache.
  auto* back =
      dynamic_cast<TStartRoom*>(offlineGame(game_life_test::sampleGameFolder(u"matchcards"_s), u"matchcards"_s));
  ASSERT_NE(back, nullptr);
  drain();
  flush();
  ASSERT_TRUE(back->GameRoom()->isStart());
  EXPECT_EQ(faces(*back), before);
  EXPECT_EQ(varToInt64(value(*back, u"c__.activeplayer"_s)), active);
  EXPECT_FALSE(QFile::exists(saved));
  // The game goes on, its table named by the card engine's captions.
  const qint64 id = varToInt64(value(*back, u"c__.id"_s));
  ASSERT_NO_FATAL_FAILURE(step(*back));
  EXPECT_GT(varToInt64(value(*back, u"c__.id"_s)), id);
  EXPECT_TRUE(QRegularExpression(u"\\b[a-z]+ of [a-z]+ on the table"_s).match(back->GetstatusBar()).hasMatch())
      << back->GetstatusBar().toStdString();
}

// The two-window development harness: the managing instance and a client in one process, both
// seated. A client's play reaches both tables; its play of a card that matches nothing is refused
// by its own move query and never sent; no face that is hidden shows in a public word of either
// instance.
TEST_F(MatchCards, AClientsPlayReachesBothTablesAndItsIllegalPlayIsNeverSent)
{
  TStartRoom* managing = nullptr;
  TStartRoom* client = nullptr;
  ASSERT_NO_FATAL_FAILURE(startTwoInstances(u"matchcards"_s, TFirstSeat::Managing, managing, client));
  const auto noHiddenFace = [](TGameRoomInterf& aRoom) {
    for (const QString& path : {u"p__0.cards"_s, u"p__1.cards"_s, u"c__.deck"_s})
      noFaceShown(*itemAt(aRoom, path));
  };
  noHiddenFace(*managing);
  noHiddenFace(*client);

  // The manager's move (seat 0 moves first), then the client's turn.
  ASSERT_NO_FATAL_FAILURE(myMove(*managing));
  ASSERT_EQ(varToInt64(value(*client, u"c__.activeplayer"_s)), client->myPlayer()->realIndex() + 1);
  TCardsExDataItem* hand = myHand(*client);
  ASSERT_EQ(hand->cardCount(), kHandSize);

  // A card that matches nothing (the seed's deal gives the client one): refused on the client,
  // nothing sent.
  const qint64 id = varToInt64(value(*managing, u"c__.id"_s));
  const TCard* top = itemAt(*client, u"c__.center"_s)->Get(-1);
  ASSERT_NE(top, nullptr);
  TCard* wrong = nullptr;
  for (qint32 i = 0; i < hand->cardCount() && !wrong; ++i)
    if (TCard* card = hand->Get(i); card && !matches(*card, *top))
      wrong = card;
  ASSERT_NE(wrong, nullptr);
  {
    focusCard(*wrong);
    key(kVkReturn);
    heard(u"client refused"_s);
    EXPECT_EQ(wrong->Item(), hand);
    EXPECT_EQ(varToInt64(value(*managing, u"c__.id"_s)), id) << "the refused play was sent";
    EXPECT_TRUE(fTranscript.contains(client->LangGet(u"mc_no_match"_s))) << fTranscript.join(u"\n"_s).toStdString();
  }

  // A matching card (the seed's deal gives the client one too) reaches both tables.
  TCard* right = nullptr;
  for (qint32 i = 0; i < hand->cardCount() && !right; ++i)
    if (TCard* card = hand->Get(i); card && matches(*card, *top))
      right = card;
  ASSERT_NE(right, nullptr);
  {
    const qint32 played = right->GlobalIndex();
    focusCard(*right);
    key(kVkReturn);
    heard(u"client play"_s);
    EXPECT_EQ(itemAt(*client, u"c__.center"_s)->Get(-1)->GlobalIndex(), played);
    EXPECT_EQ(itemAt(*managing, u"c__.center"_s)->Get(-1)->GlobalIndex(), played);
  }
  EXPECT_GT(varToInt64(value(*managing, u"c__.id"_s)), id);
  EXPECT_EQ(varToInt64(value(*managing, u"c__.activeplayer"_s)), managing->myPlayer()->realIndex() + 1);
  noHiddenFace(*managing);
  noHiddenFace(*client);
}

} // namespace
} // namespace matchcards_test
