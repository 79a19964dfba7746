// Objects inside script values: see ObjectValue.h.
#include "core/ObjectValue.h"

#include "core/Object.h"
#include "core/ScriptException.h"
#include "core/VariantOps.h"

using namespace Qt::StringLiterals;

namespace {

// Turns object values and integers into pointers to live objects. VarToObject and VarAsObject
// differ in how they treat empty and nil input, then share liveObjectOf. That one looks the
// address up in the live-object table before anyone may dereference it.
[[noreturn]] void instanceExpected()
{
  throw EHtScriptException(u"Object instance expected"_s);
}

bool holdsObjectOrAddress(const TVariant& value)
{
  return value.isObject() || value.type() == varInteger || value.type() == varInt64;
}

quintptr addressOf(const TVariant& value)
{
  return value.isObject() ? value.objectAddress() : quintptr(value.rawInt());
}

} // namespace

TVariant VarFromObject(const TObject* object)
{
  return TVariant::object(object);
}

TObject* liveObjectOf(const TVariant& value)
{
  if (!holdsObjectOrAddress(value))
    instanceExpected();
  const quintptr address = addressOf(value);
  if (address == 0)
    return nullptr;
  // An integer has no serial, so 0 accepts whichever object lives at that address now; an object
  // value must match its serial too.
  TObject* object = TObject::liveObject(address, value.isObject() ? value.objectSerial() : 0);
  if (!object)
    instanceExpected();
  return object;
}

TObject* VarToObject(const TVariant& value)
{
  if (value.isEmpty() || value.isNull())
    return nullptr;
  return liveObjectOf(value);
}

TObject* VarAsObject(const TVariant& value)
{
  if (!holdsObjectOrAddress(value))
    instanceExpected();
  if (addressOf(value) == 0)
    throw EHtScriptException(u"Object is nul"_s);
  return liveObjectOf(value);
}

bool VarObjectAssigned(const TVariant& value)
{
  // Only the address is tested, so a value whose object was freed still counts as assigned.
  if (value.isObject())
    return value.objectAddress() != 0;
  if (varEqual(value, TVariant()))
    return false;
  throw EHtScriptException(u"Variant is not of object type"_s);
}
