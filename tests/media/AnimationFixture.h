// What the animation suites share: the headless backend with a shown form and a 400 x 300 board
// (a panel) whose manager animates, and stand-ins for the game classes: items that own a
// picture, card panels with a view mode, cards with a face and a back, card data whose sounds
// and card calls go to one log, and players. Pictures are told apart by their top left pixel.
#pragma once

#include "appcore/CoreGlobals.h"
#include "cross_controls/forms/Panel.h"
#include "media/Animation.h"
#include "media/AnimationCarrier.h"
#include "media/AnimationGame.h"
#include "media/AnimationManager.h"
#include "media/BitMapImage.h"
#include "platform/NativePicture.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/HeadlessHostWindow.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace animation_fixture {

using namespace Qt::StringLiterals;

inline constexpr quint32 kRed = 0x0000FF;
inline constexpr quint32 kBlue = 0xFF0000;
inline constexpr quint32 kGreen = 0x00FF00;

// A picture of that size whose top left pixel has the colour.
inline std::unique_ptr<TBitMapImage> picture(int width, int height, quint32 color)
{
  auto made = std::make_unique<TBitMapImage>(width, height);
  made->Obj()->canvas().setPixel(QPoint(0, 0), color);
  return made;
}

// The colour of the top left pixel of the picture a carrier draws; 0 without one.
inline quint32 colorOf(const TBitMapImage* aPicture)
{
  return aPicture ? aPicture->Obj()->pixel(QPoint(0, 0)) : 0;
}

class TFakeGameData : public IAnimationCardData {
public:
  int animationDuration() const override { return Duration; }
  int animationFreq() const override { return Frequency; }
  int GetStatus() const override { return Status; }
  int CardWidth() const override { return 40; }
  int CardHeight() const override { return 60; }
  TContainer* DeckPanel() const override { return Deck; }
  void SoundCardPickPlay() override { Log << u"pick"_s; }
  void SoundCardTurnPlay() override { Log << u"turn"_s; }
  void SoundCardThrewPlay() override { Log << u"threw"_s; }
  void SoundCardMovePlay() override { Log << u"move"_s; }
  IAnimationPlayer* myPlayer() const override { return Me; }
  int countPlayers() const override { return Players; }

  int Duration = 250;
  int Frequency = 5;
  int Status = 0;
  TContainer* Deck = nullptr;
  IAnimationPlayer* Me = nullptr;
  int Players = 0;
  QStringList Log;
};

// A game item: a panel that owns a picture shown at its top left.
class TFakeItem : public TPanel, public IAnimationItem {
public:
  TFakeItem(TContainer& aOwner, const QRect& aBounds, IAnimationGameData* aData, bool aCardItem = false)
      : TPanel(
          &aOwner, QString(), TPanelPlace{false, true, aBounds.x(), aBounds.y(), aBounds.width(), aBounds.height()}),
        fData(aData), fCardItem(aCardItem)
  {}
  IAnimationGameData* GameData() const override { return fData; }
  TBitMapImage* Picture() const override { return Image.get(); }
  std::unique_ptr<TBitMapImage> TakePicture() override { return std::move(Image); }
  QPoint PictureOffset() const override { return {}; }
  QSize PictureSize() const override { return Size; }
  void placeImage(const TBitMapImage& aImage) override { Size = QSize(aImage.Width(), aImage.Height()); }
  void setHidden(bool aValue) override { Hidden = aValue; }
  bool isHidden() const override { return Hidden; }
  TContainer* CardPanel() const override { return Panel; }
  bool IsCardItem() const override { return fCardItem; }

  // Gives the item a picture of that size and colour.
  void Show(int aWidth, int aHeight, quint32 aColor)
  {
    Image = picture(aWidth, aHeight, aColor);
    Size = QSize(aWidth, aHeight);
  }

  std::unique_ptr<TBitMapImage> Image;
  QSize Size;
  bool Hidden = false;
  TContainer* Panel = nullptr;

private:
  IAnimationGameData* fData;
  bool fCardItem;
};

class TFakeCardPanel : public TPanel, public IAnimationCardPanel {
public:
  TFakeCardPanel(TContainer& aOwner, const QRect& aBounds, int aViewMode)
      : TPanel(
          &aOwner, QString(), TPanelPlace{false, true, aBounds.x(), aBounds.y(), aBounds.width(), aBounds.height()}),
        fViewMode(aViewMode)
  {}
  int ViewMode() const override { return fViewMode; }

private:
  int fViewMode;
};

class TFakePlayer : public IAnimationPlayer {
public:
  explicit TFakePlayer(int aIndex) : fIndex(aIndex) {}
  int GetIndex() const override { return fIndex; }

private:
  int fIndex;
};

// A card: red face, blue back; its animated state and focus go to the data's log.
class TFakeCard : public TObject, public IAnimationCard {
public:
  explicit TFakeCard(TFakeGameData& aData, TControl* aControl = nullptr)
      : fData(aData), fControl(aControl), fFace(picture(40, 60, kRed)), fBack(picture(40, 60, kBlue))
  {}
  TControl* control() const override { return fControl; }
  IAnimationCardData* CardData() const override { return &fData; }
  void updateImage() override {}
  void setAnimated(bool aValue) override { fData.Log << (aValue ? u"animated"_s : u"shown"_s); }
  TBitMapImage* getImage() const override { return Defined ? fFace.get() : fBack.get(); }
  TBitMapImage* getBackImage() const override { return fBack.get(); }
  bool GetDefined() const override { return Defined; }
  void setFocus() override { fData.Log << u"focus"_s; }

  bool Defined = false;

private:
  TFakeGameData& fData;
  TControl* fControl;
  std::unique_ptr<TBitMapImage> fFace;
  std::unique_ptr<TBitMapImage> fBack;
};

class AnimationFixture : public testing::Test {
protected:
  AnimationFixture()
  {
    RegisterAnimationScripts(GetScriptGlobal());
    form->setVisible(true);
    form->setBounds(QRect(0, 0, 400, 300));
    board = std::make_unique<TPanel>(*form, u"board"_s, TPanelPlace{false, true, 0, 0, 400, 300});
  }
  ~AnimationFixture() override
  {
    board.reset();
    gAnimationCount = 0;
  }

  TVirtualMainLoop& loop() { return platform.mainLoop(); }
  TAnimationManager& manager() { return *static_cast<TAnimationManager*>(board->GetAnimationManager()); }

  template <class T, class... A> T& add(TContainer& aTo, A&&... aArgs)
  {
    return static_cast<T&>(*aTo.AddControl(std::make_unique<T>(aTo, std::forward<A>(aArgs)...)));
  }
  TFakeItem& item(TContainer& aTo, const QRect& aBounds, IAnimationGameData* aData = nullptr, bool aCardItem = false)
  {
    return add<TFakeItem>(aTo, aBounds, aData, aCardItem);
  }
  // The carrier's native bounds.
  static QRect boundsOf(const TAnimation& aAnimation) { return aAnimation.Carrier()->NativeBounds(); }
  int carriers() const
  {
    int count = 0;
    for (int i = 0; i < board->Count(); ++i)
      count += dynamic_cast<TAnimationCarrier*>(board->Children(i)) != nullptr;
    return count;
  }

  THeadlessGuiPlatform platform;
  std::unique_ptr<TNativeControl> form = platform.createNativeControl(TNativeKind::Form);
  std::unique_ptr<TPanel> board;
  TFakeGameData data;
};

} // namespace animation_fixture
