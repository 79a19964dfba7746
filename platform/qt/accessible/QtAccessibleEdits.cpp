// The accessible interfaces of the text kinds: see QtAccessibleEdits.h.
#include "platform/qt/accessible/QtAccessibleEdits.h"

#include "platform/NativeEdits.h"
#include "platform/qt/QtNativeControl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

TQtAccessibleEdit::TQtAccessibleEdit(QWidget* widget) : TQtAccessibleControl(widget) {}

// The cast is unchecked: this interface may be made only for a QLineEdit.
QLineEdit& TQtAccessibleEdit::lineEdit() const
{
  return *static_cast<QLineEdit*>(widget());
}

QString TQtAccessibleEdit::text(QAccessible::Text t) const
{
  // The displayed text, not the stored one, so a masked edit hands out its mask characters. Once
  // the control is gone the base class answers.
  if (t == QAccessible::Value && control())
    return lineEdit().displayText();
  return TQtAccessibleControl::text(t);
}

QAccessible::State TQtAccessibleEdit::state() const
{
  QAccessible::State state = TQtAccessibleControl::state();
  const QLineEdit& edit = lineEdit();
  state.editable = !edit.isReadOnly();
  state.readOnly = edit.isReadOnly();
  // Every echo mode but Normal counts, including the one that shows nothing.
  state.passwordEdit = edit.echoMode() != QLineEdit::Normal;
  state.selectableText = true;
  return state;
}

void* TQtAccessibleEdit::interface_cast(QAccessible::InterfaceType type)
{
  if (type == QAccessible::TextInterface)
    return static_cast<QAccessibleTextInterface*>(this);
  // Overrides the base class, which would offer a value interface for a non-empty record value;
  // the contents are read through the text interface instead.
  if (type == QAccessible::ValueInterface)
    return nullptr;
  return TQtAccessibleControl::interface_cast(type);
}

void TQtAccessibleEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
  const QLineEdit& edit = lineEdit();
  // A line edit has at most one selection, so any index but 0 yields the empty range 0 to 0.
  const bool selected = selectionIndex == 0 && edit.hasSelectedText();
  *startOffset = selected ? edit.selectionStart() : 0;
  *endOffset = selected ? edit.selectionEnd() : 0;
}

int TQtAccessibleEdit::selectionCount() const
{
  return lineEdit().hasSelectedText() ? 1 : 0;
}

void TQtAccessibleEdit::addSelection(int startOffset, int endOffset)
{
  // With a single selection to hold, adding one replaces the current one.
  setSelection(0, startOffset, endOffset);
}

void TQtAccessibleEdit::removeSelection(int selectionIndex)
{
  if (selectionIndex == 0)
    lineEdit().deselect();
}

void TQtAccessibleEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
  // Qt's line edit takes a start and a length: offsets 2 to 5 become start 2, length 3.
  if (selectionIndex == 0)
    lineEdit().setSelection(startOffset, endOffset - startOffset);
}

int TQtAccessibleEdit::cursorPosition() const
{
  return lineEdit().cursorPosition();
}

void TQtAccessibleEdit::setCursorPosition(int position)
{
  lineEdit().setCursorPosition(position);
}

QString TQtAccessibleEdit::text(int startOffset, int endOffset) const
{
  // Offsets 3 to 2 would give mid() a length of -1, which means the whole rest of the text.
  if (startOffset > endOffset)
    return {};
  return lineEdit().displayText().mid(startOffset, endOffset - startOffset);
}

int TQtAccessibleEdit::characterCount() const
{
  // Counted on the same displayed text that text(startOffset, endOffset) cuts from, so offsets
  // agree between the two.
  return int(lineEdit().displayText().size());
}

QRect TQtAccessibleEdit::characterRect(int) const
{
  return {};
}

int TQtAccessibleEdit::offsetAtPoint(const QPoint& point) const
{
  QLineEdit& edit = lineEdit();
  // The point comes in screen coordinates, while the line edit expects its own.
  return edit.cursorPositionAt(edit.mapFromGlobal(point));
}

void TQtAccessibleEdit::scrollToSubstring(int startIndex, int)
{
  // The edit scrolls to keep its cursor visible, so this really moves the user's cursor; the end
  // of the range is ignored.
  lineEdit().setCursorPosition(startIndex);
}

// Reports the whole text as one run without attributes, whatever offset is asked about.
QString TQtAccessibleEdit::attributes(int, int* startOffset, int* endOffset) const
{
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

TQtAccessibleComboBox::TQtAccessibleComboBox(QWidget* widget) : TQtAccessibleControl(widget) {}

QString TQtAccessibleComboBox::text(QAccessible::Text t) const
{
  // The record's value when the program wrote one.
  if (t == QAccessible::Value && control() && control()->accRecord().Value.isEmpty())
    return comboBox().currentText();
  return TQtAccessibleControl::text(t);
}

void* TQtAccessibleComboBox::interface_cast(QAccessible::InterfaceType type)
{
  // As with the edit, no value interface is offered, even when the record has a value; text()
  // still gives it.
  if (type == QAccessible::ValueInterface)
    return nullptr;
  return TQtAccessibleControl::interface_cast(type);
}

QComboBox& TQtAccessibleComboBox::comboBox() const
{
  return *static_cast<QComboBox*>(widget());
}

// The one child is the view of the popup list; child() and indexOfChild() must keep to the same
// count.
int TQtAccessibleComboBox::childCount() const
{
  return 1;
}

QAccessibleInterface* TQtAccessibleComboBox::child(int index) const
{
  return index == 0 ? QAccessible::queryAccessibleInterface(comboBox().view()) : nullptr;
}

int TQtAccessibleComboBox::indexOfChild(const QAccessibleInterface* child) const
{
  // Compares the objects behind the interfaces, so any interface of the view is recognised; a
  // child without an object gives -1.
  return child && child->object() == comboBox().view() ? 0 : -1;
}
