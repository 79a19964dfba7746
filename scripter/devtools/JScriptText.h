// The JavaScript texts that the translations of expressions, statements and
// routines share: string literals, names and number literals.
#pragma once

#include "core/Variant.h"

#include <QString>

// s as the inside of a JavaScript string literal: "\", the quotes, TAB, backspace, CR, LF and
// the two line and paragraph separators are escaped, so that the literal stays one valid
// token whichever quote encloses it.
QString JsEscape(const QString& s);

// A script name as JavaScript sees it: case-folded (script names ignore case), and prefixed
// with "x" when it is a JavaScript reserved word ("new" becomes "xnew").
QString JsName(const QString& name);

// A floating-point literal with at most `decimals` decimals, "." as the separator and no
// trailing zeros; NaN and the infinities by their JavaScript names.
QString JsFloat(double value, int decimals);

// The initial value of a local of type code `type` as a JavaScript literal; empty when the
// type has no literal form.
QString JsInitialValue(const TVariant& value, TVarType type);

// Line end of every translated line.
inline constexpr char16_t kJsLineEnd[] = u"\r\n";
