// The leaf kinds over Qt Widgets: see QtLeafControls.h.
#include "platform/qt/QtLeafControls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {

// The day a date-time value names (days since 1899-12-30), and back; the picker keeps days.
const QDate kDayZero(1899, 12, 30);

// Rounds down, not toward zero, so a time of day is dropped in the same direction on both sides of
// day zero: 1.75 gives day 1, 1899-12-31, and -0.25 gives day -1, 1899-12-29.
QDate qtDate(double date)
{
  return kDayZero.addDays(qint64(std::floor(date)));
}

double dateValue(const QDate& date)
{
  return double(kDayZero.daysTo(date));
}

std::unique_ptr<QWidget> createPushButton()
{
  auto button = std::make_unique<TQtControlWidget<QPushButton>>();
  button->setAutoDefault(false);
  return button;
}

std::unique_ptr<QWidget> createSlider()
{
  auto slider = std::make_unique<TQtControlWidget<QSlider>>(Qt::Horizontal);
  slider->setSingleStep(INativeTrackBar::kLineStep);
  slider->setPageStep(INativeTrackBar::kPageStep);
  return slider;
}

std::unique_ptr<QWidget> createPicker()
{
  // The first date goes in through the constructor, before TQtDateEdit connects dateChanged, so it
  // raises no change.
  auto picker = std::make_unique<TQtControlWidget<QDateEdit>>(qtDate(INativeDateEdit::kInitialDate));
  picker->setCalendarPopup(true);
  // The program's short date format (core/FormatSettings.h), in Qt's letters.
  picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return picker;
}

} // namespace

TQtCheckBox::TQtCheckBox(TSpeechOutput& speech)
    : TQtNativeControl(TNativeKind::CheckBox, std::make_unique<TQtControlWidget<QCheckBox>>(), speech)
{}

QString TQtCheckBox::caption() const
{
  return static_cast<const QCheckBox*>(widget())->text();
}

void TQtCheckBox::setCaption(const QString& caption)
{
  // QCheckBox takes an ampersand in the text as the mark of a shortcut letter; caption() returns
  // the text with the mark still in it.
  static_cast<QCheckBox*>(widget())->setText(caption);
}

TQtButton::TQtButton(TSpeechOutput& speech) : TQtNativeControl(TNativeKind::Button, createPushButton(), speech) {}

QPushButton& TQtButton::button() const
{
  return *static_cast<QPushButton*>(widget());
}

bool TQtButton::isDefault() const
{
  return button().isDefault();
}

void TQtButton::setDefault(bool isDefault)
{
  button().setDefault(isDefault);
}

TQtTrackBar::TQtTrackBar(TSpeechOutput& speech) : TQtNativeControl(TNativeKind::TrackBar, createSlider(), speech)
{
  // The widget may outlive the control (a control freed in one of its events): the change
  // finds the control through the widget.
  QSlider* bar = &slider();
  QObject::connect(bar, &QSlider::valueChanged, bar, [bar] { raiseChange(bar); });
}

QSlider& TQtTrackBar::slider() const
{
  return *static_cast<QSlider*>(widget());
}

int TQtTrackBar::position() const
{
  return slider().value();
}

void TQtTrackBar::setPosition(int position)
{
  // Qt clamps the value to the slider's range, so the range has to be set first: with 0 to 10, a
  // position of 15 becomes 10. A write that changes the value raises the change notification, as a
  // drag does.
  slider().setValue(position);
}

int TQtTrackBar::minimum() const
{
  return slider().minimum();
}

void TQtTrackBar::setMinimum(int minimum)
{
  slider().setMinimum(minimum);
}

int TQtTrackBar::maximum() const
{
  return slider().maximum();
}

void TQtTrackBar::setMaximum(int maximum)
{
  // A maximum below the position pulls the position down with it and so raises a change; one below
  // the minimum lowers the minimum too.
  slider().setMaximum(maximum);
}

TQtDateEdit::TQtDateEdit(TSpeechOutput& speech) : TQtNativeControl(TNativeKind::DateEdit, createPicker(), speech)
{
  dropEarlyAccessible();
  QDateEdit* edit = &picker();
  QObject::connect(edit, &QDateEdit::dateChanged, edit, [edit] { raiseChange(edit); });
}

QDateEdit& TQtDateEdit::picker() const
{
  return *static_cast<QDateEdit*>(widget());
}

QString TQtDateEdit::text() const
{
  return picker().text();
}

double TQtDateEdit::date() const
{
  return dateValue(picker().date());
}

void TQtDateEdit::setDate(double date)
{
  picker().setDate(qtDate(date));
}

double TQtDateEdit::minDate() const
{
  return dateValue(picker().minimumDate());
}

void TQtDateEdit::setMinDate(double date)
{
  // Qt moves a date before the new minimum up to it, which raises a change, and lifts a maximum
  // that lies below it.
  picker().setMinimumDate(qtDate(date));
}

double TQtDateEdit::maxDate() const
{
  return dateValue(picker().maximumDate());
}

void TQtDateEdit::setMaxDate(double date)
{
  picker().setMaximumDate(qtDate(date));
}

bool TQtDateEdit::isReadOnly() const
{
  return picker().isReadOnly();
}

void TQtDateEdit::setReadOnly(bool readOnly)
{
  picker().setReadOnly(readOnly);
}
