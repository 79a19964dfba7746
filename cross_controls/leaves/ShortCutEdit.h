// TShortCutEdit, a read-only text edit that shows a key combination: the text of the one
// shared shortcut formatter (platform/ShortCutText.h), so that it reads as the menus and the
// screens' shortcut events do.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/leaves/TextEdit.h"

class TShortCutEdit : public TTextEdit {
public:
  // The longest text a shortcut edit takes.
  static constexpr int kMaxLength = 30;

  // The text edit's construction with aName and nothing else; then maxLength := kMaxLength,
  // autoSelect off, the shortcut := aShortCut, read-only.
  TShortCutEdit(TObject* aOwner, const QString& aName, quint16 aShortCut);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addshortcutedit).
  static void RegisterControlClass();

  // The shortcut word (virtual key in the low byte; Shift $2000, Ctrl $4000, Alt $8000).
  quint16 GetShortCut() const { return fShortCut; }
  // Text := the formatter's text of the shortcut (empty for 0), so onChanged runs when it
  // changes.
  void SetShortCut(quint16 aValue);

private:
  static TShortCutEdit* createForScript(TObject* aOwner, const QString& aName, qint64 aShortCut);

  quint16 fShortCut = 0;
};
