// The reserved-word table and its two-letter lookup.
#include "scripter/ReservedWords.h"
#include "scripter/ScriptTokenizer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <set>

using namespace Qt::StringLiterals;
using enum TScriptTokenType;
using enum TReservedType;

namespace {

QString nameOf(const TReservedRec& word)
{
  // The length is passed along, so the conversion does not depend on a terminating zero after the
  // name.
  return QString::fromUtf16(word.Name.data(), qsizetype(word.Name.size()));
}

TEST(ReservedWordsTest, TableOrder)
{
  // The whole table in its order, joined by single blanks. A word that is added, removed or moved
  // fails the comparison, so this list has to change together with the table.
  const char* order = "array break class else function object if then do for to downto case of begin end var external "
                      "procedure continue exit try except "
                      "on constructor destructor finally uses const unit program interface implementation "
                      "initialization raise abstract overload "
                      "override private protected public published packed static record type property parallel repeat "
                      "until virtual while integer "
                      "int64 cardinal string widestring ansistring rawbytestring tbytes word char pchar boolean byte "
                      "tdatetime double extended set "
                      "true false and or not div mod shl shr xor is in longint operator inline";
  QStringList names;
  for (const TReservedRec& word : ReservedWords())
    names << nameOf(word);
  EXPECT_EQ(names.join(u' ').toStdString(), order);
}

// The words whose meaning is not simply "the type named after the word".
TEST(ReservedWordsTest, ColumnsOfTheIrregularWords)
{
  struct TCase {
    const char16_t* word;
    TReservedType rt;
    TScriptTokenType tt;
  };
  // Words that share a meaning share a reserved type: function and operator are both rtFunc. The
  // word inline is reserved but has no reserved type of its own, and the types, operators and
  // Boolean values here carry rtNone because their token type says enough.
  const TCase cases[] = {
      {u"function", rtFunc, ttReserved},
      {u"operator", rtFunc, ttReserved},
      {u"procedure", rtProc, ttReserved},
      {u"inline", rtNone, ttReserved},
      {u"array", rtNone, ttVarType},
      {u"longint", rtNone, ttVarType},
      {u"set", rtNone, ttVarType},
      {u"true", rtNone, ttBoolValue},
      {u"false", rtNone, ttBoolValue},
      {u"not", rtNone, ttBoolOp},
      {u"in", rtNone, ttOperation},
      {u"is", rtNone, ttOperation},
      {u"unit", rtUnit, ttReserved},
      {u"packed", rtPacked, ttReserved},
      {u"initialization", rtInitialization, ttReserved},
  };
  for (const TCase& c : cases) {
    const TReservedRec* word = FindReservedWord(QString::fromUtf16(c.word));
    // The assertion stops the test before the two reads below would go through a null pointer.
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->RT, c.rt) << nameOf(*word).toStdString();
    EXPECT_EQ(word->TT, c.tt) << nameOf(*word).toStdString();
  }
  // No word carries the scope markers or rtArray; rtNone is kept for non-reserved kinds.
  for (const TReservedRec& word : ReservedWords()) {
    EXPECT_NE(word.RT, rtArray);
    EXPECT_NE(word.RT, rtBracket);
    EXPECT_NE(word.RT, rtGeneric);
    // This holds in one direction only: a word of another kind must have rtNone, but a reserved
    // word may have it too, as inline does.
    EXPECT_TRUE(word.TT == ttReserved || word.RT == rtNone) << nameOf(word).toStdString();
  }
}

// Every word is found through its own bucket; every bucket keeps table order and holds only
// words of its two letters; the buckets together hold each word once.
TEST(ReservedWordsTest, TwoLetterLookup)
{
  BuildReservedHash();
  BuildReservedHash(); // building again changes nothing
  // Addresses are compared, so the lookup has to return the table's own record and not an equal
  // copy.
  for (const TReservedRec& word : ReservedWords())
    EXPECT_EQ(FindReservedWord(nameOf(word)), &word);
  // Collects the records met in the buckets, to show below that each occurs once.
  std::set<const TReservedRec*> seen;
  for (char16_t c1 = kReservedFirstChar; c1 <= kReservedLastChar; ++c1)
    for (char16_t c2 = kReservedFirstChar; c2 <= kReservedLastChar; ++c2) {
      // Starts as null so that the first word of a bucket passes the comparison. The records lie
      // in one table, so rising addresses mean table order.
      const TReservedRec* previous = nullptr;
      for (const TReservedRec* word : ReservedBucket(c1, c2)) {
        EXPECT_EQ(word->Name[0], c1);
        EXPECT_EQ(word->Name[1], c2);
        EXPECT_LT(previous, word);
        previous = word;
        // The insertion reports false for a record that was already met, in this bucket or an
        // earlier one.
        EXPECT_TRUE(seen.insert(word).second);
      }
    }
  // No record was met twice, so an equal count means that no word of the table is missing from the
  // buckets.
  EXPECT_EQ(seen.size(), size_t(kReservedWordCount));

  // A bucket well filled shows the order: "in" comes after "integer" and "int64" because the table
  // has it there, not by length or alphabet.
  QStringList inBucket;
  for (const TReservedRec* word : ReservedBucket(u'i', u'n'))
    inBucket << nameOf(*word);
  EXPECT_EQ(inBucket.join(u' '), u"interface initialization integer int64 in inline"_s);
  // Characters that start or continue no reserved word, among them "{", which directly follows
  // "z", must give an empty bucket, not a read outside the lookup table.
  EXPECT_TRUE(ReservedBucket(u'/', u'a').empty());
  EXPECT_TRUE(ReservedBucket(u'a', u'{').empty());
  EXPECT_TRUE(ReservedBucket(0xE9, u'a').empty());
}

TEST(ReservedWordsTest, WordsThatAreNotReserved)
{
  // Names shorter than two characters have no bucket to look in. The word "index" shares the
  // bucket of "in", while "beg" and "begins" are shorter and longer than "begin", so the full
  // length has to match. "Begin" is not found either: the lookup expects a name already in lower
  // case.
  for (const QString& name : {u""_s,
                              u"i"_s,
                              u"x"_s,
                              u"index"_s,
                              u"begins"_s,
                              u"beg"_s,
                              u"_begin"_s,
                              u"Begin"_s,
                              u"integer2"_s,
                              u"\u00e9t\u00e9"_s,
                              u"nil"_s,
                              u"result"_s,
                              u"self"_s})
    EXPECT_EQ(FindReservedWord(name), nullptr) << name.toStdString();
}

} // namespace
