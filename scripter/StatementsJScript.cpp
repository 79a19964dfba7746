// Every statement kind as JavaScript. Conventions (see TScriptStatement::AsJScript): a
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
#include "scripter/InlineStatements.h"
#include "scripter/JScriptText.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptFunc.h"
#include "scripter/Statements.h"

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
    text += inner + body->AsJScript(inner, ret);
  return text + offset + u"}"_s;
}

QString expr(const std::unique_ptr<TScriptExpression>& ex, const QString& offset)
{
  return ex ? ex->AsJScript(offset, QString()) : QString();
}

QString varName(const TVarRef& ref)
{
  return JsName(ref.Cell ? ref.Cell->Name : QString());
}

} // namespace

QString TScriptStatementSequence::AsJScript(const QString& Offset, const QString& ReturnVar) const
{
  if (List.empty())
    return u";"_s + kEol;
  QString text;
  for (size_t i = 0; i < List.size(); ++i)
    text += (i > 0 ? Offset : QString()) + List[i]->AsJScript(Offset, ReturnVar);
  return text;
}

QString TAssignStatement::AsJScript(const QString& Offset, const QString&) const
{
  if (!Right)
    return expr(Left, Offset) + u";"_s + kEol;
  const QString right = expr(Right, Offset);
  static const char16_t* const kCompound[] = {u"=", u"+=", u"-=", u"*=", u"/="};
  const qint32 count = Left->ItemsCount();
  const TExItem* last = count > 0 ? &Left->GetItem(count - 1) : nullptr;
  // A property is written through its member call, the value as the last argument.
  if (last && last->ItemType == TExItemType::xtFunction && last->MethodName != u"[") {
    QString value = right;
    if (Operation != eoNone) {
      static const char16_t* const kOps[] = {u"", u" + ", u" - ", u" * ", u" / "};
      value = Left->AsJScript(Offset, QString()) + QString::fromUtf16(kOps[Operation]) + u"("_s + right + u")"_s;
    }
    return Left->AsJScript(Offset, value) + u";"_s + kEol;
  }
  const TExOperation op = Operation <= eoDiv ? Operation : eoNone;
  return expr(Left, Offset) + u" "_s + QString::fromUtf16(kCompound[op]) + u" "_s + right + u";"_s + kEol;
}

QString TIfStatement::AsJScript(const QString& Offset, const QString& ReturnVar) const
{
  QString text = u"if ("_s + expr(Condition, Offset) + u") "_s + block(Offset, {}, StThen.get(), ReturnVar);
  if (StElse)
    text += u" else "_s + block(Offset, {}, StElse.get(), ReturnVar);
  return text + kEol;
}

QString TForStatement::AsJScript(const QString& Offset, const QString& ReturnVar) const
{
  const QString var = varName(LoopVar);
  if (IsIn) {
    const QString collection = expr(FromValue, Offset);
    if (!IndexVar)
      return u"for ("_s + var + u" of "_s + collection + u") "_s + block(Offset, {}, Loop.get(), ReturnVar) + kEol;
    // The index counts from 1 over a text and from 0 over anything else.
    const QString index = varName(IndexVar);
    const QString inner = Offset + kIndent;
    return u"{"_s + kEol + inner + u"const $c = "_s + collection + u";"_s + kEol + inner + index
           + u" = typeof $c === 'string' ? 0 : -1;"_s + kEol + inner + u"for ("_s + var + u" of $c) "_s
           + block(inner, {index + u"++;"_s}, Loop.get(), ReturnVar) + kEol + Offset + u"}"_s + kEol;
  }
  const QString from = FromValue ? expr(FromValue, Offset) : QString::number(ConstFromValue);
  const QString to = expr(ToValue, Offset);
  return u"for (let $to = ("_s + var + u" = "_s + from + u", "_s + to + u"); "_s + var
         + (IsDownto ? u" >= "_s : u" <= "_s) + u"$to; "_s + var + (IsDownto ? u"--"_s : u"++"_s) + u") "_s
         + block(Offset, {}, Loop.get(), ReturnVar) + kEol;
}

QString TWhileStatement::AsJScript(const QString& Offset, const QString& ReturnVar) const
{
  return u"while ("_s + expr(Condition, Offset) + u") "_s + block(Offset, {}, Loop.get(), ReturnVar) + kEol;
}

QString TRepeatStatement::AsJScript(const QString& Offset, const QString& ReturnVar) const
{
  return u"do "_s + block(Offset, {}, Loop.get(), ReturnVar) + u" while (!("_s + expr(Condition, Offset) + u"));"_s
         + kEol;
}

QString TCaseStatement::AsJScript(const QString& Offset, const QString& ReturnVar) const
{
  const QString inner = Offset + kIndent;
  QString chain;
  for (const TCaseItem& item : Cases) {
    QStringList tests;
    for (const std::unique_ptr<TScriptExpression>& value : item.Values)
      tests.append(u"$case == "_s + expr(value, inner));
    if (!chain.isEmpty())
      chain += u" else "_s;
    chain += u"if ("_s + tests.join(u" || "_s) + u") "_s + block(inner, {}, item.Statement.get(), ReturnVar);
  }
  if (ElseItem)
    chain += chain.isEmpty() ? ElseItem->AsJScript(inner, ReturnVar)
                             : u" else "_s + block(inner, {}, ElseItem.get(), ReturnVar) + kEol;
  else if (!chain.isEmpty())
    chain += kEol;
  QString text = u"{"_s + kEol + inner + u"const $case = "_s + expr(Selector, inner) + u";"_s + kEol;
  if (!chain.isEmpty())
    text += inner + chain;
  return text + Offset + u"}"_s + kEol;
}

QString TFlowControlStatement::AsJScript(const QString& Offset, const QString& ReturnVar) const
{
  switch (Kind) {
  case TScriptExitResult::erBreak: return u"break;"_s + kEol;
  case TScriptExitResult::erContinue: return u"continue;"_s + kEol;
  default: break;
  }
  if (!ExitExp)
    return (ReturnVar.isEmpty() ? u"return;"_s : u"return "_s + ReturnVar + u";"_s) + kEol;
  const QString value = expr(ExitExp, Offset);
  if (ReturnVar.isEmpty())
    return u"return "_s + value + u";"_s + kEol;
  return ReturnVar + u" = "_s + value + u";"_s + kEol + Offset + u"return "_s + ReturnVar + u";"_s + kEol;
}

QString TRaiseStatement::AsJScript(const QString& Offset, const QString&) const
{
  if (!Ex || Ex->Empty())
    return u"throw $exception;"_s + kEol;
  return u"throw "_s + expr(Ex, Offset) + u";"_s + kEol;
}

QString TTryExceptStatement::AsJScript(const QString& Offset, const QString& ReturnVar) const
{
  QString text = u"try "_s + block(Offset, {}, StTry.get(), ReturnVar);
  if (IsFinally)
    return text + u" finally "_s + block(Offset, {}, StExcept.get(), ReturnVar) + kEol;
  QStringList prefix;
  if (ExceptVar)
    prefix.append(varName(ExceptVar) + u" = $exception;"_s);
  return text + u" catch ($exception) "_s + block(Offset, prefix, StExcept.get(), ReturnVar) + kEol;
}

QString TTernaryStatement::AsJScript(const QString& Offset, const QString&) const
{
  return u"("_s + expr(Condition, Offset) + u" ? "_s + expr(StThen, Offset) + u" : "_s + expr(StElse, Offset) + u")"_s;
}

QString TExCaseStatement::AsJScript(const QString& Offset, const QString&) const
{
  QString chain;
  for (const TExCaseItem& item : Cases)
    chain += u"$case == "_s + expr(item.Value, Offset) + u" ? "_s + expr(item.Expression, Offset) + u" : "_s;
  chain += ElseItem ? expr(ElseItem, Offset) : u"undefined"_s;
  return u"(($case) => "_s + chain + u")("_s + expr(Selector, Offset) + u")"_s;
}
