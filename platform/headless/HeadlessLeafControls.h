// The leaf kinds for tests (NativeLeafControls.h): a check box with a caption beside its
// state, a push button with its roles, a track bar and a date picker that keep their value in
// range and raise the change notification for every change of it; the user's moves are
// methods.
#pragma once

#include "platform/NativeLeafControls.h"
#include "platform/headless/HeadlessNativeControl.h"

class THeadlessCheckBox : public THeadlessNativeControl, public INativeCheckBox {
public:
  explicit THeadlessCheckBox(THeadlessGuiPlatform& platform);
  QString caption() const override { return fCaption; }
  void setCaption(const QString& caption) override { fCaption = caption; }

private:
  QString fCaption;
};

class THeadlessButton : public THeadlessNativeControl, public INativeButton {
public:
  explicit THeadlessButton(THeadlessGuiPlatform& platform);
  bool isCancel() const override { return fCancel; }
  void setCancel(bool cancel) override { fCancel = cancel; }
  bool isDefault() const override { return fDefault; }
  void setDefault(bool isDefault) override { fDefault = isDefault; }

private:
  bool fCancel = false;
  bool fDefault = false;
};

class THeadlessTrackBar : public THeadlessNativeControl, public INativeTrackBar {
public:
  // The toolkit's slider starts at 0 in 0 to 99.
  static constexpr int kInitialMaximum = 99;
  explicit THeadlessTrackBar(THeadlessGuiPlatform& platform);
  QString text() const override { return QString::number(fPosition); }
  int position() const override { return fPosition; }
  void setPosition(int position) override;
  int minimum() const override { return fMinimum; }
  void setMinimum(int minimum) override;
  int maximum() const override { return fMaximum; }
  void setMaximum(int maximum) override;

private:
  int fPosition = 0, fMinimum = 0, fMaximum = kInitialMaximum;
};

class THeadlessDateEdit : public THeadlessNativeControl, public INativeDateEdit {
public:
  // The widest bounds: 1752-09-14 to 9999-12-31, as the toolkit's picker.
  static constexpr double kFirstDate = -53797.0;
  static constexpr double kLastDate = 2958465.0;
  explicit THeadlessDateEdit(THeadlessGuiPlatform& platform);
  // The date in the short date format.
  QString text() const override;
  double date() const override { return fDate; }
  void setDate(double date) override;
  double minDate() const override { return fMin; }
  void setMinDate(double date) override;
  double maxDate() const override { return fMax; }
  void setMaxDate(double date) override;
  bool isReadOnly() const override { return fReadOnly; }
  void setReadOnly(bool readOnly) override { fReadOnly = readOnly; }
  // The user picks a date: nothing when read-only.
  void pickByUser(double date);

private:
  double fDate = kInitialDate, fMin = kFirstDate, fMax = kLastDate;
  bool fReadOnly = false;
};
