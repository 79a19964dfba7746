// THtXMLNode: parse and write round trips, XPath, building and editing, JSON, and
// ObjecttoXML.
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/HtXMLNode.h"
#include "scripter/ScriptParser.h"
#include "tests/scripter/web/ScriptCases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kCatalog = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                         "<?style href=\"a.css\" type='text/css'?>"
                         "<catalog xmlns:g=\"urn:games\"><g:game id=\"2\" kind=\"cards\">Hearts</g:game>"
                         "<g:game id=\"10\" kind=\"board\">Chess &amp; co</g:game><note><![CDATA[a<b]]></note>"
                         "<empty/></catalog>"_s;

// Text in, the same text out: the element's code and the document's code with its
// instructions.
TEST(XmlNodeTest, CodeRoundTripsToTheSameText)
{
  const QString texts[] = {
      u"<a/>"_s,
      u"<a x=\"1\" y=\"&lt;&amp;&quot;\">t<b>u</b>v</a>"_s,
      u"<r><![CDATA[x<y]]><!--c--></r>"_s,
      u"<p:q xmlns:p=\"urn:x\"><p:r/></p:q>"_s,
  };
  for (const QString& text : texts) {
    THtXMLNode node(text);
    EXPECT_EQ(node.Code(), text);
    THtXMLNode again(node.Code());
    EXPECT_EQ(again.Code(), text);
  }
  THtXMLNode catalog(kCatalog);
  EXPECT_EQ(catalog.Code(), kCatalog.mid(kCatalog.indexOf(u"<catalog"_s)));
  EXPECT_EQ(catalog.ProcessingInstructins(),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?style href=\"a.css\" type='text/css'?>"_s);
  EXPECT_EQ(THtXMLNode(u"<a><b>x</b></a>"_s).FormattedCode(), u"<a>\n  <b>x</b>\n</a>\n"_s);
}

TEST(XmlNodeTest, ScriptsReadBuildAndQuery)
{
  // x is the catalog.
  const TResultCase cases[] = {
      {u"r := x.XPathSet('//g:game[@kind=\"board\"]').Count;"_s, TVariant(qint32(1))},
      {u"r := x.XPathSet('g:game').First.Value;"_s, TVariant(u"Hearts"_s)},
      {u"r := x.XPathSet('//@id').Count;"_s, TVariant(qint32(2))},
      {u"r := x.NodebyAttr('id', '10').Value;"_s, TVariant(u"Chess & co"_s)},
      {u"r := x.NodebyAttr('id', '10').LocalName + '|' + x.NodebyAttr('id', '10').Prefix;"_s, TVariant(u"game|g"_s)},
      {u"r := x.SafeNodeValue('note') + x.SafeNodeValue('none', 'd') + x.NodebyName('g:game').SafeNodeValue('@kind');"_s,
       TVariant(u"a<bdcards"_s)},
      {u"r := x.HasChildNodes and not x.IsTextElement and x.NodebyName('note').IsTextElement;"_s, TVariant(true)},
      {u"r := x.NodebyName('empty').Parent.LocalName;"_s, TVariant(u"catalog"_s)},
      {u"r := Assigned(x.Parent);"_s, TVariant(false)},
      {u"r := x.GetPIAttribute('style', 'type') + x.GetPIAttribute('xml', 'encoding');"_s,
       TVariant(u"text/cssUTF-8"_s)},
      {u"n := THtXMLNode.CreateWithTag('list'); n.Add('i', 'a<').SafeNodeValue('x'); n.Add('j'); r := n.Code;"_s,
       TVariant(u"<list><i>a&lt;</i><j/></list>"_s)},
      {u"n := THtXMLNode.CreateFromName('v', '7'); n.InsertNode(-1, THtXMLNode.CreateWithTag('w')); r := n.Code;"_s,
       TVariant(u"<v>7<w/></v>"_s)},
      {u"n := THtXMLNode.CreateWithTag('l'); n.Add('b'); n.InsertNode(0, THtXMLNode.Create('<a k=\"1\"/>')); r := n.Code;"_s,
       TVariant(u"<l><a k=\"1\"/><b/></l>"_s)},
      {u"n := x.GetCreateNode('added'); m := x.GetCreateNode('added'); n.Value := 'v'; r := m.Value + IntToStr(x.XPathSet('added').Count);"_s,
       TVariant(u"v1"_s)},
      {u"x.Delete(0); r := x.NodebyName('g:game').SafeNodeValue('@id');"_s, TVariant(u"10"_s)},
      {u"e := x.Extract(1); r := e.Code + IntToStr(x.XPathSet('g:game').Count) + IntToStr(Ord(Assigned(e.Parent)));"_s,
       TVariant(u"<g:game id=\"10\" kind=\"board\">Chess &amp; co</g:game>10"_s)},
      {u"c := x.Clone; c.RemoveNamespaces; r := c.NodebyName('game').SafeNodeValue('@id') + IntToStr(x.XPathSet('g:game').Count);"_s,
       TVariant(u"22"_s)},
      {u"n := THtXMLNode.Create('<A B=\"1\"><C D=\"2\"/></A>'); n.LowerAttributes; r := n.Code;"_s,
       TVariant(u"<A b=\"1\"><C d=\"2\"/></A>"_s)},
      {u"n := THtXMLNode.Create('<a/>'); n.CopyAttributesFrom(x.NodebyName('g:game')); r := n.Code;"_s,
       TVariant(u"<a id=\"2\" kind=\"cards\"/>"_s)},
      {u"n := THtXMLNode.Create('<a><b/></a>'); n.Assign(n.NodebyName('b')); r := n.Code;"_s, TVariant(u"<b/>"_s)},
      {u"n := THtXMLNode.Create('<a/>'); n.XML := '<z q=\"1\">t</z>'; r := n.Code;"_s, TVariant(u"<z q=\"1\">t</z>"_s)},
      {u"n := THtXMLNode.CreateWithTag('r'); n.AddRecord('p', ['name', 'Ann', 'age', 30]); r := n.InnerCode;"_s,
       TVariant(u"<p name=\"Ann\" age=\"30\"/>"_s)},
      {u"n := THtXMLNode.CreatefromJSON('{\"a\": 1, \"b\": [\"x\", \"y\"], \"c\": {\"d\": true}}'); r := n.Code;"_s,
       TVariant(u"<root><a>1</a><b>x</b><b>y</b><c><d>true</d></c></root>"_s)},
      {u"n := THtXMLNode.CreateWithTag('d'); n.AddProcessingInstruction('xml', 'version=\"1.0\"'); r := n.ProcessingInstructins;"_s,
       TVariant(u"<?xml version=\"1.0\"?>"_s)},
      {u"n := THtXMLNode.CreateWithTag('d'); n.TagObject := x; r := n.TagObject = x;"_s, TVariant(true)},
      {u"r := Length(x.NodebyName('note').UTF8Code);"_s, TVariant(qint32(28))},
      {u"n := ObjecttoXML(THtInetClient.Create); r := n.Code;"_s,
       TVariant(u"<THTINETCLIENT><TIMEOUT>0</TIMEOUT><USER/><PASSWORD/><REFERER/><CONTENTTYPE/>"
                "<RESPONSECONTENTTYPE/><RESPONSECODE>0</RESPONSECODE></THTINETCLIENT>"_s)},
      {u"l := TStringList.Create; l.Text := 'a'; n := ObjecttoXML(l, false, nil, false); r := n.SafeNodeValue('Count');"_s,
       TVariant(u"1"_s)},
      {u"n := THtXMLNode.CreateWithTag('r'); ObjecttoXML(THtXMLNode.Create('<q>z</q>'), false, n); r := n.SafeNodeValue('VALUE');"_s,
       TVariant(u"z"_s)},
  };
  expectResults(cases, [](THtScriptParser& engine) {
    engine.SetVar(u"x"_s, VarFromObject(engine.CreateObject(new THtXMLNode(kCatalog))));
  });
}

TEST(XmlNodeTest, BadInputRaisesPreciseErrors)
{
  const TErrorCase cases[] = {
      {u"THtXMLNode.Create('<a><b></a>');"_s, u"XML parse error: Start-end tags mismatch at offset 8"_s},
      {u"THtXMLNode.CreateWithTag('a b');"_s, u"Invalid XML name: a b"_s},
      {u"THtXMLNode.CreatefromJSON('{\"a\": ');"_s, u"JSON parse error: "_s},
      {u"THtXMLNode.Create('<a/>').XPathSet('//[');"_s, u"XPath error: "_s},
      {u"THtXMLNode.Create('<a/>').Delete(0);"_s, u"Child index out of bounds (0)"_s},
      {u"n := THtXMLNode.Create('<a><b/></a>'); n.NodebyName('b').AddNode(n);"_s,
       u"A node cannot be added inside itself"_s},
      {u"THtXMLNode.Create('<a/>').AddProcessingInstruction('p', '?>x');"_s,
       u"A processing instruction cannot contain \"?>\""_s},
  };
  expectErrors(cases);
}

TEST(XmlNodeTest, DocumentsPastTheCapAreRefused)
{
  const QString big = u"<a>"_s + QString(TNodeTree::kMaxDocumentBytes, u'x') + u"</a>"_s;
  try {
    THtXMLNode node(big);
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"Document is larger than 33554432 bytes"_s);
  }
}

} // namespace
