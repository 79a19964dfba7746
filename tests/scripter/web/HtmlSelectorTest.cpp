// The selector search, JQuery and the HTML node members over a parsed fixture page.
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptParser.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/HtNodeList.h"
#include "scripter/web/NodeSelector.h"
#include "tests/scripter/web/ScriptCases.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs a parsed fixture page through the selector search, first directly from C++ and then through
// scripts that use JQuery, $() and the node members. The direct tests flatten the selected
// elements into one line of text, so a single comparison covers both which elements were found and
// their order. The script tests hand each engine a freshly parsed page under the variable name
// document, because many scripts edit the tree. The remaining tests cover node objects that
// outlive their subtree or document, markup written out and parsed again, and the limit on nesting
// depth.
QString fixture()
{
  QFile file(QStringLiteral(VYND_TEST_DATA "/web/page.html"));
  // This is EXPECT and not ASSERT because the ASSERT macros return without a value, which a
  // function returning QString cannot do. If the file cannot be opened the test is marked failed
  // and carries on with an empty page, so later failures in the same test may only follow from
  // this one.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}

// What each selected element shows: its name, and its id or first class when it has one.
QString describe(const std::vector<pugi::xml_node>& nodes)
{
  QStringList out;
  for (pugi::xml_node n : nodes) {
    QString text = QString::fromUtf8(n.name());
    // pugixml gives an empty string, not null, for a missing attribute, so the first character can
    // be read without a check, and a missing id counts the same as an empty one. The order of the
    // branches decides the label: an li with both data-id 3 and the classes "room open" shows as
    // li@3, not li.room.
    if (const char* id = n.attribute("id").value(); *id)
      text += u'#' + QString::fromUtf8(id);
    else if (const char* data = n.attribute("data-id").value(); *data)
      text += u'@' + QString::fromUtf8(data);
    else if (const QStringList cls = nodetree::classes(n); !cls.isEmpty())
      text += u'.' + cls.first();
    out += text;
  }
  // No nodes give an empty string, which compares equal to the QString() used in the tables for
  // selectors that match nothing.
  return out.join(u' ');
}

// The list items stand in the page as 3, 1, 2, so a result sorted by data-id would not pass for
// document order. The groups with commas check the merge: "#side p, h1" gives h1 first although it
// is named second, and "li, .open" gives items 3 and 2 once each although both halves match them.
TEST(HtmlSelectorTest, SelectorsPickElementsInDocumentOrder)
{
  // The selected nodes are pugixml handles that own nothing, so the tree has to stay alive until
  // describe has read them.
  const auto tree = TNodeTree::parseHtml(fixture());
  struct TCase {
    QString Selector;
    QString Expected;
  };
  // Positions count from 0 over the elements matched so far: li:eq(1) is the second item, li@1,
  // and a position past the end, such as li:eq(7), selects nothing instead of raising. A position
  // may also be followed by further steps, as "li:eq(1) b" shows.
  const TCase cases[] = {
      {u"li"_s, u"li@3 li@1 li@2"_s},
      {u"LI"_s, u"li@3 li@1 li@2"_s},
      {u"#main"_s, u"div#main"_s},
      {u".open"_s, u"li@3 li@2"_s},
      {u"li.room.open"_s, u"li@3 li@2"_s},
      {u".panel.wide"_s, u"div#main"_s},
      {u"[data-id]"_s, u"li@3 li@1 li@2"_s},
      {u"[data-id=1]"_s, u"li@1"_s},
      {u"li[data-id='2']"_s, u"li@2"_s},
      {u"[type=\"text\"]"_s, u"input"_s},
      {u"#main p"_s, u"p.note p"_s},
      {u"#main > p"_s, u"p.note"_s},
      {u"div > .note"_s, u"p.note"_s},
      {u"#main .note"_s, u"p.note span.note"_s},
      {u"body>div>ul>li"_s, u"li@3 li@1 li@2"_s},
      {u"#side p, h1"_s, u"h1 p"_s},
      {u"li, .open"_s, u"li@3 li@1 li@2"_s},
      {u"li:first"_s, u"li@3"_s},
      {u"li:last"_s, u"li@2"_s},
      {u"li:eq(1)"_s, u"li@1"_s},
      {u"li:eq(7)"_s, QString()},
      {u"li:eq(1) b"_s, u"b"_s},
      {u"ul *"_s, u"li@3 li@1 b li@2"_s},
      {u"p:last"_s, u"p"_s},
      {u"nothing"_s, QString()},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(describe(selectNodes(*tree, tree->Doc, c.Selector)), c.Expected) << c.Selector.toStdString();
}

TEST(HtmlSelectorTest, OtherSyntaxIsRefusedByName)
{
  const auto tree = TNodeTree::parseHtml(fixture());
  // Besides unsupported combinators and pseudo-classes, the list holds unfinished forms: an
  // unclosed bracket, a trailing comma, a leading ">" and a position that is not a number. None of
  // them may be read as a shorter valid selector.
  const QString refused[] = {u""_s,
                             u"li + li"_s,
                             u"li ~ li"_s,
                             u"li:nth-child(2)"_s,
                             u"li:not(.open)"_s,
                             u"[data-id^=1]"_s,
                             u"[data-id"_s,
                             u"li,"_s,
                             u"> li"_s,
                             u"li:eq(x)"_s,
                             u"a::before"_s};
  for (const QString& selector : refused) {
    // The try block sits inside the loop so that each selector is tested even after an earlier one
    // was refused.
    try {
      selectNodes(*tree, tree->Doc, selector);
      ADD_FAILURE() << "accepted: " << selector.toStdString();
    } catch (const Exception& e) {
      // The message carries the whole selector as given, not just the part that could not be read.
      EXPECT_EQ(e.message(), u"Unsupported selector: "_s + selector);
    }
  }
}

// Scripts reach the search through JQuery/$() and the node members; the list walks in
// for ... in and its members change every node.
TEST(HtmlSelectorTest, JQueryAndNodeMembersFromScripts)
{
  // Some results need adding up. Toggling "open" on items 3, 1, 2 leaves it only on item 1.
  // SortbyAttr reorders just the list, while SortElements moves the elements, so a new $('li')
  // then yields 123. In the Children and Parent case, 2 open items plus 1 shared parent, counted
  // once for three items, make 3.
  const TResultCase cases[] = {
      {u"r := $('li').Count;"_s, TVariant(qint32(3))},
      {u"r := JQuery('.open', nil).Count;"_s, TVariant(qint32(2))},
      {u"r := $('li', $('#main').First).Count;"_s, TVariant(qint32(3))},
      {u"r := ''; for n in $('li.open') do r := r + n.GetAttribute('data-id');"_s, TVariant(u"32"_s)},
      {u"n := $('h1').First; r := $(n).Count;"_s, TVariant(qint32(1))},
      {u"r := $('p.note').First.TextContent;"_s, TVariant(u"Three rooms & more"_s)},
      {u"r := $('li:eq(1)').First.FastInnerHTML;"_s, TVariant(u"Chess <b>club</b>"_s)},
      {u"r := $('li:eq(1)').First.FastInnerText;"_s, TVariant(u"Chess club"_s)},
      {u"r := $('#side').First.FastFormattedHTML;"_s,
       TVariant(u"<div id=\"side\">\n  <p>\n    Side\n  </p>\n  <input type=\"text\" name=\"q\">\n</div>\n"_s)},
      {u"$('li').AddClass('x').SetAttr('title', 'a\"b'); r := $('.x').Count + $('[title]').Count;"_s,
       TVariant(qint32(6))},
      {u"$('li').ToggleClass('open'); r := $('.open').First.GetAttribute('data-id');"_s, TVariant(u"1"_s)},
      {u"$('li').SetCSS('color', 'red;x:y').SetCSS('margin', '0'); r := $('li:last').First.GetAttribute('style');"_s,
       TVariant(u"color: red; margin: 0"_s)},
      {u"l := $('li'); l.SortbyAttr('data-id', true); r := l.First.GetAttribute('data-id') + l.Last.GetAttribute('data-id');"_s,
       TVariant(u"13"_s)},
      {u"$('li').SortElements('data-id'); r := ''; for n in $('li') do r := r + n.GetAttribute('data-id');"_s,
       TVariant(u"123"_s)},
      {u"r := $('b').First.Path;"_s, TVariant(u"/html/body/div[1]/ul/li[2]/b"_s)},
      {u"r := $('b').First.UpTo('div').GetAttribute('id');"_s, TVariant(u"main"_s)},
      {u"r := $('b').First.HasParentTag('UL');"_s, TVariant(true)},
      {u"r := document.FindNodebyAttr('data-id', '2').TextContent;"_s, TVariant(u"Dice"_s)},
      {u"r := $('ul').First.Countof('li');"_s, TVariant(qint32(3))},
      {u"r := $('ul').First.NodebyNameIndex('li', 2).GetAttribute('data-id');"_s, TVariant(u"2"_s)},
      {u"r := $('li:eq(2)').First.NodeIndex + $('li:eq(2)').First.TagIndex;"_s, TVariant(qint32(4))},
      {u"r := document.XPathValue('count(//li[@class=\"room open\"])');"_s, TVariant(u"2"_s)},
      {u"r := document.XPath('//li/@data-id').Count;"_s, TVariant(qint32(3))},
      {u"r := $('ul').Children('.open').Count + $('li').Parent.Count;"_s, TVariant(qint32(3))},
      {u"$('#side').Append('<i>new</i>'); r := $('#side > i').First.TextContent;"_s, TVariant(u"new"_s)},
      {u"$('li:first').RemoveItem(0); r := $('li').Count;"_s, TVariant(qint32(2))},
      {u"n := $('li:first').First; n.MoveNode($('#side').First, 0); r := $('#side').First.FirstChildTag.GetAttribute('data-id');"_s,
       TVariant(u"3"_s)},
      {u"a := $('h1').First; b := $('p.note').First; a.Exchange(b); r := $('#main').First.FirstChildTag.GetAttribute('class');"_s,
       TVariant(u"note"_s)},
      {u"$('.inner').First.MoveChildrentoParent; r := $('#main > p').Count;"_s, TVariant(qint32(2))},
      {u"n := $('#side').First; n.ParseAttributes('data-a=\"1\" hidden data-b=x'); r := n.GetAttribute('data-a') + n.GetAttribute('data-b') + IntToStr(Ord(n.HasAttribute('hidden')));"_s,
       TVariant(u"1x1"_s)},
      {u"r := $('p.note').First.HTMLtoText;"_s, TVariant(u"Three rooms & more"_s)},
      {u"r := $('li').First.AbsoluteTagIndex;"_s, TVariant(qint32(8))},
      {u"r := $('#main').First.EnumerateElements('li').Count + $('#side').First.EnumerateElements.Count;"_s,
       TVariant(qint32(5))},
      {u"function Count(i: integer; n: THtNode): boolean; begin r := r + 1; result := true; end;\n"
       u"r := 0; $('li').Each(@Count);"_s,
       TVariant(qint32(3))},
      // The routine frees the list, and with it the nodes still to come: the walk ends there.
      {u"var l: THtNodeList;\n"
       u"function Drop(i: integer; n: THtNode): boolean; begin r := r + 1; l.Free; result := true; end;\n"
       u"r := 0; l := $('li'); l.Each(@Drop);"_s,
       TVariant(qint32(1))},
  };
  expectResults(cases, [](THtScriptParser& engine) {
    auto* document = new THtmlNode();
    document->Parse(fixture());
    // $() with no second argument, or with nil, searches the node held in this variable. Without
    // it the call raises the error that JQueryErrors expects.
    engine.SetVar(u"document"_s, VarFromObject(engine.CreateObject(document)));
  });
}

TEST(HtmlSelectorTest, JQueryErrors)
{
  const TErrorCase withoutDocument[] = {
      {u"x := $('li');"_s, u"JQuery $() function is available only inside HTML document"_s},
  };
  // No setup is passed, so these engines have no document variable.
  expectErrors(withoutDocument);
  const TErrorCase cases[] = {
      {u"x := $();"_s, u"Parameter count mismatch for function $"_s},
      {u"x := $('li', THtNodeList.Create);"_s, u"Invalid class typecast"_s},
      {u"x := $('li:odd');"_s, u"Unsupported selector: li:odd"_s},
  };
  expectErrors(cases, [](THtScriptParser& engine) {
    // A node that has parsed nothing is enough here, since the errors come from the arguments and
    // not from the page.
    engine.SetVar(u"document"_s, VarFromObject(engine.CreateObject(new THtmlNode())));
  });
}

// A node whose subtree was removed raises instead of reading freed memory; the tree lives
// on while any node object of it does.
TEST(HtmlSelectorTest, NodesOfRemovedSubtreesAndFreedDocuments)
{
  // The b element lies inside the second li, so removing that item takes b out of the tree, and
  // reading b afterwards must raise; the script keeps the message in r. After document.free the ul
  // object still answers, counting 3 - 1 = 2 items.
  THtScriptParser engine(u"b := $('b').First; $('li:eq(1)').RemoveItem(0); try x := b.TextContent; except r := "
                         u"ExceptionMessage(); end; ul := $('ul').First; document.free; s := ul.Countof('li');"_s);
  // The script frees this object itself, so the pointer must not be used after Run.
  auto* document = new THtmlNode();
  document->Parse(fixture());
  engine.SetVar(u"document"_s, VarFromObject(engine.CreateObject(document)));
  engine.Run();
  EXPECT_TRUE(varToStr(engine.GetVar(u"r"_s)).startsWith(u"Node was deleted"_s));
  EXPECT_EQ(engine.GetVar(u"s"_s), TVariant(qint32(2)));
}

TEST(HtmlSelectorTest, RawTextAndEscapesSurviveOutput)
{
  THtmlNode document;
  document.Parse(fixture());
  const QString html = nodetree::outerCode(*document.tree(), document.tree()->Doc, false);
  EXPECT_TRUE(html.startsWith(u"<!DOCTYPE html><html><head><title>Rooms</title>"_s)) << html.toStdString();
  // Script content is written raw: escaping its "<" as ordinary text would change the code inside.
  EXPECT_TRUE(html.contains(u"<script>if (a < b) x();</script>"_s));
  EXPECT_TRUE(html.contains(u"Three rooms &amp; more"_s));
  // The final "<" in the searched text shows that the next tag follows at once, so input gets
  // neither a slash nor an end tag.
  EXPECT_TRUE(html.contains(u"<input type=\"text\" name=\"q\"><"_s));
  // Parsing the output again gives the same output.
  THtmlNode again;
  again.Parse(html);
  EXPECT_EQ(nodetree::outerCode(*again.tree(), again.tree()->Doc, false), html);
}

} // namespace

namespace {

// Markup nested deeply parses, searches and writes; deeper markup is refused before
// the parser would take time out of all proportion to the text.
TEST(HtmlSelectorTest, DeeplyNestedMarkupIsBounded)
{
  // Nothing is closed, so each step goes two elements deeper, a div and a span. With 300 steps
  // that is 600 levels, under the limit of 1024. If br and the x inside the comment also counted
  // as open elements it would be 1200, and the first document would be refused.
  auto nested = [](qint64 depth) -> QString {
    QString html;
    for (qint64 i = 0; i < depth; ++i)
      html += u"<div><br><span><!-- <x> -->"_s;
    return html + u"x"_s;
  };
  THtmlNode document;
  document.Parse(nested(300));
  EXPECT_FALSE(selectNodes(*document.tree(), document.tree()->Doc, u"div div"_s).empty());
  EXPECT_FALSE(document.FastInnerHTML().isEmpty());
  EXPECT_EQ(document.HTMLtoText().trimmed(), u"x"_s);
  try {
    document.Parse(nested(5000));
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"HTML document nested deeper than 1024 elements"_s);
  }
}

} // namespace
