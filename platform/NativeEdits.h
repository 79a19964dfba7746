// What the text kinds add to a native control: the one-line edit (kind Edit) and the drop-down
// list (kind ComboBox). Both backends implement each view beside their native control of that
// kind.
//
// An edit's text is the control's text(). Every change of it raises the change notification,
// the program's writes included; a write of the text already shown raises none (as the Windows
// class library sets the native text only when it differs), so a handler that rewrites the
// text does not loop. The characters the user types reach the key-press notification before
// the edit inserts them (NativeControl.h); one set to 0 is not typed.
//
// A combo box offers a fixed list of texts with one chosen index (-1: none) and no free text.
// Its change notification comes when the user chooses another item, never for the program's
// writes (the index, the items). Adding items to an empty list chooses none of them; deleting
// the chosen item leaves none chosen. Callers pass indexes inside the list.
//
// Main thread only.
#pragma once

#include "platform/NativeControl.h"

class INativeEdit {
public:
  // What a password edit shows for each character of its text.
  static constexpr char16_t kPasswordChar = u'*';
  virtual ~INativeEdit() = default;
  // Password mode: each character shows as kPasswordChar, and screen readers are told only
  // what shows.
  virtual bool isPassword() const = 0;
  virtual void setPassword(bool password) = 0;
  // The text as the edit shows it.
  virtual QString displayText() const = 0;
  // Read-only: the edit takes the focus and is read, but the user cannot change its text.
  virtual bool isReadOnly() const = 0;
  virtual void setReadOnly(bool readOnly) = 0;
  // Auto-select: the whole text is selected when the edit takes the focus (not by the mouse).
  virtual bool autoSelect() const = 0;
  virtual void setAutoSelect(bool autoSelect) = 0;
  // The selection as a 0-based start and a length; with nothing selected the start is the
  // caret. Writing the start puts the caret there with nothing selected; writing the length
  // selects that many characters from the start. Both are kept within the text.
  virtual int selectionStart() const = 0;
  virtual void setSelectionStart(int start) = 0;
  virtual int selectionLength() const = 0;
  virtual void setSelectionLength(int length) = 0;
  virtual void selectAll() = 0;
  // How many characters the user may type into it (0: no limit): a typed change that makes
  // the text longer than the limit and longer than it was is refused. Deleting always works;
  // the program's writes and a limit set lower than the text never cut it.
  virtual int maxLength() const = 0;
  virtual void setMaxLength(int length) = 0;
};

class INativeComboBox {
public:
  virtual ~INativeComboBox() = default;
  virtual int count() const = 0;
  virtual QString item(int index) const = 0;
  virtual void setItem(int index, const QString& text) = 0;
  // Appends a text; its index.
  virtual int addItem(const QString& text) = 0;
  virtual void deleteItem(int index) = 0;
  virtual void clear() = 0;
  virtual int itemIndex() const = 0;
  virtual void setItemIndex(int index) = 0;
  // The list is not redrawn between the first beginUpdate and the matching endUpdate (pairs
  // nest; an endUpdate without its beginUpdate does nothing).
  virtual void beginUpdate() = 0;
  virtual void endUpdate() = 0;
};

// The view a native control is; nullptr for every other kind and for nullptr.
INativeEdit* editOf(TNativeControl* control);
const INativeEdit* editOf(const TNativeControl* control);
INativeComboBox* comboBoxOf(TNativeControl* control);
const INativeComboBox* comboBoxOf(const TNativeControl* control);
