// The list text of value arrays: escaping, item layout, the typed tags, conversion errors,
// round trips and the kept quirks (VariantListQuirks.*, one test per TVarListQuirk).
#include "core/VariantList.h"

#include "core/Object.h"
#include "core/VariantErrors.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using namespace Qt::StringLiterals;

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* out)
{
  *out << '\'' << text.toStdString() << '\'';
}

namespace {

// Checks varArrayToStr and strToVarArray, which turn value arrays into "|"-separated text and
// back, and the single-item functions varToTypedStr and typedStrToVar. Untyped text carries no
// kinds, so reading gives texts; typed items start with a letter and "#" that name the kind.
// Tables fix each direction by itself, then the round trips join them, and the quirk tests record
// the values that do not come back as they were. Those last results are intended, so a change that
// makes them come out differently changes the format.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Wraps each string as a text value. Comparing with the result states that items came back as
// texts, not as numbers or booleans.
TVariantDynArray texts(const QStringList& items)
{
  TVariantDynArray result;
  for (const QString& item : items)
    result.append(TVariant(item));
  return result;
}

} // namespace

// --- Untyped mode --------------------------------------------------------------------------

TEST(VariantList, UntypedWriting)
{
  struct TCase {
    TVariantDynArray values;
    QString expected;
  };
  // Six characters are escaped by their decimal codes: | { } = , and the double quote. "&" is not
  // among them, which leads to the entity quirk further down. Null and unassigned values both
  // write nothing but keep their place, so five values still give four separators in
  // "5|True|||1.5". The date keeps its time here: 0.75 of a day is 18:00.
  const TCase cases[] = {
      {{}, u""_s},
      {texts({u""_s, u""_s}), u"|"_s},
      {texts({u""_s, u""_s, u"x"_s}), u"||x"_s}, // leading empty items keep their separators
      {texts({u"x"_s, u""_s, u"y"_s}), u"x||y"_s},
      {texts({u"x"_s, u""_s}), u"x|"_s},
      {texts({u"a|b"_s, u"c"_s}), u"a&#124;b|c"_s},
      {texts({u"{x=1,y=2}"_s}), u"&#123;x&#61;1&#44;y&#61;2&#125;"_s},
      {texts({u"say \"hi\""_s}), u"say &#34;hi&#34;"_s},
      {texts({u"a&b; 'c'"_s}), u"a&b; 'c'"_s}, // "&" and "'" stay as they are
      {{TVariant(5), TVariant(true), TVariant::null(), TVariant(), TVariant(1.5)}, u"5|True|||1.5"_s},
      {{TVariant::date(45000.75), TVariant::single(0.1f)}, u"2023-03-15 18:00:00|0.1"_s},
      {{TVariant(quint64(18446744073709551615u)), TVariant(qint64(-9)), TVariant::byte(7)},
       u"18446744073709551615|-9|7"_s},
      {{TVariant::ansiString("a|b"), TVariant::oleStr(u"=x,"_s)}, u"a&#124;b|&#61;x&#44;"_s},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(varArrayToStr(c.values), c.expected) << testing::PrintToString(c.values);

  // Untyped text has no form for an object, while typed mode writes its address.
  const TObject object;
  EXPECT_THROW(varArrayToStr({TVariant::object(&object)}), EVariantTypeCastError);
  // The good value in front does not help: one item that cannot be written fails the whole array.
  EXPECT_THROW(varArrayToStr({TVariant(1), TVariant::array(varVariant)}), EVariantTypeCastError);
}

// Splitting comes before unescaping, so "a&#124;b|c" is two items and not three. A text with n
// separators gives n + 1 items, apart from the empty text, which gives none. Incomplete or unknown
// entities such as "&#124" and "&#12;" stay as they stand.
TEST(VariantList, UntypedReadingGivesTexts)
{
  struct TCase {
    QString text;
    QStringList expected;
  };
  const TCase cases[] = {
      {u""_s, {}},
      {u"|"_s, {u""_s, u""_s}},
      {u"x"_s, {u"x"_s}},
      {u"||x"_s, {u""_s, u""_s, u"x"_s}},
      {u"x|"_s, {u"x"_s, u""_s}},
      {u"a&#124;b|c"_s, {u"a|b"_s, u"c"_s}},
      {u"&#123;x&#61;1&#44;y&#61;2&#125;"_s, {u"{x=1,y=2}"_s}},
      {u"&#34;q&#34;"_s, {u"\"q\""_s}},
      {u"5|True"_s, {u"5"_s, u"True"_s}}, // no kinds come back untyped
      {u"i#5"_s, {u"i#5"_s}},             // tags mean nothing untyped
      {u"&#124|&#12;|&amp;"_s, {u"&#124"_s, u"&#12;"_s, u"&amp;"_s}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(strToVarArray(c.text), texts(c.expected)) << c.text.toStdString();
}

// --- Typed mode ----------------------------------------------------------------------------

TEST(VariantList, TypedWriting)
{
  struct TCase {
    TVariant value;
    QString expected;
  };
  // Reals are written with up to 15 significant digits, so 0.1 + 0.2 gives 0.3, and the single
  // 0.1f shows its widened value 0.100000001490116. Dates lose their time: -1.5 is day -1 counted
  // from 1899-12-30, hence 1899-12-29. Kinds without a tag of their own go out as text under "v";
  // the currency 25000 is scaled by 10000 and gives 2.5.
  const TCase cases[] = {
      {TVariant::smallint(-5), u"n#-5"_s},
      {TVariant(7), u"i#7"_s},
      {TVariant::single(0.1f), u"g#0.100000001490116"_s},
      {TVariant(1.5), u"u#1.5"_s},
      {TVariant(1e20), u"u#1E20"_s},
      {TVariant(-1.5e-5), u"u#-1.5E-5"_s},
      {TVariant(0.1 + 0.2), u"u#0.3"_s},
      {TVariant(kNaN), u"u#NAN"_s},
      {TVariant(-kInf), u"u#-INF"_s},
      {TVariant::date(45000.75), u"t#2023-03-15"_s},
      {TVariant::date(-1.5), u"t#1899-12-29"_s},
      {TVariant::date(3000000.0), u"t#3000000"_s}, // beyond 9999-12-31: the number of days
      {TVariant(true), u"b#1"_s},
      {TVariant(false), u"b#0"_s},
      {TVariant::shortInt(-128), u"s#-128"_s},
      {TVariant::byte(255), u"y#255"_s},
      {TVariant::word(65535), u"w#65535"_s},
      {TVariant(std::numeric_limits<quint32>::max()), u"l#4294967295"_s},
      {TVariant(std::numeric_limits<qint64>::min()), u"d#-9223372036854775808"_s},
      {TVariant(std::numeric_limits<quint64>::max()), u"q#18446744073709551615"_s},
      {TVariant(u"hi"_s), u"v#hi"_s},
      {TVariant(u"a|b=\"c\""_s), u"v#a&#124;b&#61;&#34;c&#34;"_s},
      {TVariant::ansiString("x"), u"v#x"_s},
      {TVariant::oleStr(u"x"_s), u"v#x"_s},
      {TVariant::currencyScaled(25000), u"v#2.5"_s},
      {TVariant(), u"v#"_s},
      {TVariant::null(), u"v#"_s},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(varArrayToStr({c.value}, true), c.expected) << testing::PrintToString(c.value);

  EXPECT_EQ(varArrayToStr({TVariant(5), TVariant(true), TVariant(u"hi"_s)}, true), u"i#5|b#1|v#hi"_s);
  EXPECT_EQ(varArrayToStr({TVariant(u""_s)}, true), u"v#"_s);
  // A caller that joins such items by itself has to escape them, or the "|" in the text would
  // split the item on reading.
  EXPECT_EQ(varToTypedStr(TVariant(u"a|b"_s), true), u"v#a|b"_s); // items are escaped by the list only
  EXPECT_EQ(varToTypedStr(TVariant(5), false), u"5"_s);

  // The tags do not cover ranges and nested arrays, so typed mode refuses them as well.
  EXPECT_THROW(varArrayToStr({TVariant::range(1, 2)}, true), EVariantTypeCastError);
  EXPECT_THROW(varArrayToStr({TVariant::array(varVariant, {TVariant(1)})}, true), EVariantTypeCastError);
}

TEST(VariantList, TypedReading)
{
  struct TCase {
    QString item;
    TVariant expected;
  };
  // Small kinds wrap around: 65535 in 16 bits is -1, and 200 as a signed byte is 200 - 256 = -56.
  // Integers may be hexadecimal after "$" or have blanks around them. A date is cut towards zero,
  // so -1.5 becomes -1 and not -2. Unknown tags give the text after the first two characters,
  // whatever these are: "zz#5" leaves "#5".
  const TCase cases[] = {
      {u"n#-5"_s, TVariant::smallint(-5)},
      {u"n#65535"_s, TVariant::smallint(-1)}, // the small kinds keep the low bits
      {u"s#200"_s, TVariant::shortInt(-56)},
      {u"y#256"_s, TVariant::byte(0)},
      {u"y#-1"_s, TVariant::byte(255)},
      {u"w#-1"_s, TVariant::word(65535)},
      {u"i#$FF"_s, TVariant(255)},
      {u"i# 7 "_s, TVariant(7)},
      {u"l#4294967295"_s, TVariant(std::numeric_limits<quint32>::max())},
      {u"d#-9223372036854775808"_s, TVariant(std::numeric_limits<qint64>::min())},
      {u"q#18446744073709551615"_s, TVariant(std::numeric_limits<quint64>::max())},
      {u"q#9223372036854775809"_s, TVariant(quint64(9223372036854775809ull))}, // exact above 2^63
      {u"q#$FFFFFFFFFFFFFFFF"_s, TVariant(std::numeric_limits<quint64>::max())},
      {u"q#5"_s, TVariant(quint64(5))},
      {u"g#1.5"_s, TVariant(1.5)},
      {u"u#1E20"_s, TVariant(1e20)},
      {u"u#-1.5E-5"_s, TVariant(-1.5e-5)},
      {u"u#NAN"_s, TVariant(kNaN)},
      {u"u#-INF"_s, TVariant(-kInf)},
      {u"t#2023-03-15"_s, TVariant::date(45000.0)},
      {u"t#2023-03-15 18:00:00"_s, TVariant::date(45000.0)}, // at 00:00 of its day
      {u"t#45000.75"_s, TVariant::date(45000.0)},
      {u"t#1899-12-29"_s, TVariant::date(-1.0)},
      {u"t#-1.5"_s, TVariant::date(-1.0)},
      {u"t#0100-01-01"_s, TVariant::date(-657434.0)},
      {u"t#3000000"_s, TVariant::date(3000000.0)},
      {u"b#1"_s, TVariant(true)},
      {u"b#0"_s, TVariant(false)},
      {u"b#-1"_s, TVariant(true)},
      {u"b#TRUE"_s, TVariant(true)},
      {u"v#hi"_s, TVariant(u"hi"_s)},
      {u"v#"_s, TVariant(u""_s)},
      {u"v#i#5"_s, TVariant(u"i#5"_s)},
      {u"o#4096"_s, TVariant(u"4096"_s)},
      {u"I#5"_s, TVariant(u"5"_s)}, // tags are case-sensitive
      {u"zz#5"_s, TVariant(u"#5"_s)},
  };
  // The NAN row passes only if the equality of TVariant takes two NaN values as equal, unlike the
  // comparison of plain doubles.
  for (const TCase& c : cases)
    EXPECT_EQ(typedStrToVar(c.item, true), c.expected) << c.item.toStdString();

  // The parentheses around the expected array are needed: the preprocessor does not treat braces
  // as grouping and would split the macro's arguments at the commas.
  EXPECT_EQ(strToVarArray(u"i#5|b#1|v#hi"_s, true), (TVariantDynArray{TVariant(5), TVariant(true), TVariant(u"hi"_s)}));
  EXPECT_EQ(strToVarArray(u"v#a&#124;b|v#&#34;"_s, true), texts({u"a|b"_s, u"\""_s})); // unescaped before the tag
  // "&#105;" is no escape, so its first two characters are the tag.
  EXPECT_EQ(strToVarArray(u"&#105;#5"_s, true), texts({u"105;#5"_s}));
}

// Wrapping applies to values that parse; text that is no number, has trailing characters or is
// empty raises an error instead. The error names the kind the tag asked for.
TEST(VariantList, TypedReadingRaisesForValuesThatDoNotConvert)
{
  struct TCase {
    QString item;
    QString kind;
  };
  // Twenty nines exceed 64 bits, signed or unsigned, so they are an error and are not reduced to
  // low bits. A real takes a point and no comma, and the empty text does not count as zero for any
  // kind listed here.
  const TCase cases[] = {
      {u"i#x"_s, u"Integer"_s},
      {u"i#"_s, u"Integer"_s},
      {u"n#5x"_s, u"Smallint"_s},
      {u"s#"_s, u"ShortInt"_s},
      {u"y#one"_s, u"Byte"_s},
      {u"w#1 2"_s, u"Word"_s},
      {u"l#1e30"_s, u"LongWord"_s},
      {u"d#99999999999999999999"_s, u"Int64"_s}, // beyond 64 bits
      {u"q#-x"_s, u"UInt64"_s},
      {u"q#99999999999999999999"_s, u"UInt64"_s},
      {u"g#1,5"_s, u"Double"_s},
      {u"u#nan"_s, u"Double"_s}, // only the forms floatToStr writes
      {u"u#"_s, u"Double"_s},
      {u"t#2023-13-01"_s, u"Date"_s},
      {u"t#"_s, u"Date"_s},
      {u"b#x"_s, u"Boolean"_s},
      {u"b#"_s, u"Boolean"_s},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.item.toStdString());
    // Caught by hand, because the message is checked along with the type of the exception.
    try {
      typedStrToVar(c.item, true);
      ADD_FAILURE() << "no error";
    } catch (const EVariantTypeCastError& e) {
      EXPECT_EQ(e.message(), u"Could not convert variant of type (UnicodeString) into type (%1)"_s.arg(c.kind));
    }
    // One bad item fails the whole read; untyped, the same text reads as it stands.
    EXPECT_THROW(strToVarArray(u"i#1|"_s + c.item + u"|v#x"_s, true), EVariantTypeCastError);
    // Without the typed flag nothing is converted, so the same item cannot fail.
    EXPECT_EQ(strToVarArray(c.item), texts({c.item}));
  }
}

// --- Round trips ---------------------------------------------------------------------------

TEST(VariantList, TextsReadAndWrittenGiveTheSameBytes)
{
  struct TCase {
    QString text;
    bool typed;
  };
  // Each text is already in the form the writer produces, otherwise the bytes could not match:
  // "i#$FF" would come back as "i#255", and a "g#" item as "u#". New rows have to keep to that
  // form.
  const TCase cases[] = {
      {u"|"_s, false},
      {u"||x"_s, false},
      {u"x||y|"_s, false},
      {u"a&#124;b|c"_s, false},
      {u"&#123;x&#61;1&#44;y&#61;2&#125;|&#34;q&#34;"_s, false},
      {u"\u00FC|\U0001F600| a "_s, false},
      {u"i#5|b#1|v#hi"_s, true},
      {u"n#-5|s#-128|y#255|w#65535|l#4294967295"_s, true},
      {u"d#-9223372036854775808|q#18446744073709551615"_s, true},
      {u"u#0.1|u#-1.5E-5|u#1E300|u#NAN|u#INF|u#-INF"_s, true},
      {u"t#2023-03-15|t#1899-12-30|t#0001-01-01|t#9999-12-31|t#3000000"_s, true},
      {u"v#|v#&#124;|v#a&#44;b|b#0"_s, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(varArrayToStr(strToVarArray(c.text, c.typed), c.typed), c.text) << c.text.toStdString();
}

TEST(VariantList, ValuesWrittenAndReadComeBack)
{
  // Holds the six escaped characters together with "&#;", which looks like the start of an entity
  // but has no digits and so must survive unchanged.
  const QString every = u"|\"{},=&#;' \t\u00E9\U0001F600"_s;
  // A lone empty text is left out on purpose, as it does not come back; neither does a text that
  // contains a complete entity.
  const TVariantDynArray untyped[] = {
      texts({u"a|b"_s, u"c"_s}),
      texts({u""_s, u""_s, u"x"_s}),
      texts({u""_s, u""_s}),
      texts({u"x"_s, u""_s}),
      texts({every, u" "_s, every}),
  };
  for (const TVariantDynArray& values : untyped) {
    const QString text = varArrayToStr(values);
    EXPECT_EQ(strToVarArray(text), values) << text.toStdString();
    EXPECT_EQ(varArrayToStr(strToVarArray(text)), text);
  }

  // Only values that typed text can carry in full: limits of the integer kinds, reals within 15
  // digits and dates without a time. 9223372036854775809 is 2^63 + 1, which a detour through a
  // signed integer or a double would spoil. The text "v#x" shows that just the first tag is taken
  // off.
  const TVariantDynArray typed = {
      TVariant::smallint(-32768),
      TVariant(std::numeric_limits<qint32>::max()),
      TVariant(0.1),
      TVariant(-1.5e-5),
      TVariant(1e300),
      TVariant(kInf),
      TVariant::date(45000.0),
      TVariant::date(-1.0),
      TVariant(true),
      TVariant(false),
      TVariant::shortInt(-128),
      TVariant::byte(255),
      TVariant::word(65535),
      TVariant(std::numeric_limits<quint32>::max()),
      TVariant(std::numeric_limits<qint64>::min()),
      TVariant(std::numeric_limits<quint64>::max()),
      TVariant(quint64(9223372036854775809ull)),
      TVariant(every),
      TVariant(u""_s),
      TVariant(u"v#x"_s),
  };
  const QString text = varArrayToStr(typed, true);
  EXPECT_EQ(strToVarArray(text, true), typed) << text.toStdString();
  // Writing again checks the kinds too, since a value that came back as another kind would get
  // another tag.
  EXPECT_EQ(varArrayToStr(strToVarArray(text, true), true), text);
}

// --- Kept quirks ---------------------------------------------------------------------------

TEST(VariantListQuirks, EntityInTextReadsAsCharacter)
{
  // "&" is written as it is, so a text that already looks like an escape cannot be told from an
  // escaped character. Reading turns it into "|", and writing that gives "&#124;" again.
  const QString text = varArrayToStr(texts({u"&#124;"_s, u"&#61;&amp;"_s}));
  EXPECT_EQ(text, u"&#124;|&#61;&amp;"_s);
  EXPECT_EQ(strToVarArray(text), texts({u"|"_s, u"=&amp;"_s}));
  EXPECT_EQ(varArrayToStr(strToVarArray(text)), text); // the bytes are stable all the same
}

// One empty item needs no separator, so its text equals that of an empty array, and reading
// decides for the empty array. Two empty items give "|" and do survive.
TEST(VariantListQuirks, SingleEmptyItemIsNoItem)
{
  EXPECT_EQ(varArrayToStr(texts({u""_s})), u""_s);
  EXPECT_EQ(varArrayToStr({TVariant::null()}), u""_s);
  EXPECT_EQ(strToVarArray(u""_s), TVariantDynArray());
  EXPECT_EQ(strToVarArray(u""_s, true), TVariantDynArray());
  // Typed items carry their tag, so one empty text survives there.
  EXPECT_EQ(strToVarArray(varArrayToStr(texts({u""_s}), true), true), texts({u""_s}));
}

TEST(VariantListQuirks, SingleReadsAsDouble)
{
  const QString text = varArrayToStr({TVariant::single(0.1f)}, true);
  const TVariantDynArray values = strToVarArray(text, true);
  // Stops the test here if the count is wrong, as values[0] below needs an item.
  ASSERT_EQ(values.size(), 1);
  EXPECT_EQ(values[0].type(), varDouble);
  // mid(2) cuts off "g#". The digits stay the same and only the tag changes, so the second text is
  // "u#0.100000001490116".
  EXPECT_EQ(varArrayToStr(values, true), u"u#"_s + text.mid(2));
}

// The loss happens in writing: 0.1 + 0.2 is slightly more than 0.3 but goes out as "u#0.3", and
// 45000.75 goes out as a bare date, which reads as 45000.
TEST(VariantListQuirks, RealsAndDatesAreRounded)
{
  EXPECT_EQ(strToVarArray(varArrayToStr({TVariant(0.1 + 0.2)}, true), true), (TVariantDynArray{TVariant(0.3)}));
  EXPECT_EQ(strToVarArray(varArrayToStr({TVariant::date(45000.75)}, true), true),
            (TVariantDynArray{TVariant::date(45000.0)}));
}

TEST(VariantListQuirks, ObjectReadsAsText)
{
  const TObject object;
  // The expected number is the address in decimal, taken as a signed 64-bit value.
  const QString address = QString::number(qint64(reinterpret_cast<quintptr>(&object)));
  const QString text = varArrayToStr({TVariant::object(&object)}, true);
  EXPECT_EQ(text, u"o#"_s + address);
  EXPECT_EQ(strToVarArray(text, true), texts({address})); // the object is alive, and still no reference
}

TEST(VariantListQuirks, UnknownTagIsDropped)
{
  // The first two characters are dropped without looking for "#" in second place. "x", "ab", the
  // empty item and "#" have nothing beyond them and give empty texts; "a#b" leaves "b".
  EXPECT_EQ(strToVarArray(u"x|ab||#|a#b"_s, true), texts({u""_s, u""_s, u""_s, u""_s, u"b"_s}));
}
