// The expression compiler: binds calls to routines declared after the expression's text,
// and in tolerant mode walks the postfix items with a stack of static types, recording what
// it finds wrong as warnings of the script unit. The type vocabulary (compatibility,
// numeric and text kinds) also serves overload choice elsewhere in the interpreter.
//
// Deviations, for soundness:
// - Adding two constants that the value model cannot add ('a' + 1) records the warning and
//   leaves the sum unknown instead of ending the walk with the conversion error.
// - A call whose routine is still unknown takes its arguments off and gives an unknown type,
//   so the walk stays balanced.
// - Classes carry no native class yet, so two object types are compatible when their
//   classes are the same (or either is unknown); members of classes and helpers are not
//   registered yet, so a member on a typed value records "Method %s not found in class %s".
#include "scripter/ScriptExpression.h"

#include "core/Exception.h"
#include "core/VariantOps.h"
#include "scripter/ExVariable.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStatement.h"
#include "scripter/ScriptUnit.h"
#include "scripter/TypeCodes.h"

using namespace Qt::StringLiterals;

namespace {

// Entries of the static type stack: deeper than any expression a person writes, and the
// checker's own bound.
constexpr std::size_t kTypeStackSize = 65;

class TTypeStack {
public:
  void push(THtTypeStackItem entry)
  {
    if (fItems.size() >= kTypeStackSize)
      throw ERangeError(u"Expression stack overflow"_s);
    fItems.push_back(std::move(entry));
  }
  // Takes count entries off and gives them, deepest first.
  std::vector<THtTypeStackItem> pop(qint32 count)
  {
    if (count < 0 || std::size_t(count) > fItems.size())
      throw ERangeError(u"Expression stack overflow"_s);
    std::vector<THtTypeStackItem> taken(std::make_move_iterator(fItems.end() - count),
                                        std::make_move_iterator(fItems.end()));
    fItems.resize(fItems.size() - std::size_t(count));
    return taken;
  }
  bool empty() const noexcept { return fItems.empty(); }
  std::size_t size() const noexcept { return fItems.size(); }
  THtTypeStackItem& top() { return fItems.back(); }
  THtTypeStackItem& at(std::size_t index) { return fItems[index]; }

private:
  std::vector<THtTypeStackItem> fItems;
};

// Whether a class (or an ancestor) may serve the member: a by-name handler, a routine, a
// property. Members through the class name take only routines callable without an instance.
bool knowsMember(const TScriptClass* cls, const QString& name, bool throughClass)
{
  if (throughClass ? cls->InheritedGenericHandler() != nullptr : false)
    return true;
  for (const TScriptClass* up = cls; up; up = up->Parent)
    if (!throughClass && up->GenericHandler())
      return true;
  if (name == u"[")
    return cls->FindDefaultProperty(varEmpty) != nullptr || !throughClass;
  return cls->FindMethod(name, throughClass, true) != nullptr || (!throughClass && cls->FindProperty(name));
}

THtTypeStackItem entryOf(qint32 type, TVariant constant = TVariant::null(), TScriptClass* scriptClass = nullptr)
{
  THtTypeStackItem entry;
  entry.VarType = type;
  entry.ConstValue = std::move(constant);
  entry.ClassType = scriptClass;
  return entry;
}

} // namespace

void TScriptExpression::Compile(THtTypeStackItem* resultType)
{
  if (fItems.empty())
    return;
  THtScriptParser* parser = Parser();
  for (TExItem& item : fItems) {
    if (item.ItemType == TExItemType::xtFunction && item.FuncType == TFuncType::ftFunction && !item.Func)
      item.Func = parser->FindProc(item.MethodName);
    else if (item.ItemType == TExItemType::xtStatement)
      item.Statement->Compile();
    else if (item.ItemType == TExItemType::xtProcRef && item.IsAnonymous)
      item.SF->Compile();
  }
  fMalformed = !hasSoundShape();
  if (parser->TolerantMode)
    compileExpression(resultType);
  classifyShape();
  fCompiled = true;
}

// Whether every item finds the operands it takes on the run stack. A list that parsed
// without errors always does; one left incomplete by a tolerated error may not, and Calc
// then refuses it instead of reaching below its own part of the stack.
bool TScriptExpression::hasSoundShape() const
{
  qint32 depth = 0;
  for (const TExItem& item : fItems) {
    qint32 needs = 0;
    qint32 gives = 0;
    stackEffect(item, needs, gives);
    if (depth < needs)
      return false;
    depth += gives - needs;
  }
  return true;
}

// Inlined into the item walks that ask it of every item.
[[gnu::always_inline]] inline void TScriptExpression::stackEffect(const TExItem& item, qint32& needs, qint32& gives)
{
  needs = 0;
  gives = 0;
  switch (item.ItemType) {
  case TExItemType::xtOperation:
    needs = (item.Operation == eoNot || item.Operation == eoUnarMinus || item.Operation == eoRef
             || item.Operation == eoAddress)
                ? 1
                : 2;
    gives = 1;
    break;
  case TExItemType::xtFunction:
    needs = item.ParamCount + (item.FuncType != TFuncType::ftFunction && !item.ScriptClass ? 1 : 0);
    gives = 1;
    break;
  case TExItemType::xtNone:
  case TExItemType::xtBracket: break;
  default: gives = 1; break;
  }
}

// The form is: the target's variable first, then items that leave exactly one value (the
// piece) without ever taking the variable's slot, then the "+" the parser binds to FastAdd.
void TScriptExpression::BindAppend(const TScriptExpression& right)
{
  fAppendSource = nullptr;
  const TExItemList& items = right.fItems;
  if (fShape != TCalcShape::Variable || right.fMalformed || items.size() < 3)
    return;
  const TExItem& target = fItems.front();
  // A target declared of a kind that is no text never appends in place (its cell stores no
  // text of another declared kind: see TExVariable::EditsTextInPlace).
  const qint32 declared = target.Variable ? target.Variable->DataType() : 0;
  if (declared != 0 && declared != varVariant && !isStringVarType(TVarType(declared)))
    return;
  const TExItem& first = items.front();
  const TExItem& last = items.back();
  if (first.ItemType != TExItemType::xtVar || first.Variable != target.Variable || first.LocalFunc != target.LocalFunc
      || first.LocalIndex != target.LocalIndex || last.ItemType != TExItemType::xtOperation || last.Operation != eoPlus
      || last.Proc != &TScriptExpression::FastAdd)
    return;
  qint32 depth = 0;
  for (size_t i = 1; i + 1 < items.size(); ++i) {
    qint32 needs = 0;
    qint32 gives = 0;
    stackEffect(items[i], needs, gives);
    if (depth < needs)
      return;
    depth += gives - needs;
  }
  if (depth == 1)
    fAppendSource = &right;
}

void TScriptExpression::compileExpression(THtTypeStackItem* resultType)
{
  auto warn = [this](const QString& message, const TExItem& item, THtWarningType type) {
    if (ScriptUnit)
      ScriptUnit->AddWarning(message, Line, item.ScriptPos.X, item.ScriptPos.Y, type);
  };
  THtScriptParser* parser = fParser;
  TTypeStack stack;

  for (TExItem& item : fItems) {
    if (item.ItemType == TExItemType::xtFunction && item.FuncType == TFuncType::ftFunction && !item.Func)
      warn(u"Function %1 not found"_s.arg(item.MethodName), item, THtWarningType::swtWarning);

    switch (item.ItemType) {
    case TExItemType::xtOperation: {
      const TExOperation op = item.Operation;
      if (op == eoPlus) {
        if (stack.size() < 2) {
          warn(u"Expression expected"_s, item, THtWarningType::swtError);
        } else {
          THtTypeStackItem& left = stack.at(stack.size() - 2);
          const THtTypeStackItem& right = stack.top();
          if ((IsNumericType(left.VarType) && IsStringType(right.VarType))
              || (IsStringType(left.VarType) && IsNumericType(right.VarType)))
            warn(u"Addition is not applicable to string and integer"_s, item, THtWarningType::swtError);
          if (left.VarType == varObject || right.VarType == varObject)
            warn(u"Addition is not applicable to objects"_s, item, THtWarningType::swtError);
          if (left.ConstValue.isNull() || right.ConstValue.isNull()) {
            left.ConstValue = TVariant::null();
          } else {
            try {
              left.ConstValue = varOp(left.ConstValue, right.ConstValue, TVarOp::Add);
            } catch (const Exception&) {
              left.ConstValue = TVariant::null();
            }
          }
        }
      }
      if (op == eoNot || op == eoRef || op == eoAddress || op == eoUnarMinus)
        break;
      if (stack.empty())
        warn(u"Expression expected"_s, item, THtWarningType::swtError);
      else
        stack.pop(1);
      break;
    }
    case TExItemType::xtString:
      stack.push(entryOf(varString, item.IsNullString ? TVariant(QString(u""_s)) : TVariant(item.StringValue)));
      break;
    case TExItemType::xtInteger: stack.push(entryOf(varInteger, TVariant(item.IntValue))); break;
    case TExItemType::xtInt64: stack.push(entryOf(varInt64, TVariant(item.Int64Value))); break;
    case TExItemType::xtFloat: stack.push(entryOf(varDouble, TVariant(item.FloatValue))); break;
    case TExItemType::xtBoolean: stack.push(entryOf(varBoolean, TVariant(item.BoolValue))); break;
    case TExItemType::xtVar:
      if (TExVariable* cell = item.Variable) {
        THtTypeStackItem entry = entryOf(cell->DataType());
        if (cell->DataType() == varObject) {
          entry.ClassType = cell->DataClass();
          entry.MetaObject = cell->FMetaObject;
        }
        item.ContextType = cell->DataType();
        item.ContextClass = cell->DataClass();
        stack.push(std::move(entry));
      }
      break;
    case TExItemType::xtClass: stack.push(entryOf(kClassRefType, TVariant::null(), item.ScriptClass)); break;
    case TExItemType::xtProcRef: stack.push(entryOf(varObject)); break;
    case TExItemType::xtStatement: stack.push(entryOf(varUnknown)); break;
    case TExItemType::xtNone:
    case TExItemType::xtBracket: break;
    case TExItemType::xtFunction:
      if (item.FuncType != TFuncType::ftFunction) {
        // A member or index access: the arguments come off, the value it applies to is the
        // new top.
        stack.pop(item.ParamCount);
        if (item.ScriptClass) {
          if (!knowsMember(item.ScriptClass, item.MethodName, true))
            warn(u"Method %1 not found in class %2"_s.arg(item.MethodName, item.ScriptClass->Declaration),
                 item,
                 THtWarningType::swtWarning);
          stack.push(entryOf(varUnknown));
          break;
        }
        if (stack.empty()) {
          stack.push(entryOf(varUnknown));
          break;
        }
        THtTypeStackItem& target = stack.top();
        if (target.VarType == varObject) {
          item.ContextType = varObject;
          item.ContextClass = target.ClassType;
          if (target.ClassType) {
            if (!knowsMember(target.ClassType, item.MethodName, false))
              warn(u"Method %1 not found in class %2"_s.arg(item.MethodName, target.ClassType->Declaration),
                   item,
                   THtWarningType::swtWarning);
            target = entryOf(varUnknown);
          }
        } else if ((target.VarType & varArray) == 0) {
          TScriptClass* helper =
              HelperClassForType(target.VarType, [parser](const QString& name) { return parser->FindClass(name); });
          if (!helper) {
            warn(u"No ordinal helper for type %1"_s.arg(VarTypeName(target.VarType)), item, THtWarningType::swtWarning);
          } else {
            item.ContextType = target.VarType;
            item.ContextClass = helper;
            warn(u"Method %1 not found in class %2"_s.arg(item.MethodName, helper->Declaration),
                 item,
                 THtWarningType::swtWarning);
            target = entryOf(varUnknown);
          }
        }
        break;
      }
      if (!item.Func) {
        stack.pop(item.ParamCount);
        stack.push(entryOf(varUnknown));
        break;
      }
      {
        std::vector<THtTypeStackItem> arguments = stack.pop(item.ParamCount);
        const TScriptFunc* func = item.Func;
        if (func->ResultType == 0)
          break;
        if (func->FunName == u"_createarray" && !item.ScriptClass) {
          THtTypeStackItem entry = entryOf(func->ResultType);
          for (const THtTypeStackItem& argument : arguments)
            entry.ArrayTypes.push_back(entryOf(argument.VarType, TVariant::null(), argument.ClassType));
          stack.push(std::move(entry));
        } else {
          stack.push(entryOf(func->ResultType, TVariant::null(), func->ResultClass));
        }
      }
      break;
    }
  }
  if (resultType && !stack.empty())
    *resultType = stack.top();
}

bool TScriptExpression::TypeCompatible(qint32 expected,
                                       qint32 actual,
                                       TScriptClass* expectedClass,
                                       TScriptClass* actualClass)
{
  auto in = [actual](std::initializer_list<qint32> codes) {
    for (qint32 code : codes) {
      if (code == actual)
        return true;
    }
    return false;
  };
  if (isIntegerVarType(expected))
    return isIntegerVarType(actual) || in({varVariant, varUnknown});
  switch (expected) {
  case varSingle:
  case varDouble:
  case varCurrency:
  case varExtended: return in({4, 5, 6, 10, 12, 13});
  case varDate: return in({7, 12, 13});
  case varOleStr:
  case 72:
  case 74:
  case varString:
  case varUString: return in({8, 72, 74, 256, 258, 12, 13});
  case varBoolean: return in({11, 12, 13});
  case varVariant: return true;
  case varObject:
  case 73:
    if (!in({0, 3, 22}))
      return false;
    return !expectedClass || !actualClass || expectedClass == actualClass;
  case 36: return actual == varObject;
  default: return (expected & varArray) != 0 && (actual & varArray) != 0;
  }
}

bool TScriptExpression::IsNumericType(qint32 code)
{
  return isIntegerVarType(code) || code == varSingle || code == varDouble || code == varCurrency || code == varExtended;
}

bool TScriptExpression::IsStringType(qint32 code)
{
  return code == varOleStr || code == 72 || code == 74 || code == varString || code == varUString;
}
