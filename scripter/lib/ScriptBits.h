// TBits, a resizable set of bits scripts index like an array of booleans.
#pragma once

#include "core/Object.h"
#include "scripter/ScriptClassInfo.h"

#include <QBitArray>

// A set holds at most this many bits: far beyond what a script uses, and small enough (8 MiB)
// that a wrong Size or index cannot exhaust memory.
inline constexpr qint32 kMaxBits = 1 << 26;

class TBits : public TObject {
public:
  qint32 Size() const { return qint32(fBits.size()); }
  // "Bits index out of range" below 0 or above kMaxBits.
  void SetSize(qint32 size);
  // "Bits index out of range" outside 0 .. Size - 1.
  bool Get(qint32 index) const;
  // Setting a bit past the end grows the set to hold it.
  void Set(qint32 index, bool value);
  // The first clear bit; Size when every bit is set.
  qint32 OpenBit() const;

  static const TClassInfo& ScriptClassInfo();

private:
  QBitArray fBits;
};
