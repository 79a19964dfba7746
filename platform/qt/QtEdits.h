// The text kinds over Qt Widgets (NativeEdits.h): a QLineEdit and a QComboBox that is not
// editable, each with an accessible interface of its own (accessible/QtAccessibleEdits.h).
// - The edit's length limit lives in a validator, so that it refuses what the user types
//   beyond it but never cuts the program's text (QLineEdit's own limit cuts both) nor refuses
//   a deletion above a limit set lower than the text; its password mode shows "*" through the
//   application's style (QtStyle.h). A write of the text puts the caret at its start, as a
//   Windows edit does. Auto-select selects the whole text when the edit takes the focus by the
//   keyboard or the program, and its absence keeps the selection Qt would replace.
// - The combo box raises its change notification from Qt's change of the current index only
//   when the user made it; the program's writes are fenced off, and the first item added to
//   an empty list is not chosen (Qt chooses it by itself). Its drop-down list marks the chosen
//   item selected at every change, for screen readers. Updates suspend the widget's
//   repainting.
//
// Main thread only.
#pragma once

#include "platform/NativeEdits.h"
#include "platform/qt/QtNativeControl.h"

class QComboBox;
class QLineEdit;
class TQtLengthValidator;

class TQtEdit : public TQtNativeControl, public INativeEdit {
public:
  explicit TQtEdit(TSpeechOutput& speech);
  QString text() const override;
  // A write of another text (the change notification follows from Qt's).
  void setText(const QString& text) override;
  // An edit's text is its value, never its name.
  QString shownText() const override { return {}; }
  QAccessibleInterface* createAccessible() override;

  bool isPassword() const override;
  void setPassword(bool password) override;
  QString displayText() const override;
  bool isReadOnly() const override;
  void setReadOnly(bool readOnly) override;
  bool autoSelect() const override;
  void setAutoSelect(bool autoSelect) override;
  int selectionStart() const override;
  void setSelectionStart(int start) override;
  int selectionLength() const override;
  void setSelectionLength(int length) override;
  void selectAll() override;
  int maxLength() const override;
  void setMaxLength(int length) override;

private:
  QLineEdit& lineEdit() const;
  TQtLengthValidator* fLimit; // the widget's child
};

class TQtComboBox : public TQtNativeControl, public INativeComboBox {
public:
  explicit TQtComboBox(TSpeechOutput& speech);
  // The chosen item's text; empty with none chosen.
  QString text() const override;
  // The chosen item is the value, never the name.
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
  void beginUpdate() override;
  void endUpdate() override;

  // Whether the program is changing the list (its index changes are not the user's).
  bool programWriting() const { return fProgramWrites > 0; }

private:
  // Runs a change of the program's, fenced off from the change notification.
  template <class F> void programWrite(F&& change);
  QComboBox& comboBox() const;
  int fProgramWrites = 0;
  int fUpdateDepth = 0;
};
