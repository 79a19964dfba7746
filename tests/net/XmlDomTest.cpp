// Children of a parsed stanza are found by name as every handler expects: the first element
// whose name, trimmed and lower-cased, equals the asked name trimmed and lower-cased.
#include "net/XmlDom.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TChildRow {
  const char* name;
  const char* wanted;
};

void PrintTo(const TChildRow& row, std::ostream* out)
{
  *out << row.name;
}

// The children the rows search among: names that differ in case, length and kind.
constexpr char kStanza[] = "<presence>text<Show>away</Show><status/><statuses/><nick/><show/><s/></presence>";

// The same rule written plainly with Qt's texts, for comparison.
pugi::xml_node referenceChild(const pugi::xml_node& node, const char* wanted)
{
  const QString key = QString::fromUtf8(wanted).trimmed().toLower();
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && QString::fromUtf8(child.name()).trimmed().toLower() == key)
      return child;
  return {};
}

class FindChild : public testing::TestWithParam<TChildRow> {};

TEST_P(FindChild, AgreesWithThePlainRule)
{
  std::string text = kStanza;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer_inplace(text.data(), text.size()));
  const pugi::xml_node presence = doc.first_child();
  EXPECT_EQ(findChild(presence, GetParam().wanted), referenceChild(presence, GetParam().wanted));
}

const TChildRow kChildRows[] = {
    {"exact name", "status"},
    {"first of two in other case", "show"},
    {"asked in upper case", "NICK"},
    {"asked with blanks", " \tnick "},
    {"prefix of a name", "statu"},
    {"name longer than any", "statusesx"},
    {"one letter", "s"},
    {"another first letter", "ntatus"},
    {"absent", "body"},
    {"empty", ""},
};
INSTANTIATE_TEST_SUITE_P(Table, FindChild, testing::ValuesIn(kChildRows), test_rows::TNameFrom<&TChildRow::name>());

} // namespace
