// Card panels on the real game room screen (the sample game nim21): whether a panel for other
// players' cards takes the focus, over the focusable mode, the setting "limit_focused_areas", a
// started game, the local user playing and having lost; and a player's name item with his team
// as the room counts teams and shows individual team values.
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"
#include "lang/CustomLang.h"
#include "tests/games/GameRoomInterfFixture.h"

namespace cards_room_test {
namespace {

using namespace Qt::StringLiterals;
using C = TControlRequestMode;
using game_interf_test::runGame;
using game_room_test::setAsServer;

// Writes straight into the global Conf, so the value outlives the test that set it. The parameter
// has to exist in "games" already, because the result of find is used unchecked.
void setGamesSetting(const QString& aName, bool aValue)
{
  Conf->get(u"games"_s)->find(aName)->SetValue(TVariant(aValue));
}

// One combination of the four facts. Plays decides whether seat 0 gets the local user's id, and
// Loser marks seat 0 as having lost, whoever sits there.
struct TFocusRow {
  const char* Name;
  bool Limit;
  bool Started;
  bool Plays;
  bool Loser;
};

class CardPanelFocus : public game_interf_test::GameRoomInterfFixture, public testing::WithParamInterface<TFocusRow> {};

TEST_P(CardPanelFocus, FollowsTheModeAndTheGameOnTheRoomScreen)
{
  const TFocusRow row = GetParam();
  TGameRoomInterf* room = openRoom(u"@nim21"_s, C::crmDevel, 0);
  ASSERT_NE(room, nullptr);
  setGamesSetting(u"limit_focused_areas"_s, row.Limit);
  const quint32 me = room->User()->ID();
  // With Plays off, seat 0 goes to 4242 instead of the local user, so myPlayer() has to be null
  // although the game runs.
  runGame(*room, {row.Plays ? me : quint32(4242), 0});
  if (row.Loser)
    setAsServer(*room->GameRoom(), u"p__0.loss"_s, TVariant(true));
  // runGame leaves the game started, so only the rows that want it stopped write the flag, after
  // the loss is set.
  if (!row.Started)
    setAsServer(*room->GameRoom(), u"i__.started"_s, TVariant(false));
  // Confirms that the room really reached the state the row asks for; otherwise a wrong setup
  // could pass for a focus result.
  ASSERT_EQ(room->GameRoom()->isStart(), row.Started);
  ASSERT_EQ(room->GameRoom()->myPlayer() != nullptr, row.Plays);

  auto* panel = static_cast<TCardsExPanel*>(
      room->AddControl(std::make_unique<TCardsExPanel>(room, QString(), nullptr, TCardsExPanelViewMode::vmList)));
  // Only fmDisableForPlayer looks at this. LimitStartedPlays gives true, so that mode must refuse
  // the focus; LimitStartedPlaysLoser gives false, and it must allow it again.
  const bool limited = row.Limit && row.Started && row.Plays && !row.Loser;
  const std::pair<TFocusableMode, bool> modes[] = {
      {TFocusableMode::fmDisableForAll, false},
      {TFocusableMode::fmDisableForPlayer, !limited},
      {TFocusableMode::fmEnableForOwner, true},
      {TFocusableMode::fmEnableForAll, true},
  };
  // One panel goes through all the modes in turn, so the answer must follow the mode set last.
  for (const auto& [mode, focusable] : modes) {
    panel->SetFocusableMode(quint8(mode));
    EXPECT_EQ(panel->GetFocusable(), focusable) << int(mode);
  }
  // Conf is shared, so the setting is left on whatever the row chose.
  setGamesSetting(u"limit_focused_areas"_s, true);
}

std::vector<TFocusRow> focusRows()
{
  // The order matters: the index is the bit pattern read below, with Limit 8, Started 4, Plays 2
  // and Loser 1. Index 13 is 8 + 4 + 1, hence "LimitStartedLoser".
  static const char* const names[] = {"Open",
                                      "Loser",
                                      "Plays",
                                      "PlaysLoser",
                                      "Started",
                                      "StartedLoser",
                                      "StartedPlays",
                                      "StartedPlaysLoser",
                                      "Limit",
                                      "LimitLoser",
                                      "LimitPlays",
                                      "LimitPlaysLoser",
                                      "LimitStarted",
                                      "LimitStartedLoser",
                                      "LimitStartedPlays",
                                      "LimitStartedPlaysLoser"};
  std::vector<TFocusRow> rows;
  for (int bits = 0; bits < 16; ++bits)
    rows.push_back({names[bits], bool(bits & 8), bool(bits & 4), bool(bits & 2), bool(bits & 1)});
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Matrix, CardPanelFocus, testing::ValuesIn(focusRows()), [](const auto& row) {
  return std::string(row.param.Name);
});

// CountTeams and Individual are set on the room; WithName and WithTeam say which parts the caption
// must then have.
struct TTeamRow {
  const char* Name;
  qint32 CountTeams;
  bool Individual;
  bool WithName;
  bool WithTeam;
};

class PlayerNameCaption : public game_interf_test::GameRoomInterfFixture,
                          public testing::WithParamInterface<TTeamRow> {};

TEST_P(PlayerNameCaption, FollowsTheTeams)
{
  const TTeamRow row = GetParam();
  TGameRoomInterf* room = openRoom(u"@nim21"_s, C::crmDevel, 0);
  ASSERT_NE(room, nullptr);
  runGame(*room, {room->User()->ID(), 4242});
  setAsServer(*room->GameRoom(), u"i__.countteams"_s, TVariant(row.CountTeams));
  // The team is set in every row, also with a team count of 0, so in "NoTeams" it is the count
  // that keeps the team out of the caption.
  setAsServer(*room->GameRoom(), u"p__1.team"_s, TVariant(qint32(2)));
  setAsServer(*room->GameRoom(), u"p__1.name"_s, TVariant(u"Bo"_s));
  room->SetIndividualTeamParams(row.Individual);

  // The panel has no data item, so the name item is made directly from the parameter of seat 1,
  // the opponent, and added by hand.
  auto* panel = static_cast<TCardsExPanel*>(
      room->AddControl(std::make_unique<TCardsExPanel>(room, QString(), nullptr, TCardsExPanelViewMode::vmPlayer)));
  TConfigParam* name = room->GameRoom()->get(u"p__1"_s)->find(u"name"_s);
  auto* item = static_cast<TCardsExItem*>(panel->AddControl(TCardsExItem::CreateForParam(panel, name)));
  item->Update();

  // Taken from the room's own language, so the expectation holds no fixed wording; the 2 in the
  // key is the team given to seat 1.
  const QString team = room->Lang()->get(u"team_name2"_s, 0, false);
  QStringList parts;
  if (row.WithName)
    parts << u"Bo"_s;
  if (row.WithTeam)
    parts << team;
  // The join puts a blank only between two parts: "NoTeams" expects "Bo:", "TeamsIndividual"
  // expects "Bo", a blank, the team and ":", and "TeamsOnly" the team and ":".
  EXPECT_EQ(item->Caption(), parts.join(u' ') + u':');
}
INSTANTIATE_TEST_SUITE_P(Teams,
                         PlayerNameCaption,
                         testing::Values(TTeamRow{"NoTeams", 0, true, true, false},
                                         TTeamRow{"TeamsIndividual", 2, true, true, true},
                                         TTeamRow{"TeamsOnly", 2, false, false, true}),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace cards_room_test
