// TListBox, the plain list of texts: one text and one optional object per item, single,
// multiple or extended selection, optionally in wrapped columns. Its native click comes at
// every change of the selection the user makes, and the press machine runs onClick for it
// only after a click key or the mouse: a selection moved by an arrow or a typed letter is no
// click (fClickAfterForeignKey is off). OnSelectItem runs at every such change too, after the
// click, while the screen is initialised and not destroyed, with ItemIndex on the item that
// changed. Objects are not owned; one freed elsewhere reads as nil. Indexes outside the items
// (ItemIndex written outside -1 .. Count - 1 included) raise "List index out of bounds (%d)".
//
// Main thread only: the public entry points assert it.
#pragma once

#include "config/LiveRef.h"
#include "cross_controls/base/LeafControl.h"
#include "cross_controls/lists/ListSelectMode.h"

#include <QStringList>

#include <vector>

class INativeListBox;

class TListBox : public TLeafControl {
public:
  // TLeafControl's construction with a native list box: single selection, no click after a
  // foreign key.
  TListBox(TObject* aOwner, const QString& aName);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addlistbox).
  static void RegisterControlClass();

  TNotifyEvent OnSelectItem;

  INativeListBox& NativeListBox() const;
  qint32 Count() const;
  qint32 GetItemIndex() const;
  void SetItemIndex(qint32 aValue);
  TListItemSelectMode GetselectMode() const;
  void SetselectMode(TListItemSelectMode aValue);
  qint32 GetColumns() const;
  void SetColumns(qint32 aValue);

  // Appends the text unchanged with the object; its index.
  qint32 Add(const QString& aText, TObject* aObject = nullptr);
  // Inside one update, appends each text as the screen's language gives it; nothing, not even
  // the update, for no texts.
  void AddItems(const QStringList& aItems);
  QString GetItem(qint32 aIndex) const;
  void SetItem(qint32 aIndex, const QString& aValue);
  TObject* GetObject(qint32 aIndex) const;
  void SetObject(qint32 aIndex, TObject* aObject);
  bool GetSelected(qint32 aIndex) const;
  void SetSelected(qint32 aIndex, bool aValue);
  void Delete(qint32 aIndex);
  void Clear();
  void SelectAll();
  void ClearSelection();
  void DeleteSelection();
  void BeginUpdate();
  void EndUpdate();

  // The press machine's decision on the native click, then OnSelectItem.
  void ObjClick() override;

private:
  static TListBox* createForScript(TObject* aOwner, const QString& aName);
  void CheckIndex(qint32 aIndex) const;

  // One per native item, in the same order.
  std::vector<TLiveRef<TObject>> fObjects;
};
