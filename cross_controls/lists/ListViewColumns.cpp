// TListView's columns: their captions and header, their layout nodes and the widths the
// layout gives them.
#include "cross_controls/lists/ListView.h"

#include "core/VariantConvert.h"
#include "cross_controls/base/ControlThread_p.h"
#include "platform/NativeLists.h"
#include "scripter/ListError.h"

#include <cmath>

namespace {

// A column's layout node as every column starts: in the flow of the list's row of columns,
// stretched to its height, growing to an equal share of its width.
std::unique_ptr<TFlexBox> newColumnNode()
{
  // The pointer stays in a unique_ptr until AddColumnNode hands it on, so the node cannot leak
  // while its properties are being set.
  auto node = std::make_unique<TFlexBox>();
  node->SetPositionType(TPositionType::Relative);
  node->SetFlexDirection(TFlexDirection::Row);
  node->SetAlignSelf(TAlign::Stretch);
  node->SetJustifyContent(TJustify::SpaceEvenly);
  // Shares are relative to the sibling columns: with factors 1, 1 and 2, the last column takes
  // half of the free width.
  node->SetFlexGrow(1);
  return node;
}

// An unset limit and a limit of 0 both read as 0, so a caller cannot tell them apart; 120.9 reads
// as 120.
qint32 truncatedLimit(const TValue& aValue)
{
  return aValue.FUnits == TUnit::Undefined || aValue.FUnits == TUnit::Auto ? 0 : qint32(std::trunc(aValue.FValue));
}

} // namespace

void TListView::AddColumnNode()
{
  // After release() nothing here frees the node; it is left to the list's node.
  FlexBox()->Add(newColumnNode().release());
}

bool TListView::ApplyLayout()
{
  // When the base reports false, the native columns keep the widths they had.
  if (!TLeafControl::ApplyLayout())
    return false;
  INativeListView& list = NativeListView();
  // Native column k is matched with child k purely by position, and the loop stops at the shorter
  // of the two. A layout width of 133.7 becomes 133, so rounding never makes the columns wider
  // together than their nodes.
  for (qint32 column = 0; column < list.columnCount() && column < FlexBox()->ChildCount(); ++column)
    list.setColumnWidth(column, int(std::trunc(FlexBox()->GetChild(column)->LayoutWidth())));
  return true;
}

void TListView::SetColumns(const QList<TVariant>& aValues)
{
  assertControlThread();
  if (aValues.isEmpty())
    return;
  INativeListView& list = NativeListView();
  // Column 0 exists since construction, so it is renamed while the other values append columns:
  // three values give three columns, and a second call with three values would give five.
  list.setColumnCaption(0, LangCaption(varToStr(aValues.first())));
  for (qsizetype k = 1; k < aValues.size(); ++k) {
    const QString text = varToStr(aValues[k]);
    AddColumn(text.isEmpty() ? QString() : LangCaption(text));
  }
  // Only the first caption counts: an empty first caption hides the header even if later columns
  // have text.
  list.setHeaderVisible(!list.columnCaption(0).isEmpty());
}

qint32 TListView::AddColumn(const QString& aCaption)
{
  assertControlThread();
  // The node is added right after the native column, so the returned index addresses both.
  const qint32 column = NativeListView().addColumn(aCaption);
  AddColumnNode();
  return column;
}

TFlexBox& TListView::ColumnNode(qint32 aColumn) const
{
  // The bound is the number of layout nodes, which the column getters and setters index, not the
  // native column count.
  if (aColumn < 0 || aColumn >= FlexBox()->ChildCount())
    EListError::IndexError(aColumn);
  return *FlexBox()->GetChild(aColumn);
}

float TListView::ColumnFlexGrow(qint32 aColumn) const
{
  return ColumnNode(aColumn).FlexGrow();
}

void TListView::SetColumnFlexGrow(qint32 aColumn, float aValue)
{
  assertControlThread();
  ColumnNode(aColumn).SetFlexGrow(aValue);
}

qint32 TListView::ColumnMinWidth(qint32 aColumn) const
{
  return truncatedLimit(ColumnNode(aColumn).MinWidth());
}

void TListView::SetColumnMinWidth(qint32 aColumn, qint32 aValue)
{
  assertControlThread();
  ColumnNode(aColumn).SetMinWidth(TValue(float(aValue)));
}

qint32 TListView::ColumnMaxWidth(qint32 aColumn) const
{
  return truncatedLimit(ColumnNode(aColumn).MaxWidth());
}

void TListView::SetColumnMaxWidth(qint32 aColumn, qint32 aValue)
{
  assertControlThread();
  ColumnNode(aColumn).SetMaxWidth(TValue(float(aValue)));
}
