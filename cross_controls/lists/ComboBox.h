// TComboBox, the drop-down choice: a fixed list of texts, the chosen index and onChanged, which
// runs for the user's choice and for every write of ItemIndex, also of the index it holds.
// Texts added in bulk are looked up in the screen's language first, so a script may fill it
// with language keys. An index outside the items raises the lists' index error. It runs no
// click timer; Menu binds its key notifications to the press machine only for a long or
// double click or the menu, never for onClick alone, and never its mouse.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/LeafControl.h"
#include "cross_controls/lists/ComboBoxQuirks.h"

#include <QStringList>

class INativeComboBox;
class TStrings;

class TComboBox : public TLeafControl {
public:
  // TLeafControl's construction with a native drop-down list; no click timer, no native
  // click.
  TComboBox(TObject* aOwner, const QString& aName);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addcombobox).
  static void RegisterControlClass();

  TNotifyEvent onChanged;

  INativeComboBox& NativeComboBox() const;
  qint32 Count() const;
  // The text of item aIndex; an index outside the items raises "List index out of bounds".
  QString GetItem(qint32 aIndex) const;
  void SetItem(qint32 aIndex, const QString& aValue);
  // Appends the text unchanged; its index.
  qint32 Add(const QString& aValue);
  // Inside one update, appends each text as the screen's language gives it; nothing, not even
  // the update, for no texts.
  void AddItems(const QStringList& aItems);
  void Delete(qint32 aIndex);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  qint32 GetItemIndex() const;
  // Chooses the item (-1: none), then runs onChanged, every time.
  void SetItemIndex(qint32 aIndex);

  // When Autosize: MinWidth := TW(s + "123456") + 10, MinHeight := TH(s) + 8, s being the
  // first of the longest items, in the desktop's default font
  // (TComboBoxQuirk::MeasuresInTheDefaultFont). No maximum height.
  void UpdateSize() override;
  // The popup menu, then the key notifications bound to the press machine when a long or
  // double click or the menu is there (unbound otherwise); the base's item list.
  TObject* Menu() override;

private:
  static TComboBox* createForScript(TObject* aOwner, const QString& aName);
  void CheckIndex(qint32 aIndex) const;
  void Changed();
};
