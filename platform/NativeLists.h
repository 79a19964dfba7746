// What the list kinds add to a native control: the report-style list view (kind ListView) and
// the list box (kind ListBox). Both backends implement each view beside their native control
// of that kind.
//
// A list view shows rows of text cells under columns (one column and no header at first),
// selects whole rows, never edits a caption in place, and has three selection settings:
// multiple selection, and check boxes in front of each row. Its row notifications come for the
// user's changes and for the program's alike, as a Windows list view sends them, and only for
// a state that really changed, in this order within one change: each row that lost its
// selection (the row's state, then its selection), each row that gained it, each row whose
// check box changed (the state, then the check), and last the state of the row that became
// the focused row, when it did. Inserting, deleting and rewriting rows raise none. The native
// click comes at the release of a left click inside the list, before mouse-up; a click on a
// row's check box toggles it (with its notifications) before that click.
//
// A list box shows one text per item, with single, multiple (each click or Space toggles an
// item) or extended (ranges with Shift and Ctrl) selection, and its items in wrapped columns
// when it has a number of columns. Its native click comes at every change of the selection the
// user makes, keyboard included, and at each left mouse press on an item, even one that
// changes nothing; the program's writes raise none.
//
// Callers pass indexes inside the list unless a method says otherwise.
//
// Main thread only.
#pragma once

#include "platform/NativeControl.h"

#include <QStringList>

#include <functional>

class INativeListView {
public:
  // The row notifications (each may be empty).
  struct TListEvents {
    // Any state of the row changed: its selection, its focus or its check box.
    std::function<void(int row)> onRowState;
    std::function<void(int row, bool selected)> onRowSelect;
    std::function<void(int row)> onRowCheck;
  };

  virtual ~INativeListView() = default;
  TListEvents& listEvents() { return fListEvents; }

  // --- Columns ---
  virtual int columnCount() const = 0;
  // Appends a column; its index.
  virtual int addColumn(const QString& caption) = 0;
  virtual QString columnCaption(int column) const = 0;
  virtual void setColumnCaption(int column, const QString& caption) = 0;
  // In pixels.
  virtual int columnWidth(int column) const = 0;
  virtual void setColumnWidth(int column, int width) = 0;
  virtual bool headerVisible() const = 0;
  virtual void setHeaderVisible(bool visible) = 0;

  // --- Rows ---
  virtual int rowCount() const = 0;
  // A row's cells in column order: its caption first, then its further cells (a row may have
  // fewer or more cells than there are columns; only those under a column show).
  virtual QStringList cells(int row) const = 0;
  // Inserts a row at `row` (0 .. rowCount()) with these cells (at least the caption); unselected,
  // unchecked.
  virtual void insertRow(int row, const QStringList& cells) = 0;
  // Replaces the row's cells; its states stay.
  virtual void setCells(int row, const QStringList& cells) = 0;
  virtual void deleteRow(int row) = 0;
  virtual void clear() = 0;

  // --- Selection ---
  virtual bool multiSelect() const = 0;
  virtual void setMultiSelect(bool multi) = 0;
  virtual bool checkBoxes() const = 0;
  // Turning them off unchecks every row, silently.
  virtual void setCheckBoxes(bool on) = 0;
  virtual bool isSelected(int row) const = 0;
  // Without multiple selection, selecting a row unselects the others.
  virtual void setSelected(int row, bool selected) = 0;
  virtual bool isChecked(int row) const = 0;
  virtual void setChecked(int row, bool checked) = 0;
  // The first selected row; -1 when none.
  virtual int selectedIndex() const = 0;
  // Unselects every row, then selects `row` and makes it the focused row; any index outside
  // the rows (-1) leaves none selected.
  virtual void setSelectedIndex(int row) = 0;
  // The row with the focus rectangle; -1 when none.
  virtual int focusedRow() const = 0;
  virtual void setFocusedRow(int row) = 0;
  // Selecting every row needs multiple selection (nothing without it).
  virtual void selectAll() = 0;
  virtual void clearSelection() = 0;

  // The list is not redrawn between the first beginUpdate and the matching endUpdate (pairs
  // nest; an endUpdate without its beginUpdate does nothing).
  virtual void beginUpdate() = 0;
  virtual void endUpdate() = 0;

private:
  TListEvents fListEvents;
};

// How a list box selects (the script's select modes map onto it one to one).
enum class TNativeListSelection { Single, Multiple, Extended };

class INativeListBox {
public:
  virtual ~INativeListBox() = default;
  virtual int count() const = 0;
  virtual QString item(int index) const = 0;
  virtual void setItem(int index, const QString& text) = 0;
  // Appends a text; its index.
  virtual int addItem(const QString& text) = 0;
  virtual void deleteItem(int index) = 0;
  virtual void clear() = 0;
  // The current item: the selected one with single selection, the item with the focus
  // rectangle otherwise; -1 when none.
  virtual int itemIndex() const = 0;
  // Makes `index` the current item, and with single selection the only selected one; -1
  // leaves none (and with single selection none selected).
  virtual void setItemIndex(int index) = 0;
  virtual bool isSelected(int index) const = 0;
  virtual void setSelected(int index, bool selected) = 0;
  virtual TNativeListSelection selection() const = 0;
  virtual void setSelection(TNativeListSelection selection) = 0;
  // Columns the items wrap into; 0: one column that scrolls vertically.
  virtual int columns() const = 0;
  virtual void setColumns(int columns) = 0;
  // Selecting every item needs multiple or extended selection (nothing without it).
  virtual void selectAll() = 0;
  virtual void clearSelection() = 0;
  // Pairs nest, as the list view's.
  virtual void beginUpdate() = 0;
  virtual void endUpdate() = 0;
};

// The view a native control is; nullptr for every other kind and for nullptr.
INativeListView* listViewOf(TNativeControl* control);
const INativeListView* listViewOf(const TNativeControl* control);
INativeListBox* listBoxOf(TNativeControl* control);
const INativeListBox* listBoxOf(const TNativeControl* control);
