// The program's filter of Qt's accessibility events: see QtAccessibleEvents.h.
#include "platform/qt/accessible/QtAccessibleEvents.h"

#include "platform/NativeEdits.h"
#include "platform/qt/accessible/QtAccessibleLists.h"

#include <QAccessible>
#include <QLineEdit>
#include <QWidget>

namespace {

// Qt's only public road from an update handler to its desktop bridge is its default path, which
// the handler's absence opens: the handler steps aside for the call. The earlier handler, when
// there was one, gets the events instead.
QAccessible::UpdateHandler gEarlierHandler = nullptr;
void filterEvent(QAccessibleEvent* event);

void passOn(QAccessibleEvent* event)
{
  if (gEarlierHandler) {
    gEarlierHandler(event);
    return;
  }
  // The path applied a table's model change before it called the handler; a second time would
  // shift the table's cached rows again (the desktop bridge has no event for it).
  if (event->type() == QAccessible::TableModelChanged)
    return;
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&filterEvent);
}

QString stars(const QString& text)
{
  return QString(text.size(), QChar(INativeEdit::kPasswordChar));
}

// The focus of one of the program's lists with a current row, passed on as that row's; false
// for any other event.
bool passOnAsRowFocus(QAccessibleEvent* event)
{
  if (event->type() != QAccessible::Focus || event->child() >= 0)
    return false;
  const auto* list = dynamic_cast<TQtAccessibleItemList*>(QAccessible::queryAccessibleInterface(event->object()));
  const int row = list ? list->currentRow() : -1;
  if (row < 0 || row >= list->rowCount())
    return false;
  QAccessibleEvent rowFocus(event->object(), QAccessible::Focus);
  rowFocus.setChild(row);
  passOn(&rowFocus);
  return true;
}

// The widget the focus moves to or from (TFocusMoving); nullptr when none.
const QObject* gFocusMoving = nullptr;

// A selection or caret move of the widget the focus moves to or from.
bool selectionWhileFocusMoves(const QAccessibleEvent* event)
{
  const bool moves = event->type() == QAccessible::TextSelectionChanged || event->type() == QAccessible::TextCaretMoved;
  return moves && gFocusMoving && event->object() == gFocusMoving;
}

// A text event of a widget that is not shown (a screen builds its controls in a hidden window).
// Nothing of it can be perceived yet, and the screen reader reads the text when the control
// shows and takes the focus; passed on, the event would be presented as typing once the
// control has the focus (Orca speaks the text "inserted" into it), so the text was heard twice.
bool textOfHiddenWidget(const QAccessibleEvent* event)
{
  switch (event->type()) {
  case QAccessible::TextInserted:
  case QAccessible::TextRemoved:
  case QAccessible::TextUpdated:
  case QAccessible::TextCaretMoved:
  case QAccessible::TextSelectionChanged: break;
  default: return false;
  }
  const auto* widget = qobject_cast<const QWidget*>(event->object());
  return widget && !widget->isVisible();
}

void filterEvent(QAccessibleEvent* event)
{
  if (passOnAsRowFocus(event) || textOfHiddenWidget(event) || selectionWhileFocusMoves(event))
    return;
  const auto* edit = qobject_cast<const QLineEdit*>(event->object());
  if (!edit || edit->echoMode() == QLineEdit::Normal) {
    passOn(event);
    return;
  }
  switch (event->type()) {
  case QAccessible::TextInserted: {
    const auto& real = static_cast<const QAccessibleTextInsertEvent&>(*event);
    QAccessibleTextInsertEvent masked(event->object(), real.changePosition(), stars(real.textInserted()));
    masked.setCursorPosition(real.cursorPosition());
    passOn(&masked);
    return;
  }
  case QAccessible::TextRemoved: {
    const auto& real = static_cast<const QAccessibleTextRemoveEvent&>(*event);
    QAccessibleTextRemoveEvent masked(event->object(), real.changePosition(), stars(real.textRemoved()));
    masked.setCursorPosition(real.cursorPosition());
    passOn(&masked);
    return;
  }
  case QAccessible::TextUpdated: {
    const auto& real = static_cast<const QAccessibleTextUpdateEvent&>(*event);
    QAccessibleTextUpdateEvent masked(
        event->object(), real.changePosition(), stars(real.textRemoved()), stars(real.textInserted()));
    masked.setCursorPosition(real.cursorPosition());
    passOn(&masked);
    return;
  }
  default: passOn(event); return;
  }
}

} // namespace

void filterAccessibleEvents()
{
  static const bool installed = [] {
    gEarlierHandler = QAccessible::installUpdateHandler(&filterEvent);
    return true;
  }();
  Q_UNUSED(installed);
}

TFocusMoving::TFocusMoving(const QObject* widget) : fOuter(gFocusMoving)
{
  gFocusMoving = widget;
}

TFocusMoving::~TFocusMoving()
{
  gFocusMoving = fOuter;
}
