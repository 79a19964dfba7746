// The built-ins of the web library: ObjecttoXML and the classes of nodes, documents and the
// HTTP client.
#include "scripter/FunctionBuilder.h"
#include "scripter/web/HtInetClient.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/HtNodeList.h"
#include "scripter/web/HtXMLNode.h"
#include "scripter/web/WebGroups.h"

using namespace Qt::StringLiterals;

void RegisterWebClasses(THtScriptGlobal& global)
{
  // The interpreter owns the node ObjecttoXML hands back.
  RegisterFunction<&ObjectToXML>(
      global,
      u"ObjecttoXML(O: TObject; ClassProp: boolean = false; Node: THtXMLNode = nil; UpperCaseName: boolean = true): THtXMLNode"_s)
      ->AutoFreeResult = true;
  // ORDER NODE CLASSES: the node classes, the HTTP client, XML and HTML nodes.
  global.RegisterClass(THtNode::ScriptClassInfo());
  global.RegisterClass(THtNodeList::ScriptClassInfo());
  global.RegisterClass(THtInetClient::ScriptClassInfo());
  global.RegisterClass(THtXMLNode::ScriptClassInfo());
  global.RegisterClass(THtmlNode::ScriptClassInfo());
}
