// TPaintBox, an area a script paints itself: at every native paint, onPaint runs with the
// paint box as sender while Canvas, the paint box's own painter, is attached to the native
// canvas (sized as the control); outside onPaint the painter draws nothing. Placed at
// absolute bounds when the factory gives them all, else in the flow of its container.
//
// Decisions where the behaviour was open:
// - Canvas reads as a TPainter (the script drawing object) over the native canvas, since
//   scripts draw with painters only.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/leaves/PictureControl.h"
#include "media/Painter.h"

class TPaintBox : public TPictureControl {
public:
  // The construction steps, then: visibility aVisible; absolute bounds when aLeft >= 0,
  // aTop >= 0, aWidth >= 1 and aHeight >= 1, otherwise in the flow.
  TPaintBox(TObject* aOwner,
            const QString& aName,
            bool aVisible = true,
            int aLeft = -1,
            int aTop = -1,
            int aWidth = -1,
            int aHeight = -1);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addPaintBox).
  static void RegisterControlClass();

  TPainter* Canvas() { return &fPainter; }
  // Reads true; writes change nothing.
  bool GetFocusable() const override { return true; }
  void SetFocusable(bool) override {}
  // Paints again soon.
  void Invalidate();

  TNotifyEvent onPaint;

private:
  static TPaintBox* createForScript(TObject* aOwner, const QString& aName);
  void Paint(TNativePaintCanvas& aCanvas);

  TPainter fPainter;
};
