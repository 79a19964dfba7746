// The generic operations on values: see VariantOps.h. The rules are the tables below; the
// code after them only carries out the domain a table picks.
#include "core/VariantOps.h"

#include "core/StrUtils.h"
#include "core/ValueSize.h"
#include "core/VariantConvert.h"
#include "core/VariantErrors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Int128 = __int128;

// The operand classes of the tables.
enum class TKind : quint8 { Empty, Null, Bool, Int, Single, Double, Currency, Date, Str, Object, Range, Array };
// Both tables below have this many rows and columns and are indexed by int(kind), so a new operand
// class needs this count raised and a row and a column in each table, in TKind order.
constexpr int kKindCount = 12;

// The array flag is tested before the switch because it is combined with an element code, which no
// case would match. An unknown code is classed as Array, whose table entries are all Invalid
// except beside Null.
TKind kindOf(TVarType code) noexcept
{
  if (code & varArray)
    return TKind::Array;
  switch (code) {
  case varEmpty: return TKind::Empty;
  case varNull: return TKind::Null;
  case varBoolean: return TKind::Bool;
  case varSingle: return TKind::Single;
  case varDouble: return TKind::Double;
  case varCurrency: return TKind::Currency;
  case varDate: return TKind::Date;
  case varOleStr:
  case varString:
  case varUString: return TKind::Str;
  case varObject: return TKind::Object;
  case varRange: return TKind::Range;
  default: return isIntegerVarType(code) ? TKind::Int : TKind::Array; // unknown codes take no part
  }
}

// The domain an operation is carried out in.
enum class TDomain : quint8 { Empty, Null, Invalid, Int, Single, Double, Currency, Date, Str };

constexpr TDomain E = TDomain::Empty, N = TDomain::Null, X = TDomain::Invalid, I = TDomain::Int, S = TDomain::Single,
                  D = TDomain::Double, C = TDomain::Currency, T = TDomain::Date, Z = TDomain::Str;

// "+", "-" and "*" (rows: left, columns: right, in TKind order). Str means concatenation
// for "+", a double otherwise; Date means a double for "*" and for date - date.
constexpr TDomain kArithmetic[kKindCount][kKindCount] = {
    //        Empty Null Bool Int Single Double Curr Date Str Object Range Array
    /*Empty*/ {E, N, I, I, S, D, C, T, Z, X, X, X},
    /*Null */ {N, N, N, N, N, N, N, N, N, N, N, N},
    /*Bool */ {I, N, I, I, D, D, C, T, D, X, X, X},
    /*Int  */ {I, N, I, I, D, D, C, T, D, X, X, X},
    /*Sngl */ {S, N, D, D, S, D, D, T, D, X, X, X},
    /*Dbl  */ {D, N, D, D, D, D, D, T, D, X, X, X},
    /*Curr */ {C, N, C, C, D, D, C, T, D, X, X, X},
    /*Date */ {T, N, T, T, T, T, T, T, T, X, X, X},
    /*Str  */ {Z, N, D, D, D, D, D, T, Z, X, X, X},
    /*Obj  */ {X, N, X, X, X, X, X, X, X, X, X, X},
    /*Range*/ {X, N, X, X, X, X, X, X, X, X, X, X},
    /*Array*/ {X, N, X, X, X, X, X, X, X, X, X, X},
};

// "/", div, mod, and, or, xor, shl, shr: Null propagates, objects, ranges and arrays are
// invalid, Empty op Empty stays Empty (a division of it divides by zero); every other pair
// is carried out in the operation's own domain (double for "/", integers or booleans for
// the rest).
constexpr TDomain kOtherOps[kKindCount][kKindCount] = {
    //        Empty Null Bool Int Single Double Curr Date Str Object Range Array
    /*Empty*/ {E, N, I, I, I, I, I, I, I, X, X, X},
    /*Null */ {N, N, N, N, N, N, N, N, N, N, N, N},
    /*Bool */ {I, N, I, I, I, I, I, I, I, X, X, X},
    /*Int  */ {I, N, I, I, I, I, I, I, I, X, X, X},
    /*Sngl */ {I, N, I, I, I, I, I, I, I, X, X, X},
    /*Dbl  */ {I, N, I, I, I, I, I, I, I, X, X, X},
    /*Curr */ {I, N, I, I, I, I, I, I, I, X, X, X},
    /*Date */ {I, N, I, I, I, I, I, I, I, X, X, X},
    /*Str  */ {I, N, I, I, I, I, I, I, I, X, X, X},
    /*Obj  */ {X, N, X, X, X, X, X, X, X, X, X, X},
    /*Range*/ {X, N, X, X, X, X, X, X, X, X, X, X},
    /*Array*/ {X, N, X, X, X, X, X, X, X, X, X, X},
};

[[noreturn]] void invalidOp()
{
  throw EVariantInvalidOpError(u"Invalid variant operation"_s);
}

[[noreturn]] void divByZero()
{
  throw EDivByZero(u"Division by zero"_s);
}

// --- Integer kinds ----------------------------------------------------------------------

struct TIntKind {
  bool isSigned;
  int bits;
};

// The default stands for varInteger, but it also swallows any code that is no integer kind, so
// callers must pass integer codes only.
TIntKind intKindOf(TVarType code) noexcept
{
  switch (code) {
  case varShortInt: return {true, 8};
  case varByte: return {false, 8};
  case varSmallint: return {true, 16};
  case varWord: return {false, 16};
  case varLongWord: return {false, 32};
  case varInt64: return {true, 64};
  case varUInt64: return {false, 64};
  default: return {true, 32};
  }
}

// The inverse of intKindOf; any width other than 8, 16 or 32 gives a 64-bit kind.
TVarType intCodeOf(TIntKind kind) noexcept
{
  switch (kind.bits) {
  case 8: return kind.isSigned ? varShortInt : varByte;
  case 16: return kind.isSigned ? varSmallint : varWord;
  case 32: return kind.isSigned ? varInteger : varLongWord;
  default: return kind.isSigned ? varInt64 : varUInt64;
  }
}

// The kind that holds both: the wider of two alike; a signed one wider than the unsigned
// one; else the signed kind of twice the unsigned width (64 bits at most).
TVarType commonIntCode(TVarType a, TVarType b) noexcept
{
  const TIntKind ka = intKindOf(a);
  const TIntKind kb = intKindOf(b);
  if (ka.isSigned == kb.isSigned)
    return intCodeOf(ka.bits >= kb.bits ? ka : kb);
  // From here the signs differ. Smallint with Byte stays Smallint (16 > 8), ShortInt with Byte
  // gives Smallint, and Integer with LongWord gives Int64.
  const TIntKind s = ka.isSigned ? ka : kb;
  const TIntKind u = ka.isSigned ? kb : ka;
  if (s.bits > u.bits)
    return intCodeOf(s);
  // Int64 with UInt64 ends at Int64, which cannot hold the upper half of UInt64. That is only the
  // starting kind: makeInt moves a result to UInt64 when it fits only there.
  return intCodeOf({true, u.bits >= 32 ? 64 : u.bits * 2});
}

// The value comes in 128 bits so that results past either 64-bit range can still be tested. For 8
// bits the span is 256: -128 to 127 signed, 0 to 255 unsigned.
bool fits(Int128 value, TVarType code) noexcept
{
  const TIntKind kind = intKindOf(code);
  if (kind.bits == 64)
    return kind.isSigned ? value >= std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max()
                         : value >= 0 && value <= Int128(std::numeric_limits<quint64>::max());
  const Int128 span = Int128(1) << kind.bits;
  return kind.isSigned ? value >= -span / 2 && value < span / 2 : value >= 0 && value < span;
}

// An integer result: in code when it fits, else 64 bits (signed first), else wrapped.
TVariant makeInt(Int128 value, TVarType code)
{
  // An overflow goes straight to 64 bits, not to the next wider kind: Byte 200 + 100 gives Int64
  // 300. A UInt64 5 - 6 gives Int64 -1, and a value outside both 64-bit ranges keeps its low 64
  // bits as Int64.
  if (!fits(value, code))
    code = fits(value, varInt64) ? varInt64 : fits(value, varUInt64) ? varUInt64 : varInt64;
  switch (code) {
  case varUInt64: return TVariant(quint64(value));
  case varInt64: return TVariant(qint64(quint64(value)));
  // A narrower code survives the test above only when the value fits it, so this conversion sets
  // the kind and never wraps.
  default: return varAsType(TVariant(qint64(value)), code);
  }
}

// The integer a value stands for in integer operations, and its kind (integers keep theirs;
// booleans are Integer; everything else Integer or Int64 by size).
struct TIntOperand {
  // 128 bits hold every Int64 and UInt64 value exactly, so mixed signs need no special care in
  // sums, quotients and comparisons.
  Int128 value;
  TVarType code;
};

TIntOperand intOperand(const TVariant& v)
{
  // Must precede the general integer case: read through rawInt, a value from 2^63 up would turn
  // negative.
  if (v.type() == varUInt64)
    return {Int128(v.rawUInt()), varUInt64};
  if (v.isInteger())
    return {Int128(v.rawInt()), v.type()};
  // True counts as -1, so True + True is -2 and True + 1 is 0.
  if (v.type() == varBoolean)
    return {v.rawBool() ? -1 : 0, varInteger};
  // Reals, currency and dates are rounded half to even here (2.5 becomes 2), a text is read as a
  // number or raises, and Empty gives 0.
  const qint64 value = varToInt64(v);
  return {value, fits(value, varInteger) ? varInteger : varInt64};
}

// A text in logical operations: a boolean when it reads "true"/"false", else a number.
TVariant logicalOperand(const TVariant& v)
{
  // Other texts pass through unchanged and are read as numbers later by intOperand. So "true" and
  // True is a logical operation, while "1" and True is bitwise: 1 & -1 gives the Integer 1.
  if (v.isString()) {
    const QString text = varToString(v);
    if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
      return TVariant(true);
    if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
      return TVariant(false);
  }
  return v;
}

// --- Domains ----------------------------------------------------------------------------

TVariant intArithmetic(const TVariant& left, const TVariant& right, TVarOp op)
{
  const TIntOperand a = intOperand(left);
  const TIntOperand b = intOperand(right);
  // An Empty operand has no say in the result's kind, although intOperand reports it as Integer:
  // Empty + Byte 5 stays a Byte. Two Empty operands never arrive, as the table answers them first.
  const TVarType code = left.isEmpty() ? b.code : right.isEmpty() ? a.code : commonIntCode(a.code, b.code);
  Int128 result = 0;
  switch (op) {
  case TVarOp::Add: result = a.value + b.value; break;
  case TVarOp::Subtract: result = a.value - b.value; break;
  default: // Multiply; two 64-bit magnitudes overflow 128 bits only beyond 2^127
    // Only two large UInt64 values can get this far. The low 64 bits are then returned as Int64,
    // the same wrapping that makeInt ends in.
    if (__builtin_mul_overflow(a.value, b.value, &result))
      return TVariant(qint64(quint64(a.value) * quint64(b.value)));
    break;
  }
  return makeInt(result, code);
}

// Both operands are scaled by 10,000. Sums keep that scale, but a product carries it twice and has
// to be divided by it once. Its magnitude is at most 2^126, so 128 bits suffice.
TVariant currencyArithmetic(const TVariant& left, const TVariant& right, TVarOp op)
{
  const Int128 a = varToCurrency(left);
  const Int128 b = varToCurrency(right);
  Int128 scaled = 0;
  switch (op) {
  case TVarOp::Add: scaled = a + b; break;
  case TVarOp::Subtract: scaled = a - b; break;
  default: {
    // (a * b) / 10,000, rounded half to even.
    const Int128 product = a * b;
    scaled = product / 10000;
    const Int128 rest = product % 10000;
    const Int128 twice = 2 * (rest < 0 ? -rest : rest);
    // Division truncates toward zero and the rest takes the product's sign, so the correction
    // moves away from zero. For 0.0001 * 0.5 the product is 5000, a tie on the even 0, giving 0;
    // for 0.0003 * 0.5 it is 15000, a tie on the odd 1, giving 0.0002.
    if (twice > 10000 || (twice == 10000 && (scaled % 2) != 0))
      scaled += rest < 0 ? -1 : 1;
    break;
  }
  }
  if (!fits(scaled, varInt64)) // beyond the currency range: the nearest real
    return TVariant(double(scaled) / 10000.0);
  return TVariant::currencyScaled(qint64(scaled));
}

double realResult(double a, double b, TVarOp op)
{
  switch (op) {
  case TVarOp::Add: return a + b;
  case TVarOp::Subtract: return a - b;
  default: return a * b;
  }
}

TVariant concatenate(const TVariant& left, const TVariant& right)
{
  // An Empty side borrows the other side's kind, so joining it to a single-byte or OleStr text
  // keeps that kind instead of falling to the Unicode result.
  const TVarType lc = left.isEmpty() ? right.type() : left.type();
  const TVarType rc = right.isEmpty() ? left.type() : right.type();
  if (lc == varString && rc == varString) {
    const QByteArray a = varToAnsiString(left), b = varToAnsiString(right);
    // The length is checked before the joined bytes are built; the Unicode branch below keeps the
    // same order.
    requireBytesLength(a.size() + b.size());
    return TVariant::ansiString(a + b);
  }
  const QString a = varToString(left), b = varToString(right);
  requireTextLength(a.size() + b.size());
  QString text = a + b;
  return lc == varOleStr && rc == varOleStr ? TVariant::oleStr(text) : TVariant(std::move(text));
}

// "+", "-", "*".
TVariant arithmetic(const TVariant& left, const TVariant& right, TVarOp op)
{
  const TKind lk = kindOf(left.type());
  const TKind rk = kindOf(right.type());
  // The table is not symmetric in meaning for the caller: the left operand must pick the row and
  // the right one the column.
  TDomain domain = kArithmetic[int(lk)][int(rk)];
  // Two texts join only under "+": "3" + "4" is "34", but "3" * "4" is the double 12. A text
  // beside a number is already a double in the table, so "3" + 4 is 7.
  if (domain == TDomain::Str && op != TVarOp::Add)
    domain = TDomain::Double;
  // The difference of two dates is a number of days and a product is no date either. Date - 1
  // stays a date, since only its left side is of the Date class.
  if (domain == TDomain::Date && (op == TVarOp::Multiply || (op == TVarOp::Subtract && lk == rk)))
    domain = TDomain::Double;
  switch (domain) {
  case TDomain::Empty: return TVariant();
  case TDomain::Null: return TVariant::null();
  case TDomain::Invalid: invalidOp();
  case TDomain::Int: return intArithmetic(left, right, op);
  // The operation runs in double and is narrowed once at the end.
  case TDomain::Single: return TVariant::single(float(realResult(varToDouble(left), varToDouble(right), op)));
  case TDomain::Double: return TVariant(realResult(varToDouble(left), varToDouble(right), op));
  case TDomain::Currency: return currencyArithmetic(left, right, op);
  case TDomain::Date: return TVariant::date(realResult(varToDate(left), varToDate(right), op));
  case TDomain::Str: return concatenate(left, right);
  }
  invalidOp();
}

// Reached only for pairs the table lets through, so neither operand is Null, an object, a range or
// an array, and at most one is Empty.
TVariant integerOperation(const TVariant& left, const TVariant& right, TVarOp op)
{
  switch (op) {
  case TVarOp::IntDivide:
  case TVarOp::Modulus: {
    const TIntOperand a = intOperand(left);
    const TIntOperand b = intOperand(right);
    // An Empty or zero divisor, or one that rounds to zero such as 0.5, ends here.
    if (b.value == 0)
      divByZero();
    const TVarType code = commonIntCode(a.code, b.code);
    // Quotients truncate toward zero and the remainder takes the dividend's sign: -7 div 2 is -3
    // and -7 mod 2 is -1. In 128 bits the lowest Int64 div -1 is simply 2^63, which makeInt
    // returns as UInt64.
    return makeInt(op == TVarOp::IntDivide ? a.value / b.value : a.value % b.value, code);
  }
  case TVarOp::Shl:
  case TVarOp::Shr: {
    const TIntOperand a = intOperand(left);
    const TIntOperand b = intOperand(right);
    // Shifts work in the left operand's width: 32 bits for the kinds up to 32 bits, 64
    // for the 64-bit kinds; the count is taken modulo that width; shr is logical.
    const TIntKind kind = intKindOf(a.code);
    if (kind.bits == 64) {
      // The mask also tames negative counts: -1 shifts by 63, and 64 shifts by 0.
      const unsigned count = unsigned(quint64(b.value) & 63);
      const quint64 bits = quint64(a.value);
      const quint64 result = op == TVarOp::Shl ? bits << count : bits >> count;
      return a.code == varUInt64 ? TVariant(result) : TVariant(qint64(result));
    }
    const unsigned count = unsigned(quint64(b.value) & 31);
    // Narrow negative values are widened with their sign first, so Smallint -1 shr 1 gives
    // 2147483647.
    const quint32 bits = quint32(quint64(a.value));
    const quint32 result = op == TVarOp::Shl ? bits << count : bits >> count;
    // Kinds below 32 bits do not keep their kind: Byte 1 shl 8 is the Integer 256. Only LongWord
    // stays unsigned.
    return a.code == varLongWord ? TVariant(result) : TVariant(qint32(result));
  }
  default: break;
  }
  // and, or, xor: logical on two booleans, bitwise otherwise.
  const TVariant l = logicalOperand(left);
  const TVariant r = logicalOperand(right);
  // Empty beside a boolean counts as false, so Empty or True is True.
  if ((l.type() == varBoolean || l.isEmpty()) && (r.type() == varBoolean || r.isEmpty())) {
    const bool x = varToBoolean(l);
    const bool y = varToBoolean(r);
    return TVariant(op == TVarOp::And ? x && y : op == TVarOp::Or ? x || y : x != y);
  }
  const TIntOperand x = intOperand(l);
  const TIntOperand y = intOperand(r);
  // As in intArithmetic, Empty leaves the other operand's kind alone.
  const TVarType code = l.isEmpty() ? y.code : r.isEmpty() ? x.code : commonIntCode(x.code, y.code);
  const quint64 bx = quint64(x.value);
  const quint64 by = quint64(y.value);
  const quint64 bits = op == TVarOp::And ? bx & by : op == TVarOp::Or ? bx | by : bx ^ by;
  // Both operands are sign- or zero-extended into 64 bits, so the result fits their kind.
  return code == varUInt64 ? TVariant(bits) : makeInt(Int128(qint64(bits)), code);
}

// An Int entry in kOtherOps only means that the pair may proceed; the operator then decides the
// domain. "/" gives a double even for two integers, and the rest goes to integerOperation.
TVariant otherOperation(const TVariant& left, const TVariant& right, TVarOp op)
{
  switch (kOtherOps[int(kindOf(left.type()))][int(kindOf(right.type()))]) {
  case TDomain::Empty:
    if (op == TVarOp::Divide || op == TVarOp::IntDivide || op == TVarOp::Modulus)
      divByZero();
    return TVariant();
  case TDomain::Null: return TVariant::null();
  case TDomain::Invalid: invalidOp();
  default: break;
  }
  if (op == TVarOp::Divide) {
    // Both sides are converted before the zero test, so a dividend that is no number raises the
    // conversion error even over a zero divisor.
    const double divisor = varToDouble(right);
    const double dividend = varToDouble(left);
    if (divisor == 0.0)
      divByZero();
    return TVariant(dividend / divisor);
  }
  return integerOperation(left, right, op);
}

// --- Comparison -------------------------------------------------------------------------

template <typename V> TVarCompareResult compareValues(const V& a, const V& b)
{
  // Each relation is tested on its own because a NaN fails all three, which is what yields
  // Unordered.
  if (a < b)
    return TVarCompareResult::Less;
  if (b < a)
    return TVarCompareResult::Greater;
  if (a == b)
    return TVarCompareResult::Equal;
  return TVarCompareResult::Unordered;
}

bool isNumberKind(TKind kind) noexcept
{
  return kind == TKind::Bool || kind == TKind::Int || kind == TKind::Single || kind == TKind::Double
         || kind == TKind::Currency || kind == TKind::Date;
}

// Two numbers (booleans as -1/0): integers exactly, currency exactly beside integers, the
// rest as doubles.
TVarCompareResult compareNumbers(const TVariant& a, const TVariant& b)
{
  const TKind ka = kindOf(a.type());
  const TKind kb = kindOf(b.type());
  const bool intA = ka == TKind::Int || ka == TKind::Bool;
  const bool intB = kb == TKind::Int || kb == TKind::Bool;
  // The 128-bit values keep signs apart: Int64 -1 sorts below UInt64 2^63, which a comparison of
  // raw bits would reverse.
  if (intA && intB)
    return compareValues(intOperand(a).value, intOperand(b).value);
  // Integers are brought to the currency scale, so 1.5 beside 1 compares 15000 with 10000. The
  // factor cannot overflow 128 bits.
  if ((ka == TKind::Currency || intA) && (kb == TKind::Currency || intB)) {
    const auto scaled = [](const TVariant& v) {
      return v.type() == varCurrency ? Int128(v.rawCurrency()) : intOperand(v).value * 10000;
    };
    return compareValues(scaled(a), scaled(b));
  }
  // Once a real or a date takes part, large integers lose digits: the integer 2^53 + 1 equals the
  // real 2^53.
  return compareValues(varToDouble(a), varToDouble(b));
}

// A text beside a number, read as the number (a date beside a date).
TVariant textAsNumber(const TVariant& text, TKind other)
{
  const QString s = varToString(text);
  // The other operand decides how the text is read: "2024-01-31" is accepted beside a date but
  // raises beside a plain number.
  if (other == TKind::Date) {
    if (const std::optional<double> date = readTextDate(s))
      return TVariant::date(*date);
    varCastError(text.type(), varDate);
  }
  const std::optional<TTextNumber> number = readTextNumber(s);
  if (!number)
    varCastError(text.type(), varDouble);
  // Integer texts stay integers, so that compareNumbers can compare them exactly with integers and
  // currency rather than through a double.
  if (!number->isInteger)
    return TVariant(number->real);
  return number->isUnsigned ? TVariant(quint64(number->integer)) : TVariant(number->integer);
}

} // namespace

// The tests against Multiply rely on TVarOp placing Add, Subtract and Multiply before the other
// operators; anything else placed there would be carried out as a multiplication.
TVariant varOpGeneric(const TVariant& left, const TVariant& right, TVarOp op)
{
  // The commonest case first: two 32-bit integers.
  if (left.type() == varInteger && right.type() == varInteger && op <= TVarOp::Multiply) {
    const qint64 a = left.rawInt();
    const qint64 b = right.rawInt();
    const qint64 r = op == TVarOp::Add ? a + b : op == TVarOp::Subtract ? a - b : a * b;
    // Two 32-bit operands cannot overflow 64 bits, so r is exact. 2147483647 + 1 becomes Int64
    // 2147483648, the result makeInt would give too.
    return r == qint64(qint32(r)) ? TVariant(qint32(r)) : TVariant(r);
  }
  if (op <= TVarOp::Multiply)
    return arithmetic(left, right, op);
  return otherOperation(left, right, op);
}

// Appending to the left text avoids building a new one for each step of a growing text. It is
// limited to two texts of the same Unicode kind, where the outcome equals that of concatenate.
void varOpInPlace(TVariant& left, const TVariant& right, TVarOp op)
{
  if (op == TVarOp::Add && left.type() == right.type() && (left.type() == varUString || left.type() == varOleStr)) {
    // Checked before the append, so a text that would grow too long leaves left unchanged.
    requireTextLength(left.rawStr().size() + right.rawStr().size());
    left.mutableStr().append(right.rawStr());
    return;
  }
  left = varOp(left, right, op);
}

// Booleans and the texts "true" and "false" are negated logically; everything else is complemented
// bit by bit as an integer, so not "5" is -6.
TVariant varNot(const TVariant& value)
{
  const TVariant v = logicalOperand(value);
  switch (kindOf(v.type())) {
  case TKind::Empty: return TVariant();
  case TKind::Null: return TVariant::null();
  case TKind::Bool: return TVariant(!v.rawBool());
  case TKind::Object:
  case TKind::Range:
  case TKind::Array: invalidOp();
  default: break;
  }
  const TIntOperand operand = intOperand(v);
  // The wrapping conversion is needed to stay in the operand's kind: for Byte 5 the complement is
  // -6, whose low 8 bits are 250. makeInt would widen it to Int64 instead.
  return varAsType(TVariant(qint64(~quint64(operand.value))), operand.code);
}

TVariant varNegate(const TVariant& value)
{
  switch (kindOf(value.type())) {
  case TKind::Empty: return TVariant();
  case TKind::Null: return TVariant::null();
  case TKind::Bool:
  case TKind::Int: {
    const TIntOperand operand = intOperand(value);
    // Negating may change the kind: -True is the Integer 1, Byte 5 gives Int64 -5, and the lowest
    // Int64 gives UInt64 2^63.
    return makeInt(-operand.value, operand.code);
  }
  case TKind::Single: return TVariant::single(float(-value.rawDouble()));
  case TKind::Double: return TVariant(-value.rawDouble());
  case TKind::Date: return TVariant::date(-value.rawDouble());
  case TKind::Currency:
    // The lowest scaled value has no positive counterpart in 64 bits, so it is negated as a real.
    if (value.rawCurrency() == std::numeric_limits<qint64>::min())
      return TVariant(-double(value.rawCurrency()) / 10000.0);
    return TVariant::currencyScaled(-value.rawCurrency());
  case TKind::Str: return TVariant(-varToDouble(value));
  default: invalidOp();
  }
}

// The order of the tests is part of the rules: Null and Empty are settled first, so they compare
// even with arrays and objects, which raise in most other pairs. By the final call only numbers
// are left.
TVarCompareResult varCompare(const TVariant& left, const TVariant& right)
{
  const TKind lk = kindOf(left.type());
  const TKind rk = kindOf(right.type());
  // Null sorts first, then Empty; each equals only itself.
  if (lk == TKind::Null || rk == TKind::Null)
    return compareValues(lk == TKind::Null ? 0 : 1, rk == TKind::Null ? 0 : 1);
  // Empty therefore sorts below negative numbers and is equal to neither 0 nor ''.
  if (lk == TKind::Empty || rk == TKind::Empty)
    return compareValues(lk == TKind::Empty ? 0 : 1, rk == TKind::Empty ? 0 : 1);
  if (lk == TKind::Array || rk == TKind::Array)
    invalidOp();
  if (lk == TKind::Range || rk == TKind::Range) {
    if (lk != rk)
      invalidOp();
    return compareValues(left.rawInt(), right.rawInt());
  }
  if (lk == TKind::Object || rk == TKind::Object) {
    if (lk == rk) {
      const TVarCompareResult r = compareValues(left.objectAddress(), right.objectAddress());
      const bool sameSerial =
          left.objectSerial() == right.objectSerial() || left.objectSerial() == 0 || right.objectSerial() == 0;
      // Two references with the same address but different serials are neither equal nor ordered.
      // A serial of 0 on either side matches any other.
      return r == TVarCompareResult::Equal && !sameSerial ? TVarCompareResult::Unordered : r;
    }
    const TVariant& other = lk == TKind::Object ? right : left;
    // Beside an integer an object counts as its bare address, and the serial plays no part. Any
    // other kind raises.
    if (!other.isInteger())
      invalidOp();
    const Int128 a = left.isObject() ? Int128(left.objectAddress()) : intOperand(left).value;
    const Int128 b = right.isObject() ? Int128(right.objectAddress()) : intOperand(right).value;
    return compareValues(a, b);
  }
  if (lk == TKind::Str && rk == TKind::Str) {
    // Texts are compared by their UTF-16 codes, not as numbers or by locale: "10" sorts before "9"
    // and "B" before "a".
    const int c = varToString(left).compare(varToString(right), Qt::CaseSensitive);
    return c < 0 ? TVarCompareResult::Less : c > 0 ? TVarCompareResult::Greater : TVarCompareResult::Equal;
  }
  // The text is read as a boolean, and False sorts below True as 0 and 1. Beside a number True is
  // -1 instead, so True = "1" holds but True = 1 does not.
  if (lk == TKind::Bool && rk == TKind::Str)
    return compareValues(int(left.rawBool()), int(varToBoolean(right)));
  if (lk == TKind::Str && rk == TKind::Bool)
    return compareValues(int(varToBoolean(left)), int(right.rawBool()));
  // Needed before compareNumbers, where True as -1 would sort below False.
  if (lk == TKind::Bool && rk == TKind::Bool)
    return compareValues(int(left.rawBool()), int(right.rawBool()));
  // The other side is a number or date by now, as all other kinds were handled above.
  if (lk == TKind::Str)
    return compareNumbers(textAsNumber(left, rk), right);
  if (rk == TKind::Str)
    return compareNumbers(left, textAsNumber(right, lk));
  Q_ASSERT(isNumberKind(lk) && isNumberKind(rk));
  return compareNumbers(left, right);
}

bool varCompareOp(const TVariant& left, const TVariant& right, TVarCompareOp op)
{
  // An Unordered result, from a NaN or from objects whose serials differ, satisfies NotEqual and
  // no other operator.
  const TVarCompareResult r = varCompare(left, right);
  switch (op) {
  case TVarCompareOp::Equal: return r == TVarCompareResult::Equal;
  case TVarCompareOp::NotEqual: return r != TVarCompareResult::Equal;
  case TVarCompareOp::Less: return r == TVarCompareResult::Less;
  case TVarCompareOp::LessEqual: return r == TVarCompareResult::Less || r == TVarCompareResult::Equal;
  case TVarCompareOp::Greater: return r == TVarCompareResult::Greater;
  case TVarCompareOp::GreaterEqual: return r == TVarCompareResult::Greater || r == TVarCompareResult::Equal;
  }
  return false;
}

// The elements are tried in order and the first match ends the search, so a later element that
// could not be compared raises nothing. An element that is itself an array is taken as inclusive
// bounds, and items after its second are ignored.
bool varInSet(const TVariant& value, const TVariant& elements)
{
  if (!elements.isArray())
    throw EVariantNotAnArrayError(u"Variant is not an array"_s);
  // Only a Unicode text of exactly one UTF-16 unit is matched by its code; other texts go through
  // varCompareOp.
  const bool isChar = value.type() == varUString && value.rawStr().size() == 1;
  for (const TVariant& element : elements.items()) {
    if (element.isArray()) {
      const QList<TVariant>& pair = element.items();
      if (pair.size() < 2)
        continue;
      if (isChar) {
        const qint64 code = value.rawStr().at(0).unicode();
        // The bounds are read as integers: "b" (98) lies in 97 to 122, whereas "5" has code 53 and
        // does not lie in 1 to 9.
        if (code >= varToInt64(pair[0]) && code <= varToInt64(pair[1]))
          return true;
      } else if (varCompareOp(value, pair[0], TVarCompareOp::GreaterEqual)
                 && varCompareOp(value, pair[1], TVarCompareOp::LessEqual)) {
        return true;
      }
    } else if (varEqual(value, element)) {
      return true;
    }
  }
  return false;
}

// Returns 0 instead of raising for whatever it cannot read to the end, so a caller cannot tell
// such a text from a real zero. Leading blanks are skipped, but a trailing one makes the result 0.
double lenientStrToFloat(QStringView text)
{
  constexpr int kMaxExponent = 16;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i] == u' ')
    ++i;
  // The number is gathered in the form std::from_chars reads, which rounds correctly.
  QByteArray number;
  // A plus sign is consumed but not copied, because std::from_chars does not accept it.
  if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    if (text[i] == u'-')
      number.append('-');
    ++i;
  }
  const auto digits = [&] {
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
      number.append(char(text[i].unicode()));
  };
  digits();
  // A comma counts as the decimal point, so "1,5" is 1.5. A second separator stays unread and
  // leads to 0 at the end check.
  if (i < n && (text[i] == u'.' || text[i] == u',')) {
    number.append('.');
    ++i;
    digits();
  }
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    int exponent = 0;
    bool negativeExponent = false;
    if (i < n && text[i] == u'-') {
      negativeExponent = true;
      ++i;
    }
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
      exponent = std::min(exponent * 10 + (text[i].unicode() - u'0'), 9999);
    // "1e16" is read but "1e17" gives 0. Negative exponents have no limit here, and an "e" without
    // digits counts as exponent 0.
    if (!negativeExponent && exponent > kMaxExponent)
      return 0.0;
    number.append('e');
    number.append(QByteArray::number(negativeExponent ? -exponent : exponent));
  }
  if (i != n)
    return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(number.constData(), number.constData() + number.size(), value);
  // Catches texts without any digit, such as '' or "-", and values out of double range, such as
  // "1e-400".
  if (result.ec != std::errc() || result.ptr != number.constData() + number.size())
    return 0.0;
  return value;
}
