// The standard card-table layouts: the default one for a wide screen (a table row with a side
// column for the discard and the deck, a scroll box of seats, a footer with the cards on the
// table and the local hand) and the compact one (every seat, the discard, the deck and the
// cards on the table in one wrapping table, the local seat and hand in a footer). Every flex
// setting of every panel is one row of kPanelSettings, by layout, panel and orientation; the
// builders apply all rows of a panel, the orientation handlers only the rows of one
// orientation, so both read the same table.
#include "games/CardTableLayouts.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "games/CustomExData.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomInterf.h"
#include "games/Player.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExPanel.h"
#include "lang/CustomLang.h"
#include "screens/gui/GuiInterf.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

enum class TLayout : quint8 { Default, Compact };
// The panels of the tables (the seats and the visible hands are one row each for all seats).
enum class TPanelKind : quint8 {
  // The screen itself rather than a child of it; both builders apply its rows before adding any
  // panel.
  Screen,
  Table,
  // In the default layout it holds the discard and the deck; in the compact one it is an empty,
  // hidden panel inside the footer.
  Sidebar,
  Players,
  Player,
  // Rows exist for the default layout alone: the compact builder passes a visible hand to the
  // seat's own panel with combine instead of adding a second one.
  PlayerCards,
  Footer,
  Center,
  MyPlayer,
  MyCards
};
// Which orientation a row belongs to: both, landscape only, every other orientation.
enum class TBranch : quint8 { Both, Landscape, Portrait };

// A length of the table in the unit it is given in: pixels, card widths or heights of the
// panel's card data, or the screen's width.
enum class TUnit : quint8 { Px, CardWidth, CardHeight, ScreenWidth };
// The unit is resolved only when a row is applied, so one row fits card sets and screens of
// different sizes. The default value is zero pixels.
struct TLength {
  TUnit Unit = TUnit::Px;
  float Factor = 0;
};

// One row: the settings it gives (unset fields are left as they are).
struct TPanelSetting {
  // Layout, panel and branch are the key of a row and have no default. Several rows may share a
  // key; they are applied in table order, so a later row overwrites what an earlier one set.
  TLayout Layout;
  TPanelKind Panel;
  TBranch Branch;
  // An empty optional means "do not touch", which differs from zero or false: a Shrink of 0 is
  // applied, a missing Shrink keeps whatever the panel has. At an orientation change, too, a field
  // the new branch leaves out keeps its last value.
  std::optional<TFlexDirection> Direction = {};
  std::optional<TWrap> Wrap = {};
  std::optional<TJustify> Justify = {};
  std::optional<TAlign> AlignItems = {};
  std::optional<TAlign> AlignContent = {};
  std::optional<TAlign> AlignSelf = {};
  std::optional<float> Grow = {};
  std::optional<float> Shrink = {};
  std::optional<bool> Autosize = {};
  // The four limits are the only fields that need measures. A row that uses card units must be
  // applied with the measures of the panel's own cards, or the limit comes out as 0.
  std::optional<TLength> MinWidth = {};
  std::optional<TLength> MaxWidth = {};
  std::optional<TLength> MinHeight = {};
  std::optional<TLength> MaxHeight = {};
};

using D = TFlexDirection;
using J = TJustify;
using A = TAlign;
using K = TPanelKind;
using B = TBranch;
constexpr TLayout kDef = TLayout::Default;
constexpr TLayout kCmp = TLayout::Compact;
constexpr TLength kCardH{TUnit::CardHeight, 1};
constexpr TLength kTwoCardsW{TUnit::CardWidth, 2};
constexpr TLength kTwoAndHalfCardsW{TUnit::CardWidth, 2.5f};
// An explicit zero rather than an unset field: the portrait row of the compact local seat passes
// it on, so the card-based widths of the landscape row are overwritten and do not stay after a
// turn.
constexpr TLength kNoLimit{TUnit::Px, 0};
// The portrait compact local seat is one line of text high.
constexpr TLength kMyPlayerLineHeight{TUnit::Px, 20};

// grep tag: CARD TABLE SETTINGS
const TPanelSetting kPanelSettings[] = {
    // The screen.
    {.Layout = kDef,
     .Panel = K::Screen,
     .Branch = B::Both,
     .Direction = D::Column,
     .Justify = J::SpaceBetween,
     .AlignItems = A::Stretch},
    {.Layout = kCmp,
     .Panel = K::Screen,
     .Branch = B::Both,
     .Direction = D::Column,
     .AlignItems = A::Stretch,
     .Grow = 1},
    // "table".
    {.Layout = kDef, .Panel = K::Table, .Branch = B::Landscape, .Direction = D::Row, .Grow = 3, .Shrink = 0},
    {.Layout = kDef, .Panel = K::Table, .Branch = B::Portrait, .Direction = D::Column, .Grow = 3, .Shrink = 1},
    {.Layout = kDef,
     .Panel = K::Table,
     .Branch = B::Both,
     .Justify = J::SpaceAround,
     .AlignItems = A::Stretch,
     .AlignSelf = A::Stretch},
    {.Layout = kCmp,
     .Panel = K::Table,
     .Branch = B::Both,
     .Direction = D::Row,
     .Wrap = TWrap::Wrap,
     .Justify = J::SpaceAround,
     .AlignItems = A::Center,
     .Shrink = 0},
    {.Layout = kCmp, .Panel = K::Table, .Branch = B::Landscape, .Grow = 4},
    {.Layout = kCmp, .Panel = K::Table, .Branch = B::Portrait, .Grow = 2},
    // "sidebar".
    {.Layout = kDef, .Panel = K::Sidebar, .Branch = B::Landscape, .Direction = D::Column},
    {.Layout = kDef, .Panel = K::Sidebar, .Branch = B::Portrait, .Direction = D::Row},
    {.Layout = kDef,
     .Panel = K::Sidebar,
     .Branch = B::Both,
     .Wrap = TWrap::Wrap,
     .Justify = J::SpaceAround,
     .AlignContent = A::SpaceAround,
     .Grow = 1},
    {.Layout = kCmp,
     .Panel = K::Sidebar,
     .Branch = B::Both,
     .Direction = D::Row,
     .Wrap = TWrap::Wrap,
     .Justify = J::SpaceAround,
     .AlignSelf = A::Stretch,
     .Grow = 1,
     .Shrink = 0},
    // "players".
    {.Layout = kDef,
     .Panel = K::Players,
     .Branch = B::Both,
     .Wrap = TWrap::Wrap,
     .Justify = J::SpaceAround,
     .AlignItems = A::Center,
     .AlignContent = A::FlexStart,
     .AlignSelf = A::Stretch,
     .Grow = 3},
    // "player" + i.
    {.Layout = kDef,
     .Panel = K::Player,
     .Branch = B::Both,
     .Wrap = TWrap::Wrap,
     .Justify = J::SpaceAround,
     .AlignItems = A::Center,
     .AlignContent = A::FlexStart,
     .Autosize = true},
    {.Layout = kCmp,
     .Panel = K::Player,
     .Branch = B::Both,
     .Direction = D::Column,
     .Wrap = TWrap::Wrap,
     .Justify = J::FlexEnd,
     .AlignItems = A::Center,
     .MinWidth = kTwoCardsW,
     .MaxWidth = kTwoAndHalfCardsW,
     .MinHeight = kCardH,
     .MaxHeight = kCardH},
    // "playercards" + src.
    {.Layout = kDef,
     .Panel = K::PlayerCards,
     .Branch = B::Both,
     .Direction = D::Row,
     .Justify = J::Center,
     .MinHeight = kCardH},
    {.Layout = kDef,
     .Panel = K::PlayerCards,
     .Branch = B::Landscape,
     .MinWidth = TLength{TUnit::ScreenWidth, 1.0f / 8}},
    {.Layout = kDef, .Panel = K::PlayerCards, .Branch = B::Portrait, .MinWidth = TLength{TUnit::ScreenWidth, 1.0f / 4}},
    // "footer".
    {.Layout = kDef,
     .Panel = K::Footer,
     .Branch = B::Both,
     .Justify = J::SpaceAround,
     .AlignSelf = A::Stretch,
     .Grow = 1},
    {.Layout = kDef, .Panel = K::Footer, .Branch = B::Landscape, .Direction = D::Row, .Shrink = 1},
    {.Layout = kDef, .Panel = K::Footer, .Branch = B::Portrait, .Direction = D::Column, .Shrink = 2},
    {.Layout = kCmp, .Panel = K::Footer, .Branch = B::Both, .AlignSelf = A::Stretch, .Grow = 1},
    {.Layout = kCmp, .Panel = K::Footer, .Branch = B::Landscape, .Direction = D::Row, .Shrink = 1},
    {.Layout = kCmp, .Panel = K::Footer, .Branch = B::Portrait, .Direction = D::Column, .Shrink = 2},
    // "my_player".
    {.Layout = kCmp, .Panel = K::MyPlayer, .Branch = B::Both, .Shrink = 0},
    {.Layout = kCmp,
     .Panel = K::MyPlayer,
     .Branch = B::Landscape,
     .Direction = D::Column,
     .Wrap = TWrap::Wrap,
     .Justify = J::FlexStart,
     .AlignItems = A::Center,
     .MinWidth = kTwoCardsW,
     .MaxWidth = kTwoAndHalfCardsW,
     .MinHeight = kCardH,
     .MaxHeight = kCardH},
    {.Layout = kCmp,
     .Panel = K::MyPlayer,
     .Branch = B::Portrait,
     .Direction = D::Row,
     .Wrap = TWrap::NoWrap,
     .Justify = J::SpaceAround,
     .AlignItems = A::Center,
     .AlignSelf = A::Stretch,
     .MinWidth = kNoLimit,
     .MaxWidth = kNoLimit,
     .MinHeight = kMyPlayerLineHeight,
     .MaxHeight = kMyPlayerLineHeight},
    // "center".
    {.Layout = kDef, .Panel = K::Center, .Branch = B::Both, .Justify = J::Center, .AlignSelf = A::Stretch, .Grow = 1},
    {.Layout = kCmp,
     .Panel = K::Center,
     .Branch = B::Both,
     .Justify = J::SpaceAround,
     .AlignSelf = A::Stretch,
     .MinWidth = TLength{TUnit::CardWidth, 3},
     .MinHeight = kCardH},
    // "mycards".
    {.Layout = kDef, .Panel = K::MyCards, .Branch = B::Both, .Justify = J::Center, .AlignSelf = A::Stretch, .Grow = 1},
    {.Layout = kCmp,
     .Panel = K::MyCards,
     .Branch = B::Both,
     .Justify = J::SpaceAround,
     .AlignSelf = A::Stretch,
     .Grow = 1,
     .Shrink = 4},
};

// What the lengths of a row are measured in.
struct TMeasures {
  // Card sizes come from measuresOf and stay 0 for panels without cards; their rows must not use
  // card units.
  float CardWidth = 0;
  float CardHeight = 0;
  // Callers leave this at 0; applySettings fills it in from the screen on each call.
  float ScreenWidth = 0;
};

// Multiplies the factor by the measure its unit names. With cards 60 wide, kTwoAndHalfCardsW gives
// 2.5 * 60 = 150; on a screen 800 wide, a factor of 1/8 in ScreenWidth gives 100.
float lengthOf(const TLength& aLength, const TMeasures& aMeasures)
{
  switch (aLength.Unit) {
  case TUnit::CardWidth: return aLength.Factor * aMeasures.CardWidth;
  case TUnit::CardHeight: return aLength.Factor * aMeasures.CardHeight;
  case TUnit::ScreenWidth: return aLength.Factor * aMeasures.ScreenWidth;
  // Pixels need no measure, so the factor itself is the length.
  case TUnit::Px: break;
  }
  return aLength.Factor;
}

// Calls one setter for each field the row sets. The order of the calls matters for Grow and
// Autosize, so a new field that interacts with another has to be placed with care.
void applyRow(TContainer& aPanel, const TPanelSetting& aRow, const TMeasures& aMeasures)
{
  // The test asks whether the optional holds a value, not whether the value is nonzero; the same
  // goes for the tests below.
  if (aRow.Direction)
    aPanel.SetFlexDirection(*aRow.Direction);
  if (aRow.Wrap)
    aPanel.SetFlexWrap(*aRow.Wrap);
  if (aRow.Justify)
    aPanel.SetJustifyContent(*aRow.Justify);
  if (aRow.AlignItems)
    aPanel.SetAlignItems(*aRow.AlignItems);
  if (aRow.AlignContent)
    aPanel.SetAlignContent(*aRow.AlignContent);
  if (aRow.AlignSelf)
    aPanel.SetAlignSelf(*aRow.AlignSelf);
  if (aRow.Grow)
    aPanel.SetFlexGrow(*aRow.Grow);
  if (aRow.Shrink)
    aPanel.SetFlexShrink(*aRow.Shrink);
  // After the grow factor, which turns Autosize off.
  if (aRow.Autosize)
    aPanel.SetAutosize(*aRow.Autosize);
  // Pairs each length field with the limit it feeds, so the loop handles all four alike. The
  // pointers lead into aRow and are used only while it is alive.
  const std::pair<const std::optional<TLength>*, TSizeLimit> limits[] = {{&aRow.MinWidth, TSizeLimit::MinWidth},
                                                                         {&aRow.MaxWidth, TSizeLimit::MaxWidth},
                                                                         {&aRow.MinHeight, TSizeLimit::MinHeight},
                                                                         {&aRow.MaxHeight, TSizeLimit::MaxHeight}};
  for (const auto& [length, limit] : limits)
    if (*length)
      aPanel.SetSizeLimit(limit, lengthOf(**length, aMeasures));
}

// Applies the rows of a panel: every row at a build (aOrientationOnly false), only the rows of
// the screen's orientation at an orientation change.
void applySettings(TGameRoomInterf& aScreen,
                   TContainer& aPanel,
                   TLayout aLayout,
                   TPanelKind aKind,
                   TMeasures aMeasures,
                   bool aOrientationOnly)
{
  // Whatever is not landscape takes the portrait rows, so exactly one of the two branches applies
  // at a time.
  const TBranch branch =
      aScreen.Orientation() == TInterfaceOrientationMode::omLandscape ? TBranch::Landscape : TBranch::Portrait;
  // Read on each call, so that after a turn the screen-width limits follow the new width.
  // aMeasures is a copy; the caller's value does not change.
  aMeasures.ScreenWidth = aScreen.GetWidth();
  // For the default table built in portrait, the Portrait row gives column, grow 3 and shrink 1,
  // then the Both row adds the alignment. A later turn to landscape applies just the Landscape
  // row: row, grow 3, shrink 0, with the alignment left from the build.
  for (const TPanelSetting& row : kPanelSettings) {
    if (row.Layout != aLayout || row.Panel != aKind)
      continue;
    if (row.Branch == branch || (row.Branch == TBranch::Both && !aOrientationOnly))
      applyRow(aPanel, row, aMeasures);
  }
}

// --- What the layouts read of the room ---

TCardsExDataItem* cardsIn(const TConfigParam* aParam)
{
  // The kind is checked before the object is read, and a missing parameter is accepted, so callers
  // can pass the result of a failed look-up straight in.
  if (!aParam || aParam->ParamType() != TConfigParamType::cpExData)
    return nullptr;
  // Extra data of another class gives null, which callers treat like "no cards".
  return dynamic_cast<TCardsExDataItem*>(aParam->Obj());
}

// Takes the card size in pixels from the owner of the item. Without an item or an owner all
// measures are 0, and so is each limit given in card units.
TMeasures measuresOf(const TCardsExDataItem* aItem)
{
  const TCardsExData* data = aItem ? aItem->CardsOwner() : nullptr;
  return data ? TMeasures{float(data->CardWidthPx), float(data->CardHeightPx), 0} : TMeasures{};
}

// No item or no owner counts as not visible, so a hand is shown only when its card data says so.
bool cardsVisible(const TCardsExDataItem* aItem)
{
  const TCardsExData* data = aItem ? aItem->CardsOwner() : nullptr;
  return data && data->playerCardsVisible;
}

// The room's facts the builders and the handlers share.
class TTable {
public:
  // Reads the seat facts once, for one build or relayout. Without a room the counts stay 0 and the
  // look-ups give null, so the builders still make their empty panels.
  explicit TTable(TGameRoomInterf& aScreen) : fScreen(aScreen), fRoom(aScreen.GameRoom())
  {
    if (!fRoom)
      return;
    fTeams = fRoom->countTeams(false, false);
    // Teams share one seat panel when the screen does not treat team parameters as individual and
    // there is at least one team. With four players in two teams that makes two seats, otherwise
    // four.
    fShared = !aScreen.IndividualTeamParams() && fTeams > 0;
    fSeats = fShared ? fTeams : fRoom->baseCountPlayers();
    // The clamp keeps a negative count from turning into a huge size in the cast to size_t.
    fPlayers.resize(size_t(std::max(fRoom->baseCountPlayers(), 0)));
  }

  // "deck" and "out" count only while Visible; "center" also when hidden.
  TCardsExDataItem* pile(QStringView aName, bool aMustBeVisible) const
  {
    // Null at any step, whether room, section or parameter, ends as "no such pile".
    const TConfigSection* custom = fRoom ? fRoom->findSection(u"c__") : nullptr;
    const TConfigParam* param = custom ? custom->find(aName) : nullptr;
    if (param && aMustBeVisible && !param->Visible())
      return nullptr;
    return cardsIn(param);
  }
  // The room's look-up walks every player and reads each one's index parameter; a build asks
  // for the same seats several times (caption, cards, shown hands), so each answer is kept.
  TPlayer* player(qint32 aIndex) const
  {
    if (!fRoom)
      return nullptr;
    // An index the cache has no slot for goes to the room each time, and the answer is not kept.
    if (aIndex < 0 || size_t(aIndex) >= fPlayers.size())
      return fRoom->pGetPlayer(aIndex);
    // The outer optional says whether the room was asked, the pointer inside is its answer. A null
    // answer is therefore remembered as well and not asked for again.
    std::optional<TPlayer*>& known = fPlayers[size_t(aIndex)];
    if (!known)
      known = fRoom->pGetPlayer(aIndex);
    return *known;
  }
  // Reads the "cards" parameter of the player's public section; a null player or section gives
  // null. Where the result is not null, the player is not null either, and the builders rely on
  // that when they use the player after checking only the cards.
  static TCardsExDataItem* cardsOf(const TPlayer* aPlayer)
  {
    const TConfigSection* section = aPlayer ? aPlayer->PublicSection() : nullptr;
    return section ? cardsIn(section->find(u"cards")) : nullptr;
  }
  TPlayer* me() const { return fRoom ? fRoom->myPlayer() : nullptr; }
  // Seat panels are built only when the first player has cards.
  bool seatsShown() const { return fSeats >= 1 && cardsOf(player(0)); }
  qint32 seats() const { return fSeats; }
  bool shared() const { return fShared; }
  // False without a room, so focusPiles then leaves the focus alone.
  bool realStart() const { return fRoom && fRoom->IsRealStart(); }

  // The seat panel i: its caption, the seat whose cards it shows and its team number (0: not
  // a team panel).
  struct TSeat {
    QString Caption;
    // Usually the seat number itself; for a team panel, the index of the player whose cards stand
    // for the team.
    qint32 Src = 0;
    qint32 Team = 0;
  };
  // Picks one of three captions. With shared teams, seat 1 is captioned with the text of
  // "team_name2" and gets Team 2. With individual teams, it is the player's name followed by the
  // team's text, and Team stays 0. Otherwise it is the name alone, or empty without a player.
  TSeat seat(qint32 i) const
  {
    // Src starts as the seat number and keeps it when the team look-up below finds no player.
    TSeat seat{QString(), i, 0};
    const TPlayer* p = player(i);
    if (fShared && p && p->Team() > 0) {
      seat.Caption = text(u"team_name%1"_s.arg(i + 1));
      seat.Team = i + 1;
      if (const TPlayer* first = fRoom->playerByTeamIndex(i))
        seat.Src = first->Index();
    } else if (fTeams > 0 && p && p->Team() > 0)
      seat.Caption = p->Name() + u' ' + text(u"team_name%1"_s.arg(p->Team()));
    else if (p)
      seat.Caption = p->Name();
    return seat;
  }
  // Without a language object the key itself becomes the text.
  QString text(const QString& aKey) const { return fScreen.Lang() ? fScreen.Lang()->get(aKey, 0, false) : aKey; }

private:
  // Held by reference, so a TTable must not outlive its screen; the builders and the compact
  // relayout each make it as a local.
  TGameRoomInterf& fScreen;
  TGameRoomConfig* fRoom;
  qint32 fTeams = 0;
  bool fShared = false;
  qint32 fSeats = 0;
  // Mutable because player() fills it although it is const. It lives for one call only, so a later
  // build or turn asks the room afresh.
  mutable std::vector<std::optional<TPlayer*>> fPlayers;
};

// --- Building ---

TContainer& addPlain(TContainer& aOwner, const QString& aName, bool aTransparent, bool aVisible = true)
{
  // The arguments are positional: name, transparent, visible, then four numbers. The cast is
  // unchecked and the result is dereferenced at once, so the kind name must stand for a class
  // derived from TContainer.
  return static_cast<TContainer&>(*aOwner.AddKind(u"TPanel"_s,
                                                  {TVariant(aName),
                                                   TVariant(aTransparent),
                                                   TVariant(aVisible),
                                                   TVariant(-1),
                                                   TVariant(-1),
                                                   TVariant(-1),
                                                   TVariant(-1)}));
}

TCardsExPanel& addCards(TContainer& aOwner, TCardsExDataItem* aItem, const QString& aName, TCardsExPanelViewMode aMode)
{
  // Unchecked like the cast in addPlain: the kind name and the type in the cast have to change
  // together.
  return static_cast<TCardsExPanel&>(
      *aOwner.AddKind(u"TCardsExPanel"_s, {VarFromObject(aItem), TVariant(aName), TVariant::byte(quint8(aMode))}));
}

TCardsExPanel& addCaptioned(TContainer& aOwner,
                            TCardsExDataItem* aItem,
                            const QString& aName,
                            TCardsExPanelViewMode aMode,
                            const QString& aCaption)
{
  TCardsExPanel& panel = addCards(aOwner, aItem, aName, aMode);
  panel.SetCaption(aCaption);
  return panel;
}

// Step 6 of both builders: a watcher of a running game looks at the discard, or the deck.
void focusPiles(TGameRoomInterf& aScreen, const TTable& aTable, TCustomControl* aOut, TCustomControl* aDeck, bool aOwn)
{
  // The discard is preferred, the deck is the fallback. Before the real start, with own panels on
  // the table, or with neither pile, the focus is not touched.
  if (aTable.realStart() && !aOwn && (aOut || aDeck))
    aScreen.SetFocusControl(aOut ? aOut : aDeck);
}

// The piles of the sidebar or the compact table: "out" before "deck".
void addPiles(TContainer& aOwner, const TTable& aTable, TCustomControl*& aOut, TCustomControl*& aDeck)
{
  // aOut and aDeck are written only when their pile exists, so callers must start them as null;
  // focusPiles later tells the piles apart by that.
  if (TCardsExDataItem* out = aTable.pile(u"out", true))
    aOut = &addCaptioned(aOwner, out, u"out"_s, TCardsExPanelViewMode::vmNone, aTable.text(u"card_out"_s));
  if (TCardsExDataItem* deck = aTable.pile(u"deck", true))
    aDeck = &addCaptioned(aOwner, deck, u"deck"_s, TCardsExPanelViewMode::vmDeck, aTable.text(u"card_deck"_s));
}

void installHandler(TGameRoomInterf& aScreen, void (*aHandler)(TGameRoomInterf&))
{
  // The layout's handler replaces the script's; a routine the script binds later runs instead.
  aScreen.onOrientation.Clear();
  // The function pointer is copied, the screen is captured by reference and the closure is stored
  // in that same screen. The object passed by the event is ignored.
  aScreen.onOrientation.Program = [&aScreen, aHandler](TObject*) { aHandler(aScreen); };
}

// Null for a missing owner, a missing child or a child that is no container, so look-ups can be
// chained. The relayout functions find panels by name this way and keep no pointers from the
// build.
TContainer* childContainer(const TContainer* aOwner, const QString& aName)
{
  return aOwner ? dynamic_cast<TContainer*>(aOwner->Find(aName)) : nullptr;
}

} // namespace

// Declared ahead because each builder hands the address of its relayout function to installHandler
// before the definition appears.
void relayoutCardTableDefault(TGameRoomInterf& aScreen);
void relayoutCardTableCompact(TGameRoomInterf& aScreen);

// Builds from the outside in: screen, table, sidebar and scroll box, seats, footer. Panel names
// set here are what relayoutCardTableDefault searches for, so both have to be changed together.
void buildCardTableDefault(TGameRoomInterf& aScreen)
{
  const TTable table(aScreen);
  // 1.
  applySettings(aScreen, aScreen, kDef, K::Screen, {}, false);
  TContainer& tablePanel = addPlain(aScreen, u"table"_s, false);
  applySettings(aScreen, tablePanel, kDef, K::Table, {}, false);
  // 2.
  TCustomControl* out = nullptr;
  TCustomControl* deck = nullptr;
  // Asked before the panel is made, so that a game without visible piles gets no empty sidebar.
  if (table.pile(u"deck", true) || table.pile(u"out", true)) {
    TContainer& sidebar = addPlain(tablePanel, u"sidebar"_s, true);
    applySettings(aScreen, sidebar, kDef, K::Sidebar, {}, false);
    addPiles(sidebar, table, out, deck);
  }
  // 3.
  auto& players = static_cast<TContainer&>(*tablePanel.AddKind(u"TScrollBox"_s, {TVariant(u"players"_s)}));
  applySettings(aScreen, players, kDef, K::Players, {}, false);
  // 4. Each seat, then the hands shown to everybody beside it.
  if (table.seatsShown()) {
    for (qint32 i = 0; i < table.seats(); ++i) {
      const TTable::TSeat seat = table.seat(i);
      TCardsExDataItem* cards = TTable::cardsOf(table.player(seat.Src));
      // A seat without cards gets no panel. Names use the seat number, not a running count, so
      // they may have gaps: player0, player2.
      if (!cards)
        continue;
      TCardsExPanel& panel =
          addCaptioned(players, cards, u"player%1"_s.arg(i), TCardsExPanelViewMode::vmPlayer, seat.Caption);
      applySettings(aScreen, panel, kDef, K::Player, measuresOf(cards), false);
      // Adds the open hand of player s, named by player index and not by seat number. Hands not
      // visible to all are left out, and so is the local player's, which goes into the footer.
      const auto addHand = [&](qint32 s) {
        const TPlayer* p = table.player(s);
        TCardsExDataItem* hand = TTable::cardsOf(p);
        // The order of the tests matters: p is known to be non-null only once hand is.
        if (!hand || !cardsVisible(hand) || p->isMe())
          return;
        TCardsExPanel& shown =
            addCaptioned(players, hand, u"playercards%1"_s.arg(s), TCardsExPanelViewMode::vmList, p->Name());
        shown.SetFocusableMode(quint8(TFocusableMode::fmDisableForAll));
        applySettings(aScreen, shown, kDef, K::PlayerCards, measuresOf(hand), false);
      };
      addHand(seat.Src);
      // A team panel shows one player's cards, so the hands of the team's other members follow it.
      // With teams 1, 2, 1, 2 and Src 0, the loop skips player 1 and adds player 2. A nonzero Team
      // also implies that the room exists.
      if (seat.Team > 0)
        for (qint32 s = seat.Src + 1; s < aScreen.GameRoom()->baseCountPlayers(); ++s)
          if (const TPlayer* p = table.player(s); p && p->Team() == seat.Team)
            addHand(s);
    }
  }
  // 5.
  TCardsExDataItem* center = table.pile(u"center", false);
  TCardsExDataItem* mine = TTable::cardsOf(table.me());
  // The footer is made only if it will hold something.
  if (center || mine) {
    TContainer& footer = addPlain(aScreen, u"footer"_s, true);
    applySettings(aScreen, footer, kDef, K::Footer, {}, false);
    if (center) {
      TCardsExPanel& panel =
          addCaptioned(footer, center, u"center"_s, TCardsExPanelViewMode::vmList, table.text(u"on_table"_s));
      applySettings(aScreen, panel, kDef, K::Center, measuresOf(center), false);
      // Keeps the footer at least one card high. If there is a local hand too, its card height is
      // set after this one.
      footer.SetSizeLimit(TSizeLimit::MinHeight, measuresOf(center).CardHeight);
    }
    if (mine) {
      TCardsExPanel& panel =
          addCaptioned(footer, mine, u"mycards"_s, TCardsExPanelViewMode::vmList, table.text(u"my_cards"_s));
      applySettings(aScreen, panel, kDef, K::MyCards, measuresOf(mine), false);
      footer.SetSizeLimit(TSizeLimit::MinHeight, measuresOf(mine).CardHeight);
      aScreen.SetFocusControl(&panel);
    }
  }
  // 6.
  focusPiles(aScreen, table, out, deck, center || mine);
  // 7.
  installHandler(aScreen, &relayoutCardTableDefault);
}

// Seats, piles and the cards on the table all become children of one wrapping panel, so the order
// in which they are added is the order on screen. The footer exists only when the local player has
// cards.
void buildCardTableCompact(TGameRoomInterf& aScreen)
{
  const TTable table(aScreen);
  // 1.
  applySettings(aScreen, aScreen, kCmp, K::Screen, {}, false);
  TContainer& tablePanel = addPlain(aScreen, u"table"_s, true);
  applySettings(aScreen, tablePanel, kCmp, K::Table, {}, false);
  // 2. and 3. The seats but the local one; the piles after the first seat with three or more
  // than five seats, else after all of them.
  TCustomControl* out = nullptr;
  TCustomControl* deck = nullptr;
  bool pilesAdded = false;
  bool anySeat = false;
  // Team number of the last seat built. Nonzero means that the seats are team panels, and then
  // step 5 adds no separate seat for the local player.
  qint32 lastTeam = 0;
  // Adds the piles on the first call and does nothing afterwards, so the call after the loop can
  // be unconditional.
  const auto piles = [&] {
    if (!std::exchange(pilesAdded, true))
      addPiles(tablePanel, table, out, deck);
  };
  // With seatsShown false the loop ends at once, but the piles, the centre and the footer are
  // still built.
  for (qint32 i = 0; table.seatsShown() && i < table.seats(); ++i) {
    const TTable::TSeat seat = table.seat(i);
    const TPlayer* p = table.player(i);
    // The local player's seat is left for the footer. A team panel stays even if player i is the
    // local one, because it stands for the whole team.
    if (seat.Team == 0 && p && p->isMe())
      continue;
    const TPlayer* shown = table.player(seat.Src);
    TCardsExDataItem* cards = TTable::cardsOf(shown);
    if (!cards)
      continue;
    TCardsExPanel& panel = addCards(tablePanel, cards, u"player%1"_s.arg(i), TCardsExPanelViewMode::vmPlayer);
    // shown is not null here, since its cards were found. An open hand is merged into the seat
    // panel, except for the local player's, which has its own panel in the footer.
    if (cardsVisible(cards) && !shown->isMe())
      panel.combine(cards);
    panel.SetCaption(seat.Caption);
    applySettings(aScreen, panel, kCmp, K::Player, measuresOf(cards), false);
    lastTeam = seat.Team;
    // The exchange runs first, so only the first seat actually built can trigger the piles. The
    // count includes the local seat: with three seats and the local player at 0, the order is
    // player1, out, deck, player2; with four, the piles come after all the others.
    if (!std::exchange(anySeat, true) && (table.seats() == 3 || table.seats() > 5))
      piles();
  }
  piles();
  // 4.
  if (TCardsExDataItem* center = table.pile(u"center", false)) {
    TCardsExPanel& panel =
        addCaptioned(tablePanel, center, u"center"_s, TCardsExPanelViewMode::vmList, table.text(u"on_table"_s));
    applySettings(aScreen, panel, kCmp, K::Center, measuresOf(center), false);
  }
  // 5.
  const TPlayer* me = table.me();
  TCardsExDataItem* mine = TTable::cardsOf(me);
  if (mine) {
    TContainer& footer = addPlain(aScreen, u"footer"_s, true);
    applySettings(aScreen, footer, kCmp, K::Footer, {}, false);
    // The local seat shows the same cards item as the hand below, once as a player panel and once
    // as a list.
    if (lastTeam == 0) {
      QString caption = me->Name();
      // Repeats the individual-team caption of TTable::seat, because the loop above skipped this
      // seat. The room is not null, as mine was found through it.
      if (aScreen.IndividualTeamParams() && aScreen.GameRoom()->countTeams(false, false) > 0 && me->Team() > 0)
        caption += u' ' + table.text(u"team_name%1"_s.arg(me->Team()));
      TCardsExPanel& panel = addCaptioned(footer, mine, u"my_player"_s, TCardsExPanelViewMode::vmPlayer, caption);
      applySettings(aScreen, panel, kCmp, K::MyPlayer, measuresOf(mine), false);
    }
    TCardsExPanel& hand =
        addCaptioned(footer, mine, u"mycards"_s, TCardsExPanelViewMode::vmList, table.text(u"my_cards"_s));
    applySettings(aScreen, hand, kCmp, K::MyCards, measuresOf(mine), false);
    aScreen.SetFocusControl(&hand);
    footer.SetSizeLimit(TSizeLimit::MinHeight, measuresOf(mine).CardHeight);
    // Created hidden and left empty by this builder.
    TContainer& sidebar = addPlain(footer, u"sidebar"_s, true, false);
    applySettings(aScreen, sidebar, kCmp, K::Sidebar, {}, false);
  }
  // 6.
  focusPiles(aScreen, table, out, deck, mine || table.pile(u"center", false));
  // 7.
  installHandler(aScreen, &relayoutCardTableCompact);
}

void relayoutCardTableDefault(TGameRoomInterf& aScreen)
{
  TContainer* tablePanel = childContainer(&aScreen, u"table"_s);
  TContainer* players = childContainer(tablePanel, u"players"_s);
  // Both panels are needed here; if either is missing, the table part is skipped and only the
  // footer is handled.
  if (tablePanel && players) {
    applySettings(aScreen, *tablePanel, kDef, K::Table, {}, true);
    if (TContainer* sidebar = childContainer(tablePanel, u"sidebar"_s))
      applySettings(aScreen, *sidebar, kDef, K::Sidebar, {}, true);
    applySettings(aScreen, *players, kDef, K::Players, {}, true);
    // Walks the children instead of counting seats, since the box mixes seat panels with shown
    // hands and the names may have gaps.
    for (qint32 i = 0; i < players->Count(); ++i) {
      auto* panel = dynamic_cast<TCardsExPanel*>(players->Children(i));
      if (!panel)
        continue;
      // Taken from the panel's own cards, so no TTable is needed in this handler.
      const TMeasures measures = measuresOf(panel->CardsData());
      // The longer prefix has to be tested first: "playercards2" also starts with "player" and
      // would otherwise get the seat rows.
      if (panel->Name.startsWith(u"playercards"))
        applySettings(aScreen, *panel, kDef, K::PlayerCards, measures, true);
      else if (panel->Name.startsWith(u"player"))
        applySettings(aScreen, *panel, kDef, K::Player, measures, true);
    }
  }
  if (TContainer* footer = childContainer(&aScreen, u"footer"_s))
    applySettings(aScreen, *footer, kDef, K::Footer, {}, true);
}

void relayoutCardTableCompact(TGameRoomInterf& aScreen)
{
  const TTable table(aScreen);
  if (TContainer* tablePanel = childContainer(&aScreen, u"table"_s)) {
    applySettings(aScreen, *tablePanel, kCmp, K::Table, {}, true);
    if (table.seats() > 0 && table.seatsShown())
      for (qint32 i = 0; i < table.seats(); ++i)
        if (TContainer* panel = childContainer(tablePanel, u"player%1"_s.arg(i)))
          applySettings(
              aScreen, *panel, kCmp, K::Player, measuresOf(TTable::cardsOf(table.player(table.seat(i).Src))), true);
  }
  TContainer* footer = childContainer(&aScreen, u"footer"_s);
  // No footer was built if the local player had no cards.
  if (!footer)
    return;
  applySettings(aScreen, *footer, kCmp, K::Footer, {}, true);
  // Absent when the seats are team panels. With cards of 60 by 90, landscape limits the width to
  // 120 up to 150 and the height to 90; portrait passes 0 for both widths and 20 for both heights.
  if (TContainer* myPlayer = childContainer(footer, u"my_player"_s))
    applySettings(aScreen, *myPlayer, kCmp, K::MyPlayer, measuresOf(TTable::cardsOf(table.me())), true);
  if (TContainer* sidebar = childContainer(footer, u"sidebar"_s))
    applySettings(aScreen, *sidebar, kCmp, K::Sidebar, {}, true);
}

void buildCardTable(TGameRoomInterf& aScreen, TStandardGameInterface aSGI)
{
  // Any value other than the compact one gets the default layout.
  if (aSGI == TStandardGameInterface::sgiCardsCompact)
    buildCardTableCompact(aScreen);
  else
    buildCardTableDefault(aScreen);
}

// Must run before a script asks for a layout: until a builder is installed,
// buildStandardGameInterface does nothing.
void RegisterCardTableLayouts()
{
  CardTableLayouts::Install(&buildCardTable);
}
