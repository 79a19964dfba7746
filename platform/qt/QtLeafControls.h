// The leaf kinds over Qt Widgets (NativeLeafControls.h): a QCheckBox whose caption is its
// text, a QPushButton with its roles (auto-default off: Enter clicks it through the control,
// never as a dialog's default), a horizontal QSlider with line step 1 and page step 10, and a
// QDateEdit with its calendar popup. The slider and the picker raise the change notification
// from Qt's own change signals, which come for every change of the value and for no write of
// the value they hold.
//
// Main thread only.
#pragma once

#include "platform/NativeLeafControls.h"
#include "platform/qt/QtNativeControl.h"

class QDateEdit;
class QPushButton;
class QSlider;

class TQtCheckBox : public TQtNativeControl, public INativeCheckBox {
public:
  explicit TQtCheckBox(TSpeechOutput& speech);
  QString caption() const override;
  void setCaption(const QString& caption) override;
  QString shownText() const override { return caption(); }
};

class TQtButton : public TQtNativeControl, public INativeButton {
public:
  explicit TQtButton(TSpeechOutput& speech);
  bool isCancel() const override { return fCancel; }
  void setCancel(bool cancel) override { fCancel = cancel; }
  bool isDefault() const override;
  void setDefault(bool isDefault) override;

private:
  QPushButton& button() const;
  bool fCancel = false;
};

class TQtTrackBar : public TQtNativeControl, public INativeTrackBar {
public:
  explicit TQtTrackBar(TSpeechOutput& speech);
  QString text() const override { return QString::number(position()); }
  // A slider's position is its value, never its name.
  QString shownText() const override { return {}; }
  int position() const override;
  void setPosition(int position) override;
  int minimum() const override;
  void setMinimum(int minimum) override;
  int maximum() const override;
  void setMaximum(int maximum) override;

private:
  QSlider& slider() const;
};

class TQtDateEdit : public TQtNativeControl, public INativeDateEdit {
public:
  explicit TQtDateEdit(TSpeechOutput& speech);
  // The date as the picker shows it.
  QString text() const override;
  // The date is the picker's value, never its name.
  QString shownText() const override { return {}; }
  double date() const override;
  void setDate(double date) override;
  double minDate() const override;
  void setMinDate(double date) override;
  double maxDate() const override;
  void setMaxDate(double date) override;
  bool isReadOnly() const override;
  void setReadOnly(bool readOnly) override;

private:
  QDateEdit& picker() const;
};
