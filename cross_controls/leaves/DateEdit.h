// TDateEdit, the date picker with its drop-down calendar: the date and its bounds as
// date-time values (days since 1899-12-30), the date as Unix seconds, and a read-only mode in
// which the picker takes the focus and is read but cannot be changed. Every change of the date
// runs onChanged. It runs no press machine.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/LeafControl.h"

class INativeDateEdit;

class TDateEdit : public TLeafControl {
public:
  // TLeafControl's construction with a native picker; then, in this order, maximum := aMax
  // when above 0, minimum := aMin when above 0, date := aDate when above 0 (0 leaves the
  // picker's initial date).
  TDateEdit(TObject* aOwner, const QString& aName, double aDate = 0, double aMin = 0, double aMax = 0);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addDateEdit).
  static void RegisterControlClass();

  TNotifyEvent onChanged;

  INativeDateEdit& NativeDateEdit() const;
  // The date as seconds since 1970-01-01, its low 32 bits (it wraps in 2038).
  qint32 GetUnix() const;
  // Date := the value as seconds since 1970-01-01.
  void SetUnix(qint32 aValue);
  // When Autosize: MinWidth := TW(date + "12345") + 10, MinHeight := TH(date) + 8, the date
  // in the short date format and the picker's font.
  void UpdateSize() override;

private:
  static TDateEdit* createForScript(TObject* aOwner, const QString& aName);
  void Changed();
};
