// TBorderPanel: the labels of a strip and their placement (BorderPanel.h).
#include "games/boards/BorderPanel.h"

#include "core/ObjectValue.h"
#include "cross_controls/leaves/Label.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardExPanel.h"
#include "platform/NativeLabel.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// The letter of column 0.
constexpr char16_t kFirstLetter = u'A';

} // namespace

TBorderPanel::TBorderPanel(TBoardExPanel* aOwner, qint32 aCount, bool aLetters)
    : TPanel(aOwner, QString(), TPanelPlace{true, true, -1, -1, -1, -1}), fLetters(aLetters)
{
  // Labels are added in index order, and SetAbsoluteBounds relies on that: child i gets caption i
  // and the i-th place.
  for (qint32 i = 0; i < aCount; ++i) {
    auto* label =
        static_cast<TLabel*>(AddControl(std::make_unique<TLabel>(this, u"p"_s + QString::number(i + 1), false)));
    label->SetCaption(QString());
    label->SetfontSize(kLabelFontSize);
    label->NativeLabel().setAlignment(TNativeTextAlign::Center);
  }
}

QString TBorderPanel::labelCaption(qint32 aIndex, qint32 aCount) const
{
  // Letters count up and numbers count down: of 8 labels, index 0 reads "A" or "8" and index 7
  // reads "H" or "1".
  return fLetters ? QString(QChar(char16_t(kFirstLetter + aIndex))) : QString::number(aCount - aIndex);
}

void TBorderPanel::SetAbsoluteBounds(float aLeft, float aTop, float aWidth, float aHeight)
{
  // 1.
  const qint32 n = Count();
  // A null panel, board or data leaves f null; the labels are still captioned and placed.
  const auto* panel = dynamic_cast<const TBoardExPanel*>(Owner());
  const TBoardExDataItem* board = panel ? panel->Board() : nullptr;
  const TBoardExData* data = board ? board->BoardOwner() : nullptr;
  TScriptFunc* f = data ? data->OnBorderItem.Func() : nullptr;
  const TFlexDirection direction = FlexDirection();
  const bool column = direction == TFlexDirection::Column || direction == TFlexDirection::ColumnReverse;
  const bool reverse = direction == TFlexDirection::ColumnReverse || direction == TFlexDirection::RowReverse;
  // A column strip 400 high with 8 labels gives each 50; the test on n avoids dividing by zero.
  const double step = n > 0 ? (column ? double(aHeight) : double(aWidth)) / n : 0.0;
  // Each pass sets the default caption again before the handler runs, so a handler's own text
  // lasts only until the next pass.
  for (qint32 i = 0; i < n; ++i) {
    auto* label = dynamic_cast<TLabel*>(Children(i));
    if (!label)
      continue;
    // 2. and 3.
    label->SetCaption(labelCaption(i, n));
    // A reversed strip starts at the far end: with height 400 and step 50, label 0 lands at 350
    // and label 7 at 0.
    const double along = reverse ? (column ? aHeight : aWidth) - (i + 1) * step : i * step;
    if (column)
      label->SetAbsoluteBounds(0.0f, float(along), aWidth, float(step));
    else
      label->SetAbsoluteBounds(float(along), 0.0f, float(step), aHeight);
    // 4.
    if (f && f->Owner)
      f->Owner->RunFunction(f, {VarFromObject(label), TVariant(i), TVariant(fLetters)});
  }
  // 5.
  TPanel::SetAbsoluteBounds(aLeft, aTop, aWidth, aHeight);
}
