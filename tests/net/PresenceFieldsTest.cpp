// The presence's two readers: the stanzas the pull reader takes, with the fields it reads, and
// the ones it declines to the document; for every stanza it takes, the document reads the same
// fields from the piece as the client parses it.
#include "net/PresenceFields.h"
#include "tests/TestRowName.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

// The fields the document reads from `piece`, parsed as TXmpp parses a piece; false when the
// piece is not exactly one presence element (blank text around it aside) or does not parse.
bool documentFields(std::string_view piece, TPresenceFields& fields, TPresenceTexts& texts, pugi::xml_document& doc)
{
  // The wrapper element gives the parse a single root, so blank text, a second stanza or stray
  // text around the piece all become children of that root and can be counted below. For
  // "<presence from='a'/>x" the root gets two children, the element and the text "x".
  std::string text = "<xml>" + std::string(piece) + "</xml>";
  // parse_default drops text made only of blanks, as well as comments and processing instructions,
  // so "\n<presence/>\t" still leaves one child. It also turns line ends into a line feed and a
  // tab in an attribute value into a space. load_buffer parses its own copy, so `text` may end
  // with this call while `doc` lives on with the caller.
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
    return false;
  // The document's first child is the wrapper; the stanza is looked for one level lower.
  const pugi::xml_node root = doc.first_child();
  const pugi::xml_node only = root.first_child();
  // An empty piece gives a null node, two stanzas or text after the stanza give a sibling, and
  // text before it gives a text node, whose name is empty. The comparison is case-sensitive, so
  // "Presence" fails it too.
  if (!only || only.next_sibling() || std::string_view(only.name()) != "presence")
    return false;
  // Both `doc` and `texts` belong to the caller, so whatever the fields refer to in them outlives
  // this function. Keep both alive until the fields have been compared.
  fields = presenceFields(only, texts);
  return true;
}

// Flattens the fields into one line, so that two readings compare with a single string equality
// and a failure shows every field side by side. The order of the parts is fixed, and the expected
// strings in the tables depend on it.
std::string describe(const TPresenceFields& f)
{
  std::string out;
  // A field that is present prints as name='text' even when the text is empty, and an absent one
  // as the name with a dash. So "<show/>" gives "show=''" while no show at all gives "show-".
  auto part = [&out](const char* name, std::string_view text, bool present) {
    out.append(out.empty() ? "" : " ").append(name);
    if (present)
      out.append("='").append(text).append("'");
    else
      out.append("-");
  };
  // from, type and nick are passed as present whatever they hold, so a missing one and an empty
  // one both print as ''. Only show and status have a flag that tells the two cases apart.
  part("from", f.from, true);
  part("type", f.type, true);
  part("show", f.show, f.hasShow);
  part("status", f.status, f.hasStatus);
  part("nick", f.nick, true);
  return out;
}

// A piece the pull reader must accept, with the reading written out by hand, so the two readers
// cannot agree on a wrong result unnoticed.
struct TTakenRow {
  const char* name;
  std::string piece;
  std::string fields; // as describe() writes them
};

// gtest finds this by argument-dependent lookup when it prints a parameter; the name alone keeps
// the raw piece out of the test listing and failure messages.
void PrintTo(const TTakenRow& row, std::ostream* out)
{
  *out << row.name;
}

class PresencePullTakes : public testing::TestWithParam<TTakenRow> {};

// Checks the pull reader against the handwritten line first and then the document against the pull
// reader, so a failure tells which of the two has moved.
TEST_P(PresencePullTakes, TheFieldsTheDocumentReads)
{
  const TTakenRow& row = GetParam();
  TPresenceFields pulled, parsed;
  // Each reader gets its own text storage, so neither can overwrite what the other's fields may
  // refer to before both are described.
  TPresenceTexts pullTexts, docTexts;
  // A refusal ends the test here, since the fields would then have nothing to be compared with.
  ASSERT_TRUE(pullPresence(row.piece, pulled, pullTexts));
  EXPECT_EQ(describe(pulled), row.fields);
  // Declared in the test body so that the parsed tree is still there when `parsed` is described.
  pugi::xml_document doc;
  ASSERT_TRUE(documentFields(row.piece, parsed, docTexts, doc));
  EXPECT_EQ(describe(parsed), describe(pulled));
}

// The blank-text rows follow the document's parse: "<status> \t</status>" loses its text and reads
// as status='', present but empty, while " x " keeps both blanks because the text is not all
// blank. References are decoded once, so "a&amp;b" is expected as "a&b". A row added here must be
// readable by both readers.
const TTakenRow kTakenRows[] = {
    {"common",
     "<presence from='1@vynd.net/app' to='2@vynd.net/app'><show>chat</show><status>#</status>"
     "<nick xmlns='http://jabber.org/protocol/nick'>Player 1</nick></presence>",
     "from='1@vynd.net/app' type='' show='chat' status='#' nick='Player 1'"},
    {"self closed", "<presence from='a@b' type='unavailable'/>", "from='a@b' type='unavailable' show- status- nick=''"},
    {"double quotes and blanks in tags",
     "<presence  type = \"probe\"\tfrom=\"a@b\" ><show >away</show\n></presence >",
     "from='a@b' type='probe' show='away' status- nick=''"},
    {"blank text around and between",
     " \n<presence from='a'>\n  <status>x</status>\r\n</presence>\t ",
     "from='a' type='' show- status='x' nick=''"},
    {"empty and self-closed children",
     "<presence from='a'><show/><status></status></presence>",
     "from='a' type='' show='' status='' nick=''"},
    {"blank child text reads empty",
     "<presence from='a'><status> \t</status></presence>",
     "from='a' type='' show- status='' nick=''"},
    {"text keeps its blanks",
     "<presence from='a'><status> x </status></presence>",
     "from='a' type='' show- status=' x ' nick=''"},
    {"references decoded",
     "<presence from='a&amp;b' type='&quot;'><status>&lt;&gt;&amp;&apos;&quot; &amp;</status></presence>",
     "from='a&b' type='\"' show- status='<>&'\" &' nick=''"},
    {"non-ASCII text",
     "<presence from='\xD0\x9F@b'><status>\xEF\xBB\xBFhi \xE2\x82\xAC</status></presence>",
     "from='\xD0\x9F@b' type='' show- status='\xEF\xBB\xBFhi \xE2\x82\xAC' nick=''"},
    {"other quote inside a value", "<presence from=\"a'b\" id='x\"y'/>", "from='a'b' type='' show- status- nick=''"},
    {"priority, id, xml:lang and the client namespace",
     "<presence xmlns='jabber:client' xml:lang='en' id='p1' from='a'><priority>5</priority></presence>",
     "from='a' type='' show- status- nick=''"},
    {"tab and line feed in text",
     "<presence from='a'><status>a\tb\nc</status></presence>",
     "from='a' type='' show- status='a\tb\nc' nick=''"},
    {"greater-than in text",
     "<presence from='a'><status>a > b ]]></status></presence>",
     "from='a' type='' show- status='a > b ]]>' nick=''"},
};
// The test names come from the rows' `name`, and gtest wants them distinct within one
// instantiation, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Table,
                         PresencePullTakes,
                         testing::ValuesIn(kTakenRows),
                         test_rows::TNameFrom<&TTakenRow::name>());

// Needs no expected fields: the refusal is the whole result, and what the reader has left in its
// outputs by then is not looked at.
struct TDeclinedRow {
  const char* name;
  std::string piece;
};

void PrintTo(const TDeclinedRow& row, std::ostream* out)
{
  *out << row.name;
}

class PresencePullDeclines : public testing::TestWithParam<TDeclinedRow> {};

// The document is not asked here, because a refusal says nothing about whether the piece is valid.
// An unknown child is well-formed XML that the document can read, while a mismatched end tag is
// not XML at all.
TEST_P(PresencePullDeclines, ThePiece)
{
  TPresenceFields fields;
  TPresenceTexts texts;
  EXPECT_FALSE(pullPresence(GetParam().piece, fields, texts));
}

// Some rows are refused because the document would change the text: its parser turns a carriage
// return into a line feed and a tab in a value into a space. A tab in text stays as it is, which
// is why that one stands among the taken rows instead.
const TDeclinedRow kDeclinedRows[] = {
    {"another stanza", "<message from='a'><body>x</body></message>"},
    {"a longer name", "<presences from='a'/>"},
    {"a name in another case", "<Presence from='a'/>"},
    {"a child name in another case", "<presence from='a'><Show>away</Show></presence>"},
    {"an unknown child", "<presence from='a'><c xmlns='http://jabber.org/protocol/caps'/></presence>"},
    {"a room's child",
     "<presence from='r@c/n'><x xmlns='http://jabber.org/protocol/muc#user'><item jid='a'/></x>"
     "</presence>"},
    {"a repeated child", "<presence from='a'><status>1</status><status>2</status></presence>"},
    {"an element inside a child", "<presence from='a'><status><b>1</b></status></presence>"},
    {"text between children", "<presence from='a'>x<show>away</show></presence>"},
    {"a repeated attribute", "<presence from='a' from='b'/>"},
    {"an unknown attribute", "<presence from='a' foo='b'/>"},
    {"another namespace", "<presence xmlns='jabber:server' from='a'/>"},
    {"a prefixed attribute", "<presence from='a' ns:x='1'/>"},
    {"a prefixed element", "<ns:presence from='a'/>"},
    {"a nick in another namespace", "<presence from='a'><nick xmlns='urn:other'>n</nick></presence>"},
    {"an attribute on the status", "<presence from='a'><status xml:lang='en'>n</status></presence>"},
    {"a character reference", "<presence from='a'><status>&#65;</status></presence>"},
    {"a hexadecimal reference", "<presence from='&#x41;'/>"},
    {"an unknown entity", "<presence from='a'><status>&nbsp;</status></presence>"},
    {"a bare ampersand", "<presence from='a'><status>a & b</status></presence>"},
    {"a reference without its semicolon", "<presence from='a&amp'/>"},
    {"CDATA", "<presence from='a'><status><![CDATA[x]]></status></presence>"},
    {"a comment", "<presence from='a'><!-- c --></presence>"},
    {"a processing instruction", "<presence from='a'><?pi x?></presence>"},
    {"a carriage return in text", "<presence from='a'><status>a\rb</status></presence>"},
    {"a tab in a value", "<presence from='a\tb'/>"},
    {"a less-than in a value", "<presence from='a<b'/>"},
    {"a NUL in text", std::string("<presence from='a'><status>a\0b</status></presence>", 46)},
    {"an unquoted value", "<presence from=a/>"},
    {"no blank between attributes", "<presence from='a'type='b'/>"},
    {"an unclosed value", "<presence from='a/>"},
    {"a mismatched end tag", "<presence from='a'><show>away</status></presence>"},
    {"no end tag", "<presence from='a'><show>away</show>"},
    {"a slash apart from its bracket", "<presence from='a' / >"},
    {"two stanzas", "<presence from='a'/><presence from='b'/>"},
    {"text after the stanza", "<presence from='a'/>x"},
    {"text before the stanza", "x<presence from='a'/>"},
    {"a name with a non-ASCII byte", "<presence from='a'><show\xC3\xA9>x</show\xC3\xA9></presence>"},
    {"empty", ""},
    // Names are matched whole against the known ones: a name that starts like one, or is one
    // cut short, is another name.
    {"an attribute name longer than a known one", "<presence fromx='a'/>"},
    {"an attribute name cut short", "<presence fro='a'/>"},
    {"an attribute name between two known ones", "<presence typ='a'/>"},
    {"a known attribute name with a digit after it", "<presence to2='a'/>"},
    {"a known attribute name with a prefix after it", "<presence xmlns:x='a'/>"},
    {"xml:lang continued", "<presence xml:langs='en'/>"},
    {"xml:lang continued by a colon", "<presence xml:lang:x='en'/>"},
    {"xml without lang", "<presence xml='en'/>"},
    {"a child name longer than a known one", "<presence from='a'><shows>x</shows></presence>"},
    {"a child name cut short", "<presence from='a'><statu>x</statu></presence>"},
    {"a child name with a hyphen after it", "<presence from='a'><nick-name>x</nick-name></presence>"},
    {"a prefixed child", "<presence from='a'><priority:x>1</priority:x></presence>"},
    {"a stanza name with a dot after it", "<presence.x from='a'/>"},
    {"a namespace on a child other than the nick",
     "<presence from='a'><show xmlns='jabber:client'>x</show></presence>"},
    {"a second namespace on the nick",
     "<presence from='a'><nick xmlns='http://jabber.org/protocol/nick' xmlns='x'>n</nick></presence>"},
    {"an end tag name longer than its start", "<presence from='a'><show>x</shows></presence>"},
    {"a piece ending inside a name", "<presence fr"},
    {"a piece ending after a name", "<presence from"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         PresencePullDeclines,
                         testing::ValuesIn(kDeclinedRows),
                         test_rows::TNameFrom<&TDeclinedRow::name>());

// The scan that reads a value or a text in one pass, many bytes a step, where it takes a span
// (up to the quote or the next "<", nothing to look at closer) and where it leaves the span to
// the full reading: the byte that matters in the first eight bytes, in the next eight, past
// sixteen, and near the piece's end. Either way the pull reader reads what the document reads.
struct TScanRow {
  const char* name;
  // Goes between single quotes as it is, already escaped, so a row may hold a double quote but not
  // a bare single one.
  std::string value; // the presence's from
  std::string text;  // its status
  // When false, the test checks the refusal and nothing more.
  bool taken;        // by the pull reader at all
};

void PrintTo(const TScanRow& row, std::ostream* out)
{
  *out << row.name;
}

class PresencePullScan : public testing::TestWithParam<TScanRow> {};

// Has no handwritten fields, unlike PresencePullTakes: the document's reading is the expected one,
// so a row needs only its two spans and whether it is taken.
TEST_P(PresencePullScan, ReadsAsTheDocument)
{
  const TScanRow& row = GetParam();
  // The value's span ends at the closing quote and the text's at the "<" of "</status>", so the
  // length of each string decides at which offset the scan meets its end.
  const std::string piece = "<presence from='" + row.value + "'><status>" + row.text + "</status></presence>";
  TPresenceFields pulled, parsed;
  TPresenceTexts pullTexts, docTexts;
  // Compares both ways: a piece taken against the row fails just as one refused against it.
  ASSERT_EQ(pullPresence(piece, pulled, pullTexts), row.taken);
  if (!row.taken)
    return;
  pugi::xml_document doc;
  ASSERT_TRUE(documentFields(piece, parsed, docTexts, doc));
  EXPECT_EQ(describe(pulled), describe(parsed));
}

// The digits are padding that sets the offset of the byte that matters: in "12345678&amp;" the
// ampersand is at offset 8, the first of the second eight bytes, and after sixteen digits it is at
// offset 16. Changing the padding moves a row to another case. The row with a NUL passes the
// length 10 (eight digits, the NUL and "x"), since a plain literal would end at the NUL.
const TScanRow kScanRows[] = {
    {"short spans", "a@b", "x", true},
    {"spans of one word", "12345678", "abcdefgh", true},
    {"spans of a word and a tail", "79000000000@vynd.net/app", "Player 1234", true},
    {"spans of two words", "1234567812345678", "abcdefghabcdefgh", true},
    {"empty spans", "", "", true},
    {"non-ASCII bytes in the first word", "\xD0\x9F\xD0\x9F@b.c/d", "\xE2\x82\xAC\xE2\x82\xAC!", true},
    {"the other quote in a later word", "12345678\"", "12345678\"", true},
    {"a reference in the first word", "a&amp;b", "a&lt;b", true},
    {"a reference in a later word", "12345678&amp;", "12345678&gt;", true},
    {"a reference in the tail", "123456789&quot;", "123456789&apos;", true},
    {"a tab in a later word of the text", "a", "12345678\tx", true},
    {"a line feed in the tail of the text", "a", "123456789\n", true},
    {"a text starting blank", "a", " 12345678", true},
    {"a text of blanks past a word", "a", "          ", true},
    {"a text of line breaks", "a", "\n\n\n\n\n\n\n\n\n", true},
    {"a reference past sixteen bytes", "1234567812345678&amp;", "1234567812345678&lt;", true},
    {"a line feed past sixteen bytes of the text", "a", "1234567812345678\nx", true},
    {"spans past two words", "1234567812345678123", "12345678123456781234567", true},
    {"a tab in a later word of the value", "12345678\tx", "x", false},
    {"a less-than past sixteen bytes of the value", "1234567812345678<", "x", false},
    {"a carriage return past sixteen bytes of the text", "a", "1234567812345678\r", false},
    {"a less-than in the tail of the value", "123456789<", "x", false},
    {"a NUL in a later word of the value", std::string("12345678\0x", 10), "x", false},
    {"a carriage return in a later word of the text", "a", "12345678\rx", false},
    {"a bare ampersand in a later word of the text", "a", "12345678&x", false},
    {"an unknown reference in the first word of the value", "&nbsp;", "x", false},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         PresencePullScan,
                         testing::ValuesIn(kScanRows),
                         test_rows::TNameFrom<&TScanRow::name>());

// Variations of a few presences (quotes, blanks, references, children and their order, case,
// markup outside the subset): wherever the pull reader takes one, the document parses it to
// the same fields; a piece it takes is never one the document refuses.
TEST(PresencePull, EveryPieceItTakesReadsAsTheDocumentReadsIt)
{
  // The lists multiply to 5 senders, 7 types, 13 texts, 7 child names and 6 forms, 19110 pieces in
  // all, so one more entry in a list adds thousands of them. Values are written already escaped,
  // and none holds a quote, since the same value is put between either kind.
  const std::string froms[] = {"bob@vynd.test/app", "BOB@Vynd.Test/App", "a&amp;b@c", "\xD0\x9F@vynd.test", ""};
  const std::string types[] = {"", "unavailable", "subscribe", "probe", "error", "bogus", "&lt;"};
  // Mixes texts inside the subset with ones the pull reader declines, such as a character
  // reference, CDATA, a comment, a carriage return and a nested element.
  const std::string texts[] = {"",
                               " ",
                               "away",
                               " chat ",
                               "&amp;x&lt;",
                               "\xE2\x82\xAC",
                               "a&#66;",
                               "<![CDATA[x]]>",
                               "a<!--c-->b",
                               "&bogus;",
                               "a\nb",
                               "a\rb",
                               "<b/>"};
  // "Show" and "c" are there to be declined: child names are matched with their case, and an
  // unknown child leaves the piece to the document.
  const std::string children[] = {"show", "status", "nick", "priority", "Show", "x", "c"};
  const char* blanks[] = {"", " ", "\n\t"};
  for (const std::string& from : froms)
    for (const std::string& type : types)
      for (size_t t = 0; t < std::size(texts); ++t)
        for (size_t c = 0; c < std::size(children); ++c)
          for (int form = 0; form < 6; ++form) {
            // `form` picks several traits at once: odd forms use double quotes, form % 3 picks the
            // blank, forms 0 to 2 write from before type and 3 to 5 after it, and forms 4 and 5
            // add a second child. Form 5, for example, has double quotes, the "\n\t" blank, type
            // first and the second child in front.
            const char quote = form % 2 ? '"' : '\'';
            const char* blank = blanks[form % 3];
            auto attr = [&](const char* name, const std::string& value) {
              return std::string(" ") + name + "=" + quote + value + quote;
            };
            std::string head = "<presence";
            head += form < 3 ? attr("from", from) + attr("type", type) : attr("type", type) + attr("from", from);
            head += std::string(blank) + ">";
            const std::string& name = children[c];
            // The step depends on the text's index, so the pairs of names vary: with c = 0 and t =
            // 0 "show" is paired with "status". With seven names the child meets its own name only
            // when t is 6.
            const std::string& second = children[(c + 1 + t) % std::size(children)];
            // The blank goes inside the start tag alone, as in "<show >away</show>"; the end tag
            // is written without one.
            std::string body = "<" + name + blank + ">" + texts[t] + "</" + name + ">";
            if (form == 4)
              body += "<" + second + "/>";
            // The child in front takes the text three places further on, wrapping round: t = 0
            // pairs "" with "away", and t = 11 gives (11 + 3) % 13 = 1, the single blank.
            if (form == 5)
              body = "<" + second + ">" + texts[(t + 3) % std::size(texts)] + "</" + second + ">" + blank + body;
            // The same blank surrounds the whole stanza, which both readers have to ignore.
            const std::string piece = blank + head + body + "</presence>" + blank;
            // Made anew for each piece, so that a field left from an earlier one cannot hide a
            // field that was not set.
            TPresenceFields pulled, parsed;
            TPresenceTexts pullTexts, docTexts;
            pugi::xml_document doc;
            // A refusal is a valid answer here, as the rule runs one way: what is taken must read
            // the same. Which pieces have to be taken or refused is settled by the tables above.
            if (!pullPresence(piece, pulled, pullTexts))
              continue;
            // A taken piece that the document refuses ends the whole test, while differing fields
            // are reported and the loops go on. The piece is printed because the loop indices
            // alone would not identify it.
            ASSERT_TRUE(documentFields(piece, parsed, docTexts, doc)) << piece;
            EXPECT_EQ(describe(pulled), describe(parsed)) << piece;
          }
}

} // namespace
