// Documents of any depth: trees that scripts build without the parser's bound are walked,
// written, searched, freed and removed without recursion; HTML nested past the bound is
// refused before the parser runs, however its markup hides the nesting; formatted output
// indents a bounded number of levels and is capped like a document read.
//
// Each row runs in a child process under an alarm, so that a row that would overflow the
// stack or take minutes fails on its own instead of ending or hanging the suite.
#include "core/Exception.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/HtNodeList.h"
#include "scripter/web/HtXMLNode.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Deeper than any native stack lets a recursive walk go.
constexpr int kDeep = 200000;
// Deep enough that a walk growing with the square of the depth takes minutes.
constexpr int kQuadratic = 50000;
// A row's time in its child process before the alarm ends it: rows take a second or two.
constexpr unsigned kRowSeconds = 120;

QString repeated(const QString& text, int count)
{
  QString out;
  out.reserve(text.size() * count);
  for (int i = 0; i < count; ++i)
    out += text;
  return out;
}

// The body of a new HTML document, holding a chain of depth divs.
std::unique_ptr<THtmlNode> deepBody(int depth, const char* innermostText = nullptr)
{
  const THtmlNode document;
  auto body = std::make_unique<THtmlNode>(document.tree(), document.node().child("html").child("body"));
  pugi::xml_node n = body->node();
  for (int i = 0; i < depth; ++i)
    n = n.append_child("div");
  if (innermostText)
    n.append_child(pugi::node_pcdata).set_value(innermostText);
  return body;
}

// What an operation gave: its text's length, a short text itself, or the error it raised.
QString outcome(const std::function<QString()>& run)
{
  try {
    const QString text = run();
    return text.size() > 40 ? u"%1 characters"_s.arg(text.size()) : text;
  } catch (const Exception& e) {
    return u"error: "_s + e.message();
  }
}

QString parsedHtml(const QString& html)
{
  return outcome([&] {
    THtmlNode document;
    document.Parse(html);
    return u"parsed"_s;
  });
}

// The deepest indent of formatted markup, in spaces.
QString deepestIndent(const QString& text)
{
  qsizetype deepest = 0;
  for (const QString& line : text.split(u'\n')) {
    qsizetype blanks = 0;
    while (blanks < line.size() && line.at(blanks) == u' ')
      ++blanks;
    deepest = std::max(deepest, blanks);
  }
  return u"indent %1"_s.arg(deepest);
}

QString xmlDocument(int depth)
{
  return repeated(u"<a>"_s, depth) + u"x"_s + repeated(u"</a>"_s, depth);
}

const QString kNestedTooDeeply = u"error: HTML document nested deeper than 1024 elements"_s;
const QString kTooLarge = u"error: Document is larger than 33554432 bytes"_s;

struct TDocumentCase {
  const char* Name;
  std::function<QString()> Run;
  QString Expected;
};

// A row prints as its name, not as the bytes of its fields.
void PrintTo(const TDocumentCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name);
}

const TDocumentCase kCases[] = {
    // Trees built by scripts, as deep as memory allows.
    {"InnerHtmlOfADeepTree",
     [] {
       const auto body = deepBody(kDeep);
       return outcome([&] { return body->FastInnerHTML(); });
     },
     u"%1 characters"_s.arg(11 * kDeep)},
    {"TextOfADeepTree",
     [] {
       const auto body = deepBody(kDeep, "x");
       return outcome([&] { return body->HTMLtoText(); });
     },
     u"x"_s},
    {"FormattedHtmlOfADeepTreeIsCapped",
     [] {
       const auto body = deepBody(kDeep);
       return outcome([&] { return body->FastFormattedHTML(); });
     },
     kTooLarge},
    {"DeepSubtreeRemoved",
     [] {
       const auto body = deepBody(kDeep);
       body->DeleteChild(0);
       return outcome([&] { return body->FastInnerHTML(); });
     },
     QString()},
    {"FindNodeInADeepTree",
     [] {
       const auto body = deepBody(kDeep);
       return outcome([&] { return QString::number(body->FindNode(u"span"_s) == nullptr); });
     },
     u"1"_s},
    {"SelectorOverADeepTree",
     [] {
       const auto body = deepBody(kQuadratic);
       return outcome([&] {
         const std::unique_ptr<THtNodeList> list(body->GetJQueryList(u"div div"_s, nullptr));
         return QString::number(list->Count());
       });
     },
     QString::number(kQuadratic - 1)},
    {"ParentChainOfADeepDocumentFreed",
     [] {
       THtXMLNode::ScriptClassInfo(); // node objects are freed as scripts' objects are
       const THtXMLNode root(xmlDocument(kDeep));
       pugi::xml_node deepest = root.node();
       while (deepest.first_child().type() == pugi::node_element)
         deepest = deepest.first_child();
       auto* start = new THtXMLNode(root.tree(), deepest);
       qint32 steps = 0;
       for (THtXMLNode* n = start; (n = n->Parent());)
         ++steps;
       delete start;
       return QString::number(steps);
     },
     QString::number(kDeep - 1)},

    // Markup whose nesting the parser would build past the bound.
    {"CommentEndedAtOnce",
     [] { return parsedHtml(u"<!-->"_s + repeated(u"<div>"_s, 20000) + u"x-->"_s); },
     kNestedTooDeeply},
    {"CommentEndedAfterADash",
     [] { return parsedHtml(u"<!--->"_s + repeated(u"<div>"_s, 20000) + u"x-->"_s); },
     kNestedTooDeeply},
    {"CommentEndedWithABang",
     [] { return parsedHtml(u"<!-- --!>"_s + repeated(u"<div>"_s, 20000) + u"x-->"_s); },
     kNestedTooDeeply},
    {"EndTagsOfOtherElements", [] { return parsedHtml(repeated(u"<div></a>"_s, 20000)); }, kNestedTooDeeply},
    {"RubyPartsOutsideRuby", [] { return parsedHtml(repeated(u"<rt>"_s, 20000)); }, kNestedTooDeeply},
    {"FormattingElementsReopened",
     [] {
       QString html;
       for (int i = 0; i < 3000; ++i)
         html += u"<p><b id=%1></p>"_s.arg(i);
       return parsedHtml(html);
     },
     kNestedTooDeeply},
    // Markup that only looks deep: tags in script text, and lists whose items close each other.
    {"TagsInScriptText",
     [] { return parsedHtml(u"<script><!--<script>"_s + repeated(u"<div>"_s, 20000) + u"</script>--></script>x"_s); },
     u"parsed"_s},
    {"FlatList", [] { return parsedHtml(u"<ul>"_s + repeated(u"<li><p>x"_s, 20000)); }, u"parsed"_s},
    {"ManyComments", [] { return parsedHtml(repeated(u"<!-- - -->"_s, 100000) + u"x"_s); }, u"parsed"_s},

    // Formatted output: the indent stops at its cap, and the text at the document cap.
    {"FormattedCodeOfADeepDocumentIsCapped",
     [] { return outcome([] { return THtXMLNode(xmlDocument(kDeep)).FormattedCode(); }); },
     kTooLarge},
    {"XmlIndentStopsAtTheCap",
     [] { return deepestIndent(THtXMLNode(xmlDocument(100)).FormattedCode()); },
     u"indent %1"_s.arg(2 * TNodeTree::kMaxIndentLevels)},
    {"HtmlIndentStopsAtTheCap",
     [] { return deepestIndent(deepBody(100)->FastFormattedHTML()); },
     u"indent %1"_s.arg(2 * TNodeTree::kMaxIndentLevels)},
    {"FormattedCodeIsPugixmlsWithinTheCap",
     [] {
       const QString text = u"<a x=\"1&lt;&gt;&amp;&quot;'&#9;\"><b>t&lt;&gt;&amp;</b>m<c/><d><e>u</e>v<f/></d>"
                            "<!--c--><![CDATA[x]]><?pi d?></a>"_s;
       const THtXMLNode node(text);
       struct : pugi::xml_writer {
         std::string Out;
         void write(const void* data, size_t size) override { Out.append(static_cast<const char*>(data), size); }
       } writer;
       node.node().print(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
       return QString::number(node.FormattedCode() == QString::fromStdString(writer.Out));
     },
     u"1"_s},
};

class DocumentsTest : public testing::TestWithParam<TDocumentCase> {};

TEST_P(DocumentsTest, WalksAndBoundsHold)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(kRowSeconds);
        const QString got = GetParam().Run();
        if (got != GetParam().Expected) {
          fprintf(stderr, "got: %s\n", qPrintable(got.left(200)));
          std::_Exit(1);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0),
      "");
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentsTest, testing::ValuesIn(kCases), [](const auto& row) {
  return std::string(row.param.Name);
});

} // namespace
