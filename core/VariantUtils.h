// String utilities over values: truth of a value, splitting into and joining from arrays of
// values, membership, copies and the escaped text form of a value in term texts.
//
// Every function here that turns a value into text uses varToStr (Null and Empty give ''),
// so arrays, objects and ranges, which have no text form, raise EVariantTypeCastError.
#pragma once

#include "core/Variant.h"

#include <QString>

// --- Booleans and values -----------------------------------------------------------------

// False for Null and Empty; a boolean's own value; for any other value true unless its text
// form is exactly "0". So the texts '' and 'false' are true, while the integer 0, the real
// 0.0 and the text '0' are false (and a date is always true: its text is a date).
bool varIsTrue(const TVariant& value);

// A copy of value. Texts and arrays share their payload and copy on write, so the copy
// never changes with the original nor the original with it.
TVariant copyVariant(const TVariant& value);

// --- Splitting and joining ---------------------------------------------------------------

// The parts of explode (separator, s, limit), each as a Unicode text value.
TVariantDynArray explodeV(const QString& separator, const QString& s, qint32 limit = 0);

// The text forms of the pieces (varToStr) joined with glue between them; empty pieces count,
// no pieces give ''.
QString implodeV(const QString& glue, const TVariantDynArray& pieces);

// --- Membership --------------------------------------------------------------------------

// Whether some element's text form equals text once both are trimmed (trimText) and
// lower-cased. Elements are converted in order up to the first match, so an element without
// a text form raises only when no element before it matched.
bool strInVarArray(const QString& text, const TVariantDynArray& array);

// --- Term values -------------------------------------------------------------------------

// The text of a value inside the term texts of rooms and requests: a boolean gives "true" or
// "false", any other value its text form with every double quote written "&#34;". With
// emptyAsNul an empty result becomes one U+0000, so that the receiver sees a value at all.
QString varToStrEscaped(const TVariant& value, bool emptyAsNul);
