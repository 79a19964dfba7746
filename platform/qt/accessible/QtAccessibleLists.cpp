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

namespace {

// Keeps what screen readers kept of the list's rows up to date as the list changes:
// - has the rows reviewed after each change of what a row's look holds (its cells and check,
//   the rows, the selection, whether the list shows), so that readers learn at once that what
//   they kept of a row is out of date; asked for the row, they get a new object
//   (TQtAccessibleItemList::child);
// - tells the focus leaving a row to the row's object. Qt's bridge tells it only to the object
//   of the row's focus event, and a reader may have kept another object of the row as focused:
//   one made after that event, when the row's look changed while it had the focus.
class TQtRowWatch : public QObject {
public:
  TQtRowWatch(const TQtAccessibleItemList& list, QWidget* widget)
      : fList(list), fView(qobject_cast<QAbstractItemView*>(widget))
  {
    if (!fView || !fView->model() || !fView->selectionModel())
      return;
    const auto review = [this] { fList.reviewRows(); };
    QAbstractItemModel* model = fView->model();
    // A change of some rows' data or selection reviews those rows alone: a list refreshed row by
    // row while a reader has every row's object costs one look a change, not one a row.
    connect(model,
            &QAbstractItemModel::dataChanged,
            this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
              fList.reviewRows(topLeft.row(), bottomRight.row());
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, review);
    connect(model, &QAbstractItemModel::rowsRemoved, this, review);
    connect(model, &QAbstractItemModel::rowsMoved, this, review);
    connect(model, &QAbstractItemModel::modelReset, this, review);
    connect(model, &QAbstractItemModel::layoutChanged, this, review);
    connect(fView->selectionModel(),
            &QItemSelectionModel::selectionChanged,
            this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
              for (const QItemSelection* rows : {&selected, &deselected})
                for (const QItemSelectionRange& range : *rows)
                  fList.reviewRows(range.top(), range.bottom());
            });
    connect(fView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { focusMayHaveMoved(); });
    fView->installEventFilter(this);
    // Made with the first row's object: which object a focus event named before is not known
    // (at worst the bridge and the watch both tell the focus leaving it).
    fFocused = focusedRow();
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide: fList.reviewRows(); break;
    // The widget that has the focus is already the new one as these arrive.
    case QEvent::FocusIn:
    case QEvent::FocusOut: focusMayHaveMoved(); break;
    default: break;
    }
    return false;
  }

private:
  // The row that has the focus now; none when the list has not.
  QPersistentModelIndex focusedRow() const
  {
    const int row = fList.hasRowFocus() ? fList.currentRow() : -1;
    return row >= 0 ? QPersistentModelIndex(fView->model()->index(row, 0)) : QPersistentModelIndex();
  }
  void focusMayHaveMoved()
  {
    const QPersistentModelIndex now = focusedRow();
    if (now == fFocused)
      return;
    if (fFocused.isValid())
      fList.tellFocusLeft(fFocused.row(), fFocusedObject);
    fFocused = now;
    // The row's object now is the one its focus event names (the event came just before, or
    // comes next and finds it: the focus is no part of a row's look).
    fFocusedObject = now.isValid() ? fList.rowObject(now.row()) : 0;
  }

  const TQtAccessibleItemList& fList;
  QAbstractItemView* const fView;
  // The row that had the focus when last looked, and its object then, which Qt's bridge tells
  // the focus leaving.
  QPersistentModelIndex fFocused;
  QAccessible::Id fFocusedObject = 0;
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
  // Watched from the first row's object on: the rows' objects are what the watch keeps up to date.
  if (!fRowWatch)
    fRowWatch = std::make_unique<TQtRowWatch>(*this, widget());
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
  // The states, one letter each, then the name. The focus is not part of it: Qt's bridge tells
  // each focus change of a row to readers (the row that takes the focus and the one that had
  // it), and a row superseded as the focus leaves it is one more object a reader has to ask
  // about again as it leaves the row.
  QString look;
  look += rowSelected(index) ? u'S' : u's';
  look += rowsCheckable() ? (rowChecked(index) ? u'C' : u'c') : u'-';
  look += widget()->isVisible() ? u'V' : u'v';
  look += rowName(index);
  return look;
}

void TQtAccessibleItemList::reviewRows(int first, int last) const
{
  // Nothing while the control is being freed: its widget may be half gone.
  if (!control())
    return;
  fRows->review([this](int index) { return rowLook(index); },
                [](const QAccessibleInterface* made, int index) {
                  return static_cast<const TQtAccessibleListRow*>(made)->index() == index;
                },
                first,
                last);
}

bool TQtAccessibleItemList::hasRowFocus() const
{
  return control() && widget()->hasFocus();
}

QAccessible::Id TQtAccessibleItemList::rowObject(int index) const
{
  QAccessibleInterface* row = child(index);
  return row ? QAccessible::uniqueId(row) : 0;
}

void TQtAccessibleItemList::tellFocusLeft(int index, QAccessible::Id told) const
{
  const QAccessible::Id id = fRows->madeAt(index);
  if (id && id != told)
    tellScreenReadersState(id, QStringLiteral("focused"), false);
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
