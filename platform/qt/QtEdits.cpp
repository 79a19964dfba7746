// The text kinds over Qt Widgets: see QtEdits.h.
#include "platform/qt/QtEdits.h"

#include "platform/qt/accessible/QtAccessibleEdits.h"
#include "platform/qt/accessible/QtAccessibleEvents.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>
#include <limits>

// Refuses a change of the user's that makes the text longer than the limit (0: none) and
// longer than it was, so that deleting always works, even above a limit lowered under the
// text. Every text the program writes passes: Qt then keeps taking the user's changes as
// validated (it refuses a change only after a text that passed).
class TQtLengthValidator : public QValidator {
public:
  using QValidator::QValidator;
  int limit() const { return fLimit; }
  void setLimit(int limit) { fLimit = std::max(limit, 0); }
  // The length of the text the edit holds, after each change.
  void setHeld(qsizetype length) { fHeld = length; }
  void setProgramWriting(bool writing) { fProgramWriting = writing; }
  State validate(QString& input, int&) const override
  {
    const bool grows = fLimit > 0 && input.size() > fLimit && input.size() > fHeld;
    return grows && !fProgramWriting ? Invalid : Acceptable;
  }

private:
  int fLimit = 0;
  qsizetype fHeld = 0;
  bool fProgramWriting = false;
};

namespace {

class TQtLineEdit : public TQtControlWidget<QLineEdit> {
public:
  bool AutoSelect = true;

protected:
  void focusInEvent(QFocusEvent* event) override
  {
    // The focus that follows reads the text with its selection.
    const TFocusMoving quiet(this);
    const int start = selectionStart(), length = selectionLength(), cursor = cursorPosition();
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      if (AutoSelect) {
        selectAll();
        return;
      }
      break;
    default: break;
    }
    // Qt selects the whole text on a Tab by itself: without auto-select the old selection
    // stays.
    if (selectionStart() == start && selectionLength() == length)
      return;
    if (length > 0)
      setSelection(start, length);
    else
      setCursorPosition(cursor);
  }
  void focusOutEvent(QFocusEvent* event) override
  {
    // The selection Qt drops as the focus leaves is no news to a listener, who is off to the
    // next control.
    const TFocusMoving quiet(this);
    QLineEdit::focusOutEvent(event);
  }
};

std::unique_ptr<QWidget> createLineEdit()
{
  auto edit = std::make_unique<TQtLineEdit>();
  // The limit is the validator's: Qt's own would cut the program's writes.
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

std::unique_ptr<QWidget> createComboBox()
{
  auto box = std::make_unique<TQtControlWidget<QComboBox>>();
  box->setEditable(false);
  return box;
}

} // namespace

TQtEdit::TQtEdit(TSpeechOutput& speech) : TQtNativeControl(TNativeKind::Edit, createLineEdit(), speech)
{
  dropEarlyAccessible();
  filterAccessibleEvents();
  QLineEdit* edit = &lineEdit();
  fLimit = new TQtLengthValidator(edit);
  edit->setValidator(fLimit);
  // Before the change notification, whose handler may write again.
  QObject::connect(
      edit, &QLineEdit::textChanged, fLimit, [limit = fLimit](const QString& text) { limit->setHeld(text.size()); });
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { raiseChange(edit); });
}

QLineEdit& TQtEdit::lineEdit() const
{
  return *static_cast<QLineEdit*>(widget());
}

QAccessibleInterface* TQtEdit::createAccessible()
{
  return new TQtAccessibleEdit(widget());
}

QString TQtEdit::text() const
{
  return lineEdit().text();
}

void TQtEdit::setText(const QString& text)
{
  // The change handler may free the control: the widget then outlives it for a while.
  const QPointer<QLineEdit> edit = &lineEdit();
  if (text == edit->text())
    return;
  TQtLengthValidator* limit = fLimit; // the widget's child
  limit->setProgramWriting(true);
  edit->setText(text);
  if (!edit)
    return;
  limit->setProgramWriting(false);
  edit->setCursorPosition(0);
}

bool TQtEdit::isPassword() const
{
  return lineEdit().echoMode() == QLineEdit::Password;
}

void TQtEdit::setPassword(bool password)
{
  // The application's style shows each character as "*" (QtStyle.h).
  lineEdit().setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

QString TQtEdit::displayText() const
{
  return lineEdit().displayText();
}

bool TQtEdit::isReadOnly() const
{
  return lineEdit().isReadOnly();
}

void TQtEdit::setReadOnly(bool readOnly)
{
  lineEdit().setReadOnly(readOnly);
}

bool TQtEdit::autoSelect() const
{
  return static_cast<const TQtLineEdit&>(lineEdit()).AutoSelect;
}

void TQtEdit::setAutoSelect(bool autoSelect)
{
  static_cast<TQtLineEdit&>(lineEdit()).AutoSelect = autoSelect;
}

int TQtEdit::selectionStart() const
{
  const QLineEdit& edit = lineEdit();
  return edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
}

void TQtEdit::setSelectionStart(int start)
{
  QLineEdit& edit = lineEdit();
  edit.deselect();
  edit.setCursorPosition(std::clamp(start, 0, int(edit.text().size())));
}

int TQtEdit::selectionLength() const
{
  return lineEdit().selectionLength();
}

void TQtEdit::setSelectionLength(int length)
{
  QLineEdit& edit = lineEdit();
  const int start = selectionStart();
  length = std::clamp(length, 0, int(edit.text().size()) - start);
  if (length > 0) {
    edit.setSelection(start, length);
  } else {
    edit.deselect();
    edit.setCursorPosition(start);
  }
}

void TQtEdit::selectAll()
{
  lineEdit().selectAll();
}

int TQtEdit::maxLength() const
{
  return fLimit->limit();
}

void TQtEdit::setMaxLength(int length)
{
  fLimit->setLimit(length);
}

TQtComboBox::TQtComboBox(TSpeechOutput& speech) : TQtNativeControl(TNativeKind::ComboBox, createComboBox(), speech)
{
  dropEarlyAccessible();
  QComboBox* box = &comboBox();
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [box](int index) {
    // The drop-down list marks the chosen item at once, not when it drops down, so that screen
    // readers find it there.
    box->view()->selectionModel()->select(box->model()->index(index, box->modelColumn()),
                                          QItemSelectionModel::ClearAndSelect);
    if (const auto* control = static_cast<TQtComboBox*>(of(box)); control && !control->programWriting())
      raiseChange(box);
  });
}

QComboBox& TQtComboBox::comboBox() const
{
  return *static_cast<QComboBox*>(widget());
}

QAccessibleInterface* TQtComboBox::createAccessible()
{
  return new TQtAccessibleComboBox(widget());
}

template <class F> void TQtComboBox::programWrite(F&& change)
{
  ++fProgramWrites;
  change();
  --fProgramWrites;
}

QString TQtComboBox::text() const
{
  return comboBox().currentText();
}

int TQtComboBox::count() const
{
  return comboBox().count();
}

QString TQtComboBox::item(int index) const
{
  return comboBox().itemText(index);
}

void TQtComboBox::setItem(int index, const QString& text)
{
  comboBox().setItemText(index, text);
}

int TQtComboBox::addItem(const QString& text)
{
  programWrite([&] {
    QComboBox& box = comboBox();
    const int chosen = box.currentIndex();
    box.addItem(text);
    box.setCurrentIndex(chosen);
  });
  return count() - 1;
}

void TQtComboBox::deleteItem(int index)
{
  programWrite([&] {
    QComboBox& box = comboBox();
    const int chosen = box.currentIndex();
    box.removeItem(index);
    box.setCurrentIndex(index == chosen ? -1 : index < chosen ? chosen - 1 : chosen);
  });
}

void TQtComboBox::clear()
{
  programWrite([&] { comboBox().clear(); });
}

int TQtComboBox::itemIndex() const
{
  return comboBox().currentIndex();
}

void TQtComboBox::setItemIndex(int index)
{
  programWrite([&] { comboBox().setCurrentIndex(index); });
}

void TQtComboBox::beginUpdate()
{
  if (fUpdateDepth++ == 0)
    comboBox().setUpdatesEnabled(false);
}

void TQtComboBox::endUpdate()
{
  if (fUpdateDepth == 0)
    return;
  if (--fUpdateDepth == 0)
    comboBox().setUpdatesEnabled(true);
}
