// The list kinds over Qt Widgets (NativeLists.h), each with an accessible interface of its own
// (accessible/QtAccessibleLists.h):
// - the list view is a QTreeWidget in report view: no tree decoration, whole rows selected,
//   nothing edited in place, a header that shows only when asked, check boxes in the first
//   column. Qt's selection, current-row and check changes become the row notifications in
//   NativeLists.h's order (the rows that lost the selection, then those that gained it; a
//   check change; the new current row), for the program's changes too; inserting, deleting
//   and rewriting rows are fenced off. Qt's own accessibility events of its tree, which number
//   the cells, give way to a focus event on the current row, numbered as the interface's
//   children. Updates suspend the widget's repainting.
// - the list box is a QListWidget with single, multi or extended selection; a number of
//   columns makes its items flow top to bottom and wrap into further columns. Every change of
//   the selection the user makes raises the native click, and so does a left press on an item
//   that changes none; the program's writes are fenced off.
// Mouse events reach the view's viewport, not the view: the widgets hand them to the native
// control as its own.
//
// Main thread only.
#pragma once

#include "platform/NativeLists.h"
#include "platform/qt/QtNativeControl.h"

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TQtListView : public TQtNativeControl, public INativeListView {
public:
  explicit TQtListView(TSpeechOutput& speech);
  // A list's rows are its children, never its name.
  QString shownText() const override { return {}; }
  QAccessibleInterface* createAccessible() override;

  int columnCount() const override;
  int addColumn(const QString& caption) override;
  QString columnCaption(int column) const override;
  void setColumnCaption(int column, const QString& caption) override;
  int columnWidth(int column) const override;
  void setColumnWidth(int column, int width) override;
  bool headerVisible() const override;
  void setHeaderVisible(bool visible) override;
  int rowCount() const override;
  QStringList cells(int row) const override;
  void insertRow(int row, const QStringList& cells) override;
  void setCells(int row, const QStringList& cells) override;
  void deleteRow(int row) override;
  void clear() override;
  bool multiSelect() const override;
  void setMultiSelect(bool multi) override;
  bool checkBoxes() const override { return fCheckBoxes; }
  void setCheckBoxes(bool on) override;
  bool isSelected(int row) const override;
  void setSelected(int row, bool selected) override;
  bool isChecked(int row) const override;
  void setChecked(int row, bool checked) override;
  int selectedIndex() const override;
  void setSelectedIndex(int row) override;
  int focusedRow() const override;
  void setFocusedRow(int row) override;
  void selectAll() override;
  void clearSelection() override;
  void beginUpdate() override;
  void endUpdate() override;

  // Qt's changes, as the view's signals report them.
  void selectionChanged(const QList<int>& deselected, const QList<int>& selected);
  void currentRowChanged(int row);
  void itemChanged(QTreeWidgetItem* item);

protected:
  // A focus event names the current row, when there is one.
  void raiseAccEvent(TAccEvent event) override;

private:
  QTreeWidget& tree() const;
  QTreeWidgetItem* row(int index) const;
  // Runs a change of the rows that raises no notification.
  template <class F> void fenced(F&& change);
  void setItemCheckable(QTreeWidgetItem& item, bool on);
  bool fCheckBoxes = false;
  int fFences = 0;
  int fUpdateDepth = 0;
};

class TQtListBox : public TQtNativeControl, public INativeListBox {
public:
  explicit TQtListBox(TSpeechOutput& speech);
  QString shownText() const override { return {}; }
  QAccessibleInterface* createAccessible() override;

  int count() const override;
  QString item(int index) const override;
  void setItem(int index, const QString& text) override;
  int addItem(const QString& text) override;
  void deleteItem(int index) override;
  void clear() override;
  int itemIndex() const override;
  void setItemIndex(int index) override;
  bool isSelected(int index) const override;
  void setSelected(int index, bool selected) override;
  TNativeListSelection selection() const override;
  void setSelection(TNativeListSelection selection) override;
  int columns() const override { return fColumns; }
  void setColumns(int columns) override;
  void selectAll() override;
  void clearSelection() override;
  void beginUpdate() override;
  void endUpdate() override;

  // The user changed the selection: the native click (nothing while the program writes).
  void userSelectionChanged();
  // A left press on an item, after the view handled it: the native click when the press
  // changed no selection. Whether the control outlived it.
  bool pressedOnItem(int clicksBefore);
  int clicksRaised() const { return fClicksRaised; }

protected:
  void raiseAccEvent(TAccEvent event) override;

private:
  QListWidget& list() const;
  template <class F> void fenced(F&& change);
  int fColumns = 0;
  int fFences = 0;
  int fUpdateDepth = 0;
  int fClicksRaised = 0;
};
