// String utilities over values: truth, splitting and joining, membership, copies and the
// escaped term text of a value.
#include "core/VariantUtils.h"

#include "core/Object.h"
#include "core/VariantErrors.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* out)
{
  *out << '\'' << text.toStdString() << '\'';
}

namespace {

// Values without a text form: every conversion to text raises for them.
QList<TVariant> valuesWithoutText(const TObject& object)
{
  // The object value refers to the caller's object, so that object has to outlive the returned
  // list.
  return {TVariant::array(varVariant, {TVariant(1)}), TVariant::object(&object), TVariant::range(1, 3)};
}

} // namespace

// Truth is decided by the text form: a value is false when its text is exactly "0". Date 0.0 is
// therefore true, and so are "false" and "00". Null and Empty are false by their kind, because the
// empty text itself is true.
TEST(VariantUtils, VarIsTrue)
{
  struct TCase {
    TVariant value;
    bool expected;
  };
  const TCase cases[] = {
      {TVariant::null(), false},
      {TVariant(), false},
      {TVariant(true), true},
      {TVariant(false), false},
      {TVariant(0), false},
      {TVariant(1), true},
      {TVariant(-1), true},
      {TVariant::byte(0), false},
      {TVariant(quint64(0)), false},
      {TVariant(0.0), false},
      {TVariant(-0.0), false}, // its text is "0" too
      {TVariant(0.5), true},
      {TVariant::single(0.0f), false},
      {TVariant::currencyScaled(0), false},
      {TVariant::currencyScaled(1), true}, // 0.0001
      {TVariant::date(0.0), true},         // '1899-12-30'
      {TVariant(u"0"_s), false},
      {TVariant::ansiString("0"), false},
      {TVariant::oleStr(u"0"_s), false},
      {TVariant(u""_s), true}, // only the exact text "0" is false
      {TVariant(u"false"_s), true},
      {TVariant(u" 0"_s), true},
      {TVariant(u"00"_s), true},
      {TVariant(u"0.0"_s), true},
  };
  // The value is printed on failure because many rows differ only in kind, such as the several
  // zeros.
  for (const TCase& c : cases)
    EXPECT_EQ(varIsTrue(c.value), c.expected) << testing::PrintToString(c.value);
}

TEST(VariantUtils, ValuesWithoutTextRaise)
{
  // The object is declared outside the loop so that it stays alive while its value is being
  // tested.
  const TObject object;
  for (const TVariant& value : valuesWithoutText(object)) {
    // The four checks below look the same for each value, so the trace names the one that failed.
    SCOPED_TRACE(testing::PrintToString(value));
    EXPECT_THROW(varIsTrue(value), EVariantTypeCastError);
    // The value comes second, after a piece that does convert, so joining has to reach it before
    // it can raise.
    EXPECT_THROW(implodeV(u","_s, {TVariant(u"a"_s), value}), EVariantTypeCastError);
    // The searched text "x" differs from "a"; a match on the first element would end the search
    // before the value is converted.
    EXPECT_THROW(strInVarArray(u"x"_s, {TVariant(u"a"_s), value}), EVariantTypeCastError);
    EXPECT_THROW(varToStrEscaped(value, false), EVariantTypeCastError);
  }
  // EXPECT_THROW checks only the type, so the message is compared by hand. An array without
  // elements raises as well.
  try {
    varIsTrue(TVariant::array(varVariant));
    FAIL() << "no error";
  } catch (const EVariantTypeCastError& e) {
    EXPECT_EQ(e.message(), u"Could not convert variant of type (Array Variant) into type (UnicodeString)"_s);
  }
}

TEST(VariantUtils, ExplodeVGivesTheTextParts)
{
  struct TCase {
    QString separator;
    QString s;
    qint32 limit;
    QStringList expected;
  };
  // A limit of 0 gives all parts, and a limit of 2 leaves the rest unsplit in the last one: "a",
  // then "b,c". With -1 the single part of "abc" is dropped and nothing remains. An empty input
  // gives no parts rather than one empty part, and an empty separator returns the text whole.
  const TCase cases[] = {
      {u","_s, u"a,,b"_s, 0, {u"a"_s, u""_s, u"b"_s}},
      {u","_s, u",a,"_s, 0, {u""_s, u"a"_s, u""_s}},
      {u","_s, u"a,b,c"_s, 2, {u"a"_s, u"b,c"_s}},
      {u","_s, u""_s, 0, {}},
      {u""_s, u"abc"_s, 0, {u"abc"_s}},
      {u","_s, u"abc"_s, -1, {}},
      {u"||"_s, u"a||b"_s, 0, {u"a"_s, u"b"_s}},
  };
  for (const TCase& c : cases) {
    // The expected parts are wrapped into values here, so the rows can be written as plain string
    // lists.
    TVariantDynArray expected;
    for (const QString& part : c.expected)
      expected.append(TVariant(part)); // Unicode texts (code 258)
    EXPECT_EQ(explodeV(c.separator, c.s, c.limit), expected) << c.s.toStdString() << " limit " << c.limit;
  }
}

TEST(VariantUtils, ImplodeVJoinsTextForms)
{
  struct TCase {
    TVariantDynArray pieces;
    QString expected;
  };
  // Each piece adds its text form, and empty ones still get their separator: Null, Empty and "x"
  // give ",,x". Currency 25000 is 2.5, and the day fraction 0.75 is 18:00.
  const TCase cases[] = {
      {{}, u""_s},
      {{TVariant(u""_s)}, u""_s},
      {{TVariant(u""_s), TVariant(u"a"_s)}, u",a"_s},
      {{TVariant::null(), TVariant(), TVariant(u"x"_s)}, u",,x"_s}, // Null and Empty give ''
      {{TVariant(5), TVariant(true), TVariant(1.5), TVariant::currencyScaled(25000)}, u"5,True,1.5,2.5"_s},
      {{TVariant::date(45000.75)}, u"2023-03-15 18:00:00"_s},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(implodeV(u","_s, c.pieces), c.expected) << testing::PrintToString(c.pieces);
  EXPECT_EQ(implodeV(u""_s, {TVariant(u"a"_s), TVariant(u"b"_s)}), u"ab"_s);
  // Splitting and joining with the same separator gives the input back. The empty parts between
  // the two breaks and after the last one must survive for that.
  EXPECT_EQ(implodeV(u"\r"_s, explodeV(u"\r"_s, u"a\r\rb\r"_s)), u"a\r\rb\r"_s);
}

TEST(VariantUtils, StrInVarArray)
{
  struct TCase {
    QString text;
    TVariantDynArray array;
    bool expected;
  };
  // Both the searched text and each element's text form are trimmed and lower-cased before
  // comparing. Null and Empty have an empty text, so they match "" and also a text of blanks only,
  // but an empty array matches nothing.
  const TCase cases[] = {
      {u"a"_s, {}, false},
      {u""_s, {}, false},
      {u" A "_s, {TVariant(u"x"_s), TVariant(u"a"_s)}, true},
      {u"a"_s, {TVariant(u"\tA\r\n"_s)}, true},     // control characters are trimmed too
      {u"\u00A0a"_s, {TVariant(u"a"_s)}, false},    // a no-break space is not
      {u"\u00C4"_s, {TVariant(u"\u00E4"_s)}, true}, // case folds beyond ASCII
      {u"a b"_s, {TVariant(u"ab"_s)}, false},       // inner blanks count
      {u"b"_s, {TVariant(u"a"_s)}, false},
      {u""_s, {TVariant::null()}, true},
      {u"  "_s, {TVariant()}, true},
      {u"5"_s, {TVariant(5)}, true},
      {u"true"_s, {TVariant(true)}, true}, // "True" lower-cased
      {u"1.5"_s, {TVariant(1.5)}, true},
      {u"Sec"_s, {TVariant::ansiString("SEC")}, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(strInVarArray(c.text, c.array), c.expected)
        << c.text.toStdString() << " in " << testing::PrintToString(c.array);

  // The first match ends the search: an element after it is never converted.
  const TVariant noText = TVariant::array(varVariant);
  EXPECT_TRUE(strInVarArray(u"a"_s, {TVariant(u"a"_s), noText}));
  // With the order swapped, the element without a text is converted before the match is reached,
  // so the call raises.
  EXPECT_THROW(strInVarArray(u"a"_s, {noText, TVariant(u"a"_s)}), EVariantTypeCastError);
}

TEST(VariantUtils, CopyVariantIsIndependent)
{
  const TObject object;
  const TVariant values[] = {
      TVariant(),
      TVariant::null(),
      TVariant(-7),
      TVariant(quint64(0xFFFFFFFFFFFFFFFFull)),
      TVariant(2.5),
      TVariant::currencyScaled(12345),
      TVariant(u"text"_s),
      TVariant::ansiString("bytes"),
      TVariant::object(&object),
      TVariant::range(-2, 9),
      TVariant::array(varVariant, {TVariant(1), TVariant(u"a"_s)}),
  };
  for (const TVariant& value : values) {
    const TVariant copy = copyVariant(value);
    EXPECT_EQ(copy, value);
    // For objects the serial is checked as well, since it tells an object from a later one at the
    // same address.
    if (value.type() == varObject) {
      EXPECT_EQ(copy.objectSerial(), object.objectSerial());
    }
  }

  // Independence is checked in both directions, first by changing the copy and then by changing
  // the original.
  TVariant original = TVariant::array(varVariant, {TVariant(1), TVariant(u"a"_s)});
  TVariant copy = copyVariant(original);
  // Replacing an element and growing the list touch only the copy, so the original must still have
  // its two elements.
  copy.mutableItems()[0] = TVariant(2);
  copy.mutableItems().append(TVariant(3));
  EXPECT_EQ(original, TVariant::array(varVariant, {TVariant(1), TVariant(u"a"_s)}));
  // This edits a text inside the original's array in place. The copy must not share that nested
  // text, so its second element stays "a" while the original's becomes "ab".
  original.mutableItems()[1].mutableStr().append(u'b');
  EXPECT_EQ(copy.items()[1], TVariant(u"a"_s));
}

TEST(VariantUtils, VarToStrEscaped)
{
  // A string of one NUL character has length 1 and so differs from an empty string, which lets the
  // rows tell the two results apart.
  const QString nul(QChar(u'\0'));
  struct TCase {
    TVariant value;
    bool emptyAsNul;
    QString expected;
  };
  // Only the double quote is escaped, so a quote and the literal text "&#34;" give the same output
  // and the escaping cannot be undone without doubt. The emptyAsNul flag acts on an empty text
  // alone, including that of Null and Empty; a blank and "0" pass through unchanged.
  const TCase cases[] = {
      {TVariant(true), false, u"true"_s},
      {TVariant(false), true, u"false"_s},
      {TVariant(u"True"_s), false, u"True"_s}, // only booleans are lower-cased
      {TVariant(u"say \"hi\""_s), false, u"say &#34;hi&#34;"_s},
      {TVariant(u"\""_s), true, u"&#34;"_s},
      {TVariant(u"&#34;"_s), false, u"&#34;"_s}, // "&" is not escaped
      {TVariant(u"|{a=1,b}'"_s), false, u"|{a=1,b}'"_s},
      {TVariant::ansiString("\"q\""), false, u"&#34;q&#34;"_s},
      {TVariant(u""_s), false, u""_s},
      {TVariant(u""_s), true, nul},
      {TVariant(), true, nul},
      {TVariant::null(), true, nul},
      {TVariant::null(), false, u""_s},
      {TVariant(u" "_s), true, u" "_s},
      {TVariant(0), true, u"0"_s},
      {TVariant(-1.25), false, u"-1.25"_s},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(varToStrEscaped(c.value, c.emptyAsNul), c.expected)
        << testing::PrintToString(c.value) << " emptyAsNul " << c.emptyAsNul;
}
