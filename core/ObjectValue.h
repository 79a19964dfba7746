// Objects inside script values: putting an object into a value and reading it back. A value
// that names an object is trusted only when the object is alive, so a script holding a freed
// object or a made-up number gets an error instead of touching memory.
#pragma once

#include "core/Variant.h"

class TObject;

// An object value (code 22) holding object; nil allowed.
TVariant VarFromObject(const TObject* object);

// The lenient read: Empty, Null, a nil object value and the integer 0 give nil; an object
// value or an integer (codes 3 and 20) that names a live object gives it. Anything else
// raises EHtScriptException "Object instance expected".
TObject* VarToObject(const TVariant& value);

// The strict read: an object value or an integer (codes 3 and 20) is required ("Object
// instance expected"); nil raises "Object is nul"; a value that names no live object raises
// "Object instance expected".
TObject* VarAsObject(const TVariant& value);

// The strict read under its other name.
inline TObject* ValueToObject(const TVariant& value)
{
  return VarAsObject(value);
}

// Whether an object value is not nil; a value equal to Empty gives false; any other value
// raises EHtScriptException "Variant is not of object type".
bool VarObjectAssigned(const TVariant& value);

// The live object an object value or integer (codes 3, 20) names; nullptr for nil. Raises
// "Object instance expected" for any other value or a dead object.
TObject* liveObjectOf(const TVariant& value);
