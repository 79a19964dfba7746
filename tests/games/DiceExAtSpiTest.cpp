// A row of five dice, two of them selected, on Qt's native controls on a real X server (Xvfb),
// with a D-Bus session and an AT-SPI session the suite starts itself, as a screen reader
// (pyatspi) reads it: a grouping named by the panel's caption with a list item per die named by
// its face, and a toggle of a die's selection raising a name-change event. The window is saved
// as dice_panel.png in the build folder.
//
// The screen here has no language and no picture store: a die is named by its face's key and
// shows its background colour (the pictures are the headless suites').
#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExItem.h"
#include "games/dice/DiceExPanel.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/games/TableDesktopSuite.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kDice = 5;

class DiceRowDesktop : public TTableDesktopSuite {
protected:
  static inline const QString kAppName = u"vynd-dice-row-desktop-test"_s;

  static void SetUpTestSuite() { startDesktop(kAppName); }
  void SetUp() override
  {
    TTableDesktopSuite::SetUp();
    if (HasFatalFailure())
      return;
    openTable(u"Dice table"_s, 400, 120);
  }
  // Five dice showing 1 to 5 in a selecting row, the second and fourth selected, in a panel
  // captioned "dice".
  TDiceExPanel& dealRow()
  {
    row = dynamic_cast<TDiceExDataItem*>(
        set.get(u"tst"_s)
            ->addGlobalParam(u"row"_s, TConfigParamType::cpExData, static_cast<TObject*>(&data), false)
            ->Obj());
    row->selectMode = true;
    for (int i = 0; i < kDice; ++i)
      row->add(quint8(i + 1), TDiceVariety::dvPoints, TDice::kDefaultFaces);
    row->dieAt(1)->setSelected(true);
    row->dieAt(3)->setSelected(true);
    auto& panel =
        static_cast<TDiceExPanel&>(*root->AddControl(std::make_unique<TDiceExPanel>(root.get(), u"dice"_s, row)));
    panel.SetSizeLimit(TSizeLimit::MinWidth, 300);
    panel.SetSizeLimit(TSizeLimit::MinHeight, 60);
    root->Realign();
    for (int i = 0; i < kDice; ++i) {
      auto* item = dynamic_cast<TDiceExItem*>(row->dieAt(i)->item());
      item->SetbackgroundColor(TColor(i % 2 == 1 ? 5 : 88));
      item->SetAbsoluteBounds(float(10 + i * 50), 10, 36, 36);
    }
    panel.Update(false);
    return panel;
  }
  TConfigManager set{u"s"_s};
  TDiceExData data{nullptr, u"dice"_s};
  TDiceExDataItem* row = nullptr;
};

TEST_F(DiceRowDesktop, ARowIsAGroupingOfDiceNamedByTheirFaces)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  TDiceExPanel& panel = dealRow();
  ASSERT_TRUE(showActive());
  auto* first = dynamic_cast<TDiceExItem*>(row->dieAt(0)->item());
  first->setFocus();
  ASSERT_TRUE(runUntil([&] { return panel.focusedItem() == first; }));
  auto* window = static_cast<TQtNativeControl&>(*form).widget();
  EXPECT_TRUE(window->grab().save(QStringLiteral(VYND_BINARY_DIR "/dice_panel.png")));

  // 1. The row, a grouping, with a list item per die named by its face, "selected" first.
  ASSERT_TRUE(mark(reader, u"Start"_s));
  const auto tree = reader.dumpTree();
  ASSERT_TRUE(tree);
  const QStringList lines = QString::fromStdString(*tree).split(u'\n');
  const qsizetype at = lines.indexOf(QRegularExpression(u"^ *panel name='dice' .*"_s));
  ASSERT_GE(at, 0) << *tree;
  const QStringList faces = {u"one"_s, u"two"_s, u"three"_s, u"four"_s, u"five"_s};
  for (int i = 0; i < kDice; ++i) {
    ASSERT_LT(at + 1 + i, lines.size()) << *tree;
    const QString prefix = i % 2 == 1 ? u"selected "_s : QString();
    EXPECT_TRUE(
        lines[at + 1 + i].trimmed().startsWith(u"list-item name='"_s + prefix + u"_app_card_value_"_s + faces[i]))
        << lines[at + 1 + i].toStdString();
  }

  // 2. A toggle of the third die's selection renames it with a name-change event.
  ASSERT_TRUE(mark(reader, u"Toggle"_s));
  auto* third = dynamic_cast<TDiceExItem*>(row->dieAt(2)->item());
  third->toggleSelected();
  third->Update();
  const auto toggled = mark(reader, u"Toggled"_s);
  ASSERT_TRUE(toggled);
  EXPECT_TRUE(toggled->contains(u"event name list-item 'selected _app_card_value_three'"_s))
      << toggled->join(u'\n').toStdString();
}

} // namespace
