// Every statement kind as JavaScript. Conventions (see JScript.h): a
// statement's first line carries no indentation, every further line starts with Offset,
// every line ends with CR LF. A body becomes a braced block indented two blanks deeper.
//
// Choices where JavaScript's own statements differ from the script's:
// - case becomes an if chain over the selector evaluated once, so that a break inside a
//   branch still leaves the enclosing loop (a JavaScript switch would catch it), and labels
//   are evaluated in order only until one matches;
// - a counting for evaluates its end once, as the script does;
// - except blocks catch into "$exception", which a bare raise throws again;
// - the inline case is a function applied to the selector, so it is evaluated once.
// Helper names start with "$", which no script name can.
#include "scripter/devtools/JScript.h"

#include "scripter/InlineStatements.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptFunc.h"
#include "scripter/Statements.h"
#include "scripter/devtools/JScriptText.h"

using namespace Qt::StringLiterals;

namespace {

const QString kEol = QString::fromUtf16(kJsLineEnd);
const QString kIndent = u"  "_s;

// "{", the lines (each already ended) indented one level deeper than offset, "}".
QString block(const QString& offset, const QStringList& prefixLines, const TScriptStatement* body, const QString& ret)
{
  const QString inner = offset + kIndent;
  QString text = u"{"_s + kEol;
  for (const QString& line : prefixLines)
    text += inner + line + kEol;
  if (body)
    text += inner + AsJScript(*body, inner, ret);
  return text + offset + u"}"_s;
}

QString expr(const std::unique_ptr<TScriptExpression>& ex, const QString& offset)
{
  return ex ? AsJScript(*ex, offset, QString()) : QString();
}

QString varName(const TVarRef& ref)
{
  return JsName(ref.Cell ? ref.Cell->Name : QString());
}

QString asJScript(const TScriptStatementSequence& s, const QString& Offset, const QString& ReturnVar)
{
  if (s.List.empty())
    return u";"_s + kEol;
  QString text;
  for (size_t i = 0; i < s.List.size(); ++i)
    text += (i > 0 ? Offset : QString()) + AsJScript(*s.List[i], Offset, ReturnVar);
  return text;
}

QString asJScript(const TAssignStatement& s, const QString& Offset, const QString&)
{
  if (!s.Right)
    return expr(s.Left, Offset) + u";"_s + kEol;
  const QString right = expr(s.Right, Offset);
  static const char16_t* const kCompound[] = {u"=", u"+=", u"-=", u"*=", u"/="};
  const qint32 count = s.Left->ItemsCount();
  const TExItem* last = count > 0 ? &s.Left->GetItem(count - 1) : nullptr;
  // A property is written through its member call, the value as the last argument.
  if (last && last->ItemType == TExItemType::xtFunction && last->MethodName != u"[") {
    QString value = right;
    if (s.Operation != eoNone) {
      static const char16_t* const kOps[] = {u"", u" + ", u" - ", u" * ", u" / "};
      value = AsJScript(*s.Left, Offset, QString()) + QString::fromUtf16(kOps[s.Operation]) + u"("_s + right + u")"_s;
    }
    return AsJScript(*s.Left, Offset, value) + u";"_s + kEol;
  }
  const TExOperation op = s.Operation <= eoDiv ? s.Operation : eoNone;
  return expr(s.Left, Offset) + u" "_s + QString::fromUtf16(kCompound[op]) + u" "_s + right + u";"_s + kEol;
}

QString asJScript(const TIfStatement& s, const QString& Offset, const QString& ReturnVar)
{
  QString text = u"if ("_s + expr(s.Condition, Offset) + u") "_s + block(Offset, {}, s.StThen.get(), ReturnVar);
  if (s.StElse)
    text += u" else "_s + block(Offset, {}, s.StElse.get(), ReturnVar);
  return text + kEol;
}

QString asJScript(const TForStatement& s, const QString& Offset, const QString& ReturnVar)
{
  const QString var = varName(s.LoopVar);
  if (s.IsIn) {
    const QString collection = expr(s.FromValue, Offset);
    if (!s.IndexVar)
      return u"for ("_s + var + u" of "_s + collection + u") "_s + block(Offset, {}, s.Loop.get(), ReturnVar) + kEol;
    // The index counts from 1 over a text and from 0 over anything else.
    const QString index = varName(s.IndexVar);
    const QString inner = Offset + kIndent;
    return u"{"_s + kEol + inner + u"const $c = "_s + collection + u";"_s + kEol + inner + index
           + u" = typeof $c === 'string' ? 0 : -1;"_s + kEol + inner + u"for ("_s + var + u" of $c) "_s
           + block(inner, {index + u"++;"_s}, s.Loop.get(), ReturnVar) + kEol + Offset + u"}"_s + kEol;
  }
  const QString from = s.FromValue ? expr(s.FromValue, Offset) : QString::number(s.ConstFromValue);
  const QString to = expr(s.ToValue, Offset);
  return u"for (let $to = ("_s + var + u" = "_s + from + u", "_s + to + u"); "_s + var
         + (s.IsDownto ? u" >= "_s : u" <= "_s) + u"$to; "_s + var + (s.IsDownto ? u"--"_s : u"++"_s) + u") "_s
         + block(Offset, {}, s.Loop.get(), ReturnVar) + kEol;
}

QString asJScript(const TWhileStatement& s, const QString& Offset, const QString& ReturnVar)
{
  return u"while ("_s + expr(s.Condition, Offset) + u") "_s + block(Offset, {}, s.Loop.get(), ReturnVar) + kEol;
}

QString asJScript(const TRepeatStatement& s, const QString& Offset, const QString& ReturnVar)
{
  return u"do "_s + block(Offset, {}, s.Loop.get(), ReturnVar) + u" while (!("_s + expr(s.Condition, Offset) + u"));"_s
         + kEol;
}

QString asJScript(const TCaseStatement& s, const QString& Offset, const QString& ReturnVar)
{
  const QString inner = Offset + kIndent;
  QString chain;
  for (const TCaseItem& item : s.Cases) {
    QStringList tests;
    for (const std::unique_ptr<TScriptExpression>& value : item.Values)
      tests.append(u"$case == "_s + expr(value, inner));
    if (!chain.isEmpty())
      chain += u" else "_s;
    chain += u"if ("_s + tests.join(u" || "_s) + u") "_s + block(inner, {}, item.Statement.get(), ReturnVar);
  }
  if (s.ElseItem)
    chain += chain.isEmpty() ? AsJScript(*s.ElseItem, inner, ReturnVar)
                             : u" else "_s + block(inner, {}, s.ElseItem.get(), ReturnVar) + kEol;
  else if (!chain.isEmpty())
    chain += kEol;
  QString text = u"{"_s + kEol + inner + u"const $case = "_s + expr(s.Selector, inner) + u";"_s + kEol;
  if (!chain.isEmpty())
    text += inner + chain;
  return text + Offset + u"}"_s + kEol;
}

QString asJScript(const TFlowControlStatement& s, const QString& Offset, const QString& ReturnVar)
{
  switch (s.Kind) {
  case TScriptExitResult::erBreak: return u"break;"_s + kEol;
  case TScriptExitResult::erContinue: return u"continue;"_s + kEol;
  default: break;
  }
  if (!s.ExitExp)
    return (ReturnVar.isEmpty() ? u"return;"_s : u"return "_s + ReturnVar + u";"_s) + kEol;
  const QString value = expr(s.ExitExp, Offset);
  if (ReturnVar.isEmpty())
    return u"return "_s + value + u";"_s + kEol;
  return ReturnVar + u" = "_s + value + u";"_s + kEol + Offset + u"return "_s + ReturnVar + u";"_s + kEol;
}

QString asJScript(const TRaiseStatement& s, const QString& Offset, const QString&)
{
  if (!s.Ex || s.Ex->Empty())
    return u"throw $exception;"_s + kEol;
  return u"throw "_s + expr(s.Ex, Offset) + u";"_s + kEol;
}

QString asJScript(const TTryExceptStatement& s, const QString& Offset, const QString& ReturnVar)
{
  QString text = u"try "_s + block(Offset, {}, s.StTry.get(), ReturnVar);
  if (s.IsFinally)
    return text + u" finally "_s + block(Offset, {}, s.StExcept.get(), ReturnVar) + kEol;
  QStringList prefix;
  if (s.ExceptVar)
    prefix.append(varName(s.ExceptVar) + u" = $exception;"_s);
  return text + u" catch ($exception) "_s + block(Offset, prefix, s.StExcept.get(), ReturnVar) + kEol;
}

QString asJScript(const TTernaryStatement& s, const QString& Offset, const QString&)
{
  return u"("_s + expr(s.Condition, Offset) + u" ? "_s + expr(s.StThen, Offset) + u" : "_s + expr(s.StElse, Offset)
         + u")"_s;
}

QString asJScript(const TExCaseStatement& s, const QString& Offset, const QString&)
{
  QString chain;
  for (const TExCaseItem& item : s.Cases)
    chain += u"$case == "_s + expr(item.Value, Offset) + u" ? "_s + expr(item.Expression, Offset) + u" : "_s;
  chain += s.ElseItem ? expr(s.ElseItem, Offset) : u"undefined"_s;
  return u"(($case) => "_s + chain + u")("_s + expr(s.Selector, Offset) + u")"_s;
}

} // namespace

QString AsJScript(const TScriptStatement& statement, const QString& Offset, const QString& ReturnVar)
{
  // Each kind by its class: the statement type does not tell them all apart (break, continue
  // and exit are recorded as sequences).
  if (const auto* s = dynamic_cast<const TScriptStatementSequence*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TAssignStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TIfStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TForStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TWhileStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TRepeatStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TCaseStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TFlowControlStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TRaiseStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TTryExceptStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TTernaryStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  if (const auto* s = dynamic_cast<const TExCaseStatement*>(&statement))
    return asJScript(*s, Offset, ReturnVar);
  return QString();
}
