// The panel an animation moves: see AnimationCarrier.h.
#include "media/AnimationCarrier.h"

#include "media/BitMapImage.h"
#include "platform/NativeCanvas.h"
#include "platform/NativeHostWindow.h"

#include <memory>

TAnimationCarrier& TAnimationCarrier::AddTo(TContainer& aOwner, const QRect& aBounds)
{
  return static_cast<TAnimationCarrier&>(*aOwner.AddControl(std::make_unique<TAnimationCarrier>(aOwner, aBounds)));
}

TAnimationCarrier::TAnimationCarrier(TContainer& aOwner, const QRect& aBounds)
    : TPanel(&aOwner, QString(), TPanelPlace{true, false, -1, -1, -1, -1})
{
  // Absolute even at a size of 0 (a card that starts as a line), so it never takes room.
  SetAbsoluteBounds(float(aBounds.left()), float(aBounds.top()), float(aBounds.width()), float(aBounds.height()));
  HostWindow().onPaint = [this](TNativeCanvas& canvas, const QRect& client) {
    if (fPicture && fPicture->Obj())
      canvas.stretchPicture(*fPicture->Obj(), client);
  };
}

void TAnimationCarrier::SetPicture(TBitMapImage* aPicture)
{
  if (aPicture == fPicture)
    return;
  fPicture = aPicture;
  HostWindow().repaint();
}
