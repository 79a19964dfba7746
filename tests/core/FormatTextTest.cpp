// Format and FormatFloat with the fixed regional settings: the placeholders, their widths,
// precisions and argument kinds, the rounding of reals, and the pictures of FormatFloat.
#include "core/FormatText.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Expected holds the formatted text in the first test and the error message in the second.
struct TFormatCase {
  const char16_t* Format;
  QList<TVariant> Args;
  const char16_t* Expected;
};

TEST(FormatTextTest, PlaceholdersWriteTheirArguments)
{
  // A precision on %d pads the digits without counting the sign: -42 with %.5d gives -00042. For
  // %e it counts significant digits, so %.3e gives 1.23E+003. After an explicit index the count
  // goes on from there: %1:s takes b, the plain %s then takes c, and %0:s takes a. Each * uses up
  // an argument of its own, so 6, 1 and 2.25 give 2.3 padded to six places. Scaled currency counts
  // ten-thousandths: 123456 is 12.3456, written $12.35.
  const TFormatCase cases[] = {
      {u"%d-%s", {TVariant(5), TVariant(u"x"_s)}, u"5-x"},
      {u"[%5d|%-5d|%.5d]", {TVariant(42), TVariant(42), TVariant(-42)}, u"[   42|42   |-00042]"},
      {u"%d %u", {TVariant(qint64(5000000000)), TVariant(-1)}, u"5000000000 4294967295"},
      {u"%x %.4x %x", {TVariant(-1), TVariant(255), TVariant(qint64(-1))}, u"FFFFFFFF 00FF FFFFFFFFFFFFFFFF"},
      {u"%d %d", {TVariant::byte(200), TVariant(quint64(18446744073709551615ull))}, u"200 18446744073709551615"},
      {u"%f %.1f %.0f", {TVariant(1.5), TVariant(0.25), TVariant(-0.4)}, u"1.50 0.3 0"},
      {u"%e|%.3e|%.2e",
       {TVariant(1234.5), TVariant(1234.5), TVariant(-0.000125)},
       u"1.23450000000000E+003|1.23E+003|-1.3E-004"},
      {u"%g %g %g %.3g",
       {TVariant(1.5), TVariant(1e20), TVariant(0.1 + 0.2), TVariant(1234.5)},
       u"1.5 1E20 0.3 1.23E3"},
      {u"%n|%m|%.0m", {TVariant(1234567.891), TVariant(-1234.5), TVariant(5.0)}, u"1,234,567.89|-$1,234.50|$5"},
      {u"%m", {TVariant::currencyScaled(123456)}, u"$12.35"},
      {u"[%5s|%-5s|%.2s]", {TVariant(u"abc"_s), TVariant(u"abc"_s), TVariant(u"abc"_s)}, u"[  abc|abc  |ab]"},
      {u"%s %s %s", {TVariant(true), TVariant(), TVariant::smallint(7)}, u"True  7"},
      {u"%1:s %s %0:s", {TVariant(u"a"_s), TVariant(u"b"_s), TVariant(u"c"_s)}, u"b c a"},
      {u"%*d|%-*.*f", {TVariant(4), TVariant(7), TVariant(6), TVariant(1), TVariant(2.25)}, u"   7|2.3   "},
      {u"100%% %p", {TVariant(qint64(255))}, u"100% 00000000000000FF"},
  };
  for (const TFormatCase& c : cases)
    EXPECT_EQ(FormatText(QString::fromUtf16(c.Format), c.Args).toStdString(),
              QString::fromUtf16(c.Expected).toStdString());
}

TEST(FormatTextTest, WrongOrMissingArgumentsRaise)
{
  // No conversion is made between integers and reals: %f refuses the integer 5. The last row shows
  // that the message quotes only the first 31 characters of a long format.
  const TFormatCase cases[] = {
      {u"%d", {TVariant(u"x"_s)}, u"Format '%d' invalid or incompatible with argument"},
      {u"%s", {TVariant(5)}, u"Format '%s' invalid or incompatible with argument"},
      {u"%f", {TVariant(5)}, u"Format '%f' invalid or incompatible with argument"},
      {u"%z", {TVariant(5)}, u"Format '%z' invalid or incompatible with argument"},
      {u"50%", {}, u"Format '50%' invalid or incompatible with argument"},
      {u"%d and %d", {TVariant(1)}, u"No argument for format '%d and %d'"},
      {u"%3:d", {TVariant(1)}, u"No argument for format '%3:d'"},
      {u"%99999999d", {TVariant(1)}, u"Format '%99999999d' invalid or incompatible with argument"},
      {u"a very long format text of many words %d", {}, u"No argument for format 'a very long format text of many'"},
  };
  for (const TFormatCase& c : cases) {
    try {
      FormatText(QString::fromUtf16(c.Format), c.Args);
      // Reports a format that raised nothing and lets the other rows run.
      ADD_FAILURE() << "no error for " << QString::fromUtf16(c.Format).toStdString();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.message().toStdString(), QString::fromUtf16(c.Expected).toStdString());
    }
  }
}

TEST(FormatTextTest, FormatFloatLaysOutPictures)
{
  struct TCase {
    const char16_t* Format;
    double Value;
    const char16_t* Expected;
  };
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The sections stand for
  // positive, negative and zero, and a value that rounds to zero takes the third: -0.01 under 0.0
  // becomes none. A literal may stand between digits, so 1234 in 00-00 gives 12-34. An empty
  // picture, or a value as large as 1e20, gets the general form.
  const TCase cases[] = {
      {u"0.00", 1.5, u"1.50"},
      {u"#.##", 0.5, u".5"},
      {u"0.###", 1.2, u"1.2"},
      {u"#,##0.00", 1234567.891, u"1,234,567.89"},
      {u"#,##0", -1234, u"-1,234"},
      {u"0", 2.5, u"3"},
      {u"0", -2.5, u"-3"},
      {u"0", -0.4, u"0"},
      {u"00-00", 1234, u"12-34"},
      {u"000", 5, u"005"},
      {u"#", 0, u""},
      {u"0.00;(0.00)", -1.5, u"(1.50)"},
      {u"0;-0;\"zero\"", 0, u"zero"},
      {u"0.0;-0.0;'none'", -0.01, u"none"},
      {u"0.00E+00", 1234.5, u"1.23E+03"},
      {u"0.0e-0", 0.00012, u"1.2e-4"},
      {u"\"$\"#,##0", 1234, u"$1,234"},
      {u"x0x", 5, u"x5x"},
      {u"", 1.5, u"1.5"},
      {u"0.00", 1e20, u"1E20"},
  };
  // The picture and value are added to the message because several rows share a picture.
  for (const TCase& c : cases)
    EXPECT_EQ(FormatFloat(QString::fromUtf16(c.Format), c.Value).toStdString(),
              QString::fromUtf16(c.Expected).toStdString())
        << QString::fromUtf16(c.Format).toStdString() << " " << c.Value;
}

} // namespace
