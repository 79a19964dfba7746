// String utilities.
#include "core/StrUtils.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Texts beyond ASCII are written as char16_t literals with escapes, which do not depend on how the
// source file is encoded.
QString u16(const char16_t* text)
{
  return QString::fromUtf16(text);
}

} // namespace

TEST(StrUtils, BytesToHexIsUpperCaseInMemoryOrder)
{
  // 0x00 and 0x0F check that each byte gives two digits, with its leading zero kept.
  const unsigned char bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
  EXPECT_EQ(bytesToHex(bytes, 4), QStringLiteral("000FA5FF"));
  EXPECT_EQ(bytesToHex(bytes, 0), QString());
}

TEST(StrUtils, Explode)
{
  struct TCase {
    const char* separator;
    const char* s;
    qint32 limit;
    QStringList expected;
  };
  // A limit of 0 means no limit. A positive one caps the number of pieces and the last piece keeps
  // the rest unsplit: "a,b,c" at 2 gives "a" and "b,c". An empty text gives no pieces at all,
  // while a lone separator gives two empty ones. An empty separator leaves the text whole.
  // Separators are matched from the left, so "a|||b" at "||" leaves the spare bar with the second
  // piece.
  const TCase cases[] = {
      {",", "a,b", 0, {"a", "b"}},
      {",", "a,,b", 0, {"a", "", "b"}},
      {",", ",a", 0, {"", "a"}},
      {",", "a,", 0, {"a", ""}},
      {",", ",", 0, {"", ""}},
      {",", "a,b,c", 2, {"a", "b,c"}},
      {",", "a,b,c", 1, {"a,b,c"}},
      {",", "a,b,c", 5, {"a", "b", "c"}},
      {",", "", 0, {}},
      {"", "abc", 0, {"abc"}},
      {",", "abc", -1, {}},
      {"||", "a||b", 0, {"a", "b"}},
      {"||", "a|||b", 0, {"a", "|b"}},
      {"|", "a|", 0, {"a", ""}},
      {"A", "bab", 0, {"bab"}}, // case-sensitive
  };
  for (const TCase& c : cases)
    EXPECT_EQ(explode(QString::fromUtf8(c.separator), QString::fromUtf8(c.s), c.limit), c.expected)
        << "'" << c.s << "' at '" << c.separator << "' limit " << c.limit;
}

TEST(StrUtils, ImplodeKeepsEmptyPiecesAndInvertsExplode)
{
  EXPECT_EQ(implode(",", {"", "a"}), ",a");
  EXPECT_EQ(implode(",", {}), "");
  EXPECT_EQ(implode(", ", {"a"}), "a");
  for (const char* s : {"a,,b", ",", "a,", ",a,"})
    EXPECT_EQ(implode(",", explode(",", QString::fromUtf8(s))), s);
}

TEST(StrUtils, StrBeforeAndAfter)
{
  struct TCase {
    const char* str;
    const char* sub;
    const char* before;
    const char* after;
  };
  // The split is at the first occurrence. Where the separator is absent or empty, both functions
  // return the whole text, so a caller cannot take an empty strAfter as the sign of a missing
  // separator; "key=" and "key" differ only in that the first one gives it.
  const TCase cases[] = {
      {"a=b=c", "=", "a", "b=c"},
      {"abc", "x", "abc", "abc"},
      {"abc", "", "abc", "abc"},
      {"key::value", "::", "key", "value"},
      {"=x", "=", "", "x"},
      {"", "=", "", ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(strBefore(c.str, c.sub), c.before) << c.str << " / " << c.sub;
    EXPECT_EQ(strAfter(c.str, c.sub), c.after) << c.str << " / " << c.sub;
  }
}

TEST(StrUtils, Membership)
{
  // Both sides are trimmed and compared without regard to case, so neither the list nor the text
  // asked for needs preparing.
  const QStringList names = {" Alice\t", "BOB", ""};
  EXPECT_TRUE(strInArray("alice", names));
  EXPECT_TRUE(strInArray("  bob ", names));
  EXPECT_TRUE(strInArray(" ", names)); // trims to the empty element
  EXPECT_FALSE(strInArray("carol", names));
  EXPECT_FALSE(strInArray("a", {}));
  EXPECT_TRUE(strInArray(u16(u"\u0416\u0443\u043A"), {u16(u"\u0436\u0443\u043A")})); // Cyrillic

  // 4000000000 lies above the largest qint32, 2147483647, so the list and the value have to stay
  // unsigned.
  EXPECT_TRUE(cardinalInArray(4000000000u, {1, 4000000000u}));
  EXPECT_FALSE(cardinalInArray(0, {}));
}

TEST(StrUtils, StrToIntDefaultReadsDecimalAndDollarHex)
{
  // No valid row yields -77, so a refused text cannot be mistaken for a number that was read.
  constexpr qint32 kDef = -77;
  struct TCase {
    QString text;
    qint32 expected;
  };
  // Decimal texts must fit the signed range, whereas "$" texts may fill all 32 bits and are taken
  // as a bit pattern: $80000000 is the minimum and $FFFFFFFF is -1, but $100000000 needs a 33rd
  // bit and gives the default. Leading spaces are accepted; a leading tab and any trailing blank
  // are not. The sign goes before the "$".
  const TCase cases[] = {
      {"42", 42},
      {"   42", 42},
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"$FF", 255},
      {"$ff", 255},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"$80000000", std::numeric_limits<qint32>::min()},
      {"2147483647", std::numeric_limits<qint32>::max()},
      {"-2147483648", std::numeric_limits<qint32>::min()},
      {"2147483648", kDef},
      {"-2147483649", kDef},
      {"$100000000", kDef},
      {"99999999999999999999999", kDef},
      {"42 ", kDef},
      {"\t42", kDef},
      {"4 2", kDef},
      {"", kDef},
      {" ", kDef},
      {"-", kDef},
      {"$", kDef},
      {"- 1", kDef},
      {"0x10", kDef},
      {"1e3", kDef},
      {"$G", kDef},
      {u16(u"\u0661\u0662"), kDef}, // Arabic-Indic digits are not read
  };
  for (const TCase& c : cases)
    EXPECT_EQ(strToIntDefault(c.text, kDef), c.expected) << "'" << c.text.toStdString() << "'";
}

TEST(StrUtils, ExtractInt64ReadsTheFirstSuffixThatIsANumber)
{
  struct TCase {
    QString text;
    qint64 expected;
  };
  // Suffixes are tried from the longest to the shortest. For "#-5" the whole text fails and "-5"
  // is read; for "12x" each suffix ends in "x", so nothing is read and the result is 0. That 0
  // cannot be told from a number 0 in the text. A suffix may start with spaces, as " $1F" does,
  // and hexadecimal fills all 64 bits, so sixteen F digits give -1.
  const TCase cases[] = {
      {"x12", 12},
      {"12x", 0},
      {"#-5", -5},
      {"", 0},
      {"abc", 0},
      {"id: $1F", 31},
      {"  x 5", 5},
      {"9223372036854775807", std::numeric_limits<qint64>::max()},
      {"-9223372036854775808", std::numeric_limits<qint64>::min()},
      {"$FFFFFFFFFFFFFFFF", -1},
      // 9223372036854775808 overflows, the suffix after its first digit does not.
      {"9223372036854775808", 223372036854775808},
      // Long runs of blanks stay linear and still read right.
      {QString(200000, u' ') + "x", 0},
      {QString(200000, u' ') + "7", 7},
      {"a" + QString(200000, u' ') + "x 8", 8},
  };
  // The failure message shows only the first 40 characters, as some rows are 200000 characters
  // long.
  for (const TCase& c : cases)
    EXPECT_EQ(extractInt64(c.text), c.expected) << "'" << c.text.left(40).toStdString() << "'";
}

TEST(StrUtils, Pow2)
{
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  struct TCase {
    qint32 n;
    qint64 expected;
  };
  // Powers up to 62 must be exact. Negative exponents round to 0, even the lowest qint32, and from
  // 64 on the result stays at the largest qint64 instead of overflowing.
  const TCase cases[] = {
      {0, 1},
      {1, 2},
      {31, qint64(2147483648)},
      {52, qint64(4503599627370496)}, // the floating-point form is off by one here
      {62, qint64(4611686018427387904)},
      {-1, 0}, // 0.5 rounds to the even 0
      {-2, 0},
      {std::numeric_limits<qint32>::min(), 0},
      {64, kMax},
      {std::numeric_limits<qint32>::max(), kMax},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(pow2(c.n), c.expected) << c.n;
  // 2^63 does not fit: the floating-point value, within its precision of 2^63, never wraps.
  EXPECT_GT(pow2(63), pow2(62));
  // kMax >> 40 is 8388607, so the result may fall short of the largest qint64 by less than that. A
  // value wrapped to the negative side fails by far.
  EXPECT_GT(pow2(63), kMax - (kMax >> 40));
}

TEST(StrUtils, VersionToNumber)
{
  struct TCase {
    const char* text;
    qint32 expected;
  };
  // Each part is shifted to its own byte, the first one highest, and the parts are added without a
  // range check. So 300 spills into the third part: 256 + 300 = 556, where combining the bits
  // would give 300. Four times 255 fills all 32 bits and reads as -1. Parts may be written in "$"
  // hexadecimal. A text that does not have exactly four parts gives 0 and does not throw.
  const TCase cases[] = {
      {"1.0.9.7", (1 << 24) + (9 << 8) + 7},
      {"1.2.3", 0},
      {"1.2.3.4.5", 0},
      {"", 0},
      {"a.b", 0}, // not four parts: no part is read
      {"0.0.1.300", 556},
      {"255.255.255.255", -1},
      {"1.2.3.$A", (1 << 24) + (2 << 16) + (3 << 8) + 10},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(versionToNumber(c.text), c.expected) << c.text;

  // With four parts present, a part that is not a number throws, and the message quotes that part
  // alone. The trailing blank in "4 " is enough to refuse it, as in strToIntDefault.
  for (const auto& [text, message] : {std::pair{"1.2.x.4", "'x' is not a valid integer value"},
                                      std::pair{"1..3.4", "'' is not a valid integer value"},
                                      std::pair{"1.2.3.4 ", "'4 ' is not a valid integer value"}}) {
    try {
      versionToNumber(text);
      // Without this line a call that returned normally would pass unnoticed, since the only check
      // sits in the handler.
      ADD_FAILURE() << text << " did not throw";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.message(), message);
    }
  }
}

TEST(StrUtils, NumberCharacters)
{
  // Only the ASCII digits stay. isNumberStr below is wider and accepts any Unicode number
  // character, so a text it approves may come out empty here and may be refused by
  // strToIntDefault.
  EXPECT_EQ(LeaveOnlyNumbers(u16(u"a1-b2 \u0663 3\uFF14")), "123"); // other digits removed too
  EXPECT_EQ(LeaveOnlyNumbers(""), "");

  struct TCase {
    QString text;
    bool expected;
  };
  // One character that is no number is enough for false, and that includes signs and blanks; an
  // empty text is false as well. Characters are judged per UTF-16 unit.
  const TCase cases[] = {
      {"", false},
      {"0123456789", true},
      {"12a", false},
      {" 1", false},
      {"-1", false},
      {u16(u"\u0663\u0664"), true}, // Arabic-Indic digits (decimal digit)
      {u16(u"\u216B"), true},       // Roman numeral twelve (letter number)
      {u16(u"\u00BD\u00B2"), true}, // one half, superscript two (other number)
      {u16(u"\U0001D7CE"), false},  // a digit outside the BMP: its surrogates are not
      {u16(u"\u00B2x"), false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(isNumberStr(c.text), c.expected) << "'" << c.text.toStdString() << "'";
}

TEST(StrUtils, Trimming)
{
  struct TCase {
    // The three functions share a signature, so each row names the one it tests.
    QString (*function)(const QString&);
    QString text;
    QString expected;
  };
  // trimRightSpaces removes spaces only and stops at the tab. trimText removes blanks and control
  // characters at both ends but keeps the no-break space. trimTrailingBackslashes trims first and
  // then drops the run of backslashes at the end; in its last row the blank this uncovers stays,
  // and it shields the backslash before it.
  const TCase cases[] = {
      {trimRightSpaces, "a \t  ", "a \t"},
      {trimRightSpaces, "  ", ""},
      {trimRightSpaces, " a", " a"},
      {trimText, " \t a b \r\n", "a b"},
      {trimText, u16(u"\u00A0a\u00A0"), u16(u"\u00A0a\u00A0")},
      {trimText, "\x01\x1F", ""},
      {trimTrailingBackslashes, " c:\\dir\\\\ ", "c:\\dir"},
      {trimTrailingBackslashes, "\\", ""},
      {trimTrailingBackslashes, "a\\ \\", "a\\ "}, // trimmed only before the backslashes go
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.function(c.text), c.expected) << "'" << c.text.toStdString() << "'";
}

// The ASCII path agrees with Qt's folding and lower-casing at its edges ("@", "[", "`", "{"
// stay); any character from 128 on goes through Qt's tables for the whole text; a text
// already folded comes back sharing its characters.
TEST(StrUtils, FoldCaseAndLowerCaseAgreeWithQt)
{
  struct TCase {
    const char* name;
    QString text;
    QString expected;
  };
  const TCase cases[] = {
      {"lower_ascii", "abc_9", "abc_9"},
      {"upper_ascii", "ABC_9", "abc_9"},
      {"ascii_edges", "@AZ[`az{", "@az[`az{"},
      {"empty", "", ""},
      {"kelvin_sign", u16(u"\u212Aa"), "ka"},
      {"mixed_non_ascii", u16(u"GR\u00DC\u00DF"), u16(u"gr\u00FC\u00DF")},
      {"greek_sigma", u16(u"\u03A3\u03C2"), u16(u"\u03C3\u03C3")},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(foldCase(c.text), c.expected) << c.name;
    EXPECT_EQ(foldCase(c.text), c.text.toCaseFolded()) << c.name;
    // Lower-casing is checked against Qt alone, because the expected column holds the folded form.
    // The two differ for the final sigma U+03C2, which folds to U+03C3 but is already lower case.
    EXPECT_EQ(lowerCase(c.text), c.text.toLower()) << c.name;
  }
  const QString folded = QStringLiteral("already");
  // Pointers are compared here, not characters. constData does not detach, so equal pointers mean
  // that no new buffer was made.
  EXPECT_EQ(foldCase(folded).constData(), folded.constData());
  EXPECT_EQ(lowerCase(folded).constData(), folded.constData());
}

TEST(StrUtils, PathsAndResourceNames)
{
  // Slashes of both kinds, dots and hyphens all become underscores and case is lost, so different
  // paths can end up with the same resource name: "a-b" and "A.B" both give "A_B".
  EXPECT_EQ(pathToResName("dat/main.pas"), "DAT_MAIN_PAS");
  EXPECT_EQ(pathToResName("a\\b-c.d"), "A_B_C_D");

  struct TCase {
    const char* path;
    const char* expected;
  };
  // Both kinds of slash separate on every platform, and the last one of either kind counts. A path
  // that ends in a separator has an empty file name.
  const TCase cases[] = {
      {"c:/a/b.txt", "b.txt"},
      {"dir\\", ""},
      {"name", "name"},
      {"", ""},
      {"a/b\\c", "c"},
      {"/", ""},
      {"/usr/lib/x.so", "x.so"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(extractFileName(c.path), c.expected) << c.path;
}

TEST(StrUtils, FillTexts)
{
  EXPECT_EQ(spaceStr(3), "   ");
  EXPECT_EQ(spaceStr(0), "");
  // A negative count acts like zero, so callers may pass a computed width that falls below it.
  EXPECT_EQ(spaceStr(-5), "");
  // One star for each character and not for each UTF-8 byte, of which this text has five.
  EXPECT_EQ(maskStr(u16(u"p\u00E4ss")), "****");
  EXPECT_EQ(maskStr(""), "");
  EXPECT_EQ(toSysStr(u16(u"\u00E4")), u16(u"\u00E4"));
}

TEST(StrUtils, SortStringsIsOrdinal)
{
  struct TCase {
    QStringList input;
    QStringList expected;
  };
  // Strings are compared by their UTF-16 units and not by any language's rules: "B" (0x42) comes
  // before "a" (0x61), a prefix before the longer text, and duplicates are kept.
  const TCase cases[] = {
      {{"b", "B", "a"}, {"B", "a", "b"}},
      {{}, {}},
      {{"x"}, {"x"}},
      {{"b", "a", "b", "", "a"}, {"", "a", "a", "b", "b"}},
      {{"ab", "a", "abc", "aB"}, {"a", "aB", "ab", "abc"}},
      // Code units, not code points: U+FFFF sorts after the surrogates of U+10000.
      {{u16(u"\uFFFF"), u16(u"\U00010000")}, {u16(u"\U00010000"), u16(u"\uFFFF")}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(sortStrings(c.input), c.expected) << c.input.join('|').toStdString();
}

TEST(StrUtils, CommonBeginning)
{
  struct TCase {
    QString str;
    QString templ;
    bool withBlank;
    qsizetype expected;
  };
  // The result is the one-based position just after the last break that both texts share, or 0
  // without one. "a b.c" and "a b.d" share "a b.", four characters, hence 5; two equal texts "Hi!"
  // give 4, one past the end. A blank counts as a break only with withBlank: "a b" against "a c"
  // gives 3 with it and 0 without.
  const TCase cases[] = {
      {"a b.c", "a b.d", false, 5},
      {"a b.c", "a b.d", true, 5},
      {"a b", "a c", false, 0},
      {"a b", "a c", true, 3},
      {"Hi!", "Hi!", false, 4},
      {"Hi!", "Hi", false, 0}, // "!" lies beyond the shorter text
      {u16(u"Wait\u2026 go"), u16(u"Wait\u2026 stop"), false, 6},
      {"Ok? yes", "ok? yes", true, 0}, // case-sensitive, differs at once
      {"", "abc", true, 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(coinLeftLength(c.str, c.templ, c.withBlank), c.expected)
        << c.str.toStdString() << " / " << c.templ.toStdString();

  // The cut is made at a shared break and never inside a word. The text after it comes back
  // without a leading blank, and nothing is left when the whole text is shared.
  EXPECT_EQ(trimCoinLeft("Hello world", "Hello there"), "world");
  EXPECT_EQ(trimCoinLeft("abc", "xyz"), "abc");
  EXPECT_EQ(trimCoinLeft("Player 1 wins. Next round", "Player 1 wins. Score"), "Next round");
  EXPECT_EQ(trimCoinLeft("Same.", "Same."), "");
  EXPECT_EQ(trimCoinLeft(" abc", "xyz"), " abc"); // unchanged, not trimmed, without a match
}

TEST(StrUtils, CheckNickname)
{
  struct TCase {
    QString text;
    const char* expected;
  };
  // An empty answer means that the nickname is accepted. Outer blanks are ignored, and 4 to 32
  // letters pass. Digits and "!" break the character rule; "." and "_" may stand inside but not at
  // either end, both ends giving the same code. Two separators in a row are refused even when they
  // differ, as in "An-.na". "A." shows the order of the checks: it is too short as well, yet the
  // mark at its end is reported.
  const TCase cases[] = {
      {"  Anna  ", ""},
      {"Ann", "too_short#nickname"},
      {"", "too_short#nickname"},
      {"Anna1", "nickname_request#nickname"},
      {"Ann1", "nickname_request#nickname"}, // a broken character rule comes before length
      {"Anna!", "nickname_request#nickname"},
      {".Anna", "simbol_begin#nickname"},
      {"Anna_", "simbol_begin#nickname"},
      {"A.", "simbol_begin#nickname"},
      {"An  na", "too_many_whitespaces#nickname"},
      {"An-.na", "too_many_whitespaces#nickname"},
      {u16(u"An \u2003na"), "too_many_whitespaces#nickname"}, // em space is white space
      {"An na", ""},
      {"An\tna", ""},
      {"An_n.a", ""},
      {u16(u"\u0418\u0432\u0430\u043D"), ""}, // Cyrillic letters
      {QString(32, u'a'), ""},
      {QString(33, u'a'), "too_long#nickname"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(checkNickname(c.text), c.expected) << "'" << c.text.toStdString() << "'";
}

TEST(StrUtils, UnixTime)
{
  struct TCase {
    TDateTime value;
    qint64 seconds;
  };
  // A TDateTime counts days from 1899-12-30, with the time of day as the fraction, and the Unix
  // epoch is day 25569. So 45293.75 gives (45293.75 - 25569) * 86400 = 1704218400. Days before the
  // epoch give negative seconds.
  const TCase cases[] = {
      {25569.0, 0},
      {25570.0, 86400}, // 1970-01-02 00:00
      {25569.5, 43200},
      {0.0, -2209161600},     // 1899-12-30
      {45293.75, 1704218400}, // 2024-01-02 18:00
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DateTimeToUnix(c.value), c.seconds) << c.value;
    EXPECT_DOUBLE_EQ(UnixToDateTime(c.seconds), c.value) << c.seconds;
  }
  // Whole seconds survive the round trip despite the fraction of a day being inexact.
  for (const qint64 seconds : {qint64(1), qint64(-1), qint64(1700000001), qint64(-86399)})
    EXPECT_EQ(DateTimeToUnix(UnixToDateTime(seconds)), seconds);

  // NaN, infinity and values far outside qint64 have to be refused before the conversion, because
  // casting such a double to an integer is undefined behaviour in C++.
  for (const TDateTime bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300, -1e300})
    EXPECT_THROW(DateTimeToUnix(bad), EConvertError) << bad;
}

// Where findLineBreak stops: the first CR or LF, in any lane of its four-character words, past
// other control characters and past characters whose low bits look like a break.
TEST(StrUtils, FindLineBreakStopsAtTheFirstCrOrLf)
{
  // The positions cover each part of the scan: a word of four characters, a block of eight, a
  // later block and the short tail. U+800D, U+800A and U+FF0D carry the low byte of a break under
  // another high byte, and U+000E lies just above CR; a comparison of low bytes alone would stop
  // at index 0 instead of 5.
  const struct {
    const char* name;
    QString text;
    qsizetype at; // -1: none
  } rows[] = {
      {"none", QStringLiteral("abcdefghij"), -1},
      {"empty", QString(), -1},
      {"lf in the first lane", QStringLiteral("\nbcd"), 0},
      {"cr in the last lane of a word", QStringLiteral("abc\rzzzz"), 3},
      {"in the short tail", QStringLiteral("abcdef\n"), 6},
      {"tabs and nul before it", QStringLiteral("\t\ta") + QChar(0) + QStringLiteral("b\tc\td\r\n"), 9},
      {"high characters with low bits of a break", QString::fromUtf16(u"\u800D\u800A\uFF0D\u000Ex\n"), 5},
      {"lf in the upper half of a block", QStringLiteral("abcde\nfghijklmnop"), 5},
      {"cr in the last lane of a block", QStringLiteral("abcdefg\rijklmnopq"), 7},
      {"in the second block", QStringLiteral("abcdefghij\rklmnopqrs"), 10},
      {"a block of tabs first", QStringLiteral("\t\t\t\t\t\t\t\tabc\n"), 11},
      {"lf then cr in one block", QStringLiteral("ab\n\rcdefgh"), 2},
  };
  for (const auto& row : rows) {
    const char16_t* begin = QStringView(row.text).utf16();
    const char16_t* end = begin + row.text.size();
    const char16_t* found = findLineBreak(begin, end);
    // findLineBreak returns the end pointer when there is no break, which becomes -1 here, so that
    // an empty text is not mistaken for a break at 0.
    EXPECT_EQ(found == end ? -1 : found - begin, row.at) << row.name;
  }
}
