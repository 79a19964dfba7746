// JQuery: finds the node searched, runs the selector search, hands the list to the engine.
#include "scripter/web/MagicJQuery.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "scripter/MagicArgs.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/HtNodeList.h"

using namespace Qt::StringLiterals;

void MagicJQuery(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"$"_s);

  // 1. The node searched: the second argument, or "document" when it is absent or nil.
  THtNode* node = nullptr;
  const TVariant given = ParamCount >= 2 ? args.Value(ParamCount - 1) : TVariant();
  if (ParamCount >= 2 && VarToObject(given)) {
    node = dynamic_cast<THtmlNode*>(VarToObject(given));
    if (!node)
      args.Fail(u"Invalid class typecast"_s);
  } else {
    TExVariable* document = Sender->FindVariable(u"document"_s, false, false);
    if (!document)
      args.Fail(u"JQuery $() function is available only inside HTML document"_s);
    node = dynamic_cast<THtNode*>(document->GetAsObject());
    if (!node)
      args.Fail(u"Invalid class typecast"_s);
  }

  // 2. A node as the query stands for itself; a text is a selector.
  const TVariant query = args.Value(0);
  auto list = std::make_unique<THtNodeList>();
  if (auto* itself = dynamic_cast<THtNode*>(query.isObject() ? VarToObject(query) : nullptr))
    list->Add(itself);
  else
    node->GetJQueryList(varToStr(query), list.get());

  // 3. The engine frees the list with itself.
  Res = VarFromObject(Sender->CreateObject(list.release()));
}
