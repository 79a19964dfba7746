// TBorderPanel, one strip of coordinate labels beside a board panel's squares: row numbers
// down the left or right side, column letters along the top or bottom. The strip's flex
// direction, set by the board panel's layout, decides the order its labels run in, so that
// after the board is turned the numbers and letters still face the squares they name.
//
// Main thread only.
#pragma once

#include "cross_controls/forms/Panel.h"

class TBoardExPanel;

class TBorderPanel : public TPanel {
public:
  // The font size of a strip's labels.
  static constexpr int kLabelFontSize = 8;

  // A transparent strip in the flow of aOwner with aCount empty, centred labels "p1" ... "pN";
  // aLetters: column letters, else row numbers.
  TBorderPanel(TBoardExPanel* aOwner, qint32 aCount, bool aLetters);

  bool Letters() const { return fLetters; }

  // 1. The labels get their captions and bounds along the strip by its flex direction, and
  // each, once placed, goes to the board data's OnBorderItem (the label, its index, the
  // letters flag). 2. The strip itself is placed.
  void SetAbsoluteBounds(float aLeft, float aTop, float aWidth, float aHeight) override;

private:
  // The caption of label aIndex of aCount.
  QString labelCaption(qint32 aIndex, qint32 aCount) const;

  bool fLetters;
};
