// The list kinds for tests (NativeLists.h): a list view and a list box whose state lives in
// memory, with the user's clicks and keys as methods that raise the notifications in the order
// NativeLists.h defines, and which count their update calls.
#pragma once

#include "platform/NativeLists.h"
#include "platform/headless/HeadlessNativeControl.h"

#include <memory>
#include <vector>

class THeadlessListView : public THeadlessNativeControl, public INativeListView {
public:
  explicit THeadlessListView(THeadlessGuiPlatform& platform);
  ~THeadlessListView() override;

  int columnCount() const override { return int(fColumns.size()); }
  int addColumn(const QString& caption) override;
  QString columnCaption(int column) const override { return fColumns.at(column).Caption; }
  void setColumnCaption(int column, const QString& caption) override { fColumns.at(column).Caption = caption; }
  int columnWidth(int column) const override { return fColumns.at(column).Width; }
  void setColumnWidth(int column, int width) override { fColumns.at(column).Width = width; }
  bool headerVisible() const override { return fHeaderVisible; }
  void setHeaderVisible(bool visible) override { fHeaderVisible = visible; }

  int rowCount() const override { return int(fRows.size()); }
  QStringList cells(int row) const override { return fRows.at(row).Cells; }
  void insertRow(int row, const QStringList& cells) override;
  void setCells(int row, const QStringList& cells) override { fRows.at(row).Cells = cells; }
  void deleteRow(int row) override;
  void clear() override;

  bool multiSelect() const override { return fMulti; }
  void setMultiSelect(bool multi) override;
  bool checkBoxes() const override { return fCheckBoxes; }
  void setCheckBoxes(bool on) override;
  bool isSelected(int row) const override { return fRows.at(row).Selected; }
  void setSelected(int row, bool selected) override;
  bool isChecked(int row) const override { return fRows.at(row).Checked; }
  void setChecked(int row, bool checked) override;
  int selectedIndex() const override;
  void setSelectedIndex(int row) override;
  int focusedRow() const override { return fFocused; }
  void setFocusedRow(int row) override;
  void selectAll() override;
  void clearSelection() override;
  void beginUpdate() override;
  void endUpdate() override;

  // What the user does. A left click on a row: mouse-down, the row selected (with Ctrl in
  // multiple selection its selection toggles) and focused, the native click, mouse-up.
  void clickRow(int row, TShiftState shift = 0);
  // A left click on a row's check box: mouse-down, the check toggled, the native click,
  // mouse-up.
  void clickCheckBox(int row);
  // A key pressed at the list: key-down, then (unless consumed) Down and Up move the selected
  // and focused row by one, and Space toggles the focused row's check box; then key-up.
  void userKey(quint16 key, TShiftState shift = 0);
  // beginUpdate calls so far.
  int updateCalls() const { return fUpdateCalls; }
  bool updating() const { return fUpdateDepth > 0; }

private:
  struct TColumn {
    QString Caption;
    int Width = 0;
  };
  struct TRow {
    QStringList Cells;
    bool Selected = false;
    bool Checked = false;
  };
  // Runs a change of the rows' states, then raises the notifications of what changed.
  template <class F> void stateChange(F&& change);
  // Raises one notification through a copy of its handler; false once the control is gone.
  template <class H, class... A> bool raise(const H& handler, A... args);

  std::vector<TColumn> fColumns;
  std::vector<TRow> fRows;
  int fFocused = -1;
  bool fHeaderVisible = false;
  bool fMulti = false;
  bool fCheckBoxes = false;
  int fUpdateDepth = 0;
  int fUpdateCalls = 0;
  // Cleared by the destructor: a handler may free the control while its notifications run.
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

class THeadlessListBox : public THeadlessNativeControl, public INativeListBox {
public:
  explicit THeadlessListBox(THeadlessGuiPlatform& platform);
  ~THeadlessListBox() override;

  int count() const override { return int(fItems.size()); }
  QString item(int index) const override { return fItems.at(index).Text; }
  void setItem(int index, const QString& text) override { fItems.at(index).Text = text; }
  int addItem(const QString& text) override;
  void deleteItem(int index) override;
  void clear() override;
  int itemIndex() const override { return fCurrent; }
  void setItemIndex(int index) override;
  bool isSelected(int index) const override { return fItems.at(index).Selected; }
  void setSelected(int index, bool selected) override;
  TNativeListSelection selection() const override { return fSelection; }
  void setSelection(TNativeListSelection selection) override;
  int columns() const override { return fColumns; }
  void setColumns(int columns) override { fColumns = columns; }
  void selectAll() override;
  void clearSelection() override;
  void beginUpdate() override;
  void endUpdate() override;

  // What the user does. A left click on an item: mouse-down, the selection by the mode (a
  // plain click selects only the item with single and extended selection and toggles it with
  // multiple; Ctrl toggles and Shift extends from the anchor with extended), the native
  // click (always), mouse-up.
  void clickItem(int index, TShiftState shift = 0);
  // A key pressed at the list: key-down, then (unless consumed) Down and Up move the current
  // item (with single selection the selection follows; with extended a plain arrow selects
  // only the new item and Shift extends from the anchor), a letter moves to the next item
  // that starts with it as an arrow would, Space toggles the current item with multiple
  // selection; the native click when the selection changed; then key-up.
  void userKey(quint16 key, TShiftState shift = 0);
  int updateCalls() const { return fUpdateCalls; }
  bool updating() const { return fUpdateDepth > 0; }

private:
  struct TItem {
    QString Text;
    bool Selected = false;
  };
  // Moves the current item to `index` as a key or a click does; whether the selection changed.
  bool moveBy(int index, TShiftState shift, bool click);
  void selectRange(int from, int to);
  bool raiseClick();

  std::vector<TItem> fItems;
  int fCurrent = -1;
  int fAnchor = -1;
  TNativeListSelection fSelection = TNativeListSelection::Single;
  int fColumns = 0;
  int fUpdateDepth = 0;
  int fUpdateCalls = 0;
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};
