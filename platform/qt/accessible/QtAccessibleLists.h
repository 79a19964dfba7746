// The accessible interfaces of the list kinds, over the one of every native control (the
// record's name, description and role as there): a list whose children are its rows, each a
// list item.
// - A list view's row is named by its cells under the columns, joined with ", " in column
//   order; it is selected, focused (the current row while the list has the focus) and, with
//   check boxes, checkable and checked as the row is.
// - A list box's item is named by its text, selected and focused the same way.
// Children are numbered by row from 0, as the lists number the rows in their focus events.
// A row's interface is made for one look of the row: its name, whether it is selected and
// checked, and whether the list is shown (its focus Qt's bridge tells as it moves). Screen
// readers keep what they read of a row (its states carry no transient mark,
// QtAtSpiStateRelay.h), so a row asked for with a new look (an event of it, its list's
// children, a question to its old interface) gets a new interface, of which they know nothing
// yet. The old interface stays valid, follows its row and answers with the row as it is now,
// for as long as the row exists; from then on it reports itself transient, so that readers
// keep nothing of it. The list tells them as soon as a row's look changes (reviewRows, after
// each change of the list's rows, selection or visibility): the old interface's state set
// gains the transient mark on the bus (tellScreenReadersState), so a reader that kept its
// old look drops it and asks again; no screen reader presents that change.
// Why it is not told gone instead (children-changed "remove" from the list, or "defunct" on
// it): a reader re-reads the object it holds after a key (Orca's "where am I" reads its focus
// after Space checks the row), and Orca keeps its focus on a removed object all the same, so
// the question would meet an invalid object. Why no name, selection or check event on the row
// instead: Orca presents those of its focus, so the user would hear changes the program does
// not tell.
//
// Main thread only.
#pragma once

#include "platform/qt/accessible/QtAccessibleControl.h"

#include <QObject>

#include <limits>
#include <memory>

class TQtAccessibleChildren;

class TQtAccessibleItemList : public TQtAccessibleControl {
public:
  explicit TQtAccessibleItemList(QWidget* widget);
  ~TQtAccessibleItemList() override;

  QAccessible::Role role() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* focusChild() const override;

  // What a row's interface reports of row `index`.
  virtual int rowCount() const = 0;
  virtual QString rowName(int index) const = 0;
  virtual int currentRow() const = 0;
  virtual bool rowSelected(int index) const = 0;
  // Whether rows have check boxes, and whether this one is checked.
  virtual bool rowsCheckable() const { return false; }
  virtual bool rowChecked(int) const { return false; }
  // In the list's coordinates.
  virtual QRect rowRect(int index) const = 0;

  // Whether `row` is the interface made for row `index` in the row's look now (not superseded).
  bool currentRowObject(const QAccessibleInterface* row, int index) const;
  // Supersedes the interface of each row whose look changed since it was made (see above).
  // Rows first to last alone when given.
  void reviewRows(int first = 0, int last = std::numeric_limits<int>::max()) const;
  // Whether the list has the focus, its current row with it.
  bool hasRowFocus() const;
  // The interface of row `index` (made when there is none); 0 when there is no such row.
  QAccessible::Id rowObject(int index) const;
  // Tells screen readers that row `index`'s interface, when one was made, lost the focus, unless
  // it is `told`, the one Qt's bridge tells.
  void tellFocusLeft(int index, QAccessible::Id told) const;

private:
  // What the interface of row `index` stands for (see above), as one text.
  QString rowLook(int index) const;
  // The rows' interfaces made so far.
  const std::unique_ptr<TQtAccessibleChildren> fRows;
  // Keeps what screen readers kept of the rows up to date (QtAccessibleLists.cpp); made with
  // the first row's interface.
  mutable std::unique_ptr<QObject> fRowWatch;
};

class TQtAccessibleListView : public TQtAccessibleItemList {
public:
  using TQtAccessibleItemList::TQtAccessibleItemList;
  int rowCount() const override;
  QString rowName(int index) const override;
  int currentRow() const override;
  bool rowSelected(int index) const override;
  bool rowsCheckable() const override;
  bool rowChecked(int index) const override;
  QRect rowRect(int index) const override;
};

class TQtAccessibleListBox : public TQtAccessibleItemList {
public:
  using TQtAccessibleItemList::TQtAccessibleItemList;
  int rowCount() const override;
  QString rowName(int index) const override;
  int currentRow() const override;
  bool rowSelected(int index) const override;
  QRect rowRect(int index) const override;
};
