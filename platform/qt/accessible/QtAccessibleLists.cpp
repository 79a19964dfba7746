// The accessible interfaces of the list kinds: see QtAccessibleLists.h.
#include "platform/qt/accessible/QtAccessibleLists.h"

#include "platform/NativeLists.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/accessible/QtAccessibleChildren_p.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// What separates a row's cells in its name.
const QString kCellSeparator = u", "_s;

// One row of a list, as the list's interface reports it, made for one look of the row
// (TQtAccessibleItemList::child). It follows its row (a row inserted or deleted before it moves
// it along) and answers with the row as it is now, for as long as the row exists. While Qt's
// bridge answers the bus's state question about the row's current object, its role is a row's,
// so that the bridge leaves out the transient mark it puts on list items and screen readers
// keep what they read of it (QtAtSpiStateRelay.h); a superseded object keeps the mark, so that
// they keep nothing of what it answers from then on.
class TQtAccessibleListRow : public TQtAccessibleVirtualChild, public TQtAtSpiStateAnswer {
public:
  // `list`, the interface of `widget`, made the row and deletes it with itself
  // (TQtAccessibleChildren), so it outlives the row.
  TQtAccessibleListRow(const TQtAccessibleItemList* list, QWidget* widget, int index)
      : TQtAccessibleVirtualChild(widget), fList(list), fRow(rowAt(widget, index))
  {}

  // Where the row stands now; -1 once it is deleted.
  int index() const { return fRow.isValid() ? fRow.row() : -1; }
  // Whether `list` made it.
  bool madeBy(const TQtAccessibleItemList* list) const { return list == fList; }

  bool isValid() const override
  {
    const int at = index();
    return owner() && at >= 0 && at < owner()->rowCount();
  }
  QString text(QAccessible::Text t) const override
  {
    return t == QAccessible::Name && isValid() ? owner()->rowName(index()) : QString();
  }
  QRect rect() const override
  {
    if (!isValid())
      return {};
    const QRect local = owner()->rowRect(index());
    return QRect(fOwner->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override
  {
    return answeringState() && isValid() && owner()->currentRowObject(this, index()) ? QAccessible::Row
                                                                                     : QAccessible::ListItem;
  }
  QAccessible::State state() const override
  {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const TQtAccessibleItemList& list = *owner();
    const int at = index();
    state.selectable = true;
    state.selected = list.rowSelected(at);
    state.focusable = true;
    state.focused = fOwner->hasFocus() && list.currentRow() == at;
    state.invisible = !fOwner->isVisible();
    if (list.rowsCheckable()) {
      state.checkable = true;
      state.checked = list.rowChecked(at);
    }
    return state;
  }

private:
  // The model's row `index` of a list's item view (a list view's and a list box's widgets are).
  static QPersistentModelIndex rowAt(QWidget* widget, int index)
  {
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    return view && view->model() ? QPersistentModelIndex(view->model()->index(index, 0)) : QPersistentModelIndex();
  }

  // The list's interface while its widget lives. It is the one the widget's look-up would give:
  // a list's interface goes only with its widget or when dropped from Qt's registry, and either
  // way it deletes its rows first. Kept rather than looked up because Qt asks a row whether it
  // is valid before every question a screen reader puts to it.
  const TQtAccessibleItemList* owner() const { return fOwner ? fList : nullptr; }

  const TQtAccessibleItemList* const fList;
  // Follows the row as rows are inserted and deleted before it.
  const QPersistentModelIndex fRow;
};

} // namespace

TQtAccessibleItemList::TQtAccessibleItemList(QWidget* widget)
    : TQtAccessibleControl(widget), fRows(std::make_unique<TQtAccessibleChildren>())
{}

TQtAccessibleItemList::~TQtAccessibleItemList() = default;

QAccessible::Role TQtAccessibleItemList::role() const
{
  const QAccessible::Role own = TQtAccessibleControl::role();
  return own == QAccessible::Client ? QAccessible::List : own;
}

int TQtAccessibleItemList::childCount() const
{
  return control() ? rowCount() : 0;
}

QAccessibleInterface* TQtAccessibleItemList::child(int index) const
{
  if (index < 0 || index >= childCount())
    return nullptr;
  return fRows->at(
      index,
      rowLook(index),
      [&] { return new TQtAccessibleListRow(this, widget(), index); },
      [index](const QAccessibleInterface* made) {
        return static_cast<const TQtAccessibleListRow*>(made)->index() == index;
      });
}

QString TQtAccessibleItemList::rowLook(int index) const
{
  // The states, one letter each, then the name. The focus is part of it: Qt's bridge tells a
  // focus leaving a row to the object that had it, which is gone once the row looks otherwise.
  QString look;
  look += widget()->hasFocus() && currentRow() == index ? u'F' : u'f';
  look += rowSelected(index) ? u'S' : u's';
  look += rowsCheckable() ? (rowChecked(index) ? u'C' : u'c') : u'-';
  look += widget()->isVisible() ? u'V' : u'v';
  look += rowName(index);
  return look;
}

bool TQtAccessibleItemList::currentRowObject(const QAccessibleInterface* row, int index) const
{
  // Asked first, so that a row whose look changed gets its new object.
  child(index);
  return fRows->current(row, index);
}

int TQtAccessibleItemList::indexOfChild(const QAccessibleInterface* child) const
{
  // A superseded row's object too stands where its row stands.
  const auto* row = dynamic_cast<const TQtAccessibleListRow*>(child);
  return row && row->madeBy(this) && row->isValid() ? row->index() : -1;
}

QAccessibleInterface* TQtAccessibleItemList::focusChild() const
{
  const int current = control() && widget()->hasFocus() ? currentRow() : -1;
  return current >= 0 ? child(current) : nullptr;
}

// --- The list view ---

namespace {

const INativeListView* listViewOf(const QWidget* widget)
{
  return ::listViewOf(TQtNativeControl::of(widget));
}

const INativeListBox* listBoxOf(const QWidget* widget)
{
  return ::listBoxOf(TQtNativeControl::of(widget));
}

} // namespace

int TQtAccessibleListView::rowCount() const
{
  const INativeListView* list = listViewOf(widget());
  return list ? list->rowCount() : 0;
}

QString TQtAccessibleListView::rowName(int index) const
{
  const INativeListView* list = listViewOf(widget());
  return list ? list->cells(index).mid(0, list->columnCount()).join(kCellSeparator) : QString();
}

int TQtAccessibleListView::currentRow() const
{
  const INativeListView* list = listViewOf(widget());
  return list ? list->focusedRow() : -1;
}

bool TQtAccessibleListView::rowSelected(int index) const
{
  const INativeListView* list = listViewOf(widget());
  return list && list->isSelected(index);
}

bool TQtAccessibleListView::rowsCheckable() const
{
  const INativeListView* list = listViewOf(widget());
  return list && list->checkBoxes();
}

bool TQtAccessibleListView::rowChecked(int index) const
{
  const INativeListView* list = listViewOf(widget());
  return list && list->isChecked(index);
}

QRect TQtAccessibleListView::rowRect(int index) const
{
  const auto* tree = qobject_cast<const QTreeWidget*>(widget());
  if (!tree || index >= tree->topLevelItemCount())
    return {};
  const QRect inViewport = tree->visualItemRect(tree->topLevelItem(index));
  return QRect(tree->viewport()->mapTo(tree, inViewport.topLeft()), inViewport.size());
}

// --- The list box ---

int TQtAccessibleListBox::rowCount() const
{
  const INativeListBox* list = listBoxOf(widget());
  return list ? list->count() : 0;
}

QString TQtAccessibleListBox::rowName(int index) const
{
  const INativeListBox* list = listBoxOf(widget());
  return list ? list->item(index) : QString();
}

int TQtAccessibleListBox::currentRow() const
{
  const auto* view = qobject_cast<const QListWidget*>(widget());
  return view ? view->currentRow() : -1;
}

bool TQtAccessibleListBox::rowSelected(int index) const
{
  const INativeListBox* list = listBoxOf(widget());
  return list && list->isSelected(index);
}

QRect TQtAccessibleListBox::rowRect(int index) const
{
  const auto* view = qobject_cast<const QListWidget*>(widget());
  if (!view || index >= view->count())
    return {};
  const QRect inViewport = view->visualItemRect(view->item(index));
  return QRect(view->viewport()->mapTo(view, inViewport.topLeft()), inViewport.size());
}
