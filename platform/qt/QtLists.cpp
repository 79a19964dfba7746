// The list kinds over Qt Widgets: see QtLists.h.
#include "platform/qt/QtLists.h"

#include "platform/qt/accessible/QtAccessibleEvents.h"
#include "platform/qt/accessible/QtAccessibleLists.h"

#include <QAccessible>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// What a list view's row keeps beside its texts: how many cells it has once a rewrite left it
// fewer than its item's columns (Qt's items only grow), and the check state last reported.
constexpr int kCellsRole = Qt::UserRole;
constexpr int kCheckedRole = Qt::UserRole + 1;

// The rows a selection covers, once each, in ascending order.
QList<int> rowsOf(const QItemSelection& selection)
{
  QList<int> rows;
  for (const QItemSelectionRange& range : selection)
    for (int row = range.top(); row <= range.bottom(); ++row)
      rows.append(row);
  // std::unique drops equal neighbours only, so the sort comes first: ranges 3 to 4 and 1 to 3
  // collect 3, 4, 1, 2, 3 and end as 1, 2, 3, 4.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// Repainting stops at the first beginUpdate and resumes at the matching endUpdate.
void beginUpdates(QWidget& widget, int& depth)
{
  if (depth++ == 0)
    widget.setUpdatesEnabled(false);
}

void endUpdates(QWidget& widget, int& depth)
{
  // An end without a begin is ignored. Were the depth to drop to -1, the next begin would not find
  // 0 and would leave painting on.
  if (depth == 0)
    return;
  if (--depth == 0)
    widget.setUpdatesEnabled(true);
}

// A focus event on a row, numbered as the list's interface numbers its children.
void raiseRowFocus(QWidget* widget, int row)
{
  QAccessibleEvent focus(widget, QAccessible::Focus);
  focus.setChild(row);
  QAccessible::updateAccessibility(&focus);
}

// An item view whose viewport's mouse events go to its native control as the view's own.
template <class TBase> class TQtItemViewWidget : public TQtControlWidget<TBase> {
protected:
  // Qt delivers an item view's mouse events to its viewport, a child widget, so they are caught
  // here and not in the view's own event handler. The control gets Qt's handling as a callback;
  // other events, and all events once there is no control, go straight to Qt.
  bool viewportEvent(QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (TQtNativeControl* control = this->fControl) {
        const typename TQtWidgetLink::TDispatch dispatch(*this);
        return control->widgetEvent(event, [this](QEvent* e) { return TBase::viewportEvent(e); });
      }
      break;
    default: break;
    }
    return TBase::viewportEvent(event);
  }
};

class TQtTreeWidget : public TQtItemViewWidget<QTreeWidget> {
protected:
  // QTreeView's own versions add accessibility events that number the cells; the list's
  // interface numbers the rows.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
  {
    // QTreeView's skipped version would repaint the whole old and new rows, whose focus rectangle
    // spans all columns; the base class repaints just the two cells. Updating the viewport makes
    // up for that.
    viewport()->update();
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && QAccessible::isActive() && hasFocus())
      raiseRowFocus(this, current.row());
    // Comes last, since a handler run from here may free the control. The accessible focus event
    // above does not depend on the control's fence, so it is also raised for changes made inside
    // one.
    if (auto* list = static_cast<TQtListView*>(fControl))
      list->currentRowChanged(current.isValid() ? current.row() : -1);
  }
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
  {
    QAbstractItemView::selectionChanged(selected, deselected);
    if (auto* list = static_cast<TQtListView*>(fControl))
      list->selectionChanged(rowsOf(deselected), rowsOf(selected));
  }
};

class TQtListWidget : public TQtItemViewWidget<QListWidget> {
protected:
  bool viewportEvent(QEvent* event) override
  {
    auto* box = static_cast<TQtListBox*>(fControl);
    if (!box || event->type() != QEvent::MouseButtonPress)
      return TQtItemViewWidget::viewportEvent(event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Looked up before Qt and the handlers see the press, because they may change the items under
    // the mouse.
    const bool onItem = mouse->button() == Qt::LeftButton && itemAt(mouse->position().toPoint());
    // Tells afterwards whether the press already raised a click. A press on an unselected item
    // changes the selection, which raises one through userSelectionChanged; a press on the item
    // already selected in single mode changes nothing, and pressedOnItem raises it instead.
    const int before = box->clicksRaised();
    const bool handled = TQtItemViewWidget::viewportEvent(event);
    // A handler may have freed the control.
    if (onItem && fControl == box)
      box->pressedOnItem(before);
    return handled;
  }
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
  {
    QListWidget::selectionChanged(selected, deselected);
    if (auto* box = static_cast<TQtListBox*>(fControl))
      box->userSelectionChanged();
  }
};

std::unique_ptr<QWidget> createTreeWidget()
{
  auto tree = std::make_unique<TQtTreeWidget>();
  tree->setRootIsDecorated(false);
  tree->setItemsExpandable(false);
  tree->setUniformRowHeights(true);
  tree->setAllColumnsShowFocus(true);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A QTreeWidget starts with one column; without this the first addColumn would return 1 instead
  // of 0.
  tree->setColumnCount(0);
  // A stretched last section would take up the remaining width and override what setColumnWidth
  // gave that column.
  tree->header()->setStretchLastSection(false);
  tree->header()->setSectionsMovable(false);
  tree->header()->hide();
  return tree;
}

std::unique_ptr<QWidget> createListWidget()
{
  auto list = std::make_unique<TQtListWidget>();
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

} // namespace

// --- The list view ---

TQtListView::TQtListView(TSpeechOutput& speech) : TQtNativeControl(TNativeKind::ListView, createTreeWidget(), speech)
{
  dropEarlyAccessible();
  filterAccessibleEvents();
  QTreeWidget* view = &tree();
  // Qt emits this for changes of text, check state and the private roles alike;
  // TQtListView::itemChanged sorts out the check changes. The control is looked up through the
  // widget at each signal, as it may be gone by then.
  QObject::connect(view, &QTreeWidget::itemChanged, view, [view](QTreeWidgetItem* item, int) {
    if (auto* list = static_cast<TQtListView*>(of(view)))
      list->itemChanged(item);
  });
}

QTreeWidget& TQtListView::tree() const
{
  return *static_cast<QTreeWidget*>(widget());
}

// Gives nullptr for an index outside 0 to rowCount() - 1. Callers such as cells and setCells use
// the result directly, so their index must be in range.
QTreeWidgetItem* TQtListView::row(int index) const
{
  return tree().topLevelItem(index);
}

QAccessibleInterface* TQtListView::createAccessible()
{
  return new TQtAccessibleListView(widget());
}

// Runs a change whose Qt signals must not reach the program: selectionChanged, currentRowChanged
// and itemChanged return while the count is above zero. It is a count so that fences can nest.
// setSelected, setSelectedIndex, setFocusedRow and setChecked run without one, so those writes do
// raise events.
template <class F> void TQtListView::fenced(F&& change)
{
  ++fFences;
  change();
  --fFences;
}

int TQtListView::columnCount() const
{
  return tree().columnCount();
}

int TQtListView::addColumn(const QString& caption)
{
  QTreeWidget& view = tree();
  const int column = view.columnCount();
  view.setColumnCount(column + 1);
  view.headerItem()->setText(column, caption);
  return column;
}

QString TQtListView::columnCaption(int column) const
{
  return tree().headerItem()->text(column);
}

void TQtListView::setColumnCaption(int column, const QString& caption)
{
  tree().headerItem()->setText(column, caption);
}

int TQtListView::columnWidth(int column) const
{
  return tree().columnWidth(column);
}

void TQtListView::setColumnWidth(int column, int width)
{
  tree().setColumnWidth(column, width);
}

bool TQtListView::headerVisible() const
{
  // Asks for the header's own hidden flag; isVisible() would also be false while the list itself
  // is not shown.
  return !tree().header()->isHidden();
}

void TQtListView::setHeaderVisible(bool visible)
{
  tree().header()->setHidden(!visible);
}

int TQtListView::rowCount() const
{
  return tree().topLevelItemCount();
}

QStringList TQtListView::cells(int index) const
{
  const QTreeWidgetItem* item = row(index);
  QStringList texts;
  const QVariant cut = item->data(0, kCellsRole);
  const int count = cut.isValid() ? cut.toInt() : item->columnCount();
  for (int k = 0; k < count; ++k)
    texts.append(item->text(k));
  return texts;
}

void TQtListView::insertRow(int index, const QStringList& texts)
{
  fenced([&] {
    auto* item = new QTreeWidgetItem(texts);
    // Replaces Qt's default flags, which would let the user drag rows and tick them; a check box
    // is added only while the list has them.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (fCheckBoxes)
      setItemCheckable(*item, true);
    // The tree owns the item from here on. The index may run from 0 to rowCount(), the last of
    // which appends.
    tree().insertTopLevelItem(index, item);
  });
}

void TQtListView::setCells(int index, const QStringList& texts)
{
  fenced([&] {
    QTreeWidgetItem* item = row(index);
    const int columns = item->columnCount();
    // Runs over the longer of the old and new rows; value(k) gives an empty text past the end,
    // which blanks leftover cells. With three columns and the texts a and b, cell 2 is blanked and
    // kCellsRole keeps 2, so cells() returns two texts. A later rewrite with three texts removes
    // the mark.
    for (int k = 0; k < std::max(columns, int(texts.size())); ++k)
      item->setText(k, texts.value(k));
    item->setData(0, kCellsRole, texts.size() < columns ? QVariant(int(texts.size())) : QVariant());
  });
}

void TQtListView::deleteRow(int index)
{
  fenced([&] {
    QTreeWidget& view = tree();
    // Read before the row is taken out, because Qt then moves the current row and the comparison
    // would no longer tell.
    const bool wasCurrent = focusedRow() == index;
    delete view.takeTopLevelItem(index);
    // Qt moves the current row to a neighbour; the focus rectangle of a deleted row goes.
    if (wasCurrent)
      view.selectionModel()->clearCurrentIndex();
  });
}

void TQtListView::clear()
{
  fenced([&] { tree().clear(); });
}

bool TQtListView::multiSelect() const
{
  return tree().selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TQtListView::setMultiSelect(bool multi)
{
  QTreeWidget& view = tree();
  view.setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  if (multi)
    return;
  // One selected row at most from now on: the first keeps it.
  const int first = selectedIndex();
  // Not fenced, so each row dropped raises its deselection events, and the row count is read
  // afresh as handlers may change it. With rows 2, 5 and 7 selected, 2 stays and 5 and 7 are
  // deselected.
  for (int k = first + 1; first >= 0 && k < rowCount(); ++k)
    if (isSelected(k))
      setSelected(k, false);
}

// An item without a check state value shows no box, so switching off stores an empty variant. The
// last reported state is reset along with it, or the first tick might pass for no change. On an
// item already in the tree, call it inside a fence, as each setData signals a change.
void TQtListView::setItemCheckable(QTreeWidgetItem& item, bool on)
{
  item.setFlags(on ? item.flags() | Qt::ItemIsUserCheckable : item.flags() & ~Qt::ItemIsUserCheckable);
  item.setData(0, Qt::CheckStateRole, on ? QVariant(Qt::Unchecked) : QVariant());
  item.setData(0, kCheckedRole, false);
}

void TQtListView::setCheckBoxes(bool on)
{
  // Without this, switching on a second time would untick every row.
  if (on == fCheckBoxes)
    return;
  fCheckBoxes = on;
  fenced([&] {
    for (int k = 0; k < rowCount(); ++k)
      setItemCheckable(*row(k), on);
  });
}

// The selection model's, not the items' flags: QTreeWidget updates those after the view
// heard of the change.
bool TQtListView::isSelected(int index) const
{
  const QTreeWidget& view = tree();
  return view.selectionModel()->isSelected(view.model()->index(index, 0));
}

void TQtListView::setSelected(int index, bool selected)
{
  const QModelIndex at = tree().model()->index(index, 0);
  QItemSelectionModel::SelectionFlags command = selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
  // The selection model does not enforce the view's selection mode, so in single mode the other
  // rows are cleared here.
  if (selected && !multiSelect())
    command = QItemSelectionModel::ClearAndSelect;
  tree().selectionModel()->select(at, command | QItemSelectionModel::Rows);
}

bool TQtListView::isChecked(int index) const
{
  return fCheckBoxes && row(index)->checkState(0) == Qt::Checked;
}

void TQtListView::setChecked(int index, bool checked)
{
  // Not fenced: a changed state comes back through itemChanged and is reported like a tick by the
  // user.
  if (fCheckBoxes)
    row(index)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

int TQtListView::selectedIndex() const
{
  for (int k = 0; k < rowCount(); ++k)
    if (isSelected(k))
      return k;
  return -1;
}

void TQtListView::setSelectedIndex(int index)
{
  QItemSelectionModel& selection = *tree().selectionModel();
  // An index out of range clears the selection but leaves the focused row where it is; a valid one
  // moves both.
  if (index < 0 || index >= rowCount()) {
    selection.clearSelection();
    return;
  }
  selection.setCurrentIndex(tree().model()->index(index, 0),
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int TQtListView::focusedRow() const
{
  const QModelIndex current = tree().currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TQtListView::setFocusedRow(int index)
{
  QItemSelectionModel& selection = *tree().selectionModel();
  if (index < 0 || index >= rowCount())
    selection.clearCurrentIndex();
  else
    selection.setCurrentIndex(tree().model()->index(index, 0), QItemSelectionModel::NoUpdate);
}

void TQtListView::selectAll()
{
  if (multiSelect())
    tree().selectAll();
}

void TQtListView::clearSelection()
{
  tree().selectionModel()->clearSelection();
}

void TQtListView::beginUpdate()
{
  beginUpdates(tree(), fUpdateDepth);
}

void TQtListView::endUpdate()
{
  endUpdates(tree(), fUpdateDepth);
}

// Reports the rows that lost the selection first, then those that gained it. Moving from row 2 to
// row 5 raises onRowState and onRowSelect(false) for 2, then onRowState and onRowSelect(true) for
// 5. Handlers may change the list in between, so each row is checked again for being there and
// still in the reported state. A false result from raise ends the run without touching the control
// again.
void TQtListView::selectionChanged(const QList<int>& deselected, const QList<int>& selected)
{
  if (fFences > 0)
    return;
  const TListEvents events = listEvents();
  for (const int index : deselected)
    if (index < rowCount() && !isSelected(index))
      if (!raise(events.onRowState, index) || !raise(events.onRowSelect, index, false))
        return;
  for (const int index : selected)
    if (index < rowCount() && isSelected(index))
      if (!raise(events.onRowState, index) || !raise(events.onRowSelect, index, true))
        return;
}

void TQtListView::currentRowChanged(int index)
{
  if (fFences == 0 && index >= 0)
    raise(listEvents().onRowState, index);
}

void TQtListView::itemChanged(QTreeWidgetItem* item)
{
  if (fFences > 0 || !fCheckBoxes)
    return;
  // A tick finds Checked here and false in kCheckedRole, so it is reported; after a change of text
  // the two agree.
  const bool checked = item->checkState(0) == Qt::Checked;
  if (item->data(0, kCheckedRole).toBool() == checked)
    return; // a change of its texts
  // Recorded before the handlers run, so that one which sets the box back is compared with the new
  // state. The fence is needed because this write signals itemChanged again.
  fenced([&] { item->setData(0, kCheckedRole, checked); });
  // Taken before the first handler, which may delete the row; the item is not used after that.
  const int index = tree().indexOfTopLevelItem(item);
  const TListEvents events = listEvents();
  if (raise(events.onRowState, index))
    raise(events.onRowCheck, index);
}

void TQtListView::raiseAccEvent(TAccEvent event)
{
  // The focus belongs to the current row where there is one, so a screen reader reads the row and
  // not just the list.
  const int current = focusedRow();
  if (event != TAccEvent::Focus || current < 0) {
    TQtNativeControl::raiseAccEvent(event);
    return;
  }
  raiseRowFocus(widget(), current);
}

// --- The list box ---

TQtListBox::TQtListBox(TSpeechOutput& speech) : TQtNativeControl(TNativeKind::ListBox, createListWidget(), speech)
{
  dropEarlyAccessible();
  filterAccessibleEvents();
}

QListWidget& TQtListBox::list() const
{
  return *static_cast<QListWidget*>(widget());
}

QAccessibleInterface* TQtListBox::createAccessible()
{
  return new TQtAccessibleListBox(widget());
}

// The methods here that write the selection or add and remove items run in this fence, so they
// raise no onClick. That differs from the list view, whose selection setters raise events.
template <class F> void TQtListBox::fenced(F&& change)
{
  ++fFences;
  change();
  --fFences;
}

int TQtListBox::count() const
{
  return list().count();
}

QString TQtListBox::item(int index) const
{
  return list().item(index)->text();
}

void TQtListBox::setItem(int index, const QString& text)
{
  list().item(index)->setText(text);
}

int TQtListBox::addItem(const QString& text)
{
  fenced([&] { list().addItem(text); });
  return count() - 1;
}

void TQtListBox::deleteItem(int index)
{
  // takeItem hands the item over to the caller, so it has to be deleted here.
  fenced([&] { delete list().takeItem(index); });
}

void TQtListBox::clear()
{
  fenced([&] { list().clear(); });
}

int TQtListBox::itemIndex() const
{
  const QListWidget& view = list();
  // In the multiple modes the index is the focused row, selected or not. In single mode it is the
  // selected row, and -1 with none selected even if a row has the focus.
  if (view.selectionMode() != QAbstractItemView::SingleSelection)
    return view.currentRow();
  const QList<QListWidgetItem*> chosen = view.selectedItems();
  return chosen.isEmpty() ? -1 : view.row(chosen.first());
}

void TQtListBox::setItemIndex(int index)
{
  fenced([&] {
    QListWidget& view = list();
    QItemSelectionModel& selection = *view.selectionModel();
    const QModelIndex at = view.model()->index(index, 0);
    if (view.selectionMode() != QAbstractItemView::SingleSelection) {
      // Moves the focus only; the selection of the multiple modes stays as it is.
      selection.setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    } else if (index < 0) {
      selection.clearSelection();
      selection.clearCurrentIndex();
    } else {
      selection.setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    }
  });
}

bool TQtListBox::isSelected(int index) const
{
  return list().item(index)->isSelected();
}

void TQtListBox::setSelected(int index, bool selected)
{
  if (list().selectionMode() == QAbstractItemView::SingleSelection) {
    // Goes through setItemIndex so that the current row moves along with the selection.
    setItemIndex(selected ? index : -1);
    return;
  }
  fenced([&] { list().item(index)->setSelected(selected); });
}

TNativeListSelection TQtListBox::selection() const
{
  switch (list().selectionMode()) {
  case QAbstractItemView::MultiSelection: return TNativeListSelection::Multiple;
  case QAbstractItemView::ExtendedSelection: return TNativeListSelection::Extended;
  default: return TNativeListSelection::Single;
  }
}

void TQtListBox::setSelection(TNativeListSelection selection)
{
  fenced([&] {
    QListWidget& view = list();
    switch (selection) {
    case TNativeListSelection::Single: {
      // Read before the mode changes and the selection is cleared. The focused row survives if it
      // is selected: with 1 and 3 selected, focus on 3 keeps 3, while focus on 2 keeps none.
      const int kept = view.currentRow() >= 0 && view.currentItem()->isSelected() ? view.currentRow() : -1;
      view.setSelectionMode(QAbstractItemView::SingleSelection);
      view.clearSelection();
      if (kept >= 0)
        view.item(kept)->setSelected(true);
      return;
    }
    case TNativeListSelection::Multiple: view.setSelectionMode(QAbstractItemView::MultiSelection); return;
    case TNativeListSelection::Extended: view.setSelectionMode(QAbstractItemView::ExtendedSelection); return;
    }
  });
}

void TQtListBox::setColumns(int columns)
{
  fColumns = columns;
  QListWidget& view = list();
  view.setFlow(QListView::TopToBottom);
  // Above zero, items run down and wrap into a further column at the bottom edge, and Adjust lays
  // them out again on each resize. At zero there is one scrolling column.
  view.setWrapping(columns > 0);
  view.setResizeMode(columns > 0 ? QListView::Adjust : QListView::Fixed);
}

void TQtListBox::selectAll()
{
  if (selection() != TNativeListSelection::Single)
    fenced([&] { list().selectAll(); });
}

void TQtListBox::clearSelection()
{
  fenced([&] { list().clearSelection(); });
}

void TQtListBox::beginUpdate()
{
  beginUpdates(list(), fUpdateDepth);
}

void TQtListBox::endUpdate()
{
  endUpdates(list(), fUpdateDepth);
}

void TQtListBox::userSelectionChanged()
{
  if (fFences > 0)
    return;
  // Counted before the handler runs: pressedOnItem relies on it, and the handler may free the
  // control, so nothing may follow the raise.
  ++fClicksRaised;
  raise(events().onClick);
}

bool TQtListBox::pressedOnItem(int clicksBefore)
{
  // With 4 clicks counted before the press, a count of 5 means the selection change has raised the
  // click already; a count still at 4 means it is raised here.
  if (fClicksRaised != clicksBefore)
    return true;
  ++fClicksRaised;
  return raise(events().onClick);
}

void TQtListBox::raiseAccEvent(TAccEvent event)
{
  const int current = list().currentRow();
  if (event != TAccEvent::Focus || current < 0) {
    TQtNativeControl::raiseAccEvent(event);
    return;
  }
  raiseRowFocus(widget(), current);
}
