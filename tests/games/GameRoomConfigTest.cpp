// The game room configuration: a new room, the parameters each kind of room gets, the player
// list that follows i__.countplayers (with private sections and the game data's private
// parts), start and game over, the lookups of players and the default role of a new user.
#include "tests/TestRowName.h"
#include "tests/games/GameRoomFixture.h"

#include "core/VariantConvert.h"

#include <gtest/gtest.h>

namespace game_room_test {
namespace {

using GameRoomConfig = TGameRoomFixture;

// Sorted so that comparisons don't depend on the order in which the configuration holds its
// sections. The sort is by text, so p__10 would come before p__2; with the three seats used here
// it agrees with the seat order.
QStringList sectionNames(const TConfigManager& config)
{
  QStringList names;
  for (qsizetype i = 0; i < config.sectionCount(); ++i)
    names << config.sectionAt(i)->Name();
  names.sort();
  return names;
}

// Unlike sectionNames this keeps the section's own order, because the order of the parameters is
// part of what FollowTheTables checks.
QStringList paramNames(const TConfigSection& section)
{
  QStringList names;
  for (qsizetype i = 0; i < section.Count(); ++i)
    names << section.paramAt(i)->Name();
  return names;
}

TEST_F(GameRoomConfig, NewRoomHasNoPlayersAndAllowsTwo)
{
  TGameRoom room;
  EXPECT_EQ(room.config->PlayerCount(), 0);
  EXPECT_EQ(room.config->maxCountPlayers(), 2);
  EXPECT_EQ(room.config->arrAllowedCountPlayers(), QList<quint32>{2});
  EXPECT_FALSE(room.config->IsRealStart());
  // Players' change events wait until this instance has itself gone through the start.
  EXPECT_FALSE(room.config->isGameRealStart());
  // isGameRealStart answers for the room's configuration and turns true with this switch alone; no
  // game has been started here, and isOver stays false.
  room.config->SetIsRealStart(true);
  EXPECT_TRUE(room.config->isGameRealStart());
  EXPECT_FALSE(room.config->isOver());
  EXPECT_EQ(room.config->statusNumBits(), 64);
  // A single number is taken as a list of one, so 4 replaces the earlier {2} instead of being
  // added to it.
  room.config->setAllowedCountPlayers(TVariant(qint32(4)));
  EXPECT_EQ(room.config->arrAllowedCountPlayers(), QList<quint32>{4});
  // An array replaces the list too and keeps the order given: 3 and 1 stay {3, 1} and are not
  // sorted, and the maximum is 3.
  room.config->setAllowedCountPlayers(TVariant::array(varVariant, {TVariant(qint32(3)), TVariant(qint32(1))}));
  EXPECT_EQ(room.config->arrAllowedCountPlayers(), (QList<quint32>{3, 1}));
  EXPECT_EQ(room.config->maxCountPlayers(), 3);
}

// The game's parameters in table order, by the kind of room (the framework's and the chat
// room's parameters come first; the hook moves "bet", "rank" and "bank" last).
struct TParamsRow {
  // Names the test instance through TNameFrom, so it has to be unique within the table and made of
  // characters googletest accepts in a test name.
  const char* Name;
  TControlRequestMode Mode;
  // A fee above zero adds "fee" to an online room only: the Development row also has 10 and still
  // expects no such parameter.
  qint64 GameFee;
  const char* Info;   // the game's "i__" parameters, in order
  const char* Custom; // the game's "c__" parameters, in order
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. Without it a failure would print the bytes of the struct instead of the row's name.
void PrintTo(const TParamsRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class GameRoomParams : public TGameRoomFixture, public testing::WithParamInterface<TParamsRow> {};

TEST_P(GameRoomParams, FollowTheTables)
{
  const TParamsRow& row = GetParam();
  TGameRoom room({.Mode = row.Mode, .GameFee = row.GameFee});
  const QStringList framework{u"id"_s, u"done"_s, u"view"_s, u"mode"_s, u"eternal"_s, u"manager"_s};
  // The section is dereferenced unchecked: a room is expected to have "i__" and "c__" as soon as
  // it is built, before anybody is seated.
  QStringList info = paramNames(*room.config->findSection(u"i__"));
  // removeOne drops one occurrence and ignores a name that is absent. A framework parameter
  // registered twice would therefore remain in the list and fail the comparison.
  for (const QString& name : framework)
    info.removeOne(name);
  // Comparing the joined text checks names, order and number at once, and a failure shows the
  // whole list.
  EXPECT_EQ(info.join(u','), QString::fromLatin1(row.Info));
  QStringList custom = paramNames(*room.config->findSection(u"c__"));
  custom.removeOne(u"id"_s);
  EXPECT_EQ(custom.join(u','), QString::fromLatin1(row.Custom));
}

INSTANTIATE_TEST_SUITE_P(Rooms,
                         GameRoomParams,
                         testing::Values(TParamsRow{"Offline",
                                                    TControlRequestMode::crmOffline,
                                                    0,
                                                    "offline,started,countplayers,countteams",
                                                    "status,countplayers,activeplayer,giveup,timeout"},
                                         TParamsRow{"Online",
                                                    TControlRequestMode::crmInternet,
                                                    0,
                                                    "started,countplayers,countteams,bet,rank,bank",
                                                    "status,countplayers,activeplayer,giveup,timeout"},
                                         TParamsRow{"OnlineWithFees",
                                                    TControlRequestMode::crmInternet,
                                                    10,
                                                    "started,fee,countplayers,countteams,bet,rank,bank",
                                                    "status,countplayers,activeplayer,giveup,timeout"},
                                         TParamsRow{"Development",
                                                    TControlRequestMode::crmDevel,
                                                    10,
                                                    "started,countplayers,countteams",
                                                    "status,countplayers,activeplayer,giveup,timeout"}),
                         test_rows::TNameFrom<&TParamsRow::Name>());

// Kinds, defaults and travel directions the tables give, and rules fixed against a script's.
TEST_F(GameRoomConfig, ParametersHaveTheirKindsDefaultsAndFixedRules)
{
  TGameRoom room;
  // The p__0 rows below need a seat: the test looks their parameters up without checking for null.
  room.seat({kMyId});
  using T = TConfigParamType;
  const struct {
    const char* Path;
    T Kind;
    TVariant Default;
    bool ServerOnly;
  } expected[] = {
      {"i__.started", T::cpBool, TVariant(false), false},
      {"i__.bet", T::cpUint, TVariant(quint32(0)), false},
      {"i__.bank", T::cpUint, TVariant(quint32(0)), true},
      {"i__.countplayers", T::cpInt, TVariant(qint32(0)), false},
      {"c__.status", T::cpInt64, TVariant(qint64(0)), false},
      {"c__.giveup", T::cpPlayer, TVariant(quint32(0)), true},
      {"c__.timeout", T::cpUint, TVariant(quint32(0)), true},
      {"p__0.gender", T::cpEnum, TVariant(qint32(0)), false},
      {"p__0.draw", T::cpBool, TVariant(false), true},
      {"p__0.hurry", T::cpUint, TVariant(quint32(5)), true},
      {"p__0.team", T::cpInt, TVariant(qint32(0)), false},
  };
  for (const auto& e : expected) {
    // Adds the path to any failure message in this pass of the loop, since the expectations look
    // alike for each row.
    SCOPED_TRACE(e.Path);
    const TConfigParam* p = room.param(QString::fromLatin1(e.Path));
    EXPECT_EQ(p->ParamType(), e.Kind);
    // The default is asked for, not the current value, so seating a player above does not disturb
    // the row of i__.countplayers.
    EXPECT_TRUE(p->sameValue(p->defaultValue(), e.Default));
    // ServerOnly means that the hsSerialize bit is missing from the parameter's modes; for example
    // i__.bank lacks it while i__.bet has it.
    EXPECT_EQ((p->paramSynchModes() & hsSerialize) == 0, e.ServerOnly);
    EXPECT_FALSE(p->availableChangeQueryEvent());
    EXPECT_FALSE(p->isLocal());
  }
  EXPECT_TRUE(room.param(u"i__.countplayers"_s)->changeImmediately());
  // The order matters because the value of an enum is an index into this list: the default 0
  // checked above means "male".
  EXPECT_EQ(room.param(u"p__0.gender"_s)->Enums(), (QStringList{u"male"_s, u"female"_s, u"neuter"_s}));
}

// The general settings "app" as the core holds them, with the two game rows the room reads.
class TGeneralGames {
public:
  TGeneralGames(bool aBetAllowed, bool aDefaultChat)
  {
    TConfigSection* games = fSet.get(u"games");
    games->addLocalParam(u"bet_allowed"_s, TConfigParamType::cpBool, aBetAllowed, false);
    games->addLocalParam(u"default_chat_enabled"_s, TConfigParamType::cpBool, aDefaultChat, true);
    fSaved = Conf;
    Conf = &fSet;
  }
  ~TGeneralGames() { Conf = fSaved; }

private:
  // Conf holds the address of this member while the object lives, so the object must not be copied
  // or moved.
  TConfigManager fSet{u"app"_s};
  TConfigManager* fSaved = nullptr;
};

// The bet is on the settings panel when the service and the user allow bets, unless the
// package is a beta; the local user's chat starts from the general setting on a screen with
// the default-chat flag.
struct TFlagsRow {
  const char* Name;
  bool ServiceBets;
  bool SettingBets;
  bool Beta;
  bool DefChat;
  bool SettingChat;
  // Expected as ServiceBets and SettingBets and not Beta: with true, true, true the beta alone
  // hides the bet.
  bool BetShown;
  // Expected as DefChat and SettingChat: in the first row the setting is on, but the screen lacks
  // the flag, so the chat starts off.
  bool MyChat;
};

void PrintTo(const TFlagsRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class GameRoomFlags : public TGameRoomFixture, public testing::WithParamInterface<TFlagsRow> {};

TEST_P(GameRoomFlags, FollowTheServiceAndTheGeneralSettings)
{
  const TFlagsRow& row = GetParam();
  const TGeneralGames general(row.SettingBets, row.SettingChat);
  // Restored by hand at the end, which works because EXPECT macros carry on after a failure. An
  // ASSERT between here and there would return early and leave the changed value to later tests.
  const bool saved = MainScreenValues.betAllowed;
  MainScreenValues.betAllowed = row.ServiceBets;
  {
    // The inner block destroys the room before betAllowed and Conf get their old values back.
    TGameRoom room({.Beta = row.Beta});
    // Set before registerUserPublicParams, which gives the local user the chat parameter its
    // starting value.
    room.host.DefChat = row.DefChat;
    // betAllowed leaves the beta out: in the row BetaHidesTheBet it is true although the parameter
    // is not visible.
    EXPECT_EQ(TGameRoomConfig::betAllowed(), row.ServiceBets && row.SettingBets);
    EXPECT_EQ(room.param(u"i__.bet"_s)->Visible(), row.BetShown);
    room.config->registerUserPublicParams(room.host.Me.get());
    EXPECT_EQ(room.config->Chat(), row.MyChat);
    // Another user's chat starts on in each row, whatever the local flag and setting say.
    EXPECT_TRUE(varToBoolean(room.member(9)->PublicSection()->pGetParamValue(u"chat")));
  }
  MainScreenValues.betAllowed = saved;
}

INSTANTIATE_TEST_SUITE_P(Table,
                         GameRoomFlags,
                         testing::Values(TFlagsRow{"BetsAllowed", true, true, false, false, true, true, false},
                                         TFlagsRow{"ServiceRefusesBets", false, true, false, false, true, false, false},
                                         TFlagsRow{"UserRefusesBets", true, false, false, false, true, false, false},
                                         TFlagsRow{"BetaHidesTheBet", true, true, true, false, true, false, false},
                                         TFlagsRow{"DefaultChatOn", false, false, false, true, true, false, true},
                                         TFlagsRow{
                                             "DefaultChatSettingOff", false, false, false, true, false, false, false}),
                         test_rows::TNameFrom<&TFlagsRow::Name>());

// The player list: 0 -> 3 -> 1, with and without private player data.
struct TListRow {
  const char* Name;
  bool PrivateData;
  const char* SectionsAtThree;
  const char* SectionsAtOne;
};

void PrintTo(const TListRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class PlayerList : public TGameRoomFixture, public testing::WithParamInterface<TListRow> {};

TEST_P(PlayerList, FollowsTheSeatCount)
{
  const TListRow& row = GetParam();
  TGameRoom room({.PrivateData = row.PrivateData});
  // The game script's data item "hand" in each public player section asks for a private part.
  TPrivateData data;
  // The items are added while no player exists yet, so get has to make the p__ sections here. The
  // players created afterwards must take over these sections and find "hand" in them.
  for (qint32 n = 0; n < 3; ++n)
    room.config->get(u"p__%1"_s.arg(n))->addGlobalParam(u"hand"_s, TConfigParamType::cpExData, &data, true);
  // Setting the parameter is what builds the players; the test makes no separate call. The ASSERT
  // that follows guards the unchecked use of PlayerByRealIndex below.
  room.set(u"i__.countplayers"_s, TVariant(qint32(3)));
  ASSERT_EQ(room.config->PlayerCount(), 3);
  QStringList made;
  for (const QString& name : sectionNames(*room.config))
    if (name.startsWith(u"p__") || name.startsWith(u"t__"))
      made << name;
  EXPECT_EQ(made.join(u','), QString::fromLatin1(row.SectionsAtThree));
  for (qint32 n = 0; n < 3; ++n) {
    TPlayer* player = room.config->PlayerByRealIndex(n);
    EXPECT_EQ(player->Index(), n);
    EXPECT_EQ(player->PublicSection(), room.config->findSection(u"p__%1"_s.arg(n)));
    // The link between player and section has to hold in both directions, since playerOf starts
    // from a parameter and must get to its player.
    EXPECT_EQ(player->PublicSection()->getPlayer(), player);
    // Every private part is a cpDynArr twin in the player's private section, handed to its item.
    TConfigParam* twin = player->PrivateSection()->find(u"hand");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->ParamType(), TConfigParamType::cpDynArr);
    // The items are expected in the order in which the sections got them, so item n belongs to
    // p__n. A mix-up would give one player's private part to another.
    EXPECT_EQ(data.Items[size_t(n)]->PrivateParam(), twin);
  }
  room.config->CheckInvariants();
  // These references don't keep the players alive; they become null once the object is gone, which
  // the shrinking below checks. Plain pointers would dangle there.
  const TLiveRef<TPlayer> second(room.config->PlayerByRealIndex(1));
  const TLiveRef<TPlayer> third(room.config->PlayerByRealIndex(2));
  // Counted after the references are made, so that only the shrinking lies between the two counts.
  // At least the two players must go; the comparison is "at most" because their sections and
  // parameters may go with them.
  const qsizetype live = TObject::liveObjectCount();
  room.set(u"i__.countplayers"_s, TVariant(qint32(1)));
  EXPECT_EQ(room.config->PlayerCount(), 1);
  EXPECT_EQ(second.get(), nullptr);
  EXPECT_EQ(third.get(), nullptr);
  EXPECT_LE(TObject::liveObjectCount(), live - 2);
  // Removing a player has to remove its sections too: p__1, p__2, t__1 and t__2 disappear and seat
  // 0 keeps its own.
  made.clear();
  for (const QString& name : sectionNames(*room.config))
    if (name.startsWith(u"p__") || name.startsWith(u"t__"))
      made << name;
  EXPECT_EQ(made.join(u','), QString::fromLatin1(row.SectionsAtOne));
  EXPECT_EQ(room.config->PlayerByRealIndex(0)->Index(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Packages,
    PlayerList,
    testing::Values(TListRow{"WithPrivatePlayerData", true, "p__0,p__1,p__2,t__0,t__1,t__2", "p__0,t__0"},
                    // Without private player data, the data items' private parts still make them.
                    TListRow{"ItemsMakeThePrivateSections", false, "p__0,p__1,p__2,t__0,t__1,t__2", "p__0,t__0"}),
    test_rows::TNameFrom<&TListRow::Name>());

// The counterpart of PlayerList: with neither private player data nor a data item asking for a
// private part, no t__ section is made and PrivateSection is null, so callers must check it.
TEST_F(GameRoomConfig, PlayerListWithoutPrivateDataHasOnlyPublicSections)
{
  TGameRoom room;
  room.set(u"i__.countplayers"_s, TVariant(qint32(2)));
  EXPECT_EQ(room.config->findSection(u"t__0"), nullptr);
  EXPECT_EQ(room.config->PlayerByRealIndex(1)->PrivateSection(), nullptr);
  // A value no lobby makes stops at the seat limit.
  room.set(u"i__.countplayers"_s, TVariant(qint32(1) << 30));
  EXPECT_EQ(room.config->PlayerCount(), 256);
  // A negative count is treated as zero and empties the list of 256 players instead of failing.
  room.set(u"i__.countplayers"_s, TVariant(qint32(-4)));
  EXPECT_EQ(room.config->PlayerCount(), 0);
}

TEST_F(GameRoomConfig, StartAndOverChangeOnlyWhatTheyMay)
{
  TGameRoom room;
  room.seat({kMyId, 0});
  room.config->setApplyMode(2);
  // Start reports whether it changed anything. This first call takes the 2 of the seats over into
  // c__.countplayers.
  EXPECT_TRUE(room.config->Start());
  EXPECT_TRUE(room.config->isStart());
  EXPECT_EQ(varToInteger(room.value(u"c__.countplayers"_s)), 2);
  // A value different from the number of seats shows that the second Start copies nothing: had it
  // run again, the 1 would be back at 2.
  room.set(u"c__.countplayers"_s, TVariant(qint32(1)));
  EXPECT_FALSE(room.config->Start());
  EXPECT_EQ(varToInteger(room.value(u"c__.countplayers"_s)), 1);
  EXPECT_TRUE(room.config->Over());
  EXPECT_TRUE(room.config->isOver());
  // A second Over returns false in the same way, and a game that is over no longer counts as
  // started.
  EXPECT_FALSE(room.config->Over());
  EXPECT_FALSE(room.config->isStart());
  room.config->setApplyMode(0);
}

// --- Lookups ---

TEST_F(GameRoomConfig, LookupsFindTheFirstMatchInListOrder)
{
  TGameRoom room;
  // Seat 0 is user 5, seats 1 and 3 are bots with the id 0, and seat 2 is the local user.
  room.seat({5, 0, kMyId, 0});
  // Both bots match the id 0, and the one in the lower seat, 1, is returned. An id of 0 therefore
  // never tells bots apart.
  EXPECT_EQ(room.config->PlayerByID(0), room.config->PlayerByRealIndex(1));
  EXPECT_EQ(room.config->PlayerByID(9), nullptr);
  EXPECT_EQ(room.config->pGetPlayer(-1), nullptr);
  EXPECT_EQ(room.config->pGetPlayer(3), room.config->PlayerByRealIndex(3));
  EXPECT_EQ(room.config->PlayerByRealIndex(4), nullptr);
  EXPECT_EQ(room.config->PlayerByRealIndex(-1), nullptr);
  EXPECT_EQ(room.config->myPlayer(), room.config->PlayerByRealIndex(2));
  EXPECT_EQ(room.config->countBots(), 2);
  room.set(u"p__3.team"_s, TVariant(qint32(2)));
  // The argument counts from zero while p__N.team counts from one: index 1 finds the player whose
  // team is 2.
  EXPECT_EQ(room.config->playerByTeamIndex(1), room.config->PlayerByRealIndex(3));
  EXPECT_EQ(room.config->playerByTeamIndex(5), nullptr);
  // A parameter in a player's section leads to that player; one that belongs to the whole room,
  // such as i__.bet, gives null.
  EXPECT_EQ(room.config->playerOf(room.param(u"p__1.draw"_s)), room.config->PlayerByRealIndex(1));
  EXPECT_EQ(room.config->playerOf(room.param(u"i__.bet"_s)), nullptr);
  // The local user does not play.
  room.set(u"p__2.id"_s, TVariant(quint32(7)));
  EXPECT_EQ(room.config->myPlayer(), nullptr);
}

TEST_F(GameRoomConfig, ConfigurationWithoutScreenAnswersNoPlayerAndNoChat)
{
  TGameRoomConfig config(nullptr, u"rgam_script"_s);
  // Called by hand because no TGameRoom sets this configuration up; the section "i__" must have
  // its parameters before countplayers is written.
  config.prepareParams();
  // The player list follows the parameter without a screen as well, but no local user is known, so
  // myPlayer is null even with two seats.
  config.get(u"i__")->pSetParamValue(u"countplayers", TVariant(qint32(2)));
  EXPECT_EQ(config.PlayerCount(), 2);
  EXPECT_EQ(config.myPlayer(), nullptr);
  EXPECT_FALSE(config.Chat());
  EXPECT_FALSE(config.Offline());
  EXPECT_FALSE(config.canTurn());
  TUser user(false);
  EXPECT_FALSE(config.canPlay(&user, false));
}

// The role a new user starts with, and "chat" only outside offline rooms.
struct TRoleRow {
  const char* Name;
  TControlRequestMode Mode;
  bool DevLoader;
  bool Started;
  const char* Role;
  bool HasChat;
};

void PrintTo(const TRoleRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class NewUser : public TGameRoomFixture, public testing::WithParamInterface<TRoleRow> {};

TEST_P(NewUser, StartsWithTheRoleOfTheRoom)
{
  const TRoleRow& row = GetParam();
  TGameRoom room({.Mode = row.Mode, .DevLoader = row.DevLoader});
  // Set before the member is made, because the role depends on the state of the room at the moment
  // the user gets its parameters.
  if (row.Started)
    room.set(u"i__.started"_s, TVariant(true));
  TUser* u = room.member(9);
  const TConfigParam* role = u->PublicSection()->find(u"player");
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->Enums(), (QStringList{u"viewer_only"_s, u"viewer"_s, u"player"_s}));
  // The role's value is an index into Enums, so "viewer" is stored as 1. QList::value returns a
  // default string for an index out of range, which makes a bad value fail the comparison instead
  // of stopping the run.
  EXPECT_EQ(role->Enums().value(varToInteger(role->GetValue())), QString::fromLatin1(row.Role));
  EXPECT_EQ(u->PublicSection()->paramExists(u"chat"), row.HasChat);
  // An offline room gives the user no "chat", so it may be read only in the rows that have it.
  if (row.HasChat) {
    EXPECT_TRUE(varToBoolean(u->PublicSection()->pGetParamValue(u"chat")));
  }
  // The local user's chat starts off (no default-chat flag on this screen).
  room.config->registerUserPublicParams(room.host.Me.get());
  // Holds for the offline row too, where the answer must be false although there is no chat
  // parameter to read.
  EXPECT_FALSE(room.config->Chat());
}

// Online a new user gets "viewer_only" whether or not a game runs. The running game makes a
// difference only in the development rows, where "player" becomes "viewer".
INSTANTIATE_TEST_SUITE_P(
    Rooms,
    NewUser,
    testing::Values(
        TRoleRow{"OnlineWatchesOnly", TControlRequestMode::crmInternet, false, false, "viewer_only", true},
        TRoleRow{"OnlineWhileAGameRuns", TControlRequestMode::crmInternet, false, true, "viewer_only", true},
        TRoleRow{"OfflineHasNoChat", TControlRequestMode::crmOffline, false, false, "viewer_only", false},
        TRoleRow{"DevelopmentPlays", TControlRequestMode::crmDevel, true, false, "player", true},
        TRoleRow{"DevelopmentWhileAGameRunsWatches", TControlRequestMode::crmDevel, true, true, "viewer", true}),
    test_rows::TNameFrom<&TRoleRow::Name>());

} // namespace
} // namespace game_room_test
