// Texts the JavaScript translations share: see JScriptText.h.
#include "scripter/devtools/JScriptText.h"

#include "core/VariantConvert.h"
#include "scripter/TypeCodes.h"

#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

// Turns script names, numbers, strings and stored initial values into fragments of JavaScript
// source. JsInitialValue selects the conversion by type code, sending floating-point values
// through JsFloat and strings through JsEscape, while JsName stands apart for identifiers. The
// only thing kept between calls is the constant word table in JsName.
QString JsEscape(const QString& s)
{
  QString out;
  out.reserve(s.size() + 8);
  for (const QChar c : s) {
    switch (c.unicode()) {
    case u'\\': out += u"\\\\"_s; break;
    case u'"': out += u"\\\""_s; break;
    case u'\'': out += u"\\'"_s; break;
    case u'\t': out += u"\\t"_s; break;
    case u'\b': out += u"\\b"_s; break;
    case u'\r': out += u"\\r"_s; break;
    case u'\n': out += u"\\n"_s; break;
    case 0x2028: out += u"\\u2028"_s; break;
    case 0x2029: out += u"\\u2029"_s; break;
    default: out += c; break;
    }
  }
  return out;
}

QString JsName(const QString& name)
{
  // Words a JavaScript program may not use as a variable name.
  static const QSet<QString> kReserved = {
      u"await"_s,    u"break"_s,      u"case"_s,    u"catch"_s, u"class"_s,     u"const"_s,  u"continue"_s,
      u"debugger"_s, u"default"_s,    u"delete"_s,  u"do"_s,    u"else"_s,      u"enum"_s,   u"export"_s,
      u"extends"_s,  u"false"_s,      u"finally"_s, u"for"_s,   u"function"_s,  u"if"_s,     u"import"_s,
      u"in"_s,       u"instanceof"_s, u"let"_s,     u"new"_s,   u"null"_s,      u"return"_s, u"super"_s,
      u"switch"_s,   u"this"_s,       u"throw"_s,   u"true"_s,  u"try"_s,       u"typeof"_s, u"var"_s,
      u"void"_s,     u"while"_s,      u"with"_s,    u"yield"_s, u"arguments"_s, u"eval"_s,   u"undefined"_s,
      u"NaN"_s,      u"Infinity"_s};
  // Folding comes before the lookup, so "While" is found as "while" and becomes "xwhile".
  const QString lower = name.toLower();
  return kReserved.contains(lower) ? u"x"_s + lower : lower;
}

QString JsFloat(double value, int decimals)
{
  if (std::isnan(value))
    return u"NaN"_s;
  if (std::isinf(value))
    return value > 0 ? u"Infinity"_s : u"-Infinity"_s;
  QString text = QString::number(value, 'f', decimals);
  // Zeros are cut only behind a decimal point: 2.0 goes from "2.000000" through "2." to "2", while
  // 100 with no decimals must stay "100".
  if (text.contains(u'.')) {
    while (text.endsWith(u'0'))
      text.chop(1);
    if (text.endsWith(u'.'))
      text.chop(1);
  }
  // A small negative value can round to zero; a sign left over from that is dropped.
  if (text == u"-0")
    text = u"0"_s;
  return text;
}

QString JsInitialValue(const TVariant& value, TVarType type)
{
  // With no value there is no literal, and the routine translation then writes a plain "var x;"
  // without an initializer.
  if (value.isEmpty() || value.isNull())
    return {};
  // The unsigned type is read separately because its upper half does not fit a signed 64-bit
  // integer.
  if (isIntegerVarType(type))
    return type == varUInt64 ? QString::number(varToUInt64(value)) : QString::number(varToInt64(value));
  switch (type) {
  case varSingle:
  case varDouble:
  case varCurrency: return JsFloat(varToDouble(value), 6);
  case varBoolean: return varToBoolean(value) ? u"true"_s : u"false"_s;
  case varString:
  case varUString:
  case varOleStr: return u"'"_s + JsEscape(varToStr(value)) + u"'"_s;
  default: return {};
  }
}
