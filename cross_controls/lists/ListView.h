// TListView, the accessible table: rows of text cells under columns, one object and one uid
// per row, a current row kept apart from the native selection (ItemIndex), three select
// modes (single, multiple, check boxes) and the events of the focused row, the selection and
// deletions. Its columns share its width through one layout node each; a screen reader reads
// the native list itself, and endUpdate has it announce the current row again.
//
// Rows keep the uid they were given by a counter of the list, never reused while the list
// lives (a freed row's uid names no later row); the uids stay with the positions when rows
// are exchanged. Objects are not owned; one freed elsewhere reads as nil. Indexes outside the
// rows, cells or columns raise "List index out of bounds (%d)"; so does writing `variables`
// at a negative index or at kMaxVariables or beyond (reads outside give Null).
//
// Main thread only: the public entry points assert it.
#pragma once

#include "config/LiveRef.h"
#include "cross_controls/base/LeafControl.h"
#include "cross_controls/lists/ListSelectMode.h"

#include <QStringList>

#include <vector>

class INativeListView;

class TListView : public TLeafControl {
public:
  // `variables` grows on demand up to this many entries: a script's index beyond it would
  // make the array allocate without bound.
  static constexpr qint64 kMaxVariables = 1 << 20;

  // TLeafControl's construction with a native list view: ItemIndex -1, single selection, one
  // column with its layout node, no header; the row notifications and the click bound.
  TListView(TObject* aOwner, const QString& aName);
  ~TListView() override;

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addlistview).
  static void RegisterControlClass();

  TNotifyEvent OnFocusItem;
  TNotifyEvent OnSelectItem;
  TNotifyEvent OnDeleteItem;

  INativeListView& NativeListView() const;
  qint32 Count() const;
  qint32 GetItemIndex() const { return fItemIndex; }
  // fItemIndex := aValue, then the native selection: that row alone, selected and focused,
  // when it is a row; none otherwise.
  void SetItemIndex(qint32 aValue);
  const QString& Caption() const { return fCaption; }
  // The caption is the list's accessible name (written without an event).
  void SetCaption(const QString& aValue);
  TListItemSelectMode GetselectMode() const;
  void SetselectMode(TListItemSelectMode aValue);
  qint32 countColumns() const;

  // --- Rows (see "Cells of a new row" in ListView.cpp) ---
  // Appends a row from a value (an array gives one cell per element); its index.
  qint32 Add(const TVariant& aValue, TObject* aObject = nullptr);
  // Appends a row of these cell values; its index.
  qint32 AddValues(const QList<TVariant>& aCells, TObject* aObject);
  // Inserts a row at 0 .. Count; the index given.
  qint32 Insert(qint32 aIndex, const TVariant& aValue, TObject* aObject = nullptr);
  QString GetItem(qint32 aIndex) const;
  void SetItem(qint32 aIndex, const QString& aValue);
  qint64 GetUid(qint32 aIndex) const;
  // Check-box mode: the row's check box; otherwise its native selection.
  bool GetSelected(qint32 aIndex) const;
  void SetSelected(qint32 aIndex, bool aValue);
  TObject* GetObject(qint32 aIndex) const;
  void SetObject(qint32 aIndex, TObject* aObject);
  // The row's further cells (after the caption).
  QStringList SubItems(qint32 aIndex) const;
  // Further cells 0, 1, ... := the texts, unchanged; the row grows to hold them.
  void SetSubItems(qint32 aIndex, const QStringList& aTexts);
  // The further cell at aPosition (0 is the second column's).
  QString SubItem(qint32 aIndex, qint32 aPosition) const;
  // The further cell at aPosition := the text with every "|" made "\".
  void SetSubItem(qint32 aIndex, qint32 aPosition, const QString& aText);
  void Delete(qint32 aIndex);
  void Exchange(qint32 aIndex1, qint32 aIndex2);
  void Clear();
  void SelectAll();
  void ClearSelection();
  // Deletes the natively selected rows; no event, ItemIndex unchanged.
  void DeleteSelection();
  void BeginUpdate();
  // Resumes drawing, then the focus event that has a screen reader announce the current row.
  void EndUpdate();
  void FocusUpdate();
  // -1 when no row has it.
  qint32 UidToIndex(qint64 aUid) const;
  // The first row whose object it is; -1 when none.
  qint32 IndexOfObject(const TObject* aObject) const;
  // OnFocusItem, unless the screen is being destroyed.
  void DoFocusItem();

  // --- The scripts' per-position values ---
  TVariant GetVariable(qint64 aIndex) const;
  void SetVariable(qint64 aIndex, const TVariant& aValue);
  qint32 VariableCount() const { return qint32(fVariables.size()); }

  // --- Columns ---
  // addlistview's columns: the first caption and further columns, each through the screen's
  // language; the header shows when the first caption is not empty. Nothing for none.
  void SetColumns(const QList<TVariant>& aValues);
  // Appends a column and its layout node; its index.
  qint32 AddColumn(const QString& aCaption);
  float ColumnFlexGrow(qint32 aColumn) const;
  void SetColumnFlexGrow(qint32 aColumn, float aValue);
  // Truncated; 0 while the limit is unset.
  qint32 ColumnMinWidth(qint32 aColumn) const;
  void SetColumnMinWidth(qint32 aColumn, qint32 aValue);
  qint32 ColumnMaxWidth(qint32 aColumn) const;
  void SetColumnMaxWidth(qint32 aColumn, qint32 aValue);

  // --- Overrides ---
  // Check-box mode with a current row and a click the machine decided already (a consumed
  // Enter or Space): the current row's check box toggles; then onClick.
  void Click() override;
  // The base placement, then each column as wide as its layout node.
  bool ApplyLayout() override;
  QString GetDescription() const override;
  // The accessible description, with its event.
  void SetDescription(const QString& aValue) override;
  // The native click's target: ObjClick.
  virtual void ListClick();

private:
  struct TRowData {
    quint64 Uid;
    TLiveRef<TObject> Object;
  };
  static TListView* createForScript(TObject* aOwner, const QString& aName);
  void CheckRow(qint32 aIndex) const;
  TFlexBox& ColumnNode(qint32 aColumn) const;
  // Appends a column's layout node to the list's node.
  void AddColumnNode();
  bool ScreenAllowsEvents() const;
  // Runs an event; false when its handler freed the list.
  bool RunEvent(const TNotifyEvent& aEvent);
  void SyncItemIndex();
  // The native notifications.
  void RowStateChanged(int aRow);
  void RowSelected(int aRow, bool aSelected);
  void RowChecked(int aRow);

  QString fCaption;
  qint32 fItemIndex = -1;
  std::vector<TVariant> fVariables;
  // One per native row, in the same order.
  std::vector<TRowData> fRows;
  quint64 fNextUid = 1;
};
