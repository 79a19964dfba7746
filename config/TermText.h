// The scanner of term texts, over text views (nothing is copied per term).
//
// Grammar of a set text: "{" set name ",[" section terms joined by "," "]}." ; a section term
// "{" name ",[" parameter terms joined by "," "]}" ; a parameter term "{" name "," value "}",
// the value in double quotes for texts and arrays. Writers put no blanks; readers trim
// blanks (characters up to U+0020) around terms, names and values.
//
// nextTerm takes the first balanced "{...}" of a text (braces inside double quotes do not
// count; a quote always opens or closes) in one left-to-right scan, so reading a whole text
// is linear in its length. Its rules on what ends the reading are kept exactly, since peers
// write texts that rely on them; each is named in TTermTextQuirk and tested by that name.
#pragma once

#include <QStringView>

enum class TTermTextQuirk {
  // A text of 4 characters or fewer, or one that does not begin with "{", holds no term.
  ShortTermEndsReading,
  // Only a "," directly after a term leads on to the next one: a blank before the comma
  // (", {b,2}" after "{a,1} ") leaves a tail that begins with "," and the reading ends.
  BlankBeforeCommaEndsReading,
  // A tail shorter than 6 characters that does not begin with "," is dropped ("{a,1}{b,2}"
  // reads only a), since no term fits in it.
  ShortTailIsDropped,
  // A term that does not close (an unbalanced brace or an open quote) ends the reading.
  UnclosedTermEndsReading,
  // The value part after the first "," loses one pair of enclosing square brackets, so a
  // section body need not be bracketed and a value "[5]" reads as 5.
  BracketsAroundValueAreDropped,
  // "&" is not escaped: a text holding "&#124;", "&#39;" (anywhere in the set text) or
  // "&#34;" (in a text value) reads back as the character the reference stands for.
  EntityInTextReadsAsCharacter,
};

// The view without leading and trailing characters up to U+0020.
QStringView termTrim(QStringView text);

// One pair of enclosing double quotes removed from a text longer than 2 characters; '""'
// gives ''; any other text unchanged.
QStringView termUnquote(QStringView text);

// One pair of enclosing square brackets removed from a text longer than 2 characters; "[]"
// gives ''; any other text unchanged.
QStringView stripBrackets(QStringView text);

// The first term of s, and s advanced past it and its "," (see the quirks). An empty result
// ends the reading; s is then left trimmed.
QStringView nextTerm(QStringView& s);

// Splits "{name,rest}" into the trimmed name and stripBrackets of the trimmed rest. False for
// a text (trimmed) shorter than 4 characters, not enclosed in braces, without a "," or with
// the "," first.
bool splitTerm(QStringView text, QStringView& name, QStringView& rest);
