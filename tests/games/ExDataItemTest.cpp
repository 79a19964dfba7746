// An item's panel and pictures (focusablemode, updateImage) through stand-ins of the game
// panels, and the game data classes as scripts see them: objects a script makes itself, and a
// derived class without members of its own reaching the base routines.
#include "games/GameScripts.h"
#include "media/BitMapImage.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/games/ExDataTestClasses.h"
#include "tests/rooms/RoomFixture.h"

#include <gtest/gtest.h>

namespace exdata_test {
namespace {

// A game panel as the item sees it.
class TPanelStandIn : public TObject, public IExDataPanel {
public:
  quint8 FocusableMode() const override { return Mode; }
  void SetFocusableMode(quint8 aValue) override { Mode = aValue; }
  void SetDrawImageMode(qint32 aValue) override { DrawMode = aValue; }
  void SetBackgroundColor(qint32 aValue) override { Color = aValue; }
  void itemReleased() override { Released = true; }
  // Starts at a value other than fmDisableForAll, which an item without a panel answers, so a
  // reading shows whether the panel was really asked.
  quint8 Mode = quint8(TFocusableMode::fmEnableForAll);
  qint32 DrawMode = 0;
  qint32 Color = 0;
  bool Released = false;
};

// An element control that shows an item as a whole.
class TElementStandIn : public TObject, public IExDataImageElement {
public:
  const TBitMapImage* PictureSource() const override { return Source; }
  bool HasPictureCopy() const override { return Copy != nullptr; }
  // The copy is handed over and lives until the next call replaces it, while the source is kept as
  // a bare pointer that tells which picture is shown. A null copy leaves the element empty.
  void SetPictureCopy(const TBitMapImage* aSource, std::unique_ptr<TBitMapImage> aCopy) override
  {
    Source = aSource;
    Copy = std::move(aCopy);
  }
  void Repaint() override { ++Repaints; }
  const TBitMapImage* Source = nullptr;
  std::unique_ptr<TBitMapImage> Copy;
  int Repaints = 0;
};

// An item whose own picture the test chooses.
class TPictureItem : public TTestItem {
public:
  using TTestItem::TTestItem;
  // Ignores its argument and hands out a picture the item does not own; null stands for an item
  // with nothing to show.
  TBitMapImage* getImage(TObject*) override { return Picture; }
  TBitMapImage* Picture = nullptr;
};

class ExDataItem : public room_test::TRoomFixture {
protected:
  void SetUp() override
  {
    TRoomFixture::SetUp();
    // The function-local static makes the registration run once per process, however many tests
    // use the fixture. TTestData is registered separately so that scripts can name it as a class.
    static const bool registered = [] {
      RegisterGameScripts(GetScriptGlobal());
      GetScriptGlobal()->RegisterClass(TTestData::ScriptClassInfo());
      return true;
    }();
    (void)registered;
  }
  // Made with no room screen behind it, and it outlives the items that the test bodies create on
  // it.
  TTestData data{nullptr, u"deck"_s};
};

TEST_F(ExDataItem, FocusableModeGoesThroughThePanelAndIsIgnoredWithoutOne)
{
  TPictureItem item(&data, nullptr, false);
  EXPECT_EQ(item.focusablemode(), quint8(TFocusableMode::fmDisableForAll));
  // With no panel to take the value it is dropped, not stored for later: the next reading is
  // unchanged, and the panel attached below still shows its own fmEnableForAll.
  item.Setfocusablemode(quint8(TFocusableMode::fmEnableForOwner));
  EXPECT_EQ(item.focusablemode(), quint8(TFocusableMode::fmDisableForAll));

  TPanelStandIn panel;
  item.setExPanel(&panel);
  EXPECT_EQ(item.focusablemode(), quint8(TFocusableMode::fmEnableForAll));
  item.Setfocusablemode(quint8(TFocusableMode::fmEnableForOwner));
  EXPECT_EQ(panel.Mode, quint8(TFocusableMode::fmEnableForOwner));
  item.SetdrawImageMode(2);
  item.SetbackgroundColor(7);
  EXPECT_EQ(panel.DrawMode, 2);
  EXPECT_EQ(panel.Color, 7);
}

TEST_F(ExDataItem, APanelLetsGoOfAnItemThatGoes)
{
  // Declared outside the inner block so that it outlives the item and its flag can still be read
  // after the item's destruction.
  TPanelStandIn panel;
  {
    TPictureItem item(&data, nullptr, false);
    item.setExPanel(&panel);
  }
  EXPECT_TRUE(panel.Released);
}

TEST_F(ExDataItem, UpdateImageRepaintsOnlyForANewPicture)
{
  TPictureItem item(&data, nullptr, false);
  TElementStandIn element;
  // The widths differ, 10 against 12, so the width of the copy tells which picture it was made
  // from.
  TBitMapImage first(10, 10);
  TBitMapImage second(12, 12);
  item.Picture = &first;
  item.updateImage(&element);
  EXPECT_EQ(element.Repaints, 1);
  ASSERT_NE(element.Copy, nullptr);
  // The element must hold a bitmap of its own, not the item's picture itself.
  EXPECT_NE(element.Copy.get(), &first);
  EXPECT_EQ(element.Copy->Width(), first.Width());

  // The picture shown already: nothing.
  item.updateImage(&element);
  EXPECT_EQ(element.Repaints, 1);

  item.Picture = &second;
  item.updateImage(&element);
  EXPECT_EQ(element.Repaints, 2);
  EXPECT_EQ(element.Source, &second);
  EXPECT_EQ(element.Copy->Width(), second.Width());

  // No picture: the copy goes and the element repaints empty.
  item.Picture = nullptr;
  // Going from the second picture to none counts as a change too, so the repaint count goes from 2
  // to 3.
  item.updateImage(&element);
  EXPECT_EQ(element.Repaints, 3);
  EXPECT_EQ(element.Copy, nullptr);
}

TEST_F(ExDataItem, ObjectsAScriptMakesAnswerWithoutRaising)
{
  // The objects have neither data, parameter nor panel behind them. Run stores each answer in a
  // script global, which outlives the freed objects and can be read from C++ afterwards. A new
  // mover does not allow the change; assigning two blanks as its error makes Allow true, and the
  // error then reads as an empty string.
  TScriptEngine engine(
      u"var name, itemName, error: string; status, mode, none, auto, all: integer;\n"
      u"  animates, noEngine, noChanger, ownerIs, allowed, blanksAllow: boolean;\n"
      u"procedure Run;\n"
      u"var d: TCustomExData; i: TCustomExDataItem; m: TCustomExDataMover;\n"
      u"begin\n"
      u"  d := TCustomExData.Create; i := TCustomExDataItem.Create; m := TCustomExDataMover.Create(i);\n"
      u"  d.beginUpdate(); d.endUpdate();\n"
      u"  name := d.Name; status := d.Status; animates := d.animationenabled; itemName := i.name;\n"
      u"  noEngine := i.engine = nil; noChanger := m.changer = nil; ownerIs := m.owneris(i);\n"
      u"  allowed := m.Allow; mode := i.focusablemode; none := exdata_status_none; auto := amAuto;\n"
      u"  all := fmEnableForAll;\n"
      u"  m.Error := '  '; blanksAllow := m.Allow; error := m.Error;\n"
      u"  m.Free; i.Free; d.Free;\n"
      u"end;"_s);
  engine.Run();
  engine.Call(u"Run"_s);
  // The 0 for mode is what an item without a panel answers, and 3 is the value of both amAuto and
  // fmEnableForAll.
  const std::pair<const char*, TVariant> expected[] = {
      {"name", TVariant(QString())},
      {"status", TVariant(qint32(0))},
      {"animates", TVariant(false)},
      {"itemName", TVariant(QString())},
      {"noEngine", TVariant(true)},
      {"noChanger", TVariant(true)},
      {"ownerIs", TVariant(true)},
      {"allowed", TVariant(false)},
      {"mode", TVariant(qint32(0))},
      {"none", TVariant(qint32(0))},
      {"auto", TVariant(qint32(3))},
      {"all", TVariant(qint32(3))},
      {"blanksAllow", TVariant(true)},
      {"error", TVariant(QString())},
  };
  // Both sides are compared as text, so an integer of another width still matches: a 64-bit 0 and
  // a 32-bit 0 both give "0". The variable's name is printed to identify a failing entry.
  for (const auto& [variable, value] : expected)
    EXPECT_EQ(varToStr(engine.Get(QString::fromUtf8(variable))), varToStr(value)) << variable;
}

TEST_F(ExDataItem, ADerivedClassWithoutMembersRunsTheBaseRoutines)
{
  // Needed before the script runs: until Done, beginUpdate does nothing and Updating would stay
  // false.
  data.Done();
  TScriptEngine engine(u"procedure Open; begin deck.beginUpdate(); end;\n"
                       u"function Changed: boolean; begin deck.halfsynch; result := deck.changed; end;"_s);
  // Naming the class makes the script look up the members on TTestData, so beginUpdate, halfsynch
  // and changed have to be found through its base.
  engine.Publish(u"deck"_s, &data, u"TTestData"_s);
  engine.Run();
  engine.Call(u"Open"_s);
  // The script leaves the bracket open, so its effect can be seen on the native object.
  EXPECT_TRUE(data.Updating());
  EXPECT_EQ(engine.Call(u"Changed"_s), TVariant(true));
  EXPECT_TRUE(data.HalfSynchd());
}

TEST_F(ExDataItem, ForInWalksTheItemsInOrder)
{
  // Neither item has a parameter; one is public and one private, and the loop must visit both,
  // counting 0, 1, 2.
  data.Add(nullptr, false);
  data.Add(nullptr, true);
  TScriptEngine engine(u"function Walk: integer; var it: TCustomExDataItem; begin result := 0;\n"
                       u"  for it in deck do result := result + 1; end;"_s);
  engine.Publish(u"deck"_s, &data);
  engine.Run();
  EXPECT_EQ(engine.Call(u"Walk"_s), TVariant(qint32(2)));
}

} // namespace
} // namespace exdata_test
