// TFloatDigits, the decimal digits of a real as the formatting routines lay them out: the
// shortest exact decimal expansion of a double (17 significant digits), rounded half away
// from zero at the asked place, as texts that scripts were written against round.
#pragma once

#include <QByteArray>
#include <QtGlobal>

struct TFloatDigits {
  // value = 0.Digits x 10^Exponent; Digits has no trailing zeros and is empty for zero.
  QByteArray Digits;
  qint32 Exponent = 0;
  bool Negative = false;

  // The digit of the place 10^power, '0' beyond the stored digits.
  char DigitAt(qint32 power) const noexcept
  {
    const qint32 index = Exponent - 1 - power;
    return index >= 0 && index < Digits.size() ? Digits[index] : '0';
  }
  bool IsZero() const noexcept { return Digits.isEmpty(); }
};

// The digits of a finite value rounded to `significant` digits (1 to 17).
TFloatDigits FloatDigitsSignificant(double value, qint32 significant);

// The digits of a finite value rounded to `decimals` digits after the decimal point.
TFloatDigits FloatDigitsFixed(double value, qint32 decimals);
