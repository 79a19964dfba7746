// TAnimationCarrier, the panel an animation moves in place of the card or piece it carries: an
// unnamed child of the animating container, placed absolutely (it never takes room in the
// flow), that shows its parent's background and stretches one picture over its whole area, so
// the board shows through around the piece.
//
// Main thread only.
#pragma once

#include "cross_controls/forms/Panel.h"

#include <QRect>

class TBitMapImage;

class TAnimationCarrier : public TPanel {
public:
  // Hidden, at bounds inside aOwner, which lists it last.
  static TAnimationCarrier& AddTo(TContainer& aOwner, const QRect& aBounds);

  TAnimationCarrier(TContainer& aOwner, const QRect& aBounds);

  // The picture it draws (nullptr: nothing); the caller keeps it alive while it is set. A
  // new picture repaints the carrier.
  void SetPicture(TBitMapImage* aPicture);
  TBitMapImage* Picture() const { return fPicture; }
  QRect NativeBounds() const { return Obj()->bounds(); }
  // Only the native bounds change: the layout keeps the carrier where it was made.
  void MoveTo(const QRect& aBounds) { Obj()->setBounds(aBounds); }

private:
  TBitMapImage* fPicture = nullptr;
};
