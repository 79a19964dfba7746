// TControl's focus search on a small tree of fake containers: it descends into containers,
// climbs out of their last (first) child, wraps both ways, skips disabled, hidden and
// non-focusable controls, never enters game panels or items, and ends at once for a control
// its owner does not list; the arrow keys move the focus through it.
#include "ControlFakes.h"

#include "cross_controls/base/Control.h"
#include "cross_controls/base/GameControl.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

using namespace control_fakes;
using namespace Qt::StringLiterals;

namespace {

// A named leaf that notes where the focus went.
class TLeaf : public TControl {
public:
  TLeaf(TObject* aOwner, const QString& aName, QString& focusLog) : TControl(aOwner, aName), fFocusLog(focusLog)
  {
    SetObj(nativeControl());
  }
  bool GetFocusable() const override { return fFocusable; }
  void SetFocusable(bool aValue) override { fFocusable = aValue; }
  void setFocus() override { fFocusLog = Name; }
  using TControl::fArrowNavigation;

private:
  QString& fFocusLog;
  bool fFocusable = true;
};

// A container that never takes the focus itself (as a panel without tab stop).
class TPanelContainer : public TFakeContainer {
public:
  using TFakeContainer::TFakeContainer;
  bool GetFocusable() const override { return false; }
};

// A game panel takes the focus itself and is never entered; a game item is neither.
class TFakeGamePanel : public TFakeContainer, public IGameControl {
public:
  using TFakeContainer::TFakeContainer;
};
class TFakeGameItem : public TPanelContainer, public IGameControl {
public:
  using TPanelContainer::TPanelContainer;
};

// The tree:
//   screen: a, P[b, Q[c]], d (disabled), e (hidden), f (not focusable), G (game panel)[g],
//           J (game item)[j], E (empty), h
// and u, owned by P but never added to it.
class TFocusTree {
public:
  TFocusTree()
  {
    leaf(fScreen, "a");
    auto& p = container<TPanelContainer>(fScreen, "P");
    leaf(p, "b");
    leaf(container<TPanelContainer>(p, "Q"), "c");
    leaf(fScreen, "d").setEnabled(false);
    leaf(fScreen, "e").setVisible(false);
    leaf(fScreen, "f").SetFocusable(false);
    leaf(container<TFakeGamePanel>(fScreen, "G"), "g");
    leaf(container<TFakeGameItem>(fScreen, "J"), "j");
    container<TPanelContainer>(fScreen, "E");
    leaf(fScreen, "h");
    auto unlisted = std::make_unique<TLeaf>(&p, u"u"_s, FocusLog);
    add("u", *unlisted);
    fOwned.push_back(std::move(unlisted));
  }
  ~TFocusTree()
  {
    // Children first (last made first), the screen last.
    while (!fOwned.empty())
      fOwned.pop_back();
  }

  TCustomControl* operator[](const std::string& name) const { return fByName.at(name); }
  std::string NameOf(const TCustomControl* control) const
  {
    for (const auto& [name, known] : fByName)
      if (known == control)
        return name;
    return "?";
  }

  QString FocusLog;

private:
  void add(const std::string& name, TCustomControl& control) { fByName[name] = &control; }
  TLeaf& leaf(TFakeContainer& owner, const char* name)
  {
    auto made = std::make_unique<TLeaf>(&owner, QString::fromLatin1(name), FocusLog);
    TLeaf& control = *made;
    owner.Add(control);
    add(name, control);
    fOwned.push_back(std::move(made));
    return control;
  }
  template <class C> C& container(TFakeContainer& owner, const char* name)
  {
    auto made = std::make_unique<C>(&owner);
    C& control = *made;
    owner.Add(control);
    add(name, control);
    fOwned.push_back(std::move(made));
    return control;
  }

  TFakeScreen fScreen;
  std::vector<std::unique_ptr<TCustomControl>> fOwned;
  std::map<std::string, TCustomControl*> fByName;
};

struct TFocusRow {
  const char* Name;
  const char* From;
  bool Forward;
  bool Flat;
  const char* Expected;
};

void PrintTo(const TFocusRow& row, std::ostream* os)
{
  *os << row.Name;
}

class FocusSearch : public testing::TestWithParam<TFocusRow> {
protected:
  THeadlessGuiPlatform fPlatform;
};

TEST_P(FocusSearch, FindsTheNextControlInTabOrder)
{
  const TFocusRow& row = GetParam();
  TFocusTree tree;
  TCustomControl* from = tree[row.From];
  TCustomControl* found =
      row.Forward ? TControl::NextFocusable(from, row.Flat, false) : TControl::PrevFocusable(from, row.Flat, false);
  EXPECT_EQ(tree.NameOf(found), row.Expected);
}

const TFocusRow kFocusRows[] = {
    {"NextDescendsIntoAContainer", "a", true, false, "b"},
    {"NextDescendsIntoANestedContainer", "b", true, false, "c"},
    {"NextClimbsOutOfTwoContainersPastSkippedControlsToAGamePanel", "c", true, false, "G"},
    {"NextNeverEntersGamePanelsOrItemsNorStopsOnEmptyContainers", "G", true, false, "h"},
    {"NextWrapsFromTheLastToTheFirst", "h", true, false, "a"},
    {"NextFlatStaysAmongTheSiblings", "a", true, true, "G"},
    {"PrevWrapsFromTheFirstToTheLast", "a", false, false, "h"},
    {"PrevStopsOnAGamePanelWithoutEnteringIt", "h", false, false, "G"},
    {"PrevDescendsToTheLastLeafOfTheLastContainer", "G", false, false, "c"},
    {"PrevClimbsOutOfAContainersFirstChild", "b", false, false, "a"},
    {"NextOfAnUnlistedControlIsItself", "u", true, false, "u"},
    {"PrevOfAnUnlistedControlIsItself", "u", false, false, "u"},
};

INSTANTIATE_TEST_SUITE_P(Tree, FocusSearch, testing::ValuesIn(kFocusRows), test_rows::TNameFrom<&TFocusRow::Name>());

class FocusNavigation : public testing::Test {
protected:
  THeadlessGuiPlatform fPlatform;
};

// Two containers whose every child is disabled, beside a hidden control: each step into one
// container climbs back out and would enter the other again; the search still ends, with the
// control itself.
TEST_F(FocusNavigation, EndsWhenNothingInTheTreeQualifies)
{
  QString focusLog;
  TFakeScreen screen;
  TPanelContainer first(&screen), second(&screen);
  TLeaf x(&first, u"x"_s, focusLog), z(&second, u"z"_s, focusLog), y(&screen, u"y"_s, focusLog);
  screen.Add(first);
  first.Add(x);
  screen.Add(second);
  second.Add(z);
  screen.Add(y);
  x.setEnabled(false);
  z.setEnabled(false);
  y.setVisible(false);
  EXPECT_EQ(TControl::NextFocusable(&y, false, false), &y);
  EXPECT_EQ(TControl::PrevFocusable(&y, false, false), &y);
  EXPECT_EQ(TControl::NextFocusable(&x, false, false), &x);
}

TEST_F(FocusNavigation, ArrowKeysMoveTheFocusWhenArrowNavigationIsOn)
{
  TFocusTree tree;
  auto& a = static_cast<TLeaf&>(*tree["a"]);
  quint16 key = kVkDown;
  a.KeyDown(key, 0);
  EXPECT_EQ(tree.FocusLog, u""_s) << "off: the native control keeps the key";
  EXPECT_EQ(key, kVkDown);
  a.fArrowNavigation = true;
  a.KeyDown(key, 0);
  EXPECT_EQ(tree.FocusLog, u"b"_s);
  EXPECT_EQ(key, 0);
  key = kVkUp;
  a.KeyDown(key, 0);
  EXPECT_EQ(tree.FocusLog, u"h"_s);
}

} // namespace
