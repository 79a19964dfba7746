// The board's own player on a real board panel of the headless desktop: a square's picture
// flies to another square's control through the animation manager of the container that holds
// the controls, and a captured picture disappears; the manager ends with its animations.
#include "cross_controls/forms/Panel.h"
#include "tests/games/boards/BoardDetectionFixture.h"
#include "tests/media/AnimationFixture.h"

namespace board_detection_test {
namespace {

using animation_fixture::TFakeItem;

constexpr qint32 kSquarePx = 40;

// A square's control that the animation manager can carry pictures from and to.
class TSquareItem : public TFakeItem, public ISquareControl, public IExDataImageElement {
public:
  TSquareItem(TContainer& aOwner, const QRect& aBounds) : TFakeItem(aOwner, aBounds, nullptr) {}
  QString positionText() const override { return QString(); }
  void setFocus() override {}
  void Update() override {}
  void Repaint() override {}
  void SetBackgroundColor(qint32) override {}
  const TBitMapImage* PictureSource() const override { return nullptr; }
  bool HasPictureCopy() const override { return Image != nullptr; }
  void SetPictureCopy(const TBitMapImage*, std::unique_ptr<TBitMapImage> aCopy) override { Image = std::move(aCopy); }
};

class BoardAnimation : public BoardDetectionFixture {
protected:
  void SetUp() override
  {
    BoardDetectionFixture::SetUp();
    RegisterAnimationScripts(GetScriptGlobal());
    form = fPlatform->createNativeControl(TNativeKind::Form);
    form->setVisible(true);
    form->setBounds(QRect(0, 0, kSide * kSquarePx, kSide * kSquarePx));
    panel = std::make_unique<TPanel>(
        *form, u"board"_s, TPanelPlace{false, true, 0, 0, kSide * kSquarePx, kSide * kSquarePx});
  }
  void TearDown() override
  {
    panel.reset();
    form.reset();
    BoardDetectionFixture::TearDown();
  }
  // The control of the square at aPosition on the panel, showing a picture of aColor.
  TSquareItem& show(qint32 aPosition, quint32 aColor)
  {
    const QRect bounds((aPosition % kSide) * kSquarePx, (aPosition / kSide) * kSquarePx, kSquarePx, kSquarePx);
    auto& made = static_cast<TSquareItem&>(*panel->AddControl(std::make_unique<TSquareItem>(*panel, bounds)));
    made.Show(kSquarePx, kSquarePx, aColor);
    board->get(aPosition, 0)->setItem(&made);
    return made;
  }
  TSquare& square(qint32 aPosition) const { return *board->get(aPosition, 0); }

  std::unique_ptr<TNativeControl> form;
  std::unique_ptr<TPanel> panel;
};

TEST_F(BoardAnimation, ACapturedPictureDisappearsAndTheMovingOneFliesToItsTarget)
{
  TSquareItem& from = show(12, animation_fixture::kGreen);
  TSquareItem& to = show(28, animation_fixture::kRed);
  const std::unique_ptr<IBoardPairPlay> play = makeBoardPlay(*board);
  play->movePicture(square(28), nullptr, true);
  play->movePicture(square(12), &square(28), false);

  auto* manager = dynamic_cast<TAnimationManager*>(panel->AnimationManager());
  ASSERT_NE(manager, nullptr) << "the container that holds the controls animates";
  ASSERT_EQ(manager->Count(), 2);
  EXPECT_EQ(manager->Items(0)->Sender(), &to);
  EXPECT_EQ(manager->Items(1)->Sender(), &from);
  EXPECT_EQ(manager->Items(1)->ToBounds(), to.Obj()->bounds());
  EXPECT_TRUE(manager->Started()) << "the moves start at once";

  const qint64 end = std::max(manager->Items(0)->EndTime(), manager->Items(1)->EndTime());
  loop().advance(end - loop().now() + TAnimationManager::kFrameMs);
  EXPECT_EQ(panel->AnimationManager(), nullptr) << "the manager ended with its animations";
}

TEST_F(BoardAnimation, ASquareWithoutAControlAnimatesNothing)
{
  show(28, animation_fixture::kRed);
  square(12).setItem(nullptr);
  makeBoardPlay(*board)->movePicture(square(12), &square(28), false);
  EXPECT_EQ(panel->AnimationManager(), nullptr);
}

} // namespace
} // namespace board_detection_test
