// What the leaf kinds add to a native control: the caption of a check box (whose text is its
// checked state), the cancel and default roles of a push button, the position and range of a
// track bar, and the date, bounds and read-only flag of a date picker. Both backends
// implement each view beside their native control of that kind.
//
// A track bar and a date picker raise their change notification for every change of their
// value, the program's writes included, and none for a write of the value they hold. A value
// outside the range or the bounds is clamped into them.
//
// Main thread only.
#pragma once

#include "platform/NativeControl.h"

class INativeCheckBox {
public:
  virtual ~INativeCheckBox() = default;
  virtual QString caption() const = 0;
  virtual void setCaption(const QString& caption) = 0;
};

class INativeButton {
public:
  virtual ~INativeButton() = default;
  // Escape in its window clicks the button whose cancel role is set.
  virtual bool isCancel() const = 0;
  virtual void setCancel(bool cancel) = 0;
  // Enter in its window clicks the default button when no button has the focus.
  virtual bool isDefault() const = 0;
  virtual void setDefault(bool isDefault) = 0;
};

// Arrow keys move the position by kLineStep, Page Up and Page Down by kPageStep.
class INativeTrackBar {
public:
  static constexpr int kLineStep = 1;
  static constexpr int kPageStep = 10;
  virtual ~INativeTrackBar() = default;
  virtual int position() const = 0;
  virtual void setPosition(int position) = 0;
  virtual int minimum() const = 0;
  virtual void setMinimum(int minimum) = 0;
  virtual int maximum() const = 0;
  virtual void setMaximum(int maximum) = 0;
};

// Dates are days since 1899-12-30 with the time of day as the fraction; the picker shows the
// day and drops down a calendar. A picker starts at 2000-01-01 (kInitialDate) within the
// widest bounds the toolkit offers.
class INativeDateEdit {
public:
  static constexpr double kInitialDate = 36526.0; // 2000-01-01
  virtual ~INativeDateEdit() = default;
  virtual double date() const = 0;
  virtual void setDate(double date) = 0;
  virtual double minDate() const = 0;
  virtual void setMinDate(double date) = 0;
  virtual double maxDate() const = 0;
  virtual void setMaxDate(double date) = 0;
  // Read-only: the picker takes the focus and is read, but the user cannot change it.
  virtual bool isReadOnly() const = 0;
  virtual void setReadOnly(bool readOnly) = 0;
};

// The view a native control is; nullptr for every other kind and for nullptr.
INativeCheckBox* checkBoxOf(TNativeControl* control);
INativeButton* buttonOf(TNativeControl* control);
INativeTrackBar* trackBarOf(TNativeControl* control);
const INativeTrackBar* trackBarOf(const TNativeControl* control);
INativeDateEdit* dateEditOf(TNativeControl* control);
