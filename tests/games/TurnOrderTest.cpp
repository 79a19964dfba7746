// The turn order of a game room (next and previous player, team filters, skips) and its status
// fields (width, mask and the reports to onStatusChanged).
#include "tests/TestRowName.h"
#include "tests/games/PlayerFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace game_test {
namespace {

// --- Turn order ---

enum class TWay : quint8 { Next, Prev };

// The rows of kTurns fill these members by position, so a member moved or added here shifts the
// columns of the whole table. Walk applies them in this order: seats and teams, active player,
// suspension, count, then the call itself.
struct TurnRow {
  // Passed to TNameFrom as the name of the test, where gtest wants names unique within the table
  // and without spaces or punctuation.
  const char* name;
  std::vector<qint32> teams; // one per player; player n sits at seat n
  // The team filter works only from two teams on: with 1 here, teams 1 2 1 2 and a same-team walk
  // from seat 0, the result is seat 1, not seat 2.
  qint32 countTeams;
  qint32 active;  // c__.activeplayer: realIndex + 1, 0 for none
  qint32 suspend; // the player suspended before the walk (the last one keeps its seat); -1 none
  qint32 inPlay;  // c__.countplayers afterwards when not -1
  TWay way;
  qint32 from; // aFrom by realIndex; -1 nil
  // Counts only players who pass the team filter, and goes round the table. From seat 0 of four,
  // 4000000001 leaves 1 modulo 4, so seat 1 is passed over and seat 2 returned.
  quint32 skip;
  // 1 looks for the same team, -1 for another one, 0 for anybody. When nobody else qualifies the
  // walk ends where it began: teams 1 1 1 from seat 0 with -1 give seat 0.
  qint8 insideTeam;
  qint32 expected; // the seat of the result; -1 nil
};

void PrintTo(const TurnRow& row, std::ostream* out)
{
  *out << row.name;
}

constexpr TWay N = TWay::Next;
constexpr TWay P = TWay::Prev;

// clang-format off
const TurnRow kTurns[] = {
    // name                                 teams         ct act susp inPlay way from skip team seat
    {"next_after_the_active_last_seat",    {0, 0, 0, 0},   0, 4, -1, -1, N, -1, 0, 0, 0},
    {"next_skipping_one",                  {0, 0, 0, 0},   0, 4, -1, -1, N, -1, 1, 0, 1},
    {"prev_before_the_active",             {0, 0, 0, 0},   0, 4, -1, -1, P, -1, 0, 0, 2},
    {"next_without_an_active_player",      {0, 0, 0, 0},   0, 0, -1, -1, N, -1, 0, 0, 0},
    {"prev_without_an_active_player",      {0, 0, 0, 0},   0, 0, -1, -1, P, -1, 0, 0, 3},
    {"next_active_beyond_the_list",        {0, 0, 0, 0},   0, 9, -1, -1, N, -1, 0, 0, 0},
    {"prev_active_beyond_the_list",        {0, 0, 0, 0},   0, 9, -1, -1, P, -1, 0, 0, 3},
    {"next_of_a_given_player",             {0, 0, 0, 0},   0, 4, -1, -1, N,  1, 0, 0, 2},
    {"next_in_the_same_team",              {1, 2, 1, 2},   2, 0, -1, -1, N,  0, 0, 1, 2},
    {"next_in_another_team",               {1, 2, 1, 2},   2, 0, -1, -1, N,  0, 0, -1, 1},
    {"prev_in_the_same_team",              {1, 2, 1, 2},   2, 0, -1, -1, P,  1, 0, 1, 3},
    {"next_in_the_same_team_skipping_one", {1, 2, 1, 2},   2, 0, -1, -1, N,  0, 1, 1, 0},
    {"team_filter_needs_two_teams",        {1, 2, 1, 2},   1, 0, -1, -1, N,  0, 0, 1, 1},
    {"no_other_team_returns_from",         {1, 1, 1},      2, 0, -1, -1, N,  0, 0, -1, 0},
    {"prev_no_other_team_returns_from",    {1, 1, 1},      2, 0, -1, -1, P,  1, 0, -1, 1},
    {"next_of_a_suspended_player",         {0, 0, 0, 0},   0, 0,  3, -1, N,  3, 0, 0, 0},
    {"prev_of_a_suspended_player",         {0, 0, 0, 0},   0, 0,  3, -1, P,  3, 0, 0, 2},
    {"next_with_nobody_in_play",           {0, 0, 0, 0},   0, 1, -1,  0, N, -1, 0, 0, -1},
    {"prev_with_nobody_in_play",           {0, 0, 0, 0},   0, 1, -1,  0, P,  0, 2, 0, -1},
    {"next_to_a_seat_nobody_holds",        {0, 0, 0, 0},   0, 4, -1,  5, N, -1, 0, 0, -1},
    {"next_huge_skip_goes_round",          {0, 0, 0, 0},   0, 0, -1, -1, N,  0, 4000000001u, 0, 2},
    {"prev_huge_skip_goes_round",          {1, 2, 1, 2},   2, 0, -1, -1, P,  0, 4294967295u, 1, 0},
};
// clang-format on

class TurnOrder : public PlayerFixture, public testing::WithParamInterface<TurnRow> {};

TEST_P(TurnOrder, Walk)
{
  const TurnRow& row = GetParam();
  // A row must have three or four teams, as every size but three is read as four elements.
  if (row.teams.size() == 3)
    seat({row.teams[0], row.teams[1], row.teams[2]}, row.countTeams);
  else
    seat({row.teams[0], row.teams[1], row.teams[2], row.teams[3]}, row.countTeams);
  set(u"c__", u"activeplayer", TVariant(row.active));
  if (row.suspend >= 0) {
    ASSERT_TRUE(player(row.suspend).suspend());
  }
  // Overrides the count alone and leaves the seated players as they are. With 0 the walk gives nil
  // even from a given player; with 5 and seat 3 active, the next seat is 4, which has no player,
  // so again nil.
  if (row.inPlay >= 0)
    set(u"c__", u"countplayers", TVariant(row.inPlay));
  // With nil the walk starts at the active player: activeplayer 4 is seat 3, so next is seat 0 and
  // previous seat 2. With no active player, or one beyond the list, next gives the first seat and
  // previous the last.
  TPlayer* from = row.from >= 0 ? &player(row.from) : nullptr;
  TPlayer* result = row.way == TWay::Next ? room().nextPlayer(from, row.skip, row.insideTeam)
                                          : room().prevPlayer(from, row.skip, row.insideTeam);
  EXPECT_EQ(result ? result->Index() : -1, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TurnOrder, testing::ValuesIn(kTurns), test_rows::TNameFrom<&TurnRow::name>());

// --- Status fields ---

struct StatusRow {
  const char* name;
  // Bits in one field of the status; 0 and 64 both leave the status whole, so 5 to 6 is reported
  // as the single value 6.
  qint32 numBits;
  qint64 last; // reported before
  qint64 next;
  // Each call is written as the field's new value and a flag that is true for the lowest changed
  // field, which comes last.
  const char* calls; // what onStatusChanged heard, in order
  qint64 lastAfter;
};

void PrintTo(const StatusRow& row, std::ostream* out)
{
  *out << row.name;
}

// With 8 bits, 0x0203 to 0x0304 changes 2 to 3 and 3 to 4, heard as (3,false)(4,true). A field
// that drops to zero with nothing above it is not reported, as in 0x0304 to 0x0004. With 3 bits,
// 21 fields cover 63 bits, so bit 63 changes silently but is still remembered.
const StatusRow kStatuses[] = {
    {"one_field_changed", 8, 0x0203, 0x0204, "(4,true)", 0x0204},
    {"two_fields_changed_highest_first", 8, 0x0203, 0x0304, "(3,false)(4,true)", 0x0304},
    {"zero_field_ends_the_examination", 8, 0x0304, 0x0004, "", 0x0004},
    {"lowest_changed_field_is_main", 4, 0, 0x0120, "(1,false)(2,true)", 0x0120},
    {"unchanged", 8, 0x0203, 0x0203, "", 0x0203},
    {"not_split", 0, 5, 6, "(6,true)", 6},
    {"sixty_four_bits_not_split", 64, 5, 6, "(6,true)", 6},
    {"top_bit_in_no_field", 3, 0, qint64(0x8000000000000000ull), "", qint64(0x8000000000000000ull)},
};

class StatusFields : public PlayerFixture, public testing::WithParamInterface<StatusRow> {};

TEST_P(StatusFields, ReportsChangedFields)
{
  const StatusRow& row = GetParam();
  // Bound before the first report, because without a handler doStatusChanged does not remember the
  // status and the starting value would stay 0.
  room().onStatusChanged.Bind(proc(u"OnStatus"_s));
  room().setStatusNumBits(row.numBits);
  room().setStatus(row.last);
  room().doStatusChanged();
  ASSERT_EQ(room().lastStatus(), row.last);
  // Drops what the first report logged, so that Calls holds only the change from last to next.
  fHost->Engine()->Set(u"Calls"_s, TVariant(QString()));
  room().setStatus(row.next);
  room().doStatusChanged();
  EXPECT_EQ(scriptText(u"Calls"_s), QString::fromLatin1(row.calls));
  EXPECT_EQ(room().lastStatus(), row.lastAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusFields, testing::ValuesIn(kStatuses), test_rows::TNameFrom<&StatusRow::name>());

// The new status is stored, but lastStatus stays at 0 until there is a handler to report to.
TEST_F(PlayerFixture, StatusWithoutHandlerIsNotReported)
{
  room().setStatus(5);
  room().doStatusChanged();
  EXPECT_EQ(room().lastStatus(), 0);
  EXPECT_EQ(room().Status(), 5);
}

struct NumBitsRow {
  const char* name;
  qint32 written;
  qint32 read;
  // The lowest bits of the width set, as 0xFF for 8; at 64 every bit is set, which reads as -1 in
  // a signed value.
  qint64 mask;
};

void PrintTo(const NumBitsRow& row, std::ostream* out)
{
  *out << row.name;
}

const NumBitsRow kNumBits[] = {
    {"above_64_reads_64", 65, 64, -1},
    {"negative_reads_64", -1, 64, -1},
    {"zero_reads_64", 0, 64, -1},
    {"sixty_four", 64, 64, -1},
    {"one", 1, 1, 1},
    {"eight", 8, 8, 0xFF},
    {"sixty_three", 63, 63, qint64(0x7FFFFFFFFFFFFFFFll)},
};

class StatusNumBits : public PlayerFixture, public testing::WithParamInterface<NumBitsRow> {};

TEST_P(StatusNumBits, WidthAndMask)
{
  // Starts from a width other than the default, so a rejected write of 65, -1 or 0 that merely
  // kept the old width would read 8 and fail.
  room().setStatusNumBits(8);
  room().setStatusNumBits(GetParam().written);
  EXPECT_EQ(room().statusNumBits(), GetParam().read);
  EXPECT_EQ(room().statusMask(), GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusNumBits, testing::ValuesIn(kNumBits), test_rows::TNameFrom<&NumBitsRow::name>());

} // namespace
} // namespace game_test
