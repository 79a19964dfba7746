// Browser goldens: trees generated and rendered in headless Chromium by tools/flexgen, laid out
// by the engine and compared node by node before rounding. A case tagged with a quirk carries
// the quirk's own expectation instead of the browser's plain layout.
#include "cross_controls/flex/FlexAxis_p.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Agreement asked of every box edge and size, in pixels.
constexpr double kGoldenTolerance = 0.1;

// One tree with its expected result. The entries of nodes and boxes run in parallel, both in
// preorder, so boxes[i] belongs to the i-th node. plain is either empty or just as long, because
// the test indexes it by the same i.
struct TGoldenCase {
  // Taken from the file and used only to identify the case in failure messages.
  int index = 0;
  TDirection direction = TDirection::LTR;
  // Tag names from the case line. The test only asks whether there are some; the names themselves
  // are not interpreted.
  std::vector<std::string> quirks;
  std::vector<std::pair<int, std::string>> nodes; // depth, style fields
  std::vector<std::array<double, 4>> boxes;
  std::vector<std::array<double, 4>> plain; // the browser's own boxes of a quirk case
};

// Throws on an unknown name instead of falling back to a default, so a misspelled or newly
// generated keyword stops the test rather than laying out a different tree from the one the
// browser rendered.
template <typename T> T Lookup(const std::map<std::string, T>& ATable, const std::string& AName)
{
  const auto it = ATable.find(AName);
  if (it == ATable.end())
    throw std::runtime_error("unknown value " + AName);
  return it->second;
}

// Sets the style of a fresh node from key=value fields separated by white space, such as "fd=row
// grow=3 maxw=40". Properties that are not named keep the defaults of TFlexBox. An unknown key
// throws, so a field added to the generator has to be added here too.
void ApplyStyle(TFlexBox* ANode, const std::string& AFields)
{
  // The tables are static because this runs for every node of every case; they are built on the
  // first call and only read afterwards.
  static const std::map<std::string, TFlexDirection> directions = {{"row", TFlexDirection::Row},
                                                                   {"row-reverse", TFlexDirection::RowReverse},
                                                                   {"column", TFlexDirection::Column},
                                                                   {"column-reverse", TFlexDirection::ColumnReverse}};
  static const std::map<std::string, TJustify> justify = {{"flex-start", TJustify::FlexStart},
                                                          {"center", TJustify::Center},
                                                          {"flex-end", TJustify::FlexEnd},
                                                          {"space-between", TJustify::SpaceBetween},
                                                          {"space-around", TJustify::SpaceAround},
                                                          {"space-evenly", TJustify::SpaceEvenly}};
  // Shared by ai, ac and as, so a value is accepted for any of the three without checking that it
  // makes sense there.
  static const std::map<std::string, TAlign> align = {{"auto", TAlign::Auto},
                                                      {"flex-start", TAlign::FlexStart},
                                                      {"center", TAlign::Center},
                                                      {"flex-end", TAlign::FlexEnd},
                                                      {"stretch", TAlign::Stretch},
                                                      {"baseline", TAlign::Baseline},
                                                      {"space-between", TAlign::SpaceBetween},
                                                      {"space-around", TAlign::SpaceAround}};
  static const std::map<std::string, TWrap> wraps = {
      {"nowrap", TWrap::NoWrap}, {"wrap", TWrap::Wrap}, {"wrap-reverse", TWrap::WrapReverse}};

  // Extraction with >> skips leading blanks, which matters because ReadCases passes the rest of
  // the line with the space after the depth still in front.
  std::istringstream in(AFields);
  std::string field;
  while (in >> field) {
    // In a field without '=', find gives npos: key becomes the whole field, and eq + 1 wraps to 0,
    // so value is the whole field as well.
    const auto eq = field.find('=');
    const std::string key = field.substr(0, eq);
    const std::string value = field.substr(eq + 1);
    // Converted only when a numeric branch calls it. Converting up front would make std::stof
    // throw on keywords such as "row". The display and overflow branches read no value at all: the
    // presence of the key selects None or Scroll.
    const auto number = [&] { return std::stof(value); };
    if (key == "fd")
      ANode->SetFlexDirection(Lookup(directions, value));
    else if (key == "jc")
      ANode->SetJustifyContent(Lookup(justify, value));
    else if (key == "ai")
      ANode->SetAlignItems(Lookup(align, value));
    else if (key == "ac")
      ANode->SetAlignContent(Lookup(align, value));
    else if (key == "as")
      ANode->SetAlignSelf(Lookup(align, value));
    else if (key == "wrap")
      ANode->SetFlexWrap(Lookup(wraps, value));
    else if (key == "display")
      ANode->SetDisplay(TDisplay::None);
    else if (key == "overflow")
      ANode->SetOverflow(TOverflow::Scroll);
    else if (key == "grow")
      ANode->SetFlexGrow(number());
    else if (key == "shrink")
      ANode->SetFlexShrink(number());
    else if (key == "basis")
      ANode->SetFlexBasis(number());
    else if (key == "minw")
      ANode->SetMinWidth(number());
    else if (key == "maxw")
      ANode->SetMaxWidth(number());
    else if (key == "minh")
      ANode->SetMinHeight(number());
    else if (key == "maxh")
      ANode->SetMaxHeight(number());
    else if (key == "ml")
      ANode->SetMarginLeft(number());
    else if (key == "mt")
      ANode->SetMarginTop(number());
    else if (key == "mr")
      ANode->SetMarginRight(number());
    else if (key == "mb")
      ANode->SetMarginBottom(number());
    else if (key == "pl")
      ANode->SetPaddingLeft(number());
    else if (key == "pt")
      ANode->SetPaddingTop(number());
    else if (key == "pr")
      ANode->SetPaddingRight(number());
    else if (key == "pb")
      ANode->SetPaddingBottom(number());
    else
      throw std::runtime_error("unknown field " + key);
  }
}

// Parses the golden file line by line, where the first word gives the kind: "case" opens a case,
// "n" adds a node, "b" an expected box and "p" a plain browser box. Lines of another kind are
// skipped. If the file can't be opened the loop doesn't run and the result is empty, which the
// caller's minimum count turns into a failure.
std::vector<TGoldenCase> ReadCases()
{
  std::ifstream in(VYND_TEST_DATA "/flex_goldens.txt");
  std::vector<TGoldenCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "case") {
      TGoldenCase c;
      std::string direction, tag;
      words >> c.index >> direction;
      // Any word other than "rtl" means left-to-right.
      c.direction = direction == "rtl" ? TDirection::RTL : TDirection::LTR;
      // Keeps what follows '='. For a tag without one, npos + 1 is 0 and the whole tag is kept.
      while (words >> tag)
        c.quirks.push_back(tag.substr(tag.find('=') + 1));
      // Stored before its nodes and boxes are read: the lines that follow fill cases.back(), so a
      // case line has to come before them.
      cases.push_back(c);
    } else if (kind == "n") {
      int depth;
      words >> depth;
      // Takes the remainder of the line unsplit, blanks included, since the number of style fields
      // varies; ApplyStyle splits it.
      std::string rest;
      std::getline(words, rest);
      cases.back().nodes.emplace_back(depth, rest);
    } else if (kind == "b" || kind == "p") {
      // Both kinds have the same four numbers, left, top, width and height, and differ only in the
      // list they join.
      std::array<double, 4> box{};
      words >> box[0] >> box[1] >> box[2] >> box[3];
      (kind == "b" ? cases.back().boxes : cases.back().plain).push_back(box);
    }
  }
  return cases;
}

// Builds the tree (preorder list with depths); returns the root, fills AOrder in preorder.
std::unique_ptr<TFlexBox> BuildTree(const TGoldenCase& ACase, std::vector<TFlexBox*>& AOrder)
{
  // The returned pointer holds the root, while AOrder gets plain pointers that own nothing. The
  // caller has to keep the root alive for as long as it reads AOrder.
  std::unique_ptr<TFlexBox> root;
  // The path from the root to the latest node, so that stack[d] is the current ancestor at depth
  // d.
  std::vector<TFlexBox*> stack;
  for (const auto& [depth, fields] : ACase.nodes) {
    auto* node = new TFlexBox;
    ApplyStyle(node, fields);
    // The list must start with its only node of depth 0: there is no parent to attach it to, and a
    // second one would replace the root.
    if (depth == 0) {
      root.reset(node);
    } else {
      // Cuts the path back to the ancestors of the new node, leaving its parent last. After depths
      // 0, 1, 2 the stack holds three nodes; a further node of depth 1 cuts it to one, and the
      // root becomes the parent. A depth may exceed the previous one by at most 1, otherwise
      // resize would pad the path with null pointers.
      stack.resize(depth);
      stack.back()->Add(node);
    }
    stack.push_back(node);
    AOrder.push_back(node);
  }
  return root;
}

} // namespace

// A node's box as the layout left it: left, top, width, height.
std::array<double, 4> LaidOutBox(const TFlexBox* ANode)
{
  const TFlexLayout& layout = ANode->Layout();
  return {layout.Position[TEdge::Left],
          layout.Position[TEdge::Top],
          layout.Dimensions[TFlexDimension::Width],
          layout.Dimensions[TFlexDimension::Height]};
}

// Compares the four values one by one, with no allowance for errors adding up: a difference of
// 0.08 in both left and width still matches, while 0.2 in one of them does not.
bool SameBox(const double AGot[4], const std::array<double, 4>& AWant)
{
  for (int k = 0; k < 4; ++k)
    if (std::fabs(AGot[k] - AWant[k]) > kGoldenTolerance)
      return false;
  return true;
}

// Every case: the engine's boxes before rounding agree with the browser's within 0.1 px, or,
// in a case tagged with quirks, with the quirks' own expectation; and such a case really is
// one where the engine differs from the browser's plain layout (the tag is earned).
TEST(FlexGoldens, AgreeWithTheBrowserBeforeRounding)
{
  const std::vector<TGoldenCase> cases = ReadCases();
  // A missing file yields no cases, and the loop below would then pass without checking anything.
  ASSERT_GE(cases.size(), 1000u) << "golden file missing or short: " VYND_TEST_DATA "/flex_goldens.txt";
  int failures = 0;
  for (const TGoldenCase& c : cases) {
    std::vector<TFlexBox*> order;
    std::unique_ptr<TFlexBox> root = BuildTree(c, order);
    // Checked before the loop below uses a node's index to read c.boxes.
    ASSERT_EQ(order.size(), c.boxes.size()) << "case " << c.index;
    // No available size is given, so the root's size has to come from its own style and content.
    // The final false leaves the boxes unrounded; whole pixels would hide or exaggerate
    // differences near the 0.1 tolerance.
    TFlexAlgorithm::CalculateLayout(root.get(), kFlexUndefined, kFlexUndefined, c.direction, false);
    bool differsFromPlain = false;
    for (size_t i = 0; i < order.size(); ++i) {
      const std::array<double, 4> box = LaidOutBox(order[i]);
      const double* got = box.data();
      // Has to come before the continue below. In a passing quirk case the nodes match the
      // expected boxes, so testing this later would skip them and the tag would seem unearned. One
      // differing node is enough.
      if (!c.plain.empty() && !SameBox(got, c.plain[i]))
        differsFromPlain = true;
      if (SameBox(got, c.boxes[i]))
        continue;
      // Counts every mismatch but prints the first 20 only, so that a broken engine doesn't flood
      // the log; the check after the loop shows the total.
      if (++failures <= 20)
        ADD_FAILURE() << "case " << c.index << " node " << i << ": engine " << got[0] << " " << got[1] << " " << got[2]
                      << " " << got[3] << ", expected " << c.boxes[i][0] << " " << c.boxes[i][1] << " " << c.boxes[i][2]
                      << " " << c.boxes[i][3];
    }
    // Also fails for a tagged case that has no plain boxes, since differsFromPlain then stays
    // false.
    if (!c.quirks.empty()) {
      EXPECT_TRUE(differsFromPlain) << "case " << c.index << " is tagged but agrees with the plain browser layout";
    }
  }
  EXPECT_EQ(failures, 0);
}

namespace {

// A small tree in the golden file's node form with the browser's boxes (left, top, width,
// height of each node in preorder), for the layouts where the engine once disagreed with it.
// A row of a quirk holds, like a tagged case of the golden file, the quirk's own expectation
// (the browser's layout of the tree rewritten so that CSS computes what the quirk prescribes)
// and the browser's plain boxes of the tree.
struct TTreeRow {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique within its table.
  const char* name;
  std::vector<const char*> nodes; // "depth fields"
  std::vector<std::array<double, 4>> boxes;
  // Empty by default, so a row without a quirk simply leaves it out; being non-empty is what makes
  // ExpectRowBoxes demand a difference.
  std::vector<std::array<double, 4>> plain = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TTreeRow. Without it, a failing test would print the parameter as raw bytes.
void PrintTo(const TTreeRow& ARow, std::ostream* AOut)
{
  *AOut << ARow.name;
}

// Names a test after its row instead of its position, as in
// Rows/FlexFreshTrees.AgreeWithTheBrowser/GrowSharedWhateverTheChildOrder, so inserting a row
// doesn't rename the others.
std::string RowName(const testing::TestParamInfo<TTreeRow>& ARow)
{
  return ARow.param.name;
}

// The row's tree laid out left-to-right, unrounded: each node's box in preorder.
std::vector<std::array<double, 4>> LayOut(const TTreeRow& ARow)
{
  // Only the nodes are filled in, which is all that BuildTree reads; it lets the rows share the
  // golden file's parser and style keys.
  TGoldenCase c;
  for (const char* node : ARow.nodes) {
    const std::string text(node);
    // Splits at the first space only: "1 basis=90 fd=row" gives depth 1 and the fields "basis=90
    // fd=row".
    const auto space = text.find(' ');
    c.nodes.emplace_back(std::stoi(text.substr(0, space)), text.substr(space + 1));
  }
  std::vector<TFlexBox*> order;
  std::unique_ptr<TFlexBox> root = BuildTree(c, order);
  // Offers no size, which is why the roots in the tables pin theirs with equal limits, such as
  // minw=250 with maxw=250.
  TFlexAlgorithm::CalculateLayout(root.get(), kFlexUndefined, kFlexUndefined, TDirection::LTR, false);
  // Copied out as values, because the tree goes away when this function returns.
  std::vector<std::array<double, 4>> boxes;
  for (const TFlexBox* node : order)
    boxes.push_back(LaidOutBox(node));
  return boxes;
}

// Each box agrees with the row's; a row with plain boxes differs from them somewhere.
void ExpectRowBoxes(const TTreeRow& ARow)
{
  const std::vector<std::array<double, 4>> boxes = LayOut(ARow);
  // Ends the function on a mismatch, since the loop indexes ARow.boxes by the engine's node count.
  ASSERT_EQ(boxes.size(), ARow.boxes.size());
  bool differsFromPlain = false;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const double* got = boxes[i].data();
    EXPECT_TRUE(SameBox(got, ARow.boxes[i]))
        << "node " << i << ": engine " << got[0] << " " << got[1] << " " << got[2] << " " << got[3];
    // The bound covers rows without plain boxes and keeps the index valid, as the length of plain
    // is only checked after the loop.
    differsFromPlain = differsFromPlain || (i < ARow.plain.size() && !SameBox(got, ARow.plain[i]));
  }
  if (!ARow.plain.empty()) {
    ASSERT_EQ(ARow.plain.size(), boxes.size());
    EXPECT_TRUE(differsFromPlain) << "the quirk does not show: the engine agrees with the plain browser layout";
  }
}

// These rows carry no plain boxes: the engine must simply match the browser. In the first, 250 -
// 90 leaves 160 to share 3:2, or 96 and 64. The first share is capped at 40, so the remaining 120
// goes to the other item, below its limit of 150; the swapped row expects the same widths. In
// WrappingColumnFlexesEveryLineInItsLongestLine, 30 + 15 exceeds 40 and breaks the line; the
// longest line makes the column 30 high, and the growing item stretches from 15 to 30.
const TTreeRow kTreeRows[] = {
    {"GrowSharedWhateverTheChildOrder",
     {"0 ac=flex-start fd=row maxh=100 maxw=250 minh=100 minw=250",
      "1 ac=flex-start basis=90 fd=row",
      "1 ac=flex-start fd=row grow=3 maxw=40",
      "1 ac=flex-start fd=row grow=2 maxw=150"},
     {{0, 0, 250, 100}, {0, 0, 90, 100}, {90, 0, 40, 100}, {130, 0, 120, 100}}},
    {"GrowSharedWhateverTheChildOrderSwapped",
     {"0 ac=flex-start fd=row maxh=100 maxw=250 minh=100 minw=250",
      "1 ac=flex-start basis=90 fd=row",
      "1 ac=flex-start fd=row grow=2 maxw=150",
      "1 ac=flex-start fd=row grow=3 maxw=40"},
     {{0, 0, 250, 100}, {0, 0, 90, 100}, {90, 0, 120, 100}, {210, 0, 40, 100}}},
    {"SpaceBetweenAddsNoGapAfterTheLastItem",
     {"0 ac=flex-start ai=flex-start fd=row maxh=100 maxw=200 minh=100 minw=200",
      "1 ac=flex-start fd=column jc=space-between minh=30",
      "2 ac=flex-start fd=row",
      "2 ac=flex-start fd=row"},
     {{0, 0, 200, 100}, {0, 0, 0, 30}, {0, 0, 0, 0}, {0, 30, 0, 0}}},
    {"SpaceAroundAddsNoGapAfterTheLastItem",
     {"0 ac=flex-start ai=flex-start fd=row maxh=100 maxw=200 minh=100 minw=200",
      "1 ac=flex-start fd=column jc=space-around minh=30",
      "2 ac=flex-start fd=row",
      "2 ac=flex-start fd=row"},
     {{0, 0, 200, 100}, {0, 0, 0, 30}, {0, 7.5, 0, 0}, {0, 22.5, 0, 0}}},
    {"SpaceBetweenInARowAddsNoGapAfterTheLastItem",
     {"0 ac=flex-start ai=flex-start fd=column maxh=100 maxw=200 minh=100 minw=200",
      "1 ac=flex-start fd=row jc=space-between minw=30",
      "2 ac=flex-start fd=row",
      "2 ac=flex-start fd=row"},
     {{0, 0, 200, 100}, {0, 0, 30, 0}, {0, 0, 0, 0}, {30, 0, 0, 0}}},
    {"WrappingColumnBreaksAtItsMaximumAndTakesItsLongestLine",
     {"0 ac=flex-start ai=flex-start fd=row maxh=300 maxw=200 minh=300 minw=200",
      "1 ac=flex-start fd=column maxh=70 wrap=wrap",
      "2 ac=flex-start fd=column minh=50",
      "2 ac=flex-start fd=column minh=50"},
     {{0, 0, 200, 300}, {0, 0, 0, 50}, {0, 0, 0, 50}, {0, 0, 0, 50}}},
    {"WrappingColumnDoesNotBreakAtItsParentsSpace",
     {"0 ac=flex-start ai=flex-start fd=row maxh=60 maxw=200 minh=60 minw=200",
      "1 ac=flex-start fd=column wrap=wrap",
      "2 ac=flex-start fd=column minh=50",
      "2 ac=flex-start fd=column minh=50"},
     {{0, 0, 200, 60}, {0, 0, 0, 100}, {0, 0, 0, 50}, {0, 50, 0, 50}}},
    {"WrappingColumnFlexesEveryLineInItsLongestLine",
     {"0 ac=flex-start ai=flex-start fd=row maxh=300 maxw=200 minh=300 minw=200",
      "1 ac=flex-start fd=column maxh=40 wrap=wrap",
      "2 ac=flex-start fd=column minh=30 minw=20",
      "2 ac=flex-start fd=column grow=1 minh=15 minw=20"},
     {{0, 0, 200, 300}, {0, 0, 40, 30}, {0, 0, 20, 30}, {20, 0, 20, 30}}},
    {"WrappingColumnJustifiesItsShorterLinesToTheEnd",
     {"0 ac=flex-start ai=flex-start fd=row maxh=300 maxw=200 minh=300 minw=200",
      "1 ac=flex-start fd=column jc=flex-end maxh=70 wrap=wrap",
      "2 ac=flex-start fd=column minh=30",
      "2 ac=flex-start fd=column minh=50"},
     {{0, 0, 200, 300}, {0, 0, 0, 50}, {0, 20, 0, 30}, {0, 0, 0, 50}}},
    {"WrappingColumnSpacesItsShorterLinesBetweenItems",
     {"0 ac=flex-start ai=flex-start fd=row maxh=300 maxw=200 minh=300 minw=200",
      "1 ac=flex-start fd=column jc=space-between maxh=70 wrap=wrap",
      "2 ac=flex-start fd=column minh=20 minw=10",
      "2 ac=flex-start fd=column minh=20 minw=10",
      "2 ac=flex-start fd=column minh=60 minw=10"},
     {{0, 0, 200, 300}, {0, 0, 20, 60}, {0, 0, 10, 20}, {0, 40, 10, 20}, {10, 0, 10, 60}}},
    {"WrappingReversedColumnCentresItsShorterLinesWithinItsPadding",
     {"0 ac=flex-start ai=flex-start fd=row maxh=300 maxw=200 minh=300 minw=200",
      "1 ac=flex-start fd=column-reverse jc=center maxh=80 pb=6 pt=4 wrap=wrap",
      "2 ac=flex-start fd=column minh=30 minw=10",
      "2 ac=flex-start fd=column minh=50 minw=10"},
     {{0, 0, 200, 300}, {0, 0, 20, 60}, {0, 14, 10, 30}, {10, 4, 10, 50}}},
    {"WrappingColumnIsNoWiderThanItsSpace",
     {"0 ac=flex-start ai=flex-start fd=column maxh=300 maxw=100 minh=300 minw=100",
      "1 ac=flex-start fd=column maxh=50 minh=50 wrap=wrap",
      "2 ac=flex-start fd=column maxh=50 maxw=60 minh=50 minw=60",
      "2 ac=flex-start fd=column maxh=50 maxw=60 minh=50 minw=60"},
     {{0, 0, 100, 300}, {0, 0, 100, 50}, {0, 0, 60, 50}, {60, 0, 60, 50}}},
    {"WrappingColumnIsAtLeastAsWideAsItsWidestLine",
     {"0 ac=flex-start ai=flex-start fd=column maxh=300 maxw=100 minh=300 minw=100",
      "1 ac=flex-start fd=column maxh=50 minh=50 wrap=wrap",
      "2 ac=flex-start fd=column maxh=50 maxw=120 minh=50 minw=120",
      "2 ac=flex-start fd=column maxh=50 maxw=60 minh=50 minw=60"},
     {{0, 0, 100, 300}, {0, 0, 120, 50}, {0, 0, 120, 50}, {120, 0, 60, 50}}},
    {"NoRoomOnOneAxisLeavesTheOtherToTheContent",
     {"0 ac=flex-start fd=column maxh=250 maxw=200 minh=250 minw=200",
      "1 ac=flex-start ai=flex-start fd=row",
      "2 ac=flex-start fd=column",
      "3 ac=flex-start fd=row"},
     {{0, 0, 200, 250}, {0, 0, 200, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
};

// Holds no state; it ties the row type to a suite of its own, apart from the quirk rows.
class FlexFreshTrees : public testing::TestWithParam<TTreeRow> {};

TEST_P(FlexFreshTrees, AgreeWithTheBrowser)
{
  ExpectRowBoxes(GetParam());
}

// A test is generated for each row, so a new layout needs only an entry in the table.
INSTANTIATE_TEST_SUITE_P(Rows, FlexFreshTrees, testing::ValuesIn(kTreeRows), RowName);

// Trees in which a quirk shows that the generator draws again (the quirk's name begins the
// row's name). BasisNeedsDefinedMainSize: below a scroll container whose main axis leaves a
// container's main size undefined, the engine measures that container's items and keeps their
// measured basis; it lays them out as CSS does without their basis.
const TTreeRow kQuirkRows[] = {
    {"BasisNeedsDefinedMainSizeInAColumnScrollContainer",
     {"0 ac=flex-start fd=row maxh=300 maxw=200 minh=300 minw=200",
      "1 ac=flex-start fd=column overflow=scroll",
      "2 ac=flex-start fd=column",
      "3 ac=flex-start basis=40 fd=row minw=20 shrink=0",
      "3 ac=flex-start fd=row minh=15 minw=20 shrink=0",
      "2 ac=flex-start fd=row minh=10 minw=20"},
     {{0, 0, 200, 300}, {0, 0, 20, 300}, {0, 0, 20, 15}, {0, 0, 20, 0}, {0, 0, 20, 15}, {0, 15, 20, 10}},
     {{0, 0, 200, 300}, {0, 0, 20, 300}, {0, 0, 20, 55}, {0, 0, 20, 40}, {0, 40, 20, 15}, {0, 55, 20, 10}}},
    {"BasisNeedsDefinedMainSizeBelowARowInAColumnScrollContainer",
     {"0 ac=flex-start fd=row maxh=300 maxw=200 minh=300 minw=200",
      "1 ac=flex-start fd=column overflow=scroll",
      "2 ac=flex-start fd=row",
      "3 ac=flex-start fd=column",
      "4 ac=flex-start basis=40 fd=row minw=20 shrink=0",
      "4 ac=flex-start fd=row minh=15 minw=20 shrink=0",
      "2 ac=flex-start fd=row minh=10 minw=20"},
     {{0, 0, 200, 300},
      {0, 0, 20, 300},
      {0, 0, 20, 15},
      {0, 0, 20, 15},
      {0, 0, 20, 0},
      {0, 0, 20, 15},
      {0, 15, 20, 10}},
     {{0, 0, 200, 300},
      {0, 0, 20, 300},
      {0, 0, 20, 55},
      {0, 0, 20, 55},
      {0, 0, 20, 40},
      {0, 40, 20, 15},
      {0, 55, 20, 10}}},
    {"BasisNeedsDefinedMainSizeInARowScrollContainer",
     {"0 ac=flex-start fd=column maxh=300 maxw=200 minh=300 minw=200",
      "1 ac=flex-start fd=row overflow=scroll",
      "2 ac=flex-start fd=row",
      "3 ac=flex-start basis=40 fd=row minh=20 shrink=0",
      "3 ac=flex-start fd=row minh=20 minw=15 shrink=0",
      "2 ac=flex-start fd=row minh=20 minw=10"},
     {{0, 0, 200, 300}, {0, 0, 200, 20}, {0, 0, 15, 20}, {0, 0, 0, 20}, {0, 0, 15, 20}, {15, 0, 10, 20}},
     {{0, 0, 200, 300}, {0, 0, 200, 20}, {0, 0, 55, 20}, {0, 0, 40, 20}, {40, 0, 15, 20}, {55, 0, 10, 20}}},
};

// Kept apart from the fresh trees because these rows have both lists of boxes. In the first, the
// browser stacks a basis of 40 on a minimum of 15 and makes the container 55 high. The engine's
// expected height is 15, with the basis item at 0, and the next sibling therefore starts at 15
// instead of 55.
class FlexQuirkTrees : public testing::TestWithParam<TTreeRow> {};

TEST_P(FlexQuirkTrees, KeepTheQuirkAgainstTheBrowser)
{
  // Needs both halves: the boxes match the quirk's expectation, and at least one differs from the
  // plain list. An engine change that drops the quirk fails here even though it moves closer to
  // the browser.
  ExpectRowBoxes(GetParam());
}

// The prefix Rows can be used again because the suite name keeps these tests distinct from the
// fresh ones.
INSTANTIATE_TEST_SUITE_P(Rows, FlexQuirkTrees, testing::ValuesIn(kQuirkRows), RowName);

} // namespace
