// TBits: its operations and its description for scripts.
#include "scripter/lib/ScriptBits.h"

#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"

using namespace Qt::StringLiterals;

namespace {

// Keeps a growable bit set whose reads are strict and whose writes extend it. Size changes, reads
// and writes report a bad argument through this one error, and growth by Set runs through SetSize.
[[noreturn]] void bitsIndexError()
{
  throw EListError(u"Bits index out of range"_s);
}

} // namespace

void TBits::SetSize(qint32 size)
{
  // A size equal to kMaxBits is allowed, while Set refuses that index, since it would need one bit
  // more.
  if (size < 0 || size > kMaxBits)
    bitsIndexError();
  fBits.resize(size);
}

bool TBits::Get(qint32 index) const
{
  if (index < 0 || index >= Size())
    bitsIndexError();
  return fBits.testBit(index);
}

void TBits::Set(qint32 index, bool value)
{
  if (index < 0 || index >= kMaxBits)
    bitsIndexError();
  // Writing index 9 to an empty set makes ten bits, the new ones clear; this happens even when
  // value is false.
  if (index >= Size())
    SetSize(index + 1);
  fBits.setBit(index, value);
}

qint32 TBits::OpenBit() const
{
  const qint32 size = Size();
  for (qint32 i = 0; i < size; ++i)
    if (!fBits.testBit(i))
      return i;
  // This index is not yet in the set: Get refuses it, while Set grows to it below kMaxBits.
  return size;
}

const TClassInfo& TBits::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TBits>(u"TBits"_s, u"scripter"_s, &TObjectClassInfo())
          .Constructor<>(u"Create()"_s)
          .Method<&TBits::OpenBit>(u"OpenBit(): integer"_s)
          .Property<&TBits::Size, &TBits::SetSize>(u"Size"_s, u"integer"_s)
          .Indexed(
              u"Bits"_s,
              u"boolean"_s,
              u"integer"_s,
              [](TObject* o, const TVariant& i) { return TVariant(static_cast<TBits*>(o)->Get(varToInteger(i))); },
              [](TObject* o, const TVariant& i, const TVariant& v) {
                static_cast<TBits*>(o)->Set(varToInteger(i), varToBoolean(v));
              },
              true)
          .Build());
  return filed.Info;
}
