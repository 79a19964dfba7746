// Type codes of declared types: names to codes, display names and helper classes.
#include "scripter/TypeCodes.h"
#include "scripter/ScriptClass.h"
#include "scripter/StrCrc32.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

TEST(TypeCodesTest, TypeNameToVarType)
{
  // Matching is exact: "Integer" and " integer" differ from "integer" by a capital or a space and
  // get 22, the same code as names outside the list such as "shortint". An empty name is a case
  // apart and gives 13. The code of "tbytes", 0x2011, is the array bit 0x2000 plus 0x11, the 17 of
  // "byte".
  const std::pair<const char*, qint32> cases[] = {
      {"array", 0x2000}, {"ansistring", 256},
      {"boolean", 11},   {"byte", 17},
      {"cardinal", 19},  {"char", 18},
      {"currency", 6},   {"double", 5},
      {"extended", 10},  {"hstring", 258},
      {"integer", 3},    {"int64", 20},
      {"longint", 3},    {"pchar", 8},
      {"pointer", 20},   {"rawbytestring", 256},
      {"string", 258},   {"single", 4},
      {"set", 3},        {"smallint", 2},
      {"tdatetime", 7},  {"tbytes", 0x2011},
      {"variant", 12},   {"word", 2},
      {"widestring", 8}, {"", 13},
      {"Integer", 22},   {"tstringlist", 22},
      {" integer", 22},  {"shortint", 22},
  };
  for (const auto& [name, code] : cases)
    EXPECT_EQ(TypeNameToVarType(QString::fromUtf8(name)), code) << name;
}

TEST(TypeCodesTest, VarTypeName)
{
  // With 0x2000 set, the name is "array of " plus the name of the remaining code: 8195 is 0x2000 +
  // 3, hence "array of Integer". Code 14 has no name and gives an empty text.
  const std::pair<qint32, const char*> cases[] = {
      {0, "Empty"},
      {1, "Null"},
      {2, "SmallInt"},
      {3, "Integer"},
      {4, "Single"},
      {5, "Double"},
      {6, "Currency"},
      {7, "Date"},
      {8, "OLE String"},
      {9, "Dispatch"},
      {10, "Extended"},
      {11, "Boolean"},
      {12, "Variant"},
      {13, "Unknown"},
      {16, "ShotInt"},
      {17, "Byte"},
      {18, "Word"},
      {19, "LongWord"},
      {20, "Int64"},
      {21, "UInt64"},
      {22, "Object"},
      {23, "Range"},
      {36, "Record"},
      {72, "String"},
      {73, "Object"},
      {74, "String"},
      {256, "String"},
      {257, "Any"},
      {258, "String"},
      {14, ""},
      {8195, "array of Integer"},
      {0x2000, "array of Empty"},
      {0x2000 | 258, "array of String"},
  };
  for (const auto& [code, name] : cases)
    EXPECT_EQ(VarTypeName(code), QString::fromUtf8(name)) << code;
}

TEST(TypeCodesTest, HelperClassForType)
{
  // A fake class list: the engine's own classes, then the global engine's.
  std::map<QString, std::unique_ptr<TScriptClass>> classes;
  for (const char* name : {"integer", "single", "double", "string"})
    classes[QString::fromUtf8(name)] = std::make_unique<TScriptClass>(QString::fromUtf8(name));
  // Captures the map by reference, so the erase at the end of the test is seen by later lookups. A
  // missing name gives nullptr instead of inserting an entry.
  const TFindScriptClass find = [&](const QString& name) -> TScriptClass* {
    const auto found = classes.find(name);
    return found == classes.end() ? nullptr : found->second.get();
  };
  // A null name means that no helper is expected. 0x2003 is such a row: an array gets none
  // although its element code 3 has one.
  const std::pair<qint32, const char*> cases[] = {
      {2, "integer"},  {3, "integer"},  {16, "integer"},   {17, "integer"}, {18, "integer"}, {19, "integer"},
      {20, "integer"}, {21, "integer"}, {4, "single"},     {5, "double"},   {8, "string"},   {256, "string"},
      {258, "string"}, {0, nullptr},    {1, nullptr},      {6, nullptr},    {7, nullptr},    {11, nullptr},
      {12, nullptr},   {22, nullptr},   {0x2003, nullptr},
  };
  for (const auto& [code, name] : cases) {
    TScriptClass* found = HelperClassForType(code, find);
    // The null rows must stay out of the map lookup, which builds its key from the name.
    if (name)
      EXPECT_EQ(found, classes[QString::fromUtf8(name)].get()) << code;
    else
      EXPECT_EQ(found, nullptr) << code;
  }
  // Code 4 still maps to "single", but the finder now misses, and that nullptr has to come through
  // as the result.
  classes.erase(u"single"_s);
  EXPECT_EQ(HelperClassForType(4, find), nullptr); // not registered
}

TEST(TypeCodesTest, StrCrc32)
{
  // No character is fed in, so the result is the starting register, all bits set.
  EXPECT_EQ(CalcStrCrc32(QString()), 0xFFFFFFFFu);
  // The reflected CRC-32 register without final inversion: the standard CRC of "a"
  // (E8B7BE43) is its complement.
  EXPECT_EQ(CalcStrCrc32(u"a"_s), ~0xE8B7BE43u);
  // CBF43926 is the well-known check value of CRC-32 for these nine digits.
  EXPECT_EQ(CalcStrCrc32(u"123456789"_s), ~0xCBF43926u);
  // Only the low byte of each code unit counts.
  EXPECT_EQ(CalcStrCrc32(QString(QChar(0x0161))), CalcStrCrc32(QString(QChar(0x61))));
}

} // namespace
