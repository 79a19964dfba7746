// Script properties of the controls that hold a layout enumeration: read and written through a
// reader and a writer of the control class C as the value's ordinal; a write outside the
// enumeration (above kLast or negative) changes nothing.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"
#include "core/VariantConvert.h"

template <class C, typename E, E (C::*Get)() const> TVariant readEnumProperty(TObject* object)
{
  return TVariant(qint32((static_cast<C*>(object)->*Get)()));
}

template <class C, typename E, void (C::*Set)(E), E kLast>
void writeEnumProperty(TObject* object, const TVariant& value)
{
  const qint32 ordinal = varToInteger(value);
  if (ordinal >= 0 && ordinal <= qint32(kLast))
    (static_cast<C*>(object)->*Set)(E(ordinal));
}
