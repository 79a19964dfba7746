// Which card sound an arrival plays while animations are off, and the seat animations a
// panel-less player's item gets while they are on.
#include "appcore/CoreGlobals.h"
#include "games/Player.h"
#include "media/AudioManager.h"
#include "rooms/RoomConfig.h"
#include "tests/TestRowName.h"
#include "tests/games/cards/CardPassFixture.h"

#include <optional>

namespace card_pass_test {
namespace {

// The flag a reset of the room to its defaults clears, set as the reset sets it.
struct TResetAccess : TCustomRoomConfig {
  // Deriving from the configuration class gives access to its protected setter. The member pointer
  // formed here has the base class's type, so it can be called on the room's own configuration and
  // no TResetAccess object is needed.
  static void set(TCustomRoomConfig& aConfig, bool aValue) { (aConfig.*(&TResetAccess::setNotResetting))(aValue); }
};

struct SoundRow {
  const char* name;
  // The item names are what the rows vary, as the choice of sound depends on where the card comes
  // from and where it goes.
  QStringView from;
  QStringView to;
  bool initialised;
  bool soundEffects;
  QStringView sound; // empty: none
};
void PrintTo(const SoundRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.from.toString(), row.to.toString(), row.initialised, row.soundEffects);
}

class CardSound : public CardPassFixture, public testing::WithParamInterface<SoundRow> {};

TEST_P(CardSound, TheArrivalChoosesTheSound)
{
  const SoundRow& row = GetParam();
  auto* room = clientRoom();
  TCardsExData& data = dataOn(*room);
  data.SetanimationMode(TAnimationMode::amDisable);
  data.soundEffects = row.soundEffects;
  TCardsExDataItem& from = itemOn(*room, data, row.from.toString());
  TCardsExDataItem& to = itemOn(*room, data, row.to.toString());
  TCard* card = nullptr;
  {
    // The trusted mode covers the building of the deck and ends with this block, so the arrival
    // itself is not applied as trusted data.
    const TTrustedChanges trusted(*room);
    card = from.Add(false, 0, 0, 0);
  }
  ASSERT_NE(card, nullptr);
  // Skipped in one row, which leaves the data uninitialised while the card still changes its item.
  if (row.initialised)
    data.Done();
  Media.Sounds.clear();

  data.attachCard(&to, card, 0);

  EXPECT_EQ(card->Item(), &to);
  EXPECT_EQ(card->PrevItem(), &from);
  // Joining the sounds also catches extra ones: a pick followed by a move would read "pick,move"
  // and fail. No sound at all joins to an empty text.
  EXPECT_EQ(Media.Sounds.join(u','), row.sound.toString());
}

// The source matters as well as the target: a card reaching "pile" is thrown when it comes from
// "cards" but moved when it comes from "deck".
const SoundRow kSoundRows[] = {
    {"IntoCardsPicks", u"deck", u"cards", true, true, u"pick"},
    {"IntoCenterThrows", u"deck", u"center", true, true, u"threw"},
    {"FromCardsToAThirdItemThrows", u"cards", u"pile", true, true, u"threw"},
    {"DeckToPileMoves", u"deck", u"pile", true, true, u"move"},
    {"NotInitialisedIsSilent", u"deck", u"cards", false, true, u""},
    {"SoundEffectsOffIsSilent", u"deck", u"cards", true, false, u""},
};
INSTANTIATE_TEST_SUITE_P(Moves, CardSound, testing::ValuesIn(kSoundRows), test_rows::TNameFrom<&SoundRow::name>());

// The serving room with every condition of animation holding.
class CardSeatAnimation : public CardPassFixture {
protected:
  void SetUp() override
  {
    CardPassFixture::SetUp();
    // Switched on before the room is opened and switched off after the room's teardown, so the
    // setting outlasts the room. The optional lets SetUp and TearDown choose these moments.
    fAnimations.emplace();
    Room = servingRoom();
    TResetAccess::set(*Room->Room(), true);
    Room->Audio().SetEnabled(true);
    // The setting belongs to the global configuration and not to the room, so its value is kept
    // here and put back in TearDown for the tests that follow.
    fKept = prohibit()->GetValue();
    prohibit()->SetValue(TVariant(false));
  }
  void TearDown() override
  {
    prohibit()->SetValue(fKept);
    CardPassFixture::TearDown();
    fAnimations.reset();
  }
  static TConfigParam* prohibit() { return Conf->get(u"accessibility"_s)->find(u"prohibit_animation"); }
  TAnimationManager* manager() const { return dynamic_cast<TAnimationManager*>(Room->AnimationManager()); }
  // Card data with a deck of one face-down card and a player's item named aName, done.
  TCardsExData& deckAndSeat(const QString& aName, bool aPlayerCardsVisible)
  {
    TCardsExData& data = dataOn(*Room);
    data.playerCardsVisible = aPlayerCardsVisible;
    TCardsExDataItem& deck = itemOn(*Room, data, u"deck"_s);
    // Binding the section to Seat is what makes this a player's item; the deck's section has no
    // player.
    Seated = &itemOn(*Room, data, aName, u"p1"_s, &Seat);
    // The card has to be dealt before Done, after which Add refuses cards.
    deal(*Room, deck, 1);
    data.Done();
    return data;
  }

  TCustomRoomInterf* Room = nullptr;
  TPlayer Seat;
  TCardsExDataItem* Seated = nullptr;

private:
  TVariant fKept;
  std::optional<TAnimationsOn> fAnimations;
};

TEST_F(CardSeatAnimation, ACardDealtIntoAPlayersItemComesFromTheDeckFaceDownToTheSeat)
{
  TCardsExData& data = deckAndSeat(u"hand"_s, false);
  TCard* card = data.CardAt(0);
  // Makes sure the conditions set up in SetUp really hold, so a missing animation below points to
  // the arrival and not to the setup.
  ASSERT_TRUE(data.animationEnabled());
  Media.Sounds.clear();

  data.attachCard(Seated, card, 0);

  ASSERT_NE(manager(), nullptr);
  const TAnimation* animation = manager()->Current(card);
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->HasSource());
  EXPECT_TRUE(animation->FromDeck());
  // The card was dealt face down and the player's cards are not visible, so the back is what
  // travels.
  EXPECT_EQ(animation->Picture(), card->getBackImage());
  EXPECT_TRUE(animation->HasDestination());
  EXPECT_EQ(animation->DestinationPlayer(), static_cast<IAnimationPlayer*>(&Seat));
  // The animation plays the sounds.
  EXPECT_TRUE(Media.Sounds.isEmpty());

  // The card goes back: its source is the seat.
  data.detachCard(Seated, card, false);
  bool fromSeat = false;
  // Looks through the whole chain behind every item of the manager, because the animation of the
  // way back may be queued behind that of the arrival and need not be the current one.
  for (int i = 0; i < manager()->Count(); ++i)
    for (const TAnimation* a = manager()->Items(i); a; a = a->Next())
      fromSeat = fromSeat || (a->Sender() == card && a->SourcePlayer() == &Seat);
  EXPECT_TRUE(fromSeat);
}

TEST_F(CardSeatAnimation, APlayersVisibleCardsItemIsNotAnimated)
{
  TCardsExData& data = deckAndSeat(u"cards"_s, true);
  TCard* card = data.CardAt(0);
  // Without this check the test would also pass with animations switched off altogether.
  ASSERT_TRUE(data.animationEnabled());

  data.attachCard(Seated, card, 0);

  // A manager that does not exist is accepted too, as it equally means that no animation was
  // started for the card.
  EXPECT_TRUE(manager() == nullptr || manager()->Current(card) == nullptr);
}

} // namespace
} // namespace card_pass_test
