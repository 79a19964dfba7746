// TScriptExpression, one expression of a script: parsed into a flat list of postfix items,
// bound to routines declared later, type-checked in tolerant mode, evaluated over the
// thread's run stack, and written through when it is the left side of an assignment.
//
// Reading guide (one file per step):
// - ExpressionParser.cpp: tokens to postfix items (operator precedence, calls, names).
// - ExpressionCompiler.cpp: late binding, the static type walk, type compatibility.
// - ExpressionEval.cpp: Calc, the operators, calls by name and the call-stack text.
// - ExpressionAssign.cpp: writes through the last item; index reads of arrays and strings.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"

#include <QString>

#include <memory>
#include <typeinfo>
#include <vector>

class IScriptMetaClass;
class THtClassProperty;
class TExVariable;
class THtScriptParser;
class THtScriptUnit;
class TScriptClass;
class TScriptExpression;
class TScriptFunc;
class TScriptStatement;
class TScriptTokenizer;
struct TEvalContext;
enum class TScriptTokenType : quint8;

// The kind of a postfix item. ORDER MATTERS: kept in the order scripts' tools list them.
enum class TExItemType : quint8 {
  xtNone,      // nothing happens (a class item absorbed by a following member call)
  xtOperation, // an operator: Operation, performed by Proc
  xtString,    // a text literal in StringValue; IsNullString: the Null constant
  xtInteger,   // IntValue
  xtInt64,     // Int64Value
  xtFloat,     // FloatValue
  xtBoolean,   // BoolValue
  xtVar,       // a variable cell (Variable), or a local of LocalFunc at LocalIndex
  xtClass,     // a script class used as a value (ScriptClass)
  xtFunction,  // a call, member access or index access (FuncType)
  xtBracket,   // an open bracket, only ever on the operator stack
  xtProcRef,   // a routine used as a value (SF)
  xtStatement, // an inline "if" or "case" (Statement)
};

// ORDER MATTERS: the assignment statement and the value model's table use these positions.
enum TExOperation : quint8 {
  eoNone,
  eoPlus,
  eoMinus,
  eoMul,
  eoDiv,
  eoDivInt,
  eoMod,
  eoAnd,
  eoOr,
  eoXor,
  eoShl,
  eoShr,
  eoEq,
  eoNotEQ,
  eoAbove,
  eoAboveEq,
  eoLess,
  eoLessEq,
  eoIndex,
  eoIs,
  eoIn,
  eoNotIn,
  eoRange,
  eoNot,
  eoRef,
  eoAddress,
  eoUnarMinus,
};

// How an xtFunction item is bound. The parser makes ftFunction (a routine by name) and
// ftMethod (a member or index access resolved at run time); member binding may rewrite it.
enum class TFuncType : quint8 {
  ftFunction,
  ftPropertyInfo,
  ftMethodInfo,
  ftMethod,
  ftRttiProperty,
  ftRTTIField,
  ftRTTIMethod,
  ftHtMethod,
};

// Start and end (1-based characters) of the text that made an item.
struct TExItemPos {
  qint32 X = 0;
  qint32 Y = 0;
};

// Which bracket an xtBracket item stands for.
enum class TExBracketKind : quint8 { None, Round, Square };

using TOpProc = void (TScriptExpression::*)(TExOperation op);

// One postfix item. Plain data: pointers in it never own (the expression keeps what its
// items own in lists of its own).
struct TExItem {
  // Fields are grouped by use: the evaluator reads the first group (one cache line) on every
  // item, and an expression's items are walked by every pass after parsing (compile, classify,
  // destroy), so one item packs into as few lines as its fields allow.
  TExItemType ItemType = TExItemType::xtNone;
  TExOperation Operation = eoNone;
  TFuncType FuncType = TFuncType::ftFunction;
  // Set by Compile on an operand followed by another operand and an integer operator the
  // evaluator serves in one step (see classifyShape).
  bool FusedBinary = false;
  // Set by Compile on "+", "-" or "*" bound to its Fast procedure: two temporaries holding
  // integers below it are added, subtracted or multiplied in the item loop itself.
  bool TempArithmetic = false;
  bool IsNullString = false; // an xtString item standing for Null (a Null or Empty constant)
  bool BoolValue = false;
  bool IsAnonymous = false; // SF is an inline routine the expression owns
  qint32 IntValue = 0;
  qint32 LocalIndex = -1;
  qint32 ParamCount = 0;
  TExBracketKind Bracket = TExBracketKind::None;
  bool Nullable = false;
  TOpProc Proc = nullptr;
  TExVariable* Variable = nullptr;
  // An xtVar item naming a local of a routine: the cell is found at run time in the
  // innermost activation of LocalFunc on the running thread (Variable then is the routine's
  // declared cell, used for its type only).
  TScriptFunc* LocalFunc = nullptr;
  TScriptFunc* Func = nullptr;

  TExItemPos ScriptPos;
  qint64 Int64Value = 0;
  double FloatValue = 0.0;
  TScriptClass* ScriptClass = nullptr;
  // Caches of member dispatch: the class whose by-name handler serves the receiver and the
  // native class the cached binding was made for.
  TScriptClass* GenericHandlerClass = nullptr;
  const std::type_info* LastClass = nullptr;
  THtClassProperty* Property = nullptr; // the bound property or field of a member item
  TScriptFunc* SF = nullptr;
  TScriptStatement* Statement = nullptr;
  QString MethodName; // member name, routine name not found while parsing, or "["
  QString StringValue;
  qint32 ContextType = 0;
  TScriptClass* ContextClass = nullptr;
};

// An expression's postfix items, as many as its parse gave and no more: one item (most
// expressions are one literal or one name) is kept in the list itself, more in one array of
// their count. Items stay where they are for the list's life: the evaluator and the caches
// in them refer to them by address.
class TExItemList {
public:
  TExItemList() noexcept {}
  TExItemList(const TExItemList&) = delete;
  TExItemList& operator=(const TExItemList&) = delete;
  ~TExItemList() { releaseSingle(); }

  size_t size() const noexcept { return fSize; }
  bool empty() const noexcept { return fSize == 0; }
  TExItem& operator[](size_t index) noexcept { return fData[index]; }
  const TExItem& operator[](size_t index) const noexcept { return fData[index]; }
  TExItem& front() noexcept { return fData[0]; }
  const TExItem& front() const noexcept { return fData[0]; }
  TExItem& back() noexcept { return fData[fSize - 1]; }
  const TExItem& back() const noexcept { return fData[fSize - 1]; }
  TExItem* begin() noexcept { return fData; }
  TExItem* end() noexcept { return fData + fSize; }
  const TExItem* begin() const noexcept { return fData; }
  const TExItem* end() const noexcept { return fData + fSize; }

  // Keeps item as the list's one item; the list is empty before.
  void PutSingle(TExItem&& item);
  // Takes the items of a parse's working list (left holding moved-from items), replacing
  // any the list held.
  void Take(std::vector<TExItem>& items);
  // Gives the items back into a working list, to be parsed on (the list is left empty).
  void GiveTo(std::vector<TExItem>& items);

private:
  // Ends the one item kept in the list itself, when there is one (fData names it).
  void releaseSingle() noexcept
  {
    if (fData == &fSingle)
      fSingle.~TExItem();
  }

  TExItem* fData = nullptr;
  size_t fSize = 0;
  // Made only when the list keeps one item: an expression of several items (and one still
  // being parsed) never builds or clears it.
  union {
    TExItem fSingle;
  };
  std::vector<TExItem> fMany;
};

// One entry of the compiler's static type stack.
struct THtTypeStackItem {
  qint32 VarType = varUnknown; // 13 unknown, 22 object, 16384 class reference, 8192 array flag
  TScriptClass* ClassType = nullptr;
  TVariant ConstValue = TVariant::null(); // the value of a constant, else Null
  std::vector<THtTypeStackItem> ArrayTypes;
  std::shared_ptr<IScriptMetaClass> MetaObject;
};

// The type code of a class reference on the static type stack.
inline constexpr qint32 kClassRefType = 16384;

class TScriptExpression : public TObject {
  // Shapes Calc evaluates without the run stack (see classifyShape). Nested: two operators
  // of the shortcut over three plain operands, the inner one arithmetic ("s + i mod 7",
  // "(i mod 3) = 0").
  enum class TCalcShape : quint8 { Generic, Constant, Variable, Binary, Nested };

public:
  // A shape other than Generic whose variables are all locals of one routine, as operand
  // slots of that routine's frame (classifyLocals): the frame shortcuts evaluate it from
  // these few fields instead of walking the items. An operand may also be the Length member
  // of a local ("s + t.Length"), which makes a form of an otherwise Generic expression.
  // Public for the shortcuts' helpers only.
  struct TLocalForm {
    // An integer literal (Index < 0), the frame cell at Index, or with Length the length of
    // the text that cell holds.
    struct TOperand {
      qint32 Index = -1;
      qint32 Constant = 0;
      bool Length = false;
    };
    TOperand A, B, C;
    // Operands: 0 when there is no form, 1 for A alone, 2 for "A Outer B", 3 for a Nested
    // shape, "(A Inner B) Outer C" when InnerFirst, else "A Outer (B Inner C)".
    quint8 Count = 0;
    bool InnerFirst = false;
    bool HasLength = false; // an operand is a Length member
    TExOperation Inner = eoNone;
    TExOperation Outer = eoNone;
  };

  explicit TScriptExpression(THtScriptParser* parser = nullptr);
  TScriptExpression(const TScriptExpression&) = delete;
  TScriptExpression& operator=(const TScriptExpression&) = delete;
  ~TScriptExpression() override;

  // Parses from the tokenizer's current token and leaves it on the first token after the
  // expression. Parse errors go through the tokenizer's error routine.
  void ParseExpressionItems(THtScriptParser* parser);

  // A new expression over text with an engine of its own; parse errors propagate.
  static std::unique_ptr<TScriptExpression> CreateAndParse(const QString& text);

  // Parses text, calculates it and gives the value.
  static TVariant Evaluate(const QString& text);

  // The value. For an assignment target (fIsAssign), writes AssignVar through the last item
  // instead and gives Empty. Leaves the thread's run stack as it found it, also on errors.
  TVariant Calc();

  // The assignment statement's write: as Calc of an assignment target with AssignVar value
  // and fAssignOperation operation, without copying the value on its way. A plain variable
  // target takes the value directly.
  void Assign(TVariant&& value, TExOperation operation);

  // The assignment statement "this := right" in one step when both sides have shapes the
  // evaluator takes without the run stack and right's operands are plain: the value goes
  // straight into the target's cell, and the engine is left as right's Calc and this
  // Assign leave it. False, with nothing read, run or written, otherwise.
  // Inline: the shapes alone rule out most statements, before any call.
  bool AssignFrom(TScriptExpression& right, TExOperation operation)
  {
    if (fShape != TCalcShape::Variable || right.fShape == TCalcShape::Generic)
      return false;
    return assignFromShortcut(right, operation);
  }

  // The assignment statement "this := right" of an integer over the running frame's cells
  // (BindLocalAssign found both sides naming only locals of one routine); false, with nothing
  // read, run or written, otherwise. Defined in ExpressionShortcuts_p.h, for the statement.
  bool AssignLocal(TScriptExpression& right, TExOperation operation);
  // AssignLocal's two steps, for a loop that repeats it: the frame cells it works on (the
  // running frame when it is the routine's whose locals both sides name and holds them all;
  // nullptr otherwise, also for any other assignment), and the target cell with the integer
  // it would get, read from those cells (false, nothing read, when the target does not take an
  // integer in place or right gives none). Both read only; the caller makes the write and the
  // engine's state as AssignLocal makes them.
  TExVariable* const* AssignLocalCells(const TEvalContext& ctx) const;
  // Whether BindLocalAssign found the two sides AssignLocal takes.
  bool BoundLocalAssign() const noexcept { return fAssignLocalsOf != nullptr; }
  bool AssignLocalValue(TExVariable* const* cells, TScriptExpression& right, TExVariable*& target, qint32& value) const;

  // The assignment statement "this := this + piece" of a text variable, with the piece
  // appended to the cell's own text in place (BindAppend found the form): building a text of
  // n pieces costs O(n) amortised instead of a copy per piece. The target's value is read
  // after the piece is evaluated, as "+" reads it, and a text the cell shares with another
  // variable, an array element or a host object is copied first, as every write copies it.
  // Whenever the cell or the piece is not a text of one kind, the general "+" and write run.
  // False, with nothing read, run or written, when the statement is not of that form.
  bool AppendFrom(TScriptExpression& right, TExOperation operation)
  {
    if (fAppendSource != &right || operation != eoNone)
      return false;
    return appendFromShortcut(right);
  }

  // Records whether right (compiled, of this target's assignment) is "this + piece" with the
  // target's variable as the left operand of its last "+", for AppendFrom.
  void BindAppend(const TScriptExpression& right);

  // Records whether this target and right (both compiled, of one assignment) name only
  // locals of one routine, for the assignment's shortcut over that routine's frame.
  void BindLocalAssign(const TScriptExpression& right);

  // The truth of a condition: varToBoolean of Calc, a comparison of two plain integers
  // without a value on the way.
  bool CalcCondition();

  // Binds calls to routines declared later and "free" to the shared free routine; in
  // tolerant mode walks the static types, recording warnings, and gives the result type.
  void Compile(THtTypeStackItem* resultType = nullptr);

  bool IsConstant() const;
  bool Empty() const { return !fEverAdded; }
  qint32 ItemsCount() const { return qint32(fItems.size()); }
  // ERangeError "Item index out of range" past the end.
  const TExItem& GetItem(qint32 index) const;
  // Editor support: the text of the string literal at scriptPos joined with the literals
  // it is concatenated with by "+"; scriptPos becomes the offset of the position in that
  // text (0 when the position lies in no literal). Empty, and scriptPos unchanged, when no
  // item lies at the position.
  QString GetStringAt(qint32& scriptPos) const;
  // Editor support: the index of the last item whose source range holds scriptPos; -1 when
  // none does.
  qint32 FindItemAt(qint32 scriptPos) const;

  // The postfix items as text, each followed by a blank (a debugging aid; ExpressionText.cpp).
  // The JavaScript translation is the developer tools' (scripter/devtools/JScript.h).
  QString AsString() const;

  // The engine; "Parser not created or assigned to expression" when there is none. Inline:
  // every Calc asks.
  THtScriptParser* Parser() const
  {
    if (!fParser) [[unlikely]]
      noParser();
    return fParser;
  }

  TVariant AssignVar;
  bool fIsAssign = false;
  TExOperation fAssignOperation = eoNone;
  qint32 Line = 0;
  qint32 ScriptPos = 0;
  qint32 ScriptEnd = 0;
  THtScriptUnit* ScriptUnit = nullptr;

  // Fills the engine's call-stack text and error line when they are still empty.
  static void BuildExceptionStack(THtScriptParser* parser);

  // Runs func on the top paramCount cells of the thread's run stack and leaves exactly one
  // slot for the result.
  void CallScriptFunction(TScriptFunc* func, qint32 paramCount);

  // A member or index item (MemberDispatch.cpp): members through a class name, index reads
  // of arrays and strings, the members of simple values, and object members by the by-name
  // handler, then the cached binding.
  void CallObjectMethod(TExItem& item);

  // The 32-bit set mask of an array of small integers (bit element mod 32 for each);
  // EHtScriptException "Set of" value expected for any other value.
  static TVariant SetToMask(const TVariant& value);

  static bool TypeCompatible(qint32 expected, qint32 actual, TScriptClass* expectedClass, TScriptClass* actualClass);
  static bool IsNumericType(qint32 code);
  static bool IsStringType(qint32 code);

  // The engine variable of that name (a local of the running routine first), found without
  // declaring it: its value (its read hook runs), Empty when there is none.
  TVariant GetVar(const QString& name);
  // Stores into the engine variable of that name when it exists (through its declared type
  // and write hook); small integer kinds are stored as integers.
  void SetVar(const QString& name, const TVariant& value);

  // Membership of value in a set or array literal.
  static bool InSet(const TVariant& value, const TVariant& elements);

  // The operators bound into operation items.
  void FastAdd(TExOperation op);
  void FastSubtract(TExOperation op);
  void FastMultiply(TExOperation op);
  void FastDivide(TExOperation op);
  void GenericOperation(TExOperation op);

private:
  struct TParseState;

  // --- parsing (ExpressionParser.cpp) ---
  void parseLoop(TParseState& state);
  void addOutput(TExItem&& item);
  // The last item of the output so far; nullptr when there is none.
  TExItem* lastOutput();
  void pushStack(TExItem&& item);
  void moveTopToOutput();
  void openCall(TParseState& state, TExItem&& item);
  void handleOperator(TParseState& state);
  void handleName(TParseState& state);
  bool handleClose(TParseState& state);
  TScriptTokenType parseMember(TParseState& state);
  void parseInlineStatement(TParseState& state, bool isCase);
  void parseInlineRoutine();
  void reportError(const QString& message);

  // --- compiling (ExpressionCompiler.cpp) ---
  void compileExpression(THtTypeStackItem* resultType);
  bool hasSoundShape() const;
  // The run-stack slots item takes (needs) and leaves (gives).
  static void stackEffect(const TExItem& item, qint32& needs, qint32& gives);

  // --- evaluation (ExpressionEval.cpp) ---
  // Shapes Calc evaluates without the run stack: one integer literal, one variable, two
  // such operands under one arithmetic or comparison operator, and three under two. Set by Compile; the
  // shortcut falls back to the item loop whenever its operands are not plain integers.
  void classifyShape();
  TVariant calcGeneric(TEvalContext& ctx);
  // The single value left on the run stack above base, taken off: the cell's value (a named
  // cell's read hook runs), "Error in expression" unless exactly one slot was left.
  TVariant takeResult(TEvalContext& ctx, qint32 base);
  // A named cell's value as a result: its read hook runs; "Variable %1 is not initialized"
  // when it has none.
  TVariant namedResult(TExVariable& cell) const;
  bool assignFromShortcut(TScriptExpression& right, TExOperation operation);
  bool appendFromShortcut(TScriptExpression& right);
  bool appendLiteral(TEvalContext& ctx, TScriptExpression& right, TExVariable& cell);
  bool fastValue(const TEvalContext& ctx, TVariant& value) const;
  // Records whether every variable item names a cell of one routine's frame, and its local
  // form (classifyShape).
  void classifyLocals();
  // The outer operation of the local form and its two integer operands read from cells, the
  // running frame of fLocalsOf (a Nested form's inner operation done): false when an operand
  // is no integer or an operation is one plainQuotient does not take (nothing run then).
  bool localOperands(TExVariable* const* cells, TExOperation& op, qint32& left, qint32& right) const;
  // The integer the local form of integer operators gives, read from cells as above.
  bool localInteger(TExVariable* const* cells, qint32& value) const;
  // Whether a Length operand of the local form is the text's length as the member call
  // gives it: no engine read hook, and the global engine's string helper serves the member.
  bool localLengthServed() const;
  // The frame cells of the running activation when it is fLocalsOf's and holds every cell
  // the items name; nullptr otherwise.
  TExVariable* const* localCells(const TEvalContext& ctx) const;
  // The outer operator of a Binary or Nested shape and its two integer operands (a Nested
  // shape's inner operation done); false when the item loop must evaluate (nothing read or
  // run then).
  bool fastOperation(const TEvalContext& ctx, TExOperation& op, qint32& left, qint32& right) const;
  [[noreturn]] void notInitialized(TEvalContext& ctx, const TExVariable& cell);
  [[noreturn]] static void noParser();
  void calcItems(qint32 count);
  void callScript(TEvalContext& ctx, TScriptFunc* func, qint32 paramCount);
  void calcAssignment();
  void failed(qint32 base);
  // The live cell of a name: a local of the running activation, else the global; nullptr.
  TExVariable* findNamedCell(const QString& name) const;
  void callByName(TExItem& item);
  [[noreturn]] void runtimeError(const QString& message) const;

  // --- assignment (ExpressionAssign.cpp) ---
  void storeAssignment(TExItem& item, const TVariant& value, TExOperation operation);
  void assignItem(TExItem& item, const TVariant& value);
  TExVariable* targetCell(const TExItem& item) const;
  TVariant readItemValue(TExItem& item);
  // Member dispatch (MemberDispatch.cpp): writes to object members, reads of them, the class
  // test of "is", and "in" over an object's enumerator.
  void assignMember(TExItem& item, TObject* object, const TVariant& value);
  // The value of member item on object, its arguments the top item.ParamCount cells below
  // top; false when the member gives no value.
  bool readMember(TExItem& item, TObject* object, const TVariant& receiver, qint32 top, TVariant& res);
  void bindMember(TExItem& item, TObject* object, qint32 top);
  void callThroughClass(TExItem& item);
  // A member of a simple value through its type helper; false when no helper serves it.
  bool callOrdinalHelper(const TExItem& item, const TVariant& value, qint32 top, TVariant& res);
  static bool objectIsOfClass(TObject* object, TScriptClass* scriptClass);
  bool objectContains(const TVariant& value, TObject* object);
  void isOperation(TVariant& left, const TVariant& right);

  TExItemList fItems;
  // The operator stack and the open calls while parsing: they live in ParseExpressionItems's
  // frame (nullptr otherwise), so that an expression keeps no empty lists for its run.
  struct TParseWork;
  TParseWork* fParseWork = nullptr;
  bool fEverAdded = false;
  bool fCompiled = false;
  bool fMalformed = false; // an item would take more operands than the stack holds
  TCalcShape fShape = TCalcShape::Generic;
  // Every variable item names a local of fLocalsOf (nullptr: the items name no variable), a
  // cell below fLocalsEnd of its frame: the shortcuts then read the cells of the running
  // frame directly, since frame cells are plain (no hook, no temporary; ScriptContext.h).
  bool fAllLocal = false;
  TScriptFunc* fLocalsOf = nullptr;
  quint32 fLocalsEnd = 0;
  TLocalForm fLocalForm; // Count 0 unless fAllLocal
  // The routine whose frame holds every cell this target and its right side name, and one
  // past the highest of them (BindLocalAssign); nullptr: no such routine.
  TScriptFunc* fAssignLocalsOf = nullptr;
  quint32 fAssignLocalsEnd = 0;
  // The right side whose "this + piece" form BindAppend found, else nullptr.
  const TScriptExpression* fAppendSource = nullptr;
  THtScriptParser* fParser = nullptr;
  std::unique_ptr<THtScriptParser> fInternalParser;
  TScriptTokenizer* fTokenizer = nullptr;
  // What items refer to and the expression owns: inline statements and inline routines.
  // Made by the first of them; most expressions have none.
  struct TOwned {
    std::vector<std::unique_ptr<TScriptStatement>> Statements;
    std::vector<std::unique_ptr<TScriptFunc>> Funcs;
  };
  std::unique_ptr<TOwned> fOwned;
  TOwned& owned();
};
