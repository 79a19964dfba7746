// Type codes of declared types: see TypeCodes.h.
#include "scripter/TypeCodes.h"

#include <QHash>

using namespace Qt::StringLiterals;

// Maps the type names of script declarations to numeric codes, codes to display texts, and a
// simple value's code to the class that carries its methods. The first function's result can be
// passed to either of the others. Unknown input raises no error: each function answers with a
// fallback (the object code, an empty text, a null class) that its caller has to expect. The only
// state is the constant name table, built on the first call.
qint32 TypeNameToVarType(const QString& name)
{
  // ORDER: the declared-type table of the language; names compared exactly.
  static const QHash<QString, qint32> kCodes = {
      {u"array"_s, varArray},
      {u"ansistring"_s, varString},
      {u"boolean"_s, varBoolean},
      {u"byte"_s, varByte},
      {u"cardinal"_s, varLongWord},
      {u"char"_s, varWord},
      {u"currency"_s, varCurrency},
      {u"double"_s, varDouble},
      {u"extended"_s, varExtended},
      {u"hstring"_s, varUString},
      {u"integer"_s, varInteger},
      {u"int64"_s, varInt64},
      {u"longint"_s, varInteger},
      {u"pchar"_s, varOleStr},
      {u"pointer"_s, varInt64},
      {u"rawbytestring"_s, varString},
      {u"string"_s, varUString},
      {u"single"_s, varSingle},
      {u"set"_s, varInteger},
      {u"smallint"_s, varSmallint},
      {u"tdatetime"_s, varDate},
      {u"tbytes"_s, varArray | varByte},
      {u"variant"_s, varVariant},
      {u"word"_s, varSmallint},
      {u"widestring"_s, varOleStr},
      // The dynamic array types of the run-time library that native declarations name.
      {u"tstringdynarray"_s, varArray | varUString},
      {u"tvariantdynarray"_s, varArray | varVariant},
  };
  // Tested before the lookup, whose default would turn an untyped declaration into an object.
  if (name.isEmpty())
    return varUnknown;
  // A name in the wrong case is no error here: "Integer" misses the table and becomes varObject,
  // just as a class name does.
  return kCodes.value(name, varObject);
}

QString VarTypeName(qint32 code)
{
  // Clearing the flag ends the recursion after one step: varArray | 17 gives "array of Byte", and
  // varArray alone leaves 0 and gives "array of Empty".
  if (code & varArray)
    return u"array of "_s + VarTypeName(code & ~varArray);
  switch (code) {
  case 0: return u"Empty"_s;
  case 1: return u"Null"_s;
  case 2: return u"SmallInt"_s;
  case 3: return u"Integer"_s;
  case 4: return u"Single"_s;
  case 5: return u"Double"_s;
  case 6: return u"Currency"_s;
  case 7: return u"Date"_s;
  case 8: return u"OLE String"_s;
  case 9: return u"Dispatch"_s;
  case 10: return u"Extended"_s;
  case 11: return u"Boolean"_s;
  case 12: return u"Variant"_s;
  case 13: return u"Unknown"_s;
  case 16: return u"ShotInt"_s;
  case 17: return u"Byte"_s;
  case 18: return u"Word"_s;
  case 19: return u"LongWord"_s;
  case 20: return u"Int64"_s;
  case 21: return u"UInt64"_s;
  case 22:
  case 73: return u"Object"_s;
  case 23: return u"Range"_s;
  case 36: return u"Record"_s;
  case 72:
  case 74:
  case 256:
  case 258: return u"String"_s;
  case 257: return u"Any"_s;
  default: return QString();
  }
}

TScriptClass* HelperClassForType(qint32 code, const TFindScriptClass& findClass)
{
  // Refused before the casts to TVarType below, so that they only see codes from 0 to FFFF.
  if (code < 0 || code > 0xFFFF)
    return nullptr;
  QString name;
  if (isIntegerVarType(TVarType(code)))
    name = u"integer"_s;
  else if (code == varSingle)
    name = u"single"_s;
  else if (code == varDouble)
    name = u"double"_s;
  else if (isStringVarType(TVarType(code)))
    name = u"string"_s;
  else
    return nullptr;
  // An empty std::function would throw when called, so a caller without a finder gets nullptr.
  return findClass ? findClass(name) : nullptr;
}
