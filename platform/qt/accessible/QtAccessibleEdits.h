// The accessible interfaces of the text kinds, over the one of every native control: the
// record's name, description and role as there.
// - An edit is editable text (read-only when it is) whose value and text interface carry what
//   it shows, so a password edit reports its "*" and never its text; it offers no value
//   interface (its text is no number).
// - A combo box reports its chosen item as its value and offers no value interface either;
//   its one child is its drop-down list (with Qt's own interface), as Qt's combo box has, so
//   that screen readers find the chosen item among the list's.
//
// Main thread only.
#pragma once

#include "platform/qt/accessible/QtAccessibleControl.h"

class QComboBox;
class QLineEdit;

class TQtAccessibleEdit : public TQtAccessibleControl, public QAccessibleTextInterface {
public:
  explicit TQtAccessibleEdit(QWidget* widget);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  // No geometry of single characters: an empty rectangle.
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  // No attributes: the whole text is one run without any.
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
  QLineEdit& lineEdit() const;
};

class TQtAccessibleComboBox : public TQtAccessibleControl {
public:
  explicit TQtAccessibleComboBox(QWidget* widget);

  QString text(QAccessible::Text t) const override;
  void* interface_cast(QAccessible::InterfaceType type) override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

private:
  QComboBox& comboBox() const;
};
