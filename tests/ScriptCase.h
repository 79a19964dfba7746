// Script cases: one .pas file per case, whose comment lines state what it expects:
//   // expect: <text>        the next line the script prints
//   // expect error: <text>  the script error's first line, without its " at line ..." part
// Suites run the files of a folder as rows named after the files.
#pragma once

#include "tests/TestRowName.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace script_case {

struct TExpected {
  QStringList Output;
  QString Error; // empty: the case runs through
};

inline TExpected expectedOf(const QString& text)
{
  using namespace Qt::StringLiterals;
  TExpected expected;
  for (const QString& line : text.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u"// expect: "_s) || trimmed == u"// expect:"_s)
      expected.Output.append(trimmed.mid(11));
    else if (trimmed.startsWith(u"// expect error: "_s))
      expected.Error = trimmed.mid(17);
  }
  return expected;
}

// The .pas files of the folder, by name.
inline std::vector<std::string> casesIn(const QString& folder)
{
  std::vector<std::string> cases;
  for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name))
    cases.push_back(name.toStdString());
  return cases;
}

inline std::string caseName(const testing::TestParamInfo<std::string>& info)
{
  std::string_view name = info.param;
  name.remove_suffix(4); // ".pas"
  return test_rows::rowName(name);
}

} // namespace script_case
