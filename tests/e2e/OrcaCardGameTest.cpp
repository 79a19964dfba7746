// The sample card game, Matching cards, played by a blind user against the lobby's bot while
// Orca reads it, in English and in Russian. The program is vynd_seeded with a fixed seed, so
// that the deal, the bot's nickname and its moves, and with them the whole transcript, are the
// same in every run. From the offline screen: Down to "Matching cards", Enter opens the room on
// its settings panel, Enter confirms them and the lobby comes with "Start [2]" focused; Enter
// deals, and the first status line gives the local player the move. Tab goes round the table
// (the deck, the table, the hand); End reaches the hand's last card and Left walks back to its
// first, each card read as the arrow reaches it. Then on each turn the local player plays the
// first card of his hand that matches the top of the table (the arrows walk to it, Enter plays
// it), or, with none, draws (Tab to the deck, Enter; Up goes back to the hand, where a drawn
// card is read as the arrows reach it). The first time his hand holds a card that matches
// nothing while another matches, he tries it: the game's refusal is heard and the card stays.
// Each of his moves and each of the bot's is heard once as the status line, to the game's end
// ("game_over"); the menu bar's "close" leads back to the offline screen, where "quit" ends the
// program with status 0. The test follows the focus by what Orca reads, not by a fixed path. The
// transcript is compared with tests/e2e/orca/matchcards-<language>.txt; within a key nothing is
// said twice and no control is read without its name, except the program's known fault
// (playedCardReadTwice): after some plays the focus goes with the played card to the table,
// where Orca reads it while the status line names it.
#include "OrcaSeededGame.h"

#include <QRegularExpression>

using namespace orca_e2e;

namespace {

// The seed of the scripts' random generator: its deal gives the local player, on his first
// turn, both a card that matches the table and one that does not, and a game whose draws and
// plays end within kMaxMoves.
constexpr quint32 kSeed = 78;
// The game ends long before this many moves of the local player.
constexpr int kMaxMoves = 60;
// A hand holds seven cards after the deal.
constexpr int kHandSize = 7;
// The hand's first card in this seed's deal (the seven of spades: value and suit indexes of
// kValueKeys and kSuitKeys), which the deal focuses.
constexpr int kFirstDealtValue = 6;
constexpr int kFirstDealtSuit = 0;
// The table's panels that Tab goes round: the deck, the table and the hand.
constexpr int kTableStops = 3;

const QStringList kValueKeys = {u"card_value_ace"_s,
                                u"card_value_two"_s,
                                u"card_value_three"_s,
                                u"card_value_four"_s,
                                u"card_value_five"_s,
                                u"card_value_six"_s,
                                u"card_value_seven"_s,
                                u"card_value_eight"_s,
                                u"card_value_nine"_s,
                                u"card_value_ten"_s,
                                u"card_value_jack"_s,
                                u"card_value_queen"_s,
                                u"card_value_king"_s};
const QStringList kSuitKeys = {u"card_suit_spade"_s, u"card_suit_club"_s, u"card_suit_diamond"_s, u"card_suit_heart"_s};

// A card as its caption names it: value and suit.
struct TCardName {
  int Value = -1;
  int Suit = -1;
  QString Caption;
  bool matches(const TCardName& top) const { return Value == top.Value || Suit == top.Suit; }
};

class OrcaPlaysMatchCards : public OrcaSeededGame, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(setUpRow(GetParam()));
    fGame = std::make_unique<TGameTexts>(u"matchcards"_s, fCode);
    // The 52 captions, as the card engine composes them: the value, a blank, the suit.
    for (int v = 0; v < kValueKeys.size(); ++v)
      for (int s = 0; s < kSuitKeys.size(); ++s) {
        const QString caption = (*fTexts)[kValueKeys[v]] + u' ' + (*fTexts)[kSuitKeys[s]];
        fCards.push_back({v, s, caption});
      }
    // "Your move, %s on the table, %d cards in the deck": the top card of the table.
    fMine = statusPattern(u"mc_status_mine"_s);
    // "{d} of {d}": the place of the focused card that Orca reads after its caption as the
    // focus enters the hand.
    QString place = QRegularExpression::escape(text("out_of"));
    const QString number = QRegularExpression::escape(u"{d}"_s);
    place.replace(place.indexOf(number), number.size(), u"(?<at>\\d+)"_s);
    place.replace(number, u"\\d+"_s);
    fPlace = QRegularExpression(u' ' + place + u'$');
  }

  QRegularExpression statusPattern(const QString& key) const
  {
    QString pattern = QRegularExpression::escape((*fGame)[key]);
    pattern.replace(QRegularExpression::escape(u"%s"_s), u"(?<top>.+?)"_s);
    pattern.replace(QRegularExpression::escape(u"%d"_s), u"(?<left>\\d+)"_s);
    return QRegularExpression(pattern);
  }
  // The card whose caption is `text`.
  std::optional<TCardName> cardNamed(const QString& text) const
  {
    for (const TCardName& card : fCards)
      if (text == card.Caption)
        return card;
    return std::nullopt;
  }
  // A card Orca read: its caption, and its place in the hand (from 1) when Orca read it too.
  struct TRead {
    TCardName Card;
    int Place = 0;
  };
  // The first card Orca read since utterance `from`: an utterance that is a card's caption,
  // maybe followed by its place, with the punctuation Orca ends it with.
  std::optional<TRead> cardRead(size_t from) const
  {
    const std::vector<TUtterance> heard = fSession->heard();
    for (size_t i = from; i < heard.size(); ++i) {
      if (heard[i].Speaker != u"orca"_s)
        continue;
      QString text = heard[i].Text.trimmed();
      while (text.endsWith(u'.'))
        text.chop(1);
      int place = 0;
      if (const QRegularExpressionMatch match = fPlace.match(text); match.hasMatch()) {
        place = match.captured(u"at"_s).toInt();
        text.truncate(match.capturedStart());
      }
      if (auto card = cardNamed(text.trimmed()))
        return TRead{*card, place};
    }
    return std::nullopt;
  }
  // Waits for the card Orca reads since utterance `from`, and makes it the focused one of the
  // hand: at its place when Orca read it, else where the hand holds it, else at `unknownAt`,
  // where the card is learnt.
  void focusRead(size_t from, int unknownAt)
  {
    std::optional<TRead> read;
    ASSERT_TRUE(fSession->waitUntilHeard([&](const std::vector<TUtterance>&) {
      return (read = cardRead(from)).has_value();
    })) << fScenario->transcript().join(u'\n').toStdString();
    int at = read->Place - 1;
    if (at < 0) {
      const auto held = std::find_if(fHand.begin(), fHand.end(), [&](const std::optional<TCardName>& card) {
        return card && card->Caption == read->Card.Caption;
      });
      at = held != fHand.end() ? int(held - fHand.begin()) : unknownAt;
    }
    ASSERT_GE(at, 0) << read->Card.Caption.toStdString() << " is not in the hand; the transcript:\n"
                     << fScenario->transcript().join(u'\n').toStdString();
    ASSERT_LT(at, int(fHand.size())) << read->Card.Caption.toStdString();
    if (fHand[at]) {
      ASSERT_EQ(fHand[at]->Caption, read->Card.Caption) << "card " << at << " of the hand";
    }
    fHand[at] = read->Card;
    fAt = at;
  }
  // One arrow on the hand: it reaches the next card (`right`) or the one before, read by Orca.
  void arrow(const QString& key, int to)
  {
    const size_t from = fSession->heard().size();
    ASSERT_TRUE(fScenario->press(key, u"orca"_s, fHand[to] ? fHand[to]->Caption : QString()));
    ASSERT_NO_FATAL_FAILURE(focusRead(from, to));
    ASSERT_EQ(fAt, to);
  }
  // The arrows from the focused card to card `to` of the hand, each card read as they reach it.
  void walkTo(int to)
  {
    while (fAt != to)
      ASSERT_NO_FATAL_FAILURE(arrow(to > fAt ? u"Right"_s : u"Left"_s, to > fAt ? fAt + 1 : fAt - 1));
  }

  // The top card of the table in the last status line since utterance `from` that gives the
  // local player the move; none when there is none.
  std::optional<TCardName> myTurnSaid(size_t from) const
  {
    const std::vector<TUtterance> heard = fSession->heard();
    for (size_t i = heard.size(); i > from; --i)
      if (const QRegularExpressionMatch match = fMine.match(heard[i - 1].Text);
          heard[i - 1].Speaker == u"vynd"_s && match.hasMatch())
        return cardNamed(match.captured(u"top"_s));
    return std::nullopt;
  }
  // Waits until the program, since utterance `from`, gave the local player the move (the top
  // card then) or said the game is over (none; `over` set).
  std::optional<TCardName> awaitMyTurnOrOver(size_t from, bool& over) const
  {
    const QString gameOver = text("game_over");
    std::optional<TCardName> top;
    over = false;
    const bool heard = fSession->waitUntilHeard([&](const std::vector<TUtterance>& said) {
      for (size_t i = from; i < said.size(); ++i)
        if (said[i].Speaker == u"vynd"_s && said[i].Text.contains(gameOver))
          return over = true;
      top = myTurnSaid(from);
      return top.has_value();
    });
    EXPECT_TRUE(heard) << fScenario->transcript().join(u'\n').toStdString();
    return top;
  }

  // Types `key` and waits for Orca to say something (not a cancel); what it said.
  QString pressAndHear(const QString& key)
  {
    const size_t from = fSession->heard().size();
    EXPECT_TRUE(fScenario->press(key, u"orca"_s, QString()));
    QString said;
    EXPECT_TRUE(fSession->waitUntilHeard([&](const std::vector<TUtterance>& heard) {
      for (size_t i = from; i < heard.size(); ++i)
        if (heard[i].Speaker == u"orca"_s && !heard[i].Text.startsWith(u'[')) {
          said = heard[i].Text;
          return true;
        }
      return false;
    })) << fScenario->transcript().join(u'\n').toStdString();
    return said;
  }
  // After a card left the hand, or came back to it, Orca reads where the focus went: the card
  // the hand gives its focus to (`successorAt`), or a card that is not the hand's.
  void cardLeft(size_t from, int successorAt)
  {
    std::optional<TRead> read;
    ASSERT_TRUE(fSession->waitUntilHeard([&](const std::vector<TUtterance>&) {
      return (read = cardRead(from)).has_value();
    })) << fScenario->transcript().join(u'\n').toStdString();
    fAt = successorAt;
    fWhere = fHand[fAt] && fHand[fAt]->Caption == read->Card.Caption ? TWhere::Hand : TWhere::Elsewhere;
    if (fWhere == TWhere::Elsewhere)
      fLeftForTheTable << read->Card.Caption;
  }
  // The program's known fault: after a play the focus goes with the played card to the table,
  // where Orca reads it while the status line names it too. Each such step's faults, as
  // faults() words them.
  QStringList playedCardReadTwice() const
  {
    QStringList known;
    for (const QString& fault : fScenario->faults(kRoleWords))
      for (const QString& caption : fLeftForTheTable)
        if (fault.startsWith(u"key: Return: "_s) && fault.contains(u"'"_s + caption + u".' (orca)"_s)) {
          known << fault;
          break;
        }
    return known;
  }
  // From wherever the focus is, Tab to the deck, then Up into the hand: Orca reads the hand's
  // focused card with its place, or only the hand's name (when the card it gives the focus to
  // was not the focused control); the focused card stays.
  void backToTheHand()
  {
    const QString deck = text("card_deck");
    for (int tab = 0; fWhere != TWhere::Deck && tab < kTableStops; ++tab)
      if (pressAndHear(u"Tab"_s).contains(deck))
        fWhere = TWhere::Deck;
    ASSERT_EQ(fWhere, TWhere::Deck) << "Tab never reached the deck";
    const size_t up = fSession->heard().size();
    const QString said = pressAndHear(u"Up"_s);
    if (cardRead(up)) {
      ASSERT_NO_FATAL_FAILURE(focusRead(up, -1));
    } else {
      ASSERT_TRUE(said.contains(text("my_cards"))) << said.toStdString();
    }
    fWhere = TWhere::Hand;
  }

  std::vector<TCardName> fCards;
  QRegularExpression fMine;
  QRegularExpression fPlace;
  // The local hand as the test has heard it, in the order of its panel (none: a card not read
  // yet), and the place of its focused card.
  std::vector<std::optional<TCardName>> fHand;
  int fAt = 0;
  // Where the focus is: in the hand, on the deck, or elsewhere on the table.
  enum class TWhere { Hand, Deck, Elsewhere };
  TWhere fWhere = TWhere::Hand;
  // The lines whose wording varies from run to run, for checkTranscript: those of the room's
  // window opening, Orca reading the window again, by its title during the game, as the deal
  // rebuilds it, and the hand's first card, which the deal focuses, read as the deal ends, after
  // the first Tab or not at all (some runs only; left out wherever Orca reads that card).
  QMap<QString, QString> unsteadyLines() const
  {
    QMap<QString, QString> lines = roomOpeningLines();
    lines.insert(u"orca: "_s + fCards[size_t(kFirstDealtValue * kSuitKeys.size() + kFirstDealtSuit)].Caption + u'.',
                 QString());
    lines.insert(u"orca: "_s + (*fGame)[u"mc_title"_s] + u", "_s + text("_app_server_status_playing") + u" frame."_s,
                 QString());
    return lines;
  }

  // The cards Orca read on the table after they left the hand.
  QStringList fLeftForTheTable;
  std::unique_ptr<TGameTexts> fGame;
};

TEST_P(OrcaPlaysMatchCards, AWholeGameAgainstTheBot)
{
  const TGameTexts& game = *fGame;
  ASSERT_NO_FATAL_FAILURE(startSeeded(kSeed));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("game_row")));
  // 1. Down to the game's row; Enter opens the room on its settings panel; Enter confirms them,
  // and the lobby comes with its start button focused.
  const QString title = downToGame(u"matchcards"_s);
  ASSERT_FALSE(title.isEmpty());
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, title));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("start") + u" [2]"_s));
  // 2. Enter deals: the first status line gives the local player the move, with the table's
  // top card.
  size_t from = fSession->heard().size();
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, game[u"mc_status_mine"_s].section(u'%', 0, 0)));
  bool over = false;
  std::optional<TCardName> top = awaitMyTurnOrOver(from, over);
  ASSERT_TRUE(top.has_value());
  // 3. Tab goes round the table: the deck, the table, the hand. End reaches the hand's last
  // card, and Left walks back to its first, each card read as the arrow reaches it.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("card_deck")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("on_table")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("my_cards")));
  fHand.assign(kHandSize, std::nullopt);
  from = fSession->heard().size();
  ASSERT_TRUE(fScenario->press(u"End"_s, u"orca"_s, QString()));
  ASSERT_NO_FATAL_FAILURE(focusRead(from, kHandSize - 1));
  ASSERT_NO_FATAL_FAILURE(walkTo(0));
  bool refused = false;
  for (int move = 0; move < kMaxMoves && !over; ++move) {
    // 4. Back in the hand when the focus left it: Tab to the deck, Up.
    if (fWhere != TWhere::Hand) {
      ASSERT_NO_FATAL_FAILURE(backToTheHand());
    }
    // 5. A card drawn is read first. The first card that matches nothing, while another card
    // matches, is tried once: refused with the game's text, it stays in the hand, and the
    // focus goes on to the card after it.
    if (const auto unknown = std::find(fHand.begin(), fHand.end(), std::nullopt); unknown != fHand.end()) {
      ASSERT_NO_FATAL_FAILURE(walkTo(int(unknown - fHand.begin())));
    }
    int wrong = -1;
    int play = -1;
    for (int i = 0; i < int(fHand.size()); ++i) {
      if (fHand[i]->matches(*top) && play < 0)
        play = i;
      if (!fHand[i]->matches(*top) && wrong < 0)
        wrong = i;
    }
    if (!refused && wrong >= 0 && play >= 0) {
      ASSERT_NO_FATAL_FAILURE(walkTo(wrong));
      from = fSession->heard().size();
      ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, game[u"mc_no_match"_s]));
      refused = true;
      ASSERT_NO_FATAL_FAILURE(cardLeft(from, wrong + 1 < int(fHand.size()) ? wrong + 1 : wrong - 1));
      continue;
    }
    if (play >= 0) {
      // 6. The play: Enter on the matching card, which leaves the hand; the hand's focused card
      // is the one after it (the one before, when it was the last).
      ASSERT_NO_FATAL_FAILURE(walkTo(play));
      from = fSession->heard().size();
      ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, fHand[play]->Caption));
      fHand.erase(fHand.begin() + play);
      if (!fHand.empty()) {
        ASSERT_NO_FATAL_FAILURE(cardLeft(from, std::min(play, int(fHand.size()) - 1)));
      }
    } else {
      // 7. The draw: Tab to the deck, Enter; the drawn card joins the hand at its end.
      ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("card_deck")));
      from = fSession->heard().size();
      ASSERT_TRUE(fScenario->press(u"Return"_s, u"vynd"_s, top->Caption));
      fHand.push_back(std::nullopt);
      fWhere = TWhere::Deck;
    }
    // 8. The bot's answer, heard as the status line that gives the move back, or the end.
    top = awaitMyTurnOrOver(from, over);
    ASSERT_TRUE(over || top.has_value());
  }
  ASSERT_TRUE(over) << "the game did not end within " << kMaxMoves << " moves";
  // 9. The menu bar's "close" leads back to the offline screen, on the game's row, where
  // "quit" ends the program.
  ASSERT_TRUE(fScenario->press(u"F10"_s, u"orca"_s, text("development")));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("chat") + u" Ctrl+Tab"_s));
  ASSERT_TRUE(fScenario->press(u"Right"_s, u"orca"_s, text("close") + u" Esc"_s));
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, title));
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  checkTranscript(u"matchcards"_s, playedCardReadTwice(), false, unsteadyLines());
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaPlaysMatchCards, ::testing::Values("en", "ru"), languageRowName);

} // namespace
