// THtXMLNode: parse and write round trips, XPath, building and editing, JSON, ObjecttoXML,
// and saving to and reading from files behind the path gate.
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptParser.h"
#include "scripter/web/HtXMLNode.h"
#include "tests/scripter/PathGateFixture.h"
#include "tests/scripter/web/ScriptCases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the XML node class from C++ and from scripts, mostly on one small catalog that has a
// declaration, a second instruction, a namespace prefix, an entity, a CDATA section and an empty
// element. Text is parsed and written back first, then scripts query and edit a catalog parsed
// anew for each case, and bad input is matched against the start of its error message. The file
// tests use the folders of the path gate fixture: they save and read back documents, try refused
// paths, and probe the size limit from both sides.
const QString kCatalog = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                         "<?style href=\"a.css\" type='text/css'?>"
                         "<catalog xmlns:g=\"urn:games\"><g:game id=\"2\" kind=\"cards\">Hearts</g:game>"
                         "<g:game id=\"10\" kind=\"board\">Chess &amp; co</g:game><note><![CDATA[a<b]]></note>"
                         "<empty/></catalog>"_s;

// Text in, the same text out: the element's code and the document's code with its
// instructions.
TEST(XmlNodeTest, CodeRoundTripsToTheSameText)
{
  // Each text is already in the form the writer uses, with double quotes, "/>" for empty elements
  // and escaped special characters, so it can be compared as it stands. The CDATA section has to
  // stay one and not turn into escaped text.
  const QString texts[] = {
      u"<a/>"_s,
      u"<a x=\"1\" y=\"&lt;&amp;&quot;\">t<b>u</b>v</a>"_s,
      u"<r><![CDATA[x<y]]><!--c--></r>"_s,
      u"<p:q xmlns:p=\"urn:x\"><p:r/></p:q>"_s,
  };
  for (const QString& text : texts) {
    THtXMLNode node(text);
    EXPECT_EQ(node.Code(), text);
    // A second pass starts from written text, so markup that the writer produces but the parser
    // reads differently would show here.
    THtXMLNode again(node.Code());
    EXPECT_EQ(again.Code(), text);
  }
  THtXMLNode catalog(kCatalog);
  // Code covers only the root element, so the expected text starts at "<catalog" and leaves out
  // both instructions.
  EXPECT_EQ(catalog.Code(), kCatalog.mid(kCatalog.indexOf(u"<catalog"_s)));
  // The instructions are joined by a line break although the source has none between them. Their
  // content is kept as text, which is why type keeps its single quotes.
  EXPECT_EQ(catalog.ProcessingInstructins(),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?style href=\"a.css\" type='text/css'?>"_s);
  // Formatting indents by two spaces and ends with a line break, but an element that holds only
  // text stays on one line, since added blanks would become part of its value.
  EXPECT_EQ(THtXMLNode(u"<a><b>x</b></a>"_s).FormattedCode(), u"<a>\n  <b>x</b>\n</a>\n"_s);
}

// Several results are joined values. Extract(1) takes the second game out, so its code is followed
// by 1 for the game left and 0 for the missing parent. The second GetCreateNode finds the node the
// first one made, hence "v" and a count of 1. Removing namespaces from a clone leaves both g:game
// elements in x, giving "22". The note's code is 6 + 9 + 3 + 3 + 7 = 28 bytes with its CDATA
// marks.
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
    // The catalog is parsed again for each case, so a script that deletes or extracts nodes does
    // not affect the next one.
    engine.SetVar(u"x"_s, VarFromObject(engine.CreateObject(new THtXMLNode(kCatalog))));
  });
}

TEST(XmlNodeTest, BadInputRaisesPreciseErrors)
{
  // Offsets count from 0: in "<a><b></a>" position 8 is the name in the end tag that does not
  // match b. The JSON and XPath entries give only the prefix, so whatever detail follows it is
  // left open.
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
  // The filler alone reaches the limit, and the two tags add 7 bytes, so the document is too large
  // by exactly those 7.
  const QString big = u"<a>"_s + QString(TNodeTree::kMaxDocumentBytes, u'x') + u"</a>"_s;
  try {
    THtXMLNode node(big);
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"Document is larger than 33554432 bytes"_s);
  }
}

using XmlNodeFileTest = TPathGateFixture;

// Each way of saving, then reading the file back: the same document, instructions included;
// the plain forms write exactly the document's text as UTF-8.
TEST_F(XmlNodeFileTest, SavedDocumentsReadBackTheSame)
{
  // The closing tag is cut off, an element with accented letters is added, and the tag is put
  // back. Those letters take two bytes each in UTF-8 but one in Latin-1, so a save in the wrong
  // encoding changes the bytes.
  const QString text = kCatalog.chopped(u"</catalog>"_s.size()) + u"<name lang=\"fr\">Café ü</name></catalog>"_s;
  const QString element = text.mid(text.indexOf(u"<catalog"_s));
  THtXMLNode document(text);
  const struct {
    // A pointer to the member function lets one loop run the same checks over the three ways of
    // saving.
    void (THtXMLNode::*Save)(const QString&) const;
    const char* Name;
    QByteArray Bytes; // empty: indented, checked by reading back only
  } saves[] = {
      {&THtXMLNode::SaveToFileANSI, "ansi.xml", text.toUtf8()},
      {&THtXMLNode::SaveToFileUTF8, "utf8.xml", text.toUtf8()},
      {&THtXMLNode::SaveToFileUTF8Format, "format.xml", {}},
  };
  for (const auto& save : saves) {
    const QString name = u"temp/"_s + QString::fromLatin1(save.Name);
    (document.*save.Save)(path(name));
    const QByteArray bytes = read(name);
    // Both plain forms, SaveToFileANSI included, are held to the exact UTF-8 bytes. The indented
    // form is only searched for one line at its expected depth.
    if (save.Bytes.isEmpty())
      EXPECT_TRUE(bytes.contains("\n  <g:game id=\"2\" kind=\"cards\">Hearts</g:game>\n")) << save.Name;
    else
      EXPECT_EQ(bytes, save.Bytes) << save.Name;
    // The caller owns the node that CreateFromFile returns.
    std::unique_ptr<THtXMLNode> back(THtXMLNode::CreateFromFile(path(name)));
    // This holds for the indented file too, so the blanks between elements that formatting added
    // must be dropped on reading; otherwise they would appear in the code.
    EXPECT_EQ(back->Code(), element) << save.Name;
    EXPECT_EQ(back->ProcessingInstructins(), document.ProcessingInstructins()) << save.Name;
  }

  // A child element saves its own markup; a byte order mark is read past; an empty file is an
  // empty document.
  std::unique_ptr<THtXMLNode> child(document.NodebyName(u"name"_s));
  child->SaveToFileUTF8(path(u"cache/child.xml"_s));
  EXPECT_EQ(read(u"cache/child.xml"_s), u"<name lang=\"fr\">Café ü</name>"_s.toUtf8());
  // A hex escape in a string literal takes in every hex digit after it. Here "<" ends the last
  // one; text starting with a digit or a letter from a to f would be swallowed.
  write(u"data/bom.xml"_s, "\xEF\xBB\xBF<a>\xC3\xA9</a>");
  EXPECT_EQ(std::unique_ptr<THtXMLNode>(THtXMLNode::CreateFromFile(path(u"data/bom.xml"_s)))->Value(), u"é"_s);
  write(u"dev/empty.xml"_s, QByteArray());
  // The file was written to the dev folder but is opened by its bare name, which also checks how
  // relative paths are resolved from C++.
  EXPECT_EQ(std::unique_ptr<THtXMLNode>(THtXMLNode::CreateFromFile(u"empty.xml"_s))->Code(), QString());

  // Scripts: a relative path lies in the development folder; saving replaces the old file.
  write(u"dev/s.xml"_s, "old old old old old old old old old");
  // The order matters: the first case fills s.xml with the whole indented catalog, and the second
  // then saves a much shorter document over it.
  const TResultCase cases[] = {
      {u"x.SaveToFileUTF8Format('s.xml'); n := THtXMLNode.CreateFromFile('s.xml'); r := n.Code + '|' + n.GetPIAttribute('style', 'href');"_s,
       TVariant(element + u"|a.css"_s)},
      {u"n := THtXMLNode.CreateFromName('v', 'é'); n.SaveToFileANSI('s.xml'); r := THtXMLNode.CreateFromFile('s.xml').XML;"_s,
       TVariant(u"<v>é</v>"_s)},
  };
  expectResults(cases, [&](THtScriptParser& engine) {
    engine.SetVar(u"x"_s, VarFromObject(engine.CreateObject(new THtXMLNode(text))));
  });
  // These are 3 + 2 + 4 = 9 bytes and nothing more; a save that did not cut the file would leave
  // the end of the catalog behind them.
  EXPECT_EQ(read(u"dev/s.xml"_s), "<v>\xC3\xA9</v>");
}

// Paths the gate refuses, for reading and each way of saving: "Access denied" with the path
// as given, and the file there neither made nor changed.
TEST_F(XmlNodeFileTest, RefusedPathsAreNeitherReadNorWritten)
{
  // The "~" entry goes to scriptPath as it is, while the file it would reach is found by cutting
  // "~../" off, giving outside/r.xml.
  const char* refused[] = {
      "outside/d.xml",       // outside every root
      "data/device.key",     // a sign-in key file
      "data/saved.key",      // any key file in the per-user folder
      "data/config/app.ini", // the settings folder
      "data/config/new.xml",
      "~../outside/r.xml", // a relative path climbing out of the development folder
  };
  const QString calls[] = {
      u"THtXMLNode.CreateFromFile(p);"_s,
      u"THtXMLNode.Create('<a/>').SaveToFileANSI(p);"_s,
      u"THtXMLNode.Create('<a/>').SaveToFileUTF8(p);"_s,
      u"THtXMLNode.Create('<a/>').SaveToFileUTF8Format(p);"_s,
  };
  // This file exists and holds valid XML, so reading it fails only because the gate refuses the
  // path.
  write(u"outside/d.xml"_s, "<secret/>");
  for (const char* name : refused) {
    const QString given = scriptPath(QString::fromLatin1(name));
    const QString file = path(QString::fromLatin1(name).remove(u"~../"_s));
    // Whether the file exists and what it holds are noted before the calls, since the list may mix
    // present and absent files and both states must stay as they were.
    const bool existed = QFileInfo::exists(file);
    const QByteArray before = read(QString::fromLatin1(name).remove(u"~../"_s));
    for (const QString& call : calls) {
      // The table is built for each path because the message must repeat the path as the script
      // gave it, not a resolved form.
      const TErrorCase cases[] = {{call, u"Access denied: "_s + given}};
      expectErrors(cases, [&](THtScriptParser& engine) { engine.SetVar(u"p"_s, TVariant(given)); });
      EXPECT_EQ(QFileInfo::exists(file), existed) << name;
      EXPECT_EQ(read(QString::fromLatin1(name).remove(u"~../"_s)), before) << name;
    }
  }
}

// Reading stops at the document cap; a missing file or a save into a missing folder raises
// and leaves nothing behind.
TEST_F(XmlNodeFileTest, OversizedAndMissingFilesRaise)
{
  // One byte over the limit. The expected error is about size, so the check has to come before any
  // attempt to parse these blanks.
  write(u"temp/big.xml"_s, QByteArray(TNodeTree::kMaxDocumentBytes + 1, ' '));
  // The tags take 7 bytes, so this file is exactly at the limit and must still be read. Its value
  // then has 33554432 - 7 = 33554425 characters, one for each byte.
  write(u"temp/fits.xml"_s, "<a>" + QByteArray(TNodeTree::kMaxDocumentBytes - 7, 'x') + "</a>");
  EXPECT_EQ(std::unique_ptr<THtXMLNode>(THtXMLNode::CreateFromFile(path(u"temp/fits.xml"_s)))->Value().size(),
            TNodeTree::kMaxDocumentBytes - 7);
  const TErrorCase cases[] = {
      {u"THtXMLNode.CreateFromFile(t + 'big.xml');"_s, u"File too large: "_s},
      {u"THtXMLNode.CreateFromFile(t + 'none.xml');"_s, u"Cannot open file"_s},
      {u"THtXMLNode.Create('<a/>').SaveToFileUTF8(t + 'no/such.xml');"_s, u"Cannot open file"_s},
  };
  // The scripts append file names directly to t, so the path needs its trailing slash.
  expectErrors(cases, [&](THtScriptParser& engine) { engine.SetVar(u"t"_s, TVariant(path(u"temp/"_s))); });
  // The failed save must not have created the missing folder on the way.
  EXPECT_FALSE(QFileInfo::exists(path(u"temp/no"_s)));
}

} // namespace
