// Escaping of texts put into stanzas: markup characters become entities, texts that are
// already escaped stay byte for byte.
#include "net/XmlEscape.h"

#include <gtest/gtest.h>

namespace {

// A reference is kept only if it is one of XML's five named entities or a complete number of a
// character XML allows. So &nbsp;, an &amp without its semicolon, a capital X, a surrogate such as
// D800 and 110000, one past the last code point, all have their ampersand escaped. Length counts
// too: 65 with one more leading zero is no longer kept.
TEST(XmlEscape, KeepsReferencesAndEscapesTheRest)
{
  struct {
    // The two results differ only in the row with bare double quotes, which are escaped in an
    // attribute and left in content.
    QByteArray in, content, attribute;
  } const cases[] = {
      {"plain text", "plain text", "plain text"},
      {"a<b>c", "a&lt;b&gt;c", "a&lt;b&gt;c"},
      {"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;"},
      {"&amp;&lt;&gt;&quot;&apos;", "&amp;&lt;&gt;&quot;&apos;", "&amp;&lt;&gt;&quot;&apos;"},
      {"&#34;&#x22;&#X22;", "&#34;&#x22;&amp;#X22;", "&#34;&#x22;&amp;#X22;"},
      {"Tom & Jerry", "Tom &amp; Jerry", "Tom &amp; Jerry"},
      {"&nbsp;&amp", "&amp;nbsp;&amp;amp", "&amp;nbsp;&amp;amp"},
      {"&#0;&#x1;&#xD800;&#x110000;&#;&#x;",
       "&amp;#0;&amp;#x1;&amp;#xD800;&amp;#x110000;&amp;#;&amp;#x;",
       "&amp;#0;&amp;#x1;&amp;#xD800;&amp;#x110000;&amp;#;&amp;#x;"},
      {"&#00000000065;&#0000000065;", "&amp;#00000000065;&#0000000065;", "&amp;#00000000065;&#0000000065;"},
      {"&#x10FFFF;&#9;", "&#x10FFFF;&#9;", "&#x10FFFF;&#9;"},
      {QByteArray("a\0b", 3), QByteArray("a\0b", 3), QByteArray("a\0b", 3)},
      {"trailing &", "trailing &amp;", "trailing &amp;"},
      // Control characters XML forbids become U+FFFD; tab, LF and CR stay.
      {"a\x01"
       "b\x1f\tc\n\r",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\tc\n\r",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\tc\n\r"},
  };
  for (const auto& c : cases) {
    // All rows share the two checks below, so the trace names the input that failed.
    SCOPED_TRACE(c.in.toStdString());
    EXPECT_EQ(xmlEscape(QByteArrayView(c.in), TXmlTextKind::Content), c.content);
    EXPECT_EQ(xmlEscape(QByteArrayView(c.in), TXmlTextKind::Attribute), c.attribute);
  }
}

TEST(XmlEscape, TextIsUtf8)
{
  // The QString form escapes by the same rules and encodes the result: U+00E9 becomes the two
  // bytes C3 A9.
  EXPECT_EQ(xmlEscape(QStringLiteral("\u00e9<"), TXmlTextKind::Content), QByteArray("\xc3\xa9&lt;"));
}

} // namespace
