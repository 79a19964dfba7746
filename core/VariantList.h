// The list text: an array of values as one line, wherever a parameter holds an array (term
// texts of rooms and games, settings files).
//
// The line is the items in order with "|" between them. Each item's text is escaped so that it
// holds neither "|" nor a character the surrounding term syntax gives a meaning: in this order,
// "|" becomes "&#124;", the double quote "&#34;", "{" "&#123;", "}" "&#125;", "," "&#44;" and
// "=" "&#61;". The reader undoes them in the same order. "&" itself is not escaped.
//
// Untyped mode (what every caller uses): an item is the value's text form (varToStr, Null and
// Empty give ''), and every item reads back as a Unicode text.
//
// Typed mode: an item is a two-character tag followed by the value's text, so that numbers,
// booleans and dates come back with their kinds:
//
// | tag  | written for       | text written                         | read back as              |
// |------|-------------------|--------------------------------------|---------------------------|
// | n#   | Smallint          | decimal                              | Smallint (low 16 bits)    |
// | i#   | Integer           | decimal                              | Integer                   |
// | g#   | Single            | floatToStr, 15 digits, "."           | Double                    |
// | u#   | Double            | floatToStr, 15 digits, "."           | Double                    |
// | t#   | Date              | dateToStr (yyyy-mm-dd, no time)      | Date at 00:00             |
// | b#   | Boolean           | "1" or "0"                           | Boolean                   |
// | s#   | ShortInt          | decimal                              | ShortInt (low 8 bits)     |
// | y#   | Byte              | decimal                              | Byte (low 8 bits)         |
// | w#   | Word              | decimal                              | Word (low 16 bits)        |
// | l#   | LongWord          | decimal                              | LongWord                  |
// | d#   | Int64             | decimal                              | Int64                     |
// | q#   | UInt64            | decimal                              | UInt64                    |
// | o#   | object reference  | its address, signed decimal          | text (never an object)    |
// | v#   | every other kind  | varToStr                             | text                      |
//
// The reader takes the first two characters of an item as its tag and the rest as the value;
// an unknown tag (v# included) gives the rest as a text. Values are read by the value model's
// conversions (varAsType; "$" hexadecimal accepted, blanks around numbers allowed); reals and
// dates also take "NAN", "INF" and "-INF", which floatToStr writes for the special values.
#pragma once

#include "core/Variant.h"

#include <QString>

// The known deviations of the list text from a lossless round trip. Each has a test of the
// same name (VariantListQuirks.*).
enum class TVarListQuirk {
  // "&" is not escaped, so a text that already holds one of the six references (such as
  // '&#124;') is written unchanged and reads back as the character it names.
  EntityInTextReadsAsCharacter,
  // A list of one empty item is written '' like the empty list, and '' reads as no item. Every
  // other list keeps its empty items, leading ones included ('||x' is three items).
  SingleEmptyItemIsNoItem,
  // "g#" reads back as a double, so writing it again tags it "u#" (with the same digits).
  SingleReadsAsDouble,
  // Reals keep 15 significant digits and dates lose their time of day.
  RealsAndDatesAreRounded,
  // "o#" reads back as the text of the address: an address means nothing outside the process
  // that wrote it, and a text must never become a reference to whatever lives there.
  ObjectReadsAsText,
  // In typed mode an item whose first two characters are no known tag loses them: 'x' and ''
  // read as '', 'ab' reads as ''.
  UnknownTagIsDropped,
};

// The list text of values. Raises EVariantTypeCastError for a value without a text form
// (arrays, ranges; objects in untyped mode).
QString varArrayToStr(const TVariantDynArray& values, bool typed = false);

// The values of a list text; '' gives no value. In typed mode an item whose value does not
// convert raises EVariantTypeCastError ("Could not convert variant of type (UnicodeString)
// into type (Integer)" for 'i#x'), and the whole read fails. Untyped reading never fails.
TVariantDynArray strToVarArray(const QString& text, bool typed = false);

// One item's text before escaping: the tag and text of the table, or varToStr untyped.
QString varToTypedStr(const TVariant& value, bool typed = false);

// One item's value from its unescaped text: the table's kind, or the text itself untyped.
TVariant typedStrToVar(const QString& text, bool typed = false);
