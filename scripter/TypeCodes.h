// The type codes of declared types: from a type name, to a display name, and the helper
// class that gives simple values their methods.
#pragma once

#include "core/Variant.h"

#include <functional>

class TScriptClass;

// The code of a declared type name. The name must already be lower case (the tokenizer
// lower-cases names); any name not in the table, class names included, gives 22 (object);
// the empty name gives 13 (untyped). "word" declares 2, "char" 18.
qint32 TypeNameToVarType(const QString& name);

// The display name of a type code in warnings and declarations: "Integer", "OLE String",
// "ShotInt", ...; "array of " before the element's name for array codes; '' for a code
// without name.
QString VarTypeName(qint32 code);

// Finds a script class by name: the engine's own classes first, then the global engine's.
using TFindScriptClass = std::function<TScriptClass*(const QString& name)>;

// The class whose methods apply to a simple value of code: "integer" for 2, 3 and 16 to 21;
// "single" for 4; "double" for 5; "string" for 8, 256 and 258; none for every other code or
// when findClass knows no such class.
TScriptClass* HelperClassForType(qint32 code, const TFindScriptClass& findClass);
