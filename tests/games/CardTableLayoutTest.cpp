// The standard card-table layouts on the real game room screen: which panels each layout makes
// and where, their settings as the tables give them, the focus, the orientation turn, the
// script method's values, the handler's life with the script's events, and relayout with
// panels missing.
#include "tests/games/CardTableFixture.h"

#include "core/VariantConvert.h"
#include "scripter/ScriptEngine.h"

namespace card_table_test {
namespace {

using S = TStandardGameInterface;

// --- Which panels, where, and the focus ---

struct TTreeRow {
  // Also the suffix of the generated test's name, so GoogleTest needs it unique in the table and
  // made of letters, digits and underscores.
  const char* Name;
  // Fields a row leaves out keep the defaults of TTableSetup: four seats, the local user at seat
  // 2, hidden hands, all piles shown, the game running.
  TTableSetup Setup;
  S Layout;
  // The whole tree as namesOf() prints it: siblings in child order, a container's children in
  // parentheses. Hidden panels are listed like shown ones, so this says that a panel exists, not
  // that it can be seen.
  const char* Names;
  // The focused control's name; "" stands for no focus, since Focused() then returns an empty
  // string.
  const char* Focus;
};

// GoogleTest finds this by argument lookup and prints a failing row by name; without it the row
// would appear as raw bytes.
void PrintTo(const TTreeRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

// The rows differ in few settings, so they read best in pairs. With three seats and the user at 0,
// the compact table puts "out deck" between player1 and player2; a fourth seat moves the piles
// behind all the seats. Teams {1, 2, 1, 2} turn four seats into two panels. A hidden deck gets no
// panel, while a hidden center still gets one. With visible hands there are playercards0, 1 and 3
// but no playercards2, because seat 2 is the local user, whose hand is "mycards".
const TTreeRow kTreeRows[] = {
    {"DefaultFourSeatsHandsHidden",
     {},
     S::sgiCardsDefault,
     "table(sidebar(out deck) players(player0 player1 player2 player3)) footer(center mycards)",
     "mycards"},
    {"DefaultHandsVisibleButMine",
     {.HandsVisible = true},
     S::sgiCardsDefault,
     "table(sidebar(out deck) players(player0 playercards0 player1 playercards1 player2 player3 playercards3)) "
     "footer(center mycards)",
     "mycards"},
    {"CompactThreeSeatsMeFirst",
     {.Seats = 3, .Me = 0},
     S::sgiCardsCompact,
     "table(player1 out deck player2 center) footer(my_player mycards sidebar)",
     "mycards"},
    {"CompactFourSeatsPilesAfterSeats",
     {.Seats = 4, .Me = 0},
     S::sgiCardsCompact,
     "table(player1 player2 player3 out deck center) footer(my_player mycards sidebar)",
     "mycards"},
    {"DefaultSharedTeams",
     {.Seats = 4, .Me = 0, .Teams = {1, 2, 1, 2}},
     S::sgiCardsDefault,
     "table(sidebar(out deck) players(player0 player1)) footer(center mycards)",
     "mycards"},
    {"CompactSharedTeamsNoMyPlayer",
     {.Seats = 4, .Me = 0, .Teams = {1, 2, 1, 2}},
     S::sgiCardsCompact,
     "table(player0 player1 out deck center) footer(mycards sidebar)",
     "mycards"},
    {"HiddenDeckGivesNoPanelHiddenCenterDoes",
     {.DeckVisible = false, .CenterVisible = false},
     S::sgiCardsDefault,
     "table(sidebar(out) players(player0 player1 player2 player3)) footer(center mycards)",
     "mycards"},
    {"WatcherWithoutCenterLooksAtOut",
     {.Me = -1, .Center = false},
     S::sgiCardsDefault,
     "table(sidebar(out deck) players(player0 player1 player2 player3))",
     "out"},
    {"WatcherBeforeTheGameGetsNoFocus",
     {.Me = -1, .Center = false, .Started = false},
     S::sgiCardsDefault,
     "table(sidebar(out deck) players(player0 player1 player2 player3))",
     ""},
    {"CompactWatcherWithoutCenterLooksAtOut",
     {.Me = -1, .Center = false},
     S::sgiCardsCompact,
     "table(player0 player1 player2 player3 out deck)",
     "out"},
};

class CardTableTree : public CardTableFixture, public ::testing::WithParamInterface<TTreeRow> {};

TEST_P(CardTableTree, PanelsAndFocus)
{
  const TTreeRow& row = GetParam();
  // The layout is built last because it depends on the seats, teams and piles that tableRoom()
  // sets up. tableRoom() has also emptied the screen, so all names found afterwards come from the
  // layout.
  tableRoom(row.Setup).buildStandardGameInterface(row.Layout);
  // One side is a std::string, so the texts are compared; two const char* would be compared by
  // address.
  EXPECT_EQ(Names().toStdString(), row.Names);
  EXPECT_EQ(Focused().toStdString(), row.Focus);
}

INSTANTIATE_TEST_SUITE_P(Layouts,
                         CardTableTree,
                         ::testing::ValuesIn(kTreeRows),
                         [](const ::testing::TestParamInfo<TTreeRow>& aInfo) { return std::string(aInfo.param.Name); });

// --- Settings, captions and view modes from the tables (cards 71 x 96, landscape) ---

TEST_F(CardTableFixture, DefaultLayoutPanelsCarryTheTablesSettings)
{
  // Visible hands are needed here: without them the layout makes no playercards1 panel to look at
  // below.
  tableRoom({.HandsVisible = true}).buildStandardGameInterface(S::sgiCardsDefault);
  // Whole lines are compared, so they also state what is absent: neither panel is hidden,
  // autosized or limited in size, as panelLine() would add a word for each. The sidebar is second
  // because the dump prints a panel before its children.
  const QStringList expected = {
      u"table dir=Row wrap=NoWrap justify=SpaceAround items=Stretch content=Stretch self=Stretch grow=3 shrink=0"_s,
      u"  sidebar dir=Column wrap=Wrap justify=SpaceAround items=Stretch content=SpaceAround self=Auto grow=1 shrink=1"_s,
  };
  const QStringList dump = Dump();
  ASSERT_GE(dump.size(), 2);
  EXPECT_EQ(dump.mid(0, 2), expected) << dump.join(u'\n').toStdString();
  // The prefix stops before the value of focusable, which leaves that mode open.
  EXPECT_TRUE(Line(u"table/sidebar/out"_s).startsWith(u"out view=vmNone caption='Discard pile' focusable="_s))
      << Line(u"table/sidebar/out"_s).toStdString();
  EXPECT_TRUE(Line(u"table/sidebar/deck"_s).startsWith(u"deck view=vmDeck caption='Deck'"_s));
  EXPECT_TRUE(Line(u"table/players"_s)
                  .contains(u"wrap=Wrap justify=SpaceAround items=Center content=FlexStart self=Stretch grow=3"_s))
      << Line(u"table/players"_s).toStdString();
  const QString seat = Line(u"table/players/player0"_s);
  EXPECT_TRUE(seat.startsWith(u"player0 view=vmPlayer"_s)) << seat.toStdString();
  EXPECT_TRUE(seat.contains(u"wrap=Wrap justify=SpaceAround items=Center content=FlexStart"_s)) << seat.toStdString();
  // panelLine() prints size limits after "autosize", so ending on that word means the seat has no
  // limits in this layout.
  EXPECT_TRUE(seat.endsWith(u"autosize"_s)) << seat.toStdString();
  const QString hand = Line(u"table/players/playercards1"_s);
  EXPECT_TRUE(hand.contains(u"view=vmList"_s) && hand.contains(u"focusable=0"_s)) << hand.toStdString();
  // The minimum height of 96 is one card's height.
  EXPECT_TRUE(hand.contains(u"dir=Row"_s) && hand.contains(u"justify=Center"_s) && hand.contains(u"minh=96"_s))
      << hand.toStdString();
  const QString footer = Line(u"footer"_s);
  EXPECT_TRUE(footer.contains(u"dir=Row"_s) && footer.contains(u"justify=SpaceAround"_s)
              && footer.contains(u"self=Stretch grow=1 shrink=1"_s) && footer.contains(u"minh=96"_s))
      << footer.toStdString();
  EXPECT_TRUE(Line(u"footer/center"_s).contains(u"caption='On the table'"_s));
  EXPECT_TRUE(Line(u"footer/mycards"_s).contains(u"caption='My cards'"_s));
  EXPECT_TRUE(Line(u"footer/mycards"_s).contains(u"justify=Center"_s));
}

TEST_F(CardTableFixture, CompactSeatIsTwoCardsWideAndOneHigh)
{
  tableRoom({.Seats = 3, .Me = 0}).buildStandardGameInterface(S::sgiCardsCompact);
  const QString seat = Line(u"table/player1"_s);
  EXPECT_TRUE(seat.contains(u"dir=Column wrap=Wrap justify=FlexEnd items=Center"_s)) << seat.toStdString();
  // With cards of 71 x 96 the width runs from 2 x 71 = 142 to 2.5 x 71 = 177.5, and equal limits
  // fix the height at one card.
  EXPECT_TRUE(seat.contains(u"minw=142 maxw=177.5 minh=96 maxh=96"_s)) << seat.toStdString();
  // The compact layout makes the sidebar but hides it, which is why the name rows above still list
  // it.
  EXPECT_TRUE(Line(u"footer/sidebar"_s).contains(u" hidden"_s));
  // Three cards wide, 3 x 71 = 213. The two limits stand side by side in the line, so there is no
  // maximum width between them.
  EXPECT_TRUE(Line(u"table/center"_s).contains(u"minw=213 minh=96"_s)) << Line(u"table/center"_s).toStdString();
  EXPECT_TRUE(Line(u"footer/mycards"_s).contains(u"grow=1 shrink=4"_s));
}

TEST_F(CardTableFixture, SharedTeamPanelsAreCaptionedByTeamAndShowTheFirstPlayersCards)
{
  // Seats 1 and 3 form team 1, seats 0 and 2 team 2. Team order thus differs from seat order,
  // which shows that the number in a shared panel's name counts teams: player0 is team 1, although
  // seat 0 plays in team 2.
  tableRoom({.Seats = 4, .Me = 1, .Teams = {2, 1, 2, 1}}).buildStandardGameInterface(S::sgiCardsDefault);
  // Takes the expected text from the room's own language object, so the check holds whatever
  // wording the key has.
  const auto caption = [this](const QString& aKey) { return u"caption='%1'"_s.arg(room->Lang()->get(aKey, 0, false)); };
  EXPECT_TRUE(Line(u"table/players/player0"_s).contains(caption(u"team_name1"_s)));
  EXPECT_TRUE(Line(u"table/players/player1"_s).contains(caption(u"team_name2"_s)));
  // Team 1's first player is the local one (seat 1).
  auto* seat = dynamic_cast<TCardsExPanel*>(
      dynamic_cast<TContainer*>(dynamic_cast<TContainer*>(room->Find(u"table"_s))->Find(u"players"_s))
          ->Find(u"player0"_s));
  ASSERT_NE(seat, nullptr);
  ASSERT_NE(seat->Player(), nullptr);
  // Taking the seat from the panel's number would give seat 0 here, who is not the local user.
  EXPECT_TRUE(seat->Player()->isMe());
}

// --- The orientation turn ---

TEST_F(CardTableFixture, TurningToPortraitMakesTheDefaultTableAShrinkingColumn)
{
  TTurnableRoom& r = tableRoom({});
  r.buildStandardGameInterface(S::sgiCardsDefault);
  // Turn() changes the existing panels through the orientation event; the layout is not built
  // again.
  r.Turn(TInterfaceOrientationMode::omPortrait);
  EXPECT_TRUE(Line(u"table"_s).startsWith(u"table dir=Column"_s)) << Line(u"table"_s).toStdString();
  EXPECT_TRUE(Line(u"table"_s).contains(u"grow=3 shrink=1"_s));
  EXPECT_TRUE(Line(u"table/sidebar"_s).contains(u"dir=Row"_s));
  EXPECT_TRUE(Line(u"footer"_s).contains(u"dir=Column"_s) && Line(u"footer"_s).contains(u"shrink=2"_s));
  // Turning back must restore the landscape values: the table's shrink goes 0, 1, 0.
  r.Turn(TInterfaceOrientationMode::omLandscape);
  EXPECT_TRUE(Line(u"table"_s).contains(u"dir=Row"_s) && Line(u"table"_s).contains(u"shrink=0"_s));
}

TEST_F(CardTableFixture, TurningToPortraitMakesTheCompactLocalSeatARow20High)
{
  TTurnableRoom& r = tableRoom({.Seats = 3, .Me = 0});
  r.buildStandardGameInterface(S::sgiCardsCompact);
  // Checked before the turn, so that the height of 20 below is known to come from the turn and not
  // from the build.
  EXPECT_TRUE(Line(u"footer/my_player"_s).contains(u"minw=142 maxw=177.5 minh=96 maxh=96"_s));
  r.Turn(TInterfaceOrientationMode::omPortrait);
  const QString mine = Line(u"footer/my_player"_s);
  EXPECT_TRUE(mine.contains(u"dir=Row wrap=NoWrap justify=SpaceAround items=Center"_s)) << mine.toStdString();
  EXPECT_TRUE(mine.contains(u"self=Stretch"_s) && mine.endsWith(u"minh=20 maxh=20"_s)) << mine.toStdString();
  EXPECT_TRUE(Line(u"table"_s).contains(u"grow=2"_s));
}

// --- The script method ---

TEST_F(CardTableFixture, AnyValueButCompactBuildsTheDefaultLayout)
{
  // The cast passes a number that is neither layout's name in these tests, directly to the C++
  // method; the script test below sends the same 5 as an integer.
  tableRoom({}).buildStandardGameInterface(TStandardGameInterface(5));
  EXPECT_TRUE(Names().startsWith(u"table(sidebar(out deck) players("_s)) << Names().toStdString();
}

// --- The script's side: the method and its own handler ---

// A game script that builds a layout, counts its own orientation handler's runs and binds it.
constexpr QStringView kScript = u"var turns: integer;\n"
                                u"procedure Turned(Sender: TObject); begin turns := turns + 1; end;\n"
                                u"procedure Build(a: integer); begin screen.buildStandardGameInterface(a); end;\n"
                                u"procedure Bind(); begin screen.onOrientation := @Turned; end;\n"
                                u"function Turns(): integer; begin result := turns; end;\n"
                                u"begin\n  turns := 0;\nend";

// Runs kScript against the room. A test calls tableRoom() first, then gameScript(), and after that
// the script's procedures by name.
class CardTableScript : public CardTableFixture {
protected:
  // Needs the room to exist, since it is published to the script as "screen". Run() executes the
  // main block, which sets the counter to 0, so it has to come before the first counted turn.
  TScriptEngine& gameScript()
  {
    engine = std::make_unique<TScriptEngine>(kScript.toString());
    engine->Publish(u"screen"_s, room, u"TGameRoomInterf"_s);
    engine->Run();
    return *engine;
  }
  // Valid only after gameScript(), which creates the engine.
  qint32 turns() { return varToInteger(engine->Call(u"Turns"_s, TVariantDynArray{})); }
  // Held by the fixture so that the script stays alive after gameScript() returns, while its
  // handler is bound to the room.
  std::unique_ptr<TScriptEngine> engine;
};

TEST_F(CardTableScript, ByteFiveBuildsTheDefaultLayout)
{
  tableRoom({});
  gameScript().Call(u"Build"_s, TVariantDynArray{TVariant(5)});
  EXPECT_EQ(Names().toStdString(),
            "table(sidebar(out deck) players(player0 player1 player2 player3)) footer(center mycards)");
}

// The event holds one handler at a time, and the last one bound wins. The counter shows whether
// the script's handler ran, the local seat's height whether the layout's did.
TEST_F(CardTableScript, TheLayoutsHandlerReplacesTheScriptsAndAHandlerBoundAfterReplacesIt)
{
  TTurnableRoom& r = tableRoom({.Seats = 3, .Me = 0});
  TScriptEngine& script = gameScript();
  script.Call(u"Bind"_s, TVariantDynArray{});
  script.Call(u"Build"_s, TVariantDynArray{TVariant(1)});
  r.Turn(TInterfaceOrientationMode::omPortrait);
  // The script's handler was bound before the build and no longer runs; the height of 20 shows
  // that the layout's ran in its place.
  EXPECT_EQ(turns(), 0);
  EXPECT_TRUE(Line(u"footer/my_player"_s).contains(u"minh=20 maxh=20"_s));
  script.Call(u"Bind"_s, TVariantDynArray{});
  r.Turn(TInterfaceOrientationMode::omLandscape);
  EXPECT_EQ(turns(), 1);
  // The height is still the portrait one, where a landscape build gives 96, so only the script's
  // handler ran on this turn.
  EXPECT_TRUE(Line(u"footer/my_player"_s).contains(u"minh=20 maxh=20"_s)) << "the layout's handler ran too";
}

// --- The handler's life ---

TEST_F(CardTableFixture, ClearEventsDropsTheLayoutsHandler)
{
  TTurnableRoom& r = tableRoom({});
  r.buildStandardGameInterface(S::sgiCardsDefault);
  // Without this check the test could pass with a handler that was never bound.
  ASSERT_TRUE(r.onOrientation.Assigned());
  r.ClearEvents();
  EXPECT_FALSE(r.onOrientation.Assigned());
  r.Turn(TInterfaceOrientationMode::omPortrait);
  // The turn still happens, but nothing answers it, so the table keeps the Row it was built with;
  // with the handler it would become a Column.
  EXPECT_TRUE(Line(u"table"_s).contains(u"dir=Row"_s));
}

// --- Relayout with panels missing ---

// The default relayout with "table" (in the screen) or "players" (in "table") gone.
struct TMissingRow {
  const char* Name;
  const char* Owner; // "" the screen
  // The panel deleted from Owner after the build and before the turn, together with the panels
  // inside it.
  const char* Missing;
};
void PrintTo(const TMissingRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class CardTableMissing : public CardTableFixture, public ::testing::WithParamInterface<TMissingRow> {};

TEST_P(CardTableMissing, DefaultRelayoutTreatsTheFooterOnly)
{
  TTurnableRoom& r = tableRoom({});
  r.buildStandardGameInterface(S::sgiCardsDefault);
  const QString owner = QString::fromUtf8(GetParam().Owner);
  // The screen itself is the owner for "", otherwise the panel of that name directly in it.
  auto* from = owner.isEmpty() ? static_cast<TContainer*>(&r) : dynamic_cast<TContainer*>(r.Find(owner));
  ASSERT_NE(from, nullptr);
  from->Delete(from->Find(QString::fromUtf8(GetParam().Missing)));
  r.Turn(TInterfaceOrientationMode::omPortrait);
  EXPECT_TRUE(Line(u"footer"_s).contains(u"dir=Column"_s));
  // Only the row without "players" still has a table to look at. Its table and sidebar keep their
  // landscape directions, so one missing panel leaves the whole table part as it was, while the
  // footer turns.
  if (!owner.isEmpty()) {
    EXPECT_TRUE(Line(u"table"_s).contains(u"dir=Row"_s)) << Line(u"table"_s).toStdString();
    EXPECT_TRUE(Line(u"table/sidebar"_s).contains(u"dir=Column"_s)) << Line(u"table/sidebar"_s).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Relayout,
                         CardTableMissing,
                         ::testing::Values(TMissingRow{"TableMissing", "", "table"},
                                           TMissingRow{"PlayersMissing", "table", "players"}),
                         [](const ::testing::TestParamInfo<TMissingRow>& aInfo) {
                           return std::string(aInfo.param.Name);
                         });

TEST_F(CardTableFixture, CompactRelayoutWithoutFooterStopsAfterTheTable)
{
  TTurnableRoom& r = tableRoom({.Seats = 3, .Me = 0});
  r.buildStandardGameInterface(S::sgiCardsCompact);
  r.Delete(r.Find(u"footer"_s));
  r.Turn(TInterfaceOrientationMode::omPortrait);
  // The table has its portrait grow of 2, so it is treated before the missing footer ends the
  // relayout.
  EXPECT_TRUE(Line(u"table"_s).contains(u"grow=2"_s));
}

} // namespace
} // namespace card_table_test
