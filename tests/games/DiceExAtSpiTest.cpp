// A row of five dice, two of them selected, on Qt's native controls on a real X server (Xvfb),
// with a D-Bus session and an AT-SPI session the suite starts itself, as a screen reader
// (pyatspi) reads it: a grouping named by the panel's caption with a list item per die named by
// its face, and a toggle of a die's selection raising a name-change event. The window is saved
// as dice_panel.png in the build folder.
//
// The screen here speaks the shipped English texts and has a picture store of the embedded
// pictures, as a program screen has: a die is named by its face's text and shows its face's
// cell of the dice sheet.
#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExItem.h"
#include "games/dice/DiceExPanel.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/games/TableDesktopSuite.h"
#include "tests/screens/base/ShippedLanguage.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kDice = 5;
// A die's square is looked at inside a margin of kInset pixels (past the focus frame); grey
// levels above kLight are the die's light parts, below kDark its dark ones.
constexpr int kInset = 4;
constexpr int kLight = 200;
constexpr int kDark = 60;

// The table screen with the program's English texts and a store of its embedded pictures.
class TDiceTableScreen : public TCardTableScreen {
public:
  using TCardTableScreen::TCardTableScreen;
  QString LangGet(const QString& key) const override { return fLanguage.Text(key); }
  TImageManager* ImageStore() const override { return &fImages; }

private:
  mutable screen_test::TShippedLanguage fLanguage;
  mutable TImageManager fImages;
};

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
    root.reset();
    root = std::make_unique<TDiceTableScreen>(*form, 400, 120);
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
  const QImage shot = window->grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral(VYND_BINARY_DIR "/dice_panel.png")));
  // Each die's square shows its face: the sheet's white die with dark pips (inverted when
  // selected), light and dark pixels both, not one plain colour.
  for (int i = 0; i < kDice; ++i) {
    auto* item = dynamic_cast<TDiceExItem*>(row->dieAt(i)->item());
    ASSERT_NE(item, nullptr);
    const QWidget* square = static_cast<TQtNativeControl&>(*item->Obj()).widget();
    const QRect inside(square->mapTo(window, QPoint(0, 0)), square->size());
    int light = 0;
    int dark = 0;
    for (int y = inside.top() + kInset; y <= inside.bottom() - kInset; ++y)
      for (int x = inside.left() + kInset; x <= inside.right() - kInset; ++x) {
        const int grey = qGray(shot.pixel(x, y));
        light += grey > kLight ? 1 : 0;
        dark += grey < kDark ? 1 : 0;
      }
    EXPECT_GT(light, 0) << "die " << i << " shows no face";
    EXPECT_GT(dark, 0) << "die " << i << " shows no face";
  }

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
    // The focused die's name also carries its place.
    const QRegularExpression name(u"^list-item name='"_s + prefix + faces[i] + u"[ ']"_s);
    EXPECT_TRUE(name.match(lines[at + 1 + i].trimmed()).hasMatch()) << lines[at + 1 + i].toStdString();
  }

  // 2. A toggle of the third die's selection renames it with a name-change event.
  ASSERT_TRUE(mark(reader, u"Toggle"_s));
  auto* third = dynamic_cast<TDiceExItem*>(row->dieAt(2)->item());
  third->toggleSelected();
  third->Update();
  const auto toggled = mark(reader, u"Toggled"_s);
  ASSERT_TRUE(toggled);
  EXPECT_TRUE(toggled->contains(u"event name list-item 'selected three'"_s)) << toggled->join(u'\n').toStdString();
}

} // namespace
