// The reserved words of the script language: the fixed table of 84 words and the two-letter
// lookup the tokenizer classifies every name with.
#pragma once

#include <QStringView>

#include <span>
#include <string_view>

// Declared in full in scripter/ScriptTokenizer.h; fixed underlying types make these
// declarations enough for the table's records.
enum class TScriptTokenType : quint8;
enum class TReservedType : quint8;

// One reserved word: its lower-case text, its meaning to the parsers and the token type it
// gives.
struct TReservedRec {
  std::u16string_view Name;
  TReservedType RT;
  TScriptTokenType TT;
};

// The number of reserved words.
inline constexpr int kReservedWordCount = 84;

// The lookup has one bucket for each pair of first characters in "0".."z" (codes 48 to
// 122): 75 x 75 buckets. Words starting with characters outside that range are never
// reserved.
inline constexpr char16_t kReservedFirstChar = u'0';
inline constexpr char16_t kReservedLastChar = u'z';
inline constexpr int kReservedHashSide = kReservedLastChar - kReservedFirstChar + 1;

// The whole table, in its fixed order (grep "ORDER RESERVED").
std::span<const TReservedRec, kReservedWordCount> ReservedWords() noexcept;

// Builds the two-letter lookup from the table. Called at the interpreter's start-up; it
// builds the lookup once, whatever the number of calls and threads, and the lookups below
// call it themselves.
void BuildReservedHash();

// The bucket of the words starting with c1 c2, in table order; empty when either character
// lies outside "0".."z".
std::span<const TReservedRec* const> ReservedBucket(char16_t c1, char16_t c2);

// The record of a name already lower-cased by the one rule for names, nullptr when it is no
// reserved word. Names of fewer than two characters are never reserved.
const TReservedRec* FindReservedWord(QStringView name);
