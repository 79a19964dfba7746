// The reserved-word table and its two-letter lookup.
#include "scripter/ReservedWords.h"
#include "scripter/ScriptTokenizer.h"

#include <array>

namespace {

using enum TReservedType;
using enum TScriptTokenType;

// ORDER RESERVED: the order is part of the language (the first equal word of a bucket wins,
// and the buckets keep table order).
constexpr std::array<TReservedRec, kReservedWordCount> kReservedWords = {{
    {u"array", rtNone, ttVarType},
    {u"break", rtBreak, ttReserved},
    {u"class", rtClass, ttReserved},
    {u"else", rtElse, ttReserved},
    {u"function", rtFunc, ttReserved},
    {u"object", rtObject, ttReserved},
    {u"if", rtIf, ttReserved},
    {u"then", rtThen, ttReserved},
    {u"do", rtDo, ttReserved},
    {u"for", rtFor, ttReserved},
    {u"to", rtTo, ttReserved},
    {u"downto", rtDownto, ttReserved},
    {u"case", rtCase, ttReserved},
    {u"of", rtOf, ttReserved},
    {u"begin", rtBegin, ttReserved},
    {u"end", rtEnd, ttReserved},
    {u"var", rtVar, ttReserved},
    {u"external", rtExternal, ttReserved},
    {u"procedure", rtProc, ttReserved},
    {u"continue", rtContinue, ttReserved},
    {u"exit", rtExit, ttReserved},
    {u"try", rtTry, ttReserved},
    {u"except", rtExcept, ttReserved},
    {u"on", rtOn, ttReserved},
    {u"constructor", rtConstructor, ttReserved},
    {u"destructor", rtDestructor, ttReserved},
    {u"finally", rtFinally, ttReserved},
    {u"uses", rtUses, ttReserved},
    {u"const", rtConst, ttReserved},
    {u"unit", rtUnit, ttReserved},
    {u"program", rtProgram, ttReserved},
    {u"interface", rtInterface, ttReserved},
    {u"implementation", rtImplementation, ttReserved},
    {u"initialization", rtInitialization, ttReserved},
    {u"raise", rtRaise, ttReserved},
    {u"abstract", rtAbstract, ttReserved},
    {u"overload", rtOverload, ttReserved},
    {u"override", rtOverride, ttReserved},
    {u"private", rtPrivate, ttReserved},
    {u"protected", rtProtected, ttReserved},
    {u"public", rtPublic, ttReserved},
    {u"published", rtPublished, ttReserved},
    {u"packed", rtPacked, ttReserved},
    {u"static", rtStatic, ttReserved},
    {u"record", rtRecord, ttReserved},
    {u"type", rtType, ttReserved},
    {u"property", rtProperty, ttReserved},
    {u"parallel", rtParallel, ttReserved},
    {u"repeat", rtRepeat, ttReserved},
    {u"until", rtUntil, ttReserved},
    {u"virtual", rtVirtual, ttReserved},
    {u"while", rtWhile, ttReserved},
    {u"integer", rtNone, ttVarType},
    {u"int64", rtNone, ttVarType},
    {u"cardinal", rtNone, ttVarType},
    {u"string", rtNone, ttVarType},
    {u"widestring", rtNone, ttVarType},
    {u"ansistring", rtNone, ttVarType},
    {u"rawbytestring", rtNone, ttVarType},
    {u"tbytes", rtNone, ttVarType},
    {u"word", rtNone, ttVarType},
    {u"char", rtNone, ttVarType},
    {u"pchar", rtNone, ttVarType},
    {u"boolean", rtNone, ttVarType},
    {u"byte", rtNone, ttVarType},
    {u"tdatetime", rtNone, ttVarType},
    {u"double", rtNone, ttVarType},
    {u"extended", rtNone, ttVarType},
    {u"set", rtNone, ttVarType},
    {u"true", rtNone, ttBoolValue},
    {u"false", rtNone, ttBoolValue},
    {u"and", rtNone, ttBoolOp},
    {u"or", rtNone, ttBoolOp},
    {u"not", rtNone, ttBoolOp},
    {u"div", rtNone, ttOperation},
    {u"mod", rtNone, ttOperation},
    {u"shl", rtNone, ttOperation},
    {u"shr", rtNone, ttOperation},
    {u"xor", rtNone, ttOperation},
    {u"is", rtNone, ttOperation},
    {u"in", rtNone, ttOperation},
    {u"longint", rtNone, ttVarType},
    {u"operator", rtFunc, ttReserved},
    {u"inline", rtNone, ttReserved},
}};

// 75 x 75 = 5625, so valid bucket numbers run from 0 to 5624.
constexpr int kBucketCount = kReservedHashSide * kReservedHashSide;

// This test must come before bucketIndex for any character that does not come from the table: a
// character outside the range would give an index outside the arrays, or one that belongs to
// another pair.
bool inHashRange(char16_t c) noexcept
{
  return c >= kReservedFirstChar && c <= kReservedLastChar;
}

// Both characters must lie in "0".."z". For "if", i is 105 - 48 = 57 and f is 102 - 48 = 54, so
// the bucket is 57 * 75 + 54 = 4329; "zz" gives the last one, 5624.
int bucketIndex(char16_t c1, char16_t c2) noexcept
{
  return (c1 - kReservedFirstChar) * kReservedHashSide + (c2 - kReservedFirstChar);
}

// The 5625 buckets as ranges of one array of record pointers (a counting sort of the table
// by bucket, stable, so each bucket keeps table order).
struct TReservedHash {
  // Bucket b occupies entries[start[b]] up to, but not including, entries[start[b + 1]]. The one
  // extra element gives the last bucket an end as well; it holds 84, the number of words.
  std::array<quint16, kBucketCount + 1> start{};
  // The pointers lead into kReservedWords, which lives as long as the program, so nothing is
  // copied or freed.
  std::array<const TReservedRec*, kReservedWordCount> entries{};

  TReservedHash()
  {
    // Words are indexed here without a range check, so every word of the table needs at least two
    // characters, the first two of them in "0".."z".
    std::array<quint16, kBucketCount> counts{};
    for (const TReservedRec& word : kReservedWords)
      ++counts[bucketIndex(word.Name[0], word.Name[1])];
    // Running sums turn counts into positions. An empty bucket gets the same start as the one
    // after it, which makes its length zero.
    for (int i = 0; i < kBucketCount; ++i)
      start[i + 1] = quint16(start[i] + counts[i]);
    // How many words each bucket has received so far.
    std::array<quint16, kBucketCount> fill{};
    for (const TReservedRec& word : kReservedWords) {
      const int bucket = bucketIndex(word.Name[0], word.Name[1]);
      // Going through the table in order and filling each bucket from its start keeps table order:
      // the bucket of "do" receives "do", "downto" and "double", at offsets 0, 1 and 2.
      entries[start[bucket] + fill[bucket]++] = &word;
    }
  }
};

// Built on first use; C++ makes the initialisation of a local static thread-safe.
const TReservedHash& reservedHash()
{
  static const TReservedHash hash;
  return hash;
}

} // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const TReservedRec, kReservedWordCount> ReservedWords() noexcept
{
  return kReservedWords;
}

void BuildReservedHash()
{
  // The result is not needed: the call alone makes the local static be built.
  reservedHash();
}

std::span<const TReservedRec* const> ReservedBucket(char16_t c1, char16_t c2)
{
  // Upper-case letters and "_" pass this test, since their codes lie between 48 and 122; they
  // simply lead to empty buckets.
  if (!inHashRange(c1) || !inHashRange(c2))
    return {};
  const TReservedHash& hash = reservedHash();
  const int bucket = bucketIndex(c1, c2);
  return {hash.entries.data() + hash.start[bucket], size_t(hash.start[bucket + 1] - hash.start[bucket])};
}

// The name must come lower-cased: "Begin" would look in the bucket of "Be", which is empty, and so
// not be found.
const TReservedRec* FindReservedWord(QStringView name)
{
  // The two reads of text[0] and text[1] below rely on this.
  if (name.size() < 2)
    return nullptr;
  const std::u16string_view text(name.utf16(), size_t(name.size()));
  // "integer" is compared with "interface" and "initialization" before it matches; "index" is
  // compared with all six words of the "in" bucket and gives nullptr.
  for (const TReservedRec* word : ReservedBucket(text[0], text[1]))
    if (word->Name == text)
      return word;
  return nullptr;
}
