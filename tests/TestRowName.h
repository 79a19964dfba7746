// Names and printing of the rows of parameterised suites. Left alone, GoogleTest names a row by
// its index and prints a row type it has no printer for as raw bytes, different in every build;
// a named row reads the same everywhere and runs alone by its name, e.g.
//   --gtest_filter='OperatorTable/ExpressionValues.KindAndValue/IntegerPlusWraps'
#pragma once

#include <QString>
#include <QStringView>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace test_rows {

// A text made a row name: ASCII letters, digits and '_' stay, and each run of other characters
// becomes one '_' (none at either end), since GoogleTest takes nothing else in a name.
inline std::string rowName(QStringView text)
{
  std::string name;
  bool gap = false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool kept = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
    if (!kept) {
      gap = true;
      continue;
    }
    if (gap && !name.empty())
      name += '_';
    name += char(u);
    gap = false;
  }
  return name.empty() ? std::string("empty") : name;
}

inline std::string rowName(std::string_view utf8)
{
  return rowName(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

// The name generator of a suite whose rows carry their name in the member `Field`:
//   INSTANTIATE_TEST_SUITE_P(Table, Suite, testing::ValuesIn(kRows), test_rows::TNameFrom<&TRow::name>());
template <auto Field> struct TNameFrom {
  template <class Row> std::string operator()(const testing::TestParamInfo<Row>& info) const
  {
    return rowName(info.param.*Field);
  }
};

// The body of a row type's PrintTo: each field as GoogleTest prints it, separated by ", ".
template <class... Fields> void printRow(std::ostream* out, const Fields&... fields)
{
  const char* separator = "";
  ((*out << separator << testing::PrintToString(fields), separator = ", "), ...);
}

} // namespace test_rows
