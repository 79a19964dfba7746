// The expression parser's postfix items, written as tables of inputs and item sequences, and
// its parse errors with their exact texts.
#include "core/Exception.h"
#include "core/ScriptException.h"
#include "scripter/ExVariable.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The operation's value is the index into the name table, so the result is right while the table
// follows the order of TExOperation.
const char* operationName(TExOperation op)
{
  // 27 names at indexes 0 to 26, with eoNone at 0 and eoUnarMinus at 26. A value inserted in the
  // middle of the enumeration needs its name at the same place here, or each later operation
  // prints under its neighbour's name.
  static const char* const kNames[] = {
      "eoNone",  "eoPlus", "eoMinus", "eoMul",   "eoDiv",   "eoDivInt", "eoMod",     "eoAnd",     "eoOr",
      "eoXor",   "eoShl",  "eoShr",   "eoEq",    "eoNotEQ", "eoAbove",  "eoAboveEq", "eoLess",    "eoLessEq",
      "eoIndex", "eoIs",   "eoIn",    "eoNotIn", "eoRange", "eoNot",    "eoRef",     "eoAddress", "eoUnarMinus"};
  return kNames[op];
}

// One item as the tables write it.
QString describe(const TExItem& item)
{
  // There is no default case, so a compiler can warn when a new item type has no text here.
  switch (item.ItemType) {
  case TExItemType::xtNone: return u"none"_s;
  case TExItemType::xtOperation: return QString::fromLatin1(operationName(item.Operation));
  // A null string prints as the bare word null, which keeps it apart from an empty one, printed as
  // two quotes. Quotes inside the value are not doubled: the source 'it''s' prints as 'it's'.
  case TExItemType::xtString: return item.IsNullString ? u"null"_s : u"'"_s + item.StringValue + u"'"_s;
  case TExItemType::xtInteger: return QString::number(item.IntValue);
  // The prefix shows which integer type the parser chose: 2147483646 prints plain, 2147483647 as
  // i64:2147483647.
  case TExItemType::xtInt64: return u"i64:"_s + QString::number(item.Int64Value);
  case TExItemType::xtFloat: return u"f:"_s + QString::number(item.FloatValue);
  case TExItemType::xtBoolean: return item.BoolValue ? u"true"_s : u"false"_s;
  case TExItemType::xtVar: return item.Variable ? item.Variable->Name : u"?"_s;
  case TExItemType::xtClass: return u"class "_s + item.ScriptClass->Declaration;
  case TExItemType::xtFunction: {
    // An item bound to a routine gives that routine's name; one without gives the name kept in the
    // item itself, so calls of unregistered names can be described too.
    const QString name = item.Func ? item.Func->Name() : item.MethodName;
    // The number after the slash is the item's own count of arguments, not the routine's declared
    // one: two(1) gives "call two/1" though two declares two parameters.
    QString text = (item.FuncType == TFuncType::ftFunction ? u"call "_s : u"member "_s) + name + u"/"_s
                   + QString::number(item.ParamCount);
    // The class is added where the item carries one: TFoo.Create ends in "@TFoo", while obj.prop
    // has no suffix.
    if (item.ScriptClass)
      text += u"@"_s + item.ScriptClass->Declaration;
    return text;
  }
  case TExItemType::xtBracket: return u"bracket"_s;
  case TExItemType::xtProcRef: return u"ref "_s + (item.SF->Name().isEmpty() ? u"anonymous"_s : item.SF->Name());
  case TExItemType::xtStatement: return u"statement"_s;
  }
  return {};
}

// Joins the items in their stored order, which is the postfix order the tables spell out. An
// expression without items gives an empty string.
QString describe(const TScriptExpression& expression)
{
  QStringList parts;
  for (qint32 i = 0; i < expression.ItemsCount(); ++i)
    parts << describe(expression.GetItem(i));
  return parts.join(u", "_s);
}

// Stands in as the body of "two". The tests parse calls to it and never calculate them, so it has
// nothing to do.
void noArgs(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant&) {}

// An engine over text with a routine "two" of two parameters (its declaration holds a "%d"
// to show that it is not read as a format) and a class TFoo.
struct TParsed {
  // Declared before the expression and so destroyed after it, since members go in reverse order.
  // The expression is constructed with a pointer to this engine, and the tests also read the
  // engine's tokenizer after the parse.
  std::unique_ptr<THtScriptParser> engine;
  std::unique_ptr<TScriptExpression> expression;
};

// Registers the names first, then moves to the first token, then parses. Names that are not
// registered, such as a or f, still parse, as variables or calls. A parse error leaves as an
// exception, and the engine and expression are freed by their owners on the way.
TParsed parse(const QString& text)
{
  TParsed parsed;
  parsed.engine = std::make_unique<THtScriptParser>(text);
  TScriptFunc* two = parsed.engine->RegisterMagicFunc(u"two"_s, &noArgs, 2, u"function two(a, b: %d)"_s);
  // Makes the second parameter optional: two(1) parses, while two() and two(1, 2, 3) raise.
  two->MinParamCount = 1;
  parsed.engine->RegisterClass(u"TFoo"_s);
  // ParseExpressionItems starts from the tokenizer's current token, so the first one has to be
  // read beforehand.
  parsed.engine->Tokenizer->NextNonSpace();
  parsed.expression = std::make_unique<TScriptExpression>(parsed.engine.get());
  parsed.expression->ParseExpressionItems(parsed.engine.get());
  return parsed;
}

// One row: the test's name, the script text and the expected items as describe() joins them.
// GoogleTest needs the names to be unique within a table and made of letters and digits.
struct TItemsCase {
  const char* name;
  const char16_t* input;
  const char16_t* items;
};

// GoogleTest finds this overload by the row's type, so it has to stay in the same namespace as
// TItemsCase.
void PrintTo(const TItemsCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.input, row.items);
}

class ExpressionItems : public testing::TestWithParam<TItemsCase> {};

TEST_P(ExpressionItems, PostfixOrder)
{
  const TItemsCase& c = GetParam();
  TParsed parsed = parse(QString::fromUtf16(c.input));
  // Compares the whole joined text, so a missing, extra or misplaced item fails the row. The input
  // is added to the failure message.
  EXPECT_EQ(describe(*parsed.expression), QString::fromUtf16(c.items)) << QString::fromUtf16(c.input).toStdString();
}

// An operator follows its operands, so "a + b * c" gives a, b, c, eoMul, eoPlus: the product is
// formed before the sum. A minus directly before a number becomes part of it (-1), while before a
// name it is an item of its own. In "[1, 3..5]" the range folds 3 and 5 into one element, hence
// _createarray/2 and not /3.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ExpressionItems,
    testing::Values(
        // Precedence and left association.
        TItemsCase{"MulBeforePlus", u"a + b * c", u"a, b, c, eoMul, eoPlus"},
        TItemsCase{"MulThenPlus", u"a * b + c", u"a, b, eoMul, c, eoPlus"},
        TItemsCase{"MinusAssociatesLeft", u"a - b - c", u"a, b, eoMinus, c, eoMinus"},
        TItemsCase{"BracketsFirst", u"(a + b) * c", u"a, b, eoPlus, c, eoMul"},
        TItemsCase{"AndBeforeOr", u"a or b and c", u"a, b, c, eoAnd, eoOr"},
        TItemsCase{"ComparisonsAssociateLeft", u"a < b = c", u"a, b, eoLess, c, eoEq"},
        TItemsCase{"DivModShlAssociateLeft", u"a div b mod c shl d", u"a, b, eoDivInt, c, eoMod, d, eoShl"},
        TItemsCase{"ShrBeforeXor", u"a xor b shr c", u"a, b, c, eoShr, eoXor"},
        TItemsCase{"NotEqual", u"a <> b", u"a, b, eoNotEQ"},
        TItemsCase{"AboveOrEqual", u"a >= b", u"a, b, eoAboveEq"},
        // Prefix operators; consecutive ones nest.
        TItemsCase{"NotBeforeAnd", u"not a and b", u"a, eoNot, b, eoAnd"},
        TItemsCase{"NotAfterComparison", u"a = not b", u"a, b, eoNot, eoEq"},
        TItemsCase{"UnaryMinusBeforeMul", u"-x * y", u"x, eoUnarMinus, y, eoMul"},
        TItemsCase{"UnaryMinusAfterComparison", u"a = -b", u"a, b, eoUnarMinus, eoEq"},
        TItemsCase{"NegativeLiteral", u"a - -1", u"a, -1, eoMinus"},
        TItemsCase{"NotNests", u"not not x", u"x, eoNot, eoNot"},
        TItemsCase{"UnaryMinusNests", u"- -x", u"x, eoUnarMinus, eoUnarMinus"},
        TItemsCase{"UnaryPlusDropped", u"+a", u"a"},
        TItemsCase{"UnaryMinusAfterMul", u"a * -b", u"a, b, eoUnarMinus, eoMul"},
        // Sets, ranges and membership.
        TItemsCase{"InSetWithRange", u"x in [1, 3..5]", u"x, 1, 3, 5, eoRange, call _createarray/2, eoIn"},
        TItemsCase{"NotIn", u"x not in s", u"x, s, eoNotIn"},
        TItemsCase{"EmptySet", u"[]", u"call _createarray/0"},
        TItemsCase{"Range", u"1..10", u"1, 10, eoRange"},
        TItemsCase{"IsTypeCode", u"x is integer", u"x, 3, eoIs"},
        // Calls, members and indexes.
        TItemsCase{"CallWithTwoArguments", u"f(a, b)", u"a, b, call f/2"},
        TItemsCase{"CallWithoutArguments", u"f()", u"call f/0"},
        TItemsCase{"CallWithBracketedArgument", u"f((a), b)", u"a, b, call f/2"},
        TItemsCase{"NestedCall", u"f(g(1), 2)", u"1, call g/1, 2, call f/2"},
        TItemsCase{"CallLeavingOutADefault", u"two(1)", u"1, call two/1"},
        TItemsCase{"Member", u"obj.prop", u"obj, member prop/0"},
        TItemsCase{"MemberCall", u"obj.m(1)", u"obj, 1, member m/1"},
        TItemsCase{"MemberIndex", u"obj.items[2]", u"obj, 2, member items/1"},
        TItemsCase{"MemberChain", u"a.b.c + 1", u"a, member b/0, member c/0, 1, eoPlus"},
        TItemsCase{"Index", u"a[1]", u"a, 1, member [/1"},
        TItemsCase{"IndexTwice", u"a[1][2]", u"a, 1, member [/1, 2, member [/1"},
        TItemsCase{"IndexOfACallResult", u"f(x)[0]", u"x, call f/1, 0, member [/1"},
        TItemsCase{"ClassMember", u"TFoo.Create", u"none, member Create/0@TFoo"},
        TItemsCase{"ClassName", u"TFoo", u"class TFoo"},
        TItemsCase{"RoutineReference", u"@two", u"ref two"},
        TItemsCase{"Dereference", u"x^", u"x, eoRef"},
        // Literals.
        TItemsCase{"IntegerLiteral", u"2147483646", u"2147483646"},
        TItemsCase{"MaxIntIsInt64", u"2147483647", u"i64:2147483647"},
        TItemsCase{"NegativeInt64Literal", u"(-2147483647)", u"i64:-2147483647"},
        TItemsCase{"NegativeIntegerLiteral", u"(-2147483646)", u"-2147483646"},
        TItemsCase{"FloatLiteral", u"1.5", u"f:1.5"},
        TItemsCase{"StringLiteralsWithQuote", u"'it''s' + 'x'", u"'it's', 'x', eoPlus"},
        TItemsCase{"BooleanLiterals", u"True or false", u"true, false, eoOr"},
        // Where the expression ends.
        TItemsCase{"EndsAtSemicolon", u"a; b", u"a"},
        TItemsCase{"EndsAtClosingBracket", u"a) + 1", u"a"},
        TItemsCase{"EndsAtThen", u"a then b", u"a"},
        TItemsCase{"EndsAtAssignment", u"a := b", u"a"},
        TItemsCase{"EndsAtIndex", u"a index b", u"a"}),
    test_rows::TNameFrom<&TItemsCase::name>());

// Texts that raise, with the exact message.
struct TErrorCase {
  const char* name;
  const char16_t* input;
  const char16_t* message;
};

void PrintTo(const TErrorCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.input, row.message);
}

class ExpressionErrors : public testing::TestWithParam<TErrorCase> {};

// A row passes when the parse raises EHtScriptException with exactly the expected text, line
// suffix included. Without an exception FAIL ends the test; an exception of another type is not
// caught here and GoogleTest reports it as a failure.
TEST_P(ExpressionErrors, Message)
{
  const TErrorCase& c = GetParam();
  try {
    parse(QString::fromUtf16(c.input));
    FAIL() << "no error for " << QString::fromUtf16(c.input).toStdString();
  } catch (const EHtScriptException& e) {
    EXPECT_EQ(e.message(), QString::fromUtf16(c.message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    ExpressionErrors,
    testing::Values(
        TErrorCase{"OperandAfterOperand", u"a b", u"Operation expected but b found at line 1"},
        TErrorCase{"StringAfterOperand", u"a 'x'", u"Operation expected but 'x' found at line 1"},
        TErrorCase{"TwoDimensionalIndex", u"a[1, 2]", u"Multidimension arrays are not supported at line 1"},
        TErrorCase{"UnclosedBracket", u"(a", u") expected at line 1"},
        TErrorCase{"UnclosedSet", u"a + [1", u") expected at line 1"},
        TErrorCase{"BracketClosedBySquare", u"(a]", u") expected at line 1"},
        TErrorCase{"SquareClosedByBracket", u"[a)", u"] expected at line 1"},
        TErrorCase{"MissingMemberName", u"obj.", u"Method name expected at line 1"},
        TErrorCase{"OperatorAsMemberName", u"obj.+", u"Method name expected at line 1"},
        TErrorCase{"SplitNotEqual", u"a < > b", u"Expression expected at line 1"},
        TErrorCase{"OperandAfterBracket", u"(a) b", u"; expected at line 1"},
        TErrorCase{"UnknownOperator", u"a & b", u"Unknown Operation & at line 1"},
        TErrorCase{"DereferenceOfALiteral", u"1^", u"Variable expected at line 1"},
        TErrorCase{"DereferenceOfNothing", u"^", u"Item index out of range at line 1"},
        TErrorCase{"KeywordAsOperand", u"a + while", u"; expected at line 1"},
        TErrorCase{
            "TooManyArguments",
            u"two(1, 2, 3)",
            u"Parameter count mismatch for function two. Expected 2 found 3\r\nfunction two(a, b: %d) at line 1"},
        TErrorCase{
            "TooFewArguments",
            u"two()",
            u"Parameter count mismatch for function two. Expected 2 found 0\r\nfunction two(a, b: %d) at line 1"},
        TErrorCase{"ErrorLineCounted", u"\n\na +\n(b", u") expected at line 4"}),
    test_rows::TNameFrom<&TErrorCase::name>());

// The limit lies somewhere between 400 and 600 nested brackets; the test does not fix its exact
// value.
TEST(ExpressionParser, BracketNestingIsBounded)
{
  const QString deep = QString(600, u'(') + u'1' + QString(600, u')');
  try {
    parse(deep);
    FAIL() << "no error";
  } catch (const EHtScriptException& e) {
    EXPECT_EQ(e.message(), u"Nesting too deep at line 1"_s);
  }
  // Brackets leave no items of their own, so 400 pairs around 1 still describe as the single item
  // 1.
  const QString fine = QString(400, u'(') + u'1' + QString(400, u')');
  EXPECT_EQ(describe(*parse(fine).expression), u"1"_s);
}

// The second closing bracket matches nothing, so it ends the expression and stays the current
// token for whoever parses on. Positions count from 1: a is at 1, and the bracket closing f(b) is
// at 8. The ending bracket at 9 is outside the expression's range.
TEST(ExpressionParser, LeavesTheTokenizerOnTheEndingToken)
{
  TParsed parsed = parse(u"a + f(b)) ; c"_s);
  EXPECT_EQ(parsed.engine->Tokenizer->Token.TokenType, TScriptTokenType::ttCloseBr);
  EXPECT_EQ(parsed.expression->ScriptPos, 1);
  EXPECT_EQ(parsed.expression->ScriptEnd, 8);
}

// A second parse into the same expression appends its items to those of the first, whether
// the first left one item or several.
class ParsingAgain : public testing::TestWithParam<TItemsCase> {};

// The first parse stops on the semicolon and does not consume it, so the test steps over it before
// parsing again. For "a + b; c" the items are a, b, eoPlus and then c, with no operator joining
// the two parts.
TEST_P(ParsingAgain, AppendsTheItems)
{
  const TItemsCase& c = GetParam();
  TParsed parsed = parse(QString::fromUtf16(c.input));
  parsed.engine->Tokenizer->NextNonSpace(); // past ";"
  parsed.expression->ParseExpressionItems(parsed.engine.get());
  EXPECT_EQ(describe(*parsed.expression), QString::fromUtf16(c.items)) << QString::fromUtf16(c.input).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ParsingAgain,
                         testing::Values(TItemsCase{"AfterOneItem", u"a; b + c", u"a, b, c, eoPlus"},
                                         TItemsCase{"AfterSeveral", u"a + b; c", u"a, b, eoPlus, c"},
                                         TItemsCase{"OneAfterOne", u"a; b", u"a, b"}),
                         test_rows::TNameFrom<&TItemsCase::name>());

// A single literal counts as constant, but "1 + 2" does not: it stays three items and is not
// folded. A lone semicolon parses without error to an empty expression. Index 1 is just past the
// only item of "x" and raises ERangeError, and calculating an expression that was never parsed
// raises as well.
TEST(ExpressionParser, ShapeQueries)
{
  EXPECT_TRUE(parse(u"'x'"_s).expression->IsConstant());
  EXPECT_TRUE(parse(u"12"_s).expression->IsConstant());
  EXPECT_FALSE(parse(u"x"_s).expression->IsConstant());
  EXPECT_FALSE(parse(u"1 + 2"_s).expression->IsConstant());
  EXPECT_TRUE(parse(u";"_s).expression->Empty());
  EXPECT_FALSE(parse(u"x"_s).expression->Empty());
  EXPECT_THROW(parse(u"x"_s).expression->GetItem(1), ERangeError);
  EXPECT_THROW(TScriptExpression().Calc(), EHtScriptException);
}

} // namespace

namespace {

// GetStringAt takes a position in the source and changes it to a position in the joined text. The
// literals 'ab' and 'cd' join to "abcd".
TEST(ExpressionParser, StringAtPositionJoinsConcatenatedLiterals)
{
  // Positions:          1234567890123456789
  TParsed parsed = parse(u"x + 'ab' + 'cd' + y"_s);
  qint32 position = 13; // the "c" of 'cd' (its literal starts at 12)
  EXPECT_EQ(parsed.expression->GetStringAt(position), u"abcd"_s);
  // The c follows the two characters of 'ab', so it is the third character of the joined text,
  // counted from 1.
  EXPECT_EQ(position, 3);
  position = 1; // on x, which is no literal
  EXPECT_EQ(parsed.expression->GetStringAt(position), u"abcd"_s);
  // Zero tells that the position was on an item but not inside a literal; the joined text is
  // returned all the same.
  EXPECT_EQ(position, 0);
  position = 40; // past every item
  EXPECT_EQ(parsed.expression->GetStringAt(position), QString());
  // With no item at the position the text is empty and the position stays as it was passed in.
  EXPECT_EQ(position, 40);
}

} // namespace
