// Speed of the default card-table layout beside the flexbox engine, in the same run, on the
// layout tests' harness (the real game room screen on the headless backend):
//   ours    the default layout of eight seats with every hand shown (the screen emptied first),
//           turned to portrait and laid out, turned back to landscape and laid out;
//   anchor  the same node tree built directly in the engine (every node a copy of the style
//           the layout gave its panel), its orientation settings changed by hand to portrait
//           and laid out, changed back and laid out.
// The anchor's nodes have no controls behind them: the difference is what the layout costs
// beyond the engine (the panels, the settings table, the orientation handler). Goal: within
// 1.5x.
#include "bench/PairedBench.h"
#include "scripter/all/ScriptLibrary.h"
#include "tests/games/CardTableFixture.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace card_table_test;

constexpr qint32 kSeats = 8;

class TBenchTable : public CardTableFixture {
public:
  void TestBody() override {}
  void Open()
  {
    SetUp();
    tableRoom({.Seats = kSeats, .Me = 0, .HandsVisible = true});
  }
  void Close() { TearDown(); }
  TTurnableRoom& Room() { return *room; }
  void Clear()
  {
    while (room->Count() > 0)
      room->Delete(room->Children(0));
  }
  void BuildAndTurn()
  {
    Clear();
    room->buildStandardGameInterface(TStandardGameInterface::sgiCardsDefault);
    room->Turn(TInterfaceOrientationMode::omPortrait);
    room->Realign();
    room->Turn(TInterfaceOrientationMode::omLandscape);
    room->Realign();
  }
};

TBenchTable* gTable = nullptr;
// The style of every node of the built layout, as a tree of its own.
std::unique_ptr<TFlexBox> gTemplate;
// The places of the shown hands ("playercards" + s) among the players.
std::vector<int> gHands;
float gWidth = 0;
float gHeight = 0;

std::unique_ptr<TFlexBox> copyTree(const TFlexBox& aSource)
{
  auto node = std::make_unique<TFlexBox>();
  node->CopyStyle(&aSource);
  for (int i = 0; i < aSource.ChildCount(); ++i)
    node->Add(copyTree(*aSource.GetChild(i)).release());
  return node;
}

// The orientation settings of the default layout, set by hand on the direct tree: "table" and
// "footer" are the root's children, "sidebar" and "players" the table's.
void turnDirect(TFlexBox& aRoot, bool aPortrait)
{
  TFlexBox* table = aRoot.GetChild(0);
  TFlexBox* footer = aRoot.GetChild(1);
  table->SetFlexDirection(aPortrait ? TFlexDirection::Column : TFlexDirection::Row);
  table->SetFlexShrink(aPortrait ? 1 : 0);
  table->GetChild(0)->SetFlexDirection(aPortrait ? TFlexDirection::Row : TFlexDirection::Column);
  footer->SetFlexDirection(aPortrait ? TFlexDirection::Column : TFlexDirection::Row);
  footer->SetFlexShrink(aPortrait ? 2 : 1);
  TFlexBox* players = table->GetChild(1);
  for (const int i : gHands)
    players->GetChild(i)->SetMinWidth(gWidth / (aPortrait ? 4 : 8));
}

void prepare()
{
  RegisterScriptLibrary(*GetScriptGlobal());
  gTable = new TBenchTable();
  gTable->Open();
  gTable->BuildAndTurn();
  gTemplate = copyTree(*gTable->Room().FlexBox());
  const auto* table = dynamic_cast<const TContainer*>(gTable->Room().Find(u"table"_s));
  const auto* players = table ? dynamic_cast<const TContainer*>(table->Find(u"players"_s)) : nullptr;
  for (int i = 0; players && i < players->Count(); ++i)
    if (const auto* panel = dynamic_cast<const TControl*>(players->Children(i));
        panel && panel->Name.startsWith(u"playercards"))
      gHands.push_back(i);
  gWidth = gTable->Room().GetWidth();
  gHeight = gTable->Room().GetHeight();
  std::printf(
      "card table: %d nodes below the screen, %gx%g\n", int(gTemplate->ChildCount()), double(gWidth), double(gHeight));
}

void BM_Layout(benchmark::State& state)
{
  for (auto _ : state)
    gTable->BuildAndTurn();
}

void BM_Engine(benchmark::State& state)
{
  for (auto _ : state) {
    std::unique_ptr<TFlexBox> root = copyTree(*gTemplate);
    turnDirect(*root, true);
    root->CalculateLayout(gWidth, gHeight);
    turnDirect(*root, false);
    root->CalculateLayout(gWidth, gHeight);
    benchmark::DoNotOptimize(root->LayoutWidth());
  }
}

const TPair kPairs[] = {{"card_table", BM_Layout, BM_Engine, "flex_engine"}};

} // namespace

int main(int argc, char** argv)
{
  const int result =
      runPairedBenchmarks(argc,
                          argv,
                          kPairs,
                          benchmark::kMicrosecond,
                          "Default card table, eight seats, turned twice / the engine alone (goal: 1.5 or less)",
                          &prepare);
  if (gTable) {
    gTable->Close();
    delete gTable;
  }
  return result;
}
