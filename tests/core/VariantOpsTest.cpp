// The value model as tables: every operation over representative operands of each kind,
// conversions between kinds, and the exact error texts.
#include "core/VariantOps.h"
#include "core/Object.h"
#include "core/VariantConvert.h"
#include "core/VariantErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// Representative operands.
const TVariant E;
// Null is a kind of its own, apart from the default-built Empty above. In the binary table each
// row with a Null operand gives Null, while Empty acts as 0, False or an empty text beside another
// operand.
const TVariant N = TVariant::null();
const TVariant T = TVariant(true);
const TVariant F = TVariant(false);
TVariant I(qint32 v)
{
  return TVariant(v);
}
TVariant I64(qint64 v)
{
  return TVariant(v);
}
TVariant U64(quint64 v)
{
  return TVariant(v);
}
// An unsigned 32-bit argument selects the kind between Integer and the 64-bit ones, so
// LW(4000000000u) holds a value that I() could not.
TVariant LW(quint32 v)
{
  return TVariant(v);
}
TVariant D(double v)
{
  return TVariant(v);
}
TVariant Sg(float v)
{
  return TVariant::single(v);
}
TVariant Sm(qint16 v)
{
  return TVariant::smallint(v);
}
TVariant Si(qint8 v)
{
  return TVariant::shortInt(v);
}
TVariant By(quint8 v)
{
  return TVariant::byte(v);
}
TVariant W(quint16 v)
{
  return TVariant::word(v);
}
// The argument counts ten-thousandths: C(12500) is 1.25 and C(1) is 0.0001.
TVariant C(qint64 scaled)
{
  return TVariant::currencyScaled(scaled);
}
// Days run from 1899-12-30 and the fraction is the time of day, so Dt(2.5) reads as 1900-01-01
// 12:00:00.
TVariant Dt(double days)
{
  return TVariant::date(days);
}
TVariant S(const char* text)
{
  return TVariant(QString::fromUtf8(text));
}
TVariant Os(const char* text)
{
  return TVariant::oleStr(QString::fromUtf8(text));
}
// The text goes in as raw bytes. The conversion table reads the two bytes C3 A9 back as one
// character, é, so the bytes count as UTF-8.
TVariant As(const char* text)
{
  return TVariant::ansiString(QByteArray(text));
}
// Elements are declared varVariant, so one array can mix kinds and nest further arrays, as the set
// tests need.
TVariant Arr(QList<TVariant> items)
{
  return TVariant::array(varVariant, std::move(items));
}
// Converted to Int64, this range packs its first bound into the high 32 bits and its second into
// the low ones: 0x0000000100000003.
const TVariant R = TVariant::range(1, 3);

// An expected outcome: a value, or an exception's text.
using TOutcome = std::variant<TVariant, const char*>;
// The type const char* puts these texts into the error alternative of TOutcome, the same one that
// outcomeOf fills from a caught exception.
constexpr const char* kInvalidOp = "Invalid variant operation";
constexpr const char* kDivByZero = "Division by zero";

// Runs one operation and folds a return value or an expected exception into one TOutcome. Only the
// two exception types caught here become outcomes; another type passes through to the test
// framework. Inside the template, F names the callable and hides the constant F above.
template <typename F> TOutcome outcomeOf(F&& run)
{
  try {
    return run();
  } catch (const EVariantError& e) {
    // The returned pointer must outlive this handler, so the bytes live in a static buffer. The
    // next error caught here by the same instantiation overwrites them, so a result has to be
    // checked before the next row runs, as the table loops do.
    static thread_local QByteArray text;
    text = e.message().toUtf8();
    return text.constData();
  } catch (const EDivByZero& e) {
    static thread_local QByteArray text;
    text = e.message().toUtf8();
    return text.constData();
  }
}

// Checks the kind of outcome first and its content second. A failed ASSERT returns from this
// helper only, so the calling loop goes on with its next row.
void expectOutcome(const TOutcome& actual, const TOutcome& expected, const std::string& what)
{
  if (std::holds_alternative<const char*>(expected)) {
    // The message operands are evaluated only when the assertion fails. At that point actual holds
    // a value, so the std::get<TVariant> in the message cannot throw.
    ASSERT_TRUE(std::holds_alternative<const char*>(actual))
        << what << ": expected error " << std::get<const char*>(expected) << ", got "
        << testing::PrintToString(std::get<TVariant>(actual));
    // The two pointers lead to different storage, so the characters have to be compared rather
    // than the addresses.
    EXPECT_STREQ(std::get<const char*>(actual), std::get<const char*>(expected)) << what;
    // Without this return an expected error would run on into the value checks and fail there.
    return;
  }
  ASSERT_TRUE(std::holds_alternative<TVariant>(actual))
      << what << ": expected " << testing::PrintToString(std::get<TVariant>(expected)) << ", got error "
      << std::get<const char*>(actual);
  EXPECT_EQ(std::get<TVariant>(actual), std::get<TVariant>(expected)) << what;
}

// One row reads as "left op right". The order matters for subtraction, division and shifts, and
// also where the left operand sets the width of the result.
struct TBinaryCase {
  TVarOp op;
  TVariant left;
  TVariant right;
  TOutcome expected;
};

// These short names keep a table row on one line. Failure messages print the enumerator's number
// instead of the name.
constexpr TVarOp Add = TVarOp::Add, Sub = TVarOp::Subtract, Mul = TVarOp::Multiply, Div = TVarOp::Divide,
                 IDiv = TVarOp::IntDivide, Mod = TVarOp::Modulus, And = TVarOp::And, Or = TVarOp::Or, Xor = TVarOp::Xor,
                 Shl = TVarOp::Shl, Shr = TVarOp::Shr;

// The limits mark where a result has to leave 32 bits: kIntMax + 1 is expected as the 64-bit
// 2147483648, and kIntMin - 1 as -2147483649.
constexpr qint32 kIntMax = std::numeric_limits<qint32>::max();
constexpr qint32 kIntMin = std::numeric_limits<qint32>::min();
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

// Result kinds follow from the operand pair. Unsigned and signed bytes meet in Smallint (200 + -3
// = 197), and a 32-bit unsigned with a signed Integer goes to Int64. Two Singles stay Single, but
// a Single with an Integer gives Double. Currency survives an Integer and yields to a Double. Date
// minus Date is a plain number of days, while Date minus Integer is still a Date.
TEST(VariantOpsTest, BinaryOperations)
{
  // Arithmetic reads a text as a Double, so a text that is no number fails with this message,
  // whichever of these operators asked. Integer division names Int64 as its target instead.
  const char* toDouble = "Could not convert variant of type (UnicodeString) into type (Double)";
  // Worked values: True counts as -1, so True + 7 is 6 and True and 6 is 6, all bits being set.
  // Byte 200 + 100 overflows its kind and goes straight to Int64. Currency products are scaled
  // back by 10000: 3 * 5000 / 10000 is 1.5 and rounds to 2, while 1 * 5000 / 10000 is 0.5 and
  // rounds to 0. 7.5 div 2 first rounds 7.5 to 8 and gives 4. A shift by 32 on an Integer is a
  // shift by 0, and a Byte shifts as a 32-bit value, so 1 shl 9 is 512.
  const TBinaryCase cases[] = {
      // "+": integer kinds widen to the wider kind, and to 64 bits on overflow.
      {Add, I(7), I(7), I(14)},
      {Add, I(kIntMax), I(1), I64(2147483648LL)},
      {Add, Sm(5), Sm(5), Sm(10)},
      {Add, Sm(30000), Sm(30000), I64(60000)},
      {Add, By(200), By(100), I64(300)},
      {Add, By(200), Si(-3), Sm(197)},
      {Add, W(60000), Sm(5), I(60005)},
      {Add, LW(4000000000u), I(7), I64(4000000007LL)},
      {Add, LW(4000000000u), LW(1), LW(4000000001u)},
      {Add, U64(9223372036854775808ull), I64(1), U64(9223372036854775809ull)},
      {Add, I64(kInt64Max), I64(kInt64Max), U64(18446744073709551614ull)},
      // Reals, currency, dates.
      {Add, I(7), D(2.5), D(9.5)},
      {Add, Sg(1.5f), Sg(1.5f), Sg(3.0f)},
      {Add, Sg(1.5f), I(7), D(8.5)},
      {Add, C(12500), I(7), C(82500)},
      {Add, C(12500), D(2.5), D(3.75)},
      {Add, C(12500), C(12500), C(25000)},
      {Add, Dt(2.0), I(1), Dt(3.0)},
      {Add, Dt(2.0), Dt(2.0), Dt(4.0)},
      {Add, S("1"), Dt(2.0), Dt(3.0)},
      // Texts concatenate with texts and are read as numbers beside numbers.
      {Add, S("12"), S("3"), S("123")},
      {Add, S("12"), I(7), D(19.0)},
      {Add, S("abc"), I(1), toDouble},
      {Add, As("4"), As("5"), As("45")},
      {Add, As("4"), S("x"), S("4x")},
      {Add, Os("3"), Os("3"), Os("33")},
      {Add, E, E, E},
      {Add, E, I(7), I(7)},
      {Add, E, S("x"), S("x")},
      {Add, N, I(7), N},
      {Add, I(7), N, N},
      {Add, N, S("x"), N},
      {Add, T, I(7), I(6)},
      {Add, T, T, I(-2)},
      {Add, TVariant::objectAddress(16), I(1), kInvalidOp},
      {Add, R, I(1), kInvalidOp},
      {Add, Arr({I(1)}), I(1), kInvalidOp},
      // "-"
      {Sub, I(7), I(10), I(-3)},
      {Sub, I(kIntMin), I(1), I64(-2147483649LL)},
      {Sub, By(5), By(10), I64(-5)},
      {Sub, Dt(5.0), Dt(2.0), D(3.0)},
      {Sub, Dt(5.0), I(2), Dt(3.0)},
      {Sub, S("10"), S("4"), D(6.0)},
      {Sub, C(12500), I(2), C(-7500)},
      {Sub, S("x"), S("y"), toDouble},
      // "*"
      {Mul, I(7), I(6), I(42)},
      {Mul, I(65536), I(65536), I64(4294967296LL)},
      {Mul, I64(kInt64Max), I64(2), U64(18446744073709551614ull)},
      {Mul, I64(1000000000000LL), I64(1000000000000LL), I64(2003764205206896640LL)}, // beyond 64 bits: wraps
      {Mul, C(12500), C(12500), C(15625)},
      {Mul, C(1), C(5000), C(0)}, // 0.00005 rounds half to even
      {Mul, C(3), C(5000), C(2)}, // 0.00015 rounds half to even
      {Mul, Dt(2.0), I(3), D(6.0)},
      {Mul, S("3"), S("4"), D(12.0)},
      {Mul, S("2"), T, D(-2.0)},
      {Mul, N, E, N},
      // "/" always gives a double.
      {Div, I(7), I(2), D(3.5)},
      {Div, I(1), I(0), kDivByZero},
      {Div, D(1.0), D(0.0), kDivByZero},
      {Div, E, E, kDivByZero},
      {Div, E, I(2), D(0.0)},
      {Div, N, I(2), N},
      {Div, S("9"), S("3"), D(3.0)},
      {Div, C(10000), I(4), D(0.25)},
      {Div, Arr({}), I(1), kInvalidOp},
      // div and mod work on integers; reals round half to even.
      {IDiv, I(7), I(2), I(3)},
      {IDiv, I(-7), I(2), I(-3)},
      {IDiv, D(7.5), I(2), I(4)},
      {IDiv, I64(10000000000LL), I(3), I64(3333333333LL)},
      {IDiv, I(1), I(0), kDivByZero},
      {IDiv, I(kIntMin), I(-1), I64(2147483648LL)},
      {IDiv, S("7"), S("2"), I(3)},
      {IDiv, S("x"), I(2), "Could not convert variant of type (UnicodeString) into type (Int64)"},
      {Mod, I(7), I(3), I(1)},
      {Mod, I(-7), I(3), I(-1)},
      {Mod, I(1), I(0), kDivByZero},
      {Mod, I64(std::numeric_limits<qint64>::min()), I64(-1), I64(0)},
      {Mod, E, E, kDivByZero},
      // and, or, xor: logical on booleans (and the texts true/false), bitwise otherwise.
      {And, T, F, F},
      {And, I(12), I(10), I(8)},
      {And, T, I(6), I(6)},
      {And, S("true"), T, T},
      {And, S("TRUE"), S("false"), F},
      {And, S("12"), S("10"), I(8)},
      {And, E, T, F},
      {And, N, T, N},
      {And, D(2.6), I(3), I(3)},
      {And, TVariant::objectAddress(16), I(1), kInvalidOp},
      {Or, F, T, T},
      {Or, I(12), I(3), I(15)},
      {Or, By(1), By(2), By(3)},
      {Xor, T, T, F},
      {Xor, I(12), I(10), I(6)},
      {Xor, LW(0xFFFFFFFFu), LW(1), LW(0xFFFFFFFEu)},
      {Xor, I(-1), LW(1), I64(-2)},
      // Shifts in the left operand's width, count modulo the width, shr logical.
      {Shl, I(1), I(31), I(kIntMin)},
      {Shl, I(1), I(32), I(1)},
      {Shl, I64(1), I(40), I64(1LL << 40)},
      {Shl, By(1), I(9), I(512)},
      {Shl, LW(1), I(31), LW(2147483648u)},
      {Shr, I(-1), I(28), I(15)},
      {Shr, I64(-1), I(60), I64(15)},
      {Shr, I(16), I(2), I(4)},
      {Shr, N, I(2), N},
  };
  // Rows carry no names, so the message rebuilds the case from the operator number and both
  // operands.
  for (const TBinaryCase& c : cases)
    expectOutcome(outcomeOf([&] { return varOp(c.left, c.right, c.op); }),
                  c.expected,
                  "op " + std::to_string(int(c.op)) + " " + testing::PrintToString(c.left) + ", "
                      + testing::PrintToString(c.right));
}

// The in-place form has to give the same result as varOp without disturbing other holders of the
// same text.
TEST(VariantOpsTest, InPlaceAppendsToAnUnsharedText)
{
  TVariant text = S("ab");
  // The copy is taken before the first append, so an append that wrote into shared storage would
  // show up in it.
  const TVariant copy = text;
  varOpInPlace(text, S("c"), TVarOp::Add);
  EXPECT_EQ(text, S("abc"));
  EXPECT_EQ(copy, S("ab")); // the shared copy is untouched
  for (int i = 0; i < 100; ++i)
    varOpInPlace(text, S("x"), TVarOp::Add);
  // Three characters from "abc" plus one hundred appended ones make 103, so no append was lost or
  // doubled.
  EXPECT_EQ(text.rawStr().size(), 103);
  // The target may change its kind: Integer 1 plus the text "2" leaves a Double 3.0 in the same
  // variable.
  TVariant number = I(1);
  varOpInPlace(number, S("2"), TVarOp::Add);
  EXPECT_EQ(number, D(3.0));
}

TEST(VariantOpsTest, UnaryOperations)
{
  // "not" is logical for booleans and the text "true", and bitwise for numbers in their own width:
  // Byte 0 becomes 255 and Integer 0 becomes -1. The Double 1.5 rounds to 2 first and gives -3.
  // Negation widens where the kind has no room, so Byte 5 becomes an Int64 -5 and kIntMin becomes
  // 2147483648. Minus True is 1, since True is -1. Null and Empty come back unchanged from both.
  const struct {
    bool negate;
    TVariant operand;
    TOutcome expected;
  } cases[] = {
      {false, T, F},
      {false, I(0), I(-1)},
      {false, By(0), By(255)},
      {false, S("true"), F},
      {false, S("5"), I(-6)},
      {false, D(1.5), I(-3)},
      {false, N, N},
      {false, E, E},
      {false, TVariant::objectAddress(16), kInvalidOp},
      {false, Arr({}), kInvalidOp},
      {true, I(5), I(-5)},
      {true, I(kIntMin), I64(2147483648LL)},
      {true, By(5), I64(-5)},
      {true, T, I(1)},
      {true, D(1.5), D(-1.5)},
      {true, Sg(1.5f), Sg(-1.5f)},
      {true, C(12500), C(-12500)},
      {true, Dt(2.0), Dt(-2.0)},
      {true, S("4"), D(-4.0)},
      {true, S("x"), "Could not convert variant of type (UnicodeString) into type (Double)"},
      {true, N, N},
      {true, E, E},
      {true, R, kInvalidOp},
  };
  // The negate flag picks the function, so both operators share one table and one error check.
  for (const auto& c : cases)
    expectOutcome(outcomeOf([&] { return c.negate ? varNegate(c.operand) : varNot(c.operand); }),
                  c.expected,
                  std::string(c.negate ? "-" : "not ") + testing::PrintToString(c.operand));
}

TEST(VariantOpsTest, Comparisons)
{
  // Both objects live through the whole test. Their addresses are known only at run time, so the
  // row comparing a with b works out its expected order from the addresses.
  TObject first;
  TObject second;
  const TVariant a = TVariant::object(&first);
  const TVariant b = TVariant::object(&second);
  // The bare address as an Int64 carries no object identity, yet it compares equal to the object
  // value.
  const TVariant aAddress = I64(qint64(reinterpret_cast<quintptr>(&first)));
  const double nan = std::nan("");
  using Cmp = TVarCompareResult;
  // Null sorts before Empty, and Empty before 0 and the empty text, although arithmetic treats
  // Empty as 0. False sorts before True even though True equals -1. Mixed signed and unsigned
  // values compare by magnitude, so the largest UInt64 is greater than -1 and does not wrap onto
  // it. A text beside a number is read as a number: "9" is less than 10, where text order would
  // say the opposite.
  const struct {
    TVariant left;
    TVariant right;
    std::variant<Cmp, const char*> expected;
  } cases[] = {
      {I(1), D(1.0), Cmp::Equal},
      {I(1), D(1.5), Cmp::Less},
      {S("a"), S("b"), Cmp::Less},
      {S("B"), S("a"), Cmp::Less}, // ordinal
      {S("a"), S("A"), Cmp::Greater},
      {As("a"), S("a"), Cmp::Equal},
      {S("10"), I(10), Cmp::Equal},
      {S("9"), I(10), Cmp::Less}, // read as a number, not as text
      {S("abc"), I(1), "Could not convert variant of type (UnicodeString) into type (Double)"},
      {T, S("true"), Cmp::Equal},
      {T, S("TRUE"), Cmp::Equal},
      {S("yes"), T, "Could not convert variant of type (UnicodeString) into type (Boolean)"},
      {F, T, Cmp::Less},
      {T, I(-1), Cmp::Equal},
      {T, I(0), Cmp::Less},
      {N, N, Cmp::Equal},
      {N, I(0), Cmp::Less},
      {N, E, Cmp::Less},
      {E, E, Cmp::Equal},
      {E, I(0), Cmp::Less},
      {E, S(""), Cmp::Less},
      {a, a, Cmp::Equal},
      {a, b, reinterpret_cast<quintptr>(&first) < reinterpret_cast<quintptr>(&second) ? Cmp::Less : Cmp::Greater},
      {a, aAddress, Cmp::Equal},
      {a, S("x"), kInvalidOp},
      {a, D(1.0), kInvalidOp},
      {TVariant::range(1, 3), TVariant::range(1, 3), Cmp::Equal},
      {TVariant::range(1, 3), I(1), kInvalidOp},
      {Arr({}), Arr({}), kInvalidOp},
      {C(12500), D(1.25), Cmp::Equal},
      {C(10000), I(1), Cmp::Equal},
      {U64(9223372036854775808ull), I64(kInt64Max), Cmp::Greater},
      {U64(18446744073709551615ull), I(-1), Cmp::Greater},
      {Dt(2.0), S("1900-01-01"), Cmp::Equal},
      {D(nan), D(nan), Cmp::Unordered},
      {D(nan), I(1), Cmp::Unordered},
  };
  for (const auto& c : cases) {
    const std::string what = testing::PrintToString(c.left) + " vs " + testing::PrintToString(c.right);
    // The result is an ordering and not a variant, so outcomeOf does not fit and the row handles
    // its exception here.
    try {
      const Cmp result = varCompare(c.left, c.right);
      // This ASSERT sits in the test body itself, so a row with the wrong kind of outcome ends the
      // test, unlike a failure inside expectOutcome.
      ASSERT_TRUE(std::holds_alternative<Cmp>(c.expected)) << what;
      EXPECT_EQ(int(result), int(std::get<Cmp>(c.expected))) << what;
    } catch (const EVariantError& e) {
      ASSERT_TRUE(std::holds_alternative<const char*>(c.expected)) << what << ": " << e.what();
      EXPECT_STREQ(e.what(), std::get<const char*>(c.expected)) << what;
    }
  }
  // NaN compares as Unordered even with itself. That makes Equal and LessEqual false and NotEqual
  // true.
  EXPECT_FALSE(varCompareOp(D(nan), D(nan), TVarCompareOp::Equal));
  EXPECT_TRUE(varCompareOp(D(nan), D(nan), TVarCompareOp::NotEqual));
  EXPECT_FALSE(varCompareOp(D(nan), I(1), TVarCompareOp::LessEqual));
  // Comparing Null gives a plain truth value. Null is ordered before 0, so the two are simply not
  // equal, and nothing is raised.
  EXPECT_TRUE(varCompareOp(N, I(0), TVarCompareOp::NotEqual));
  EXPECT_FALSE(varEqual(N, I(0)));
}

TEST(VariantOpsTest, ObjectValuesOfAFreedObjectDoNotEqualItsSuccessor)
{
  // Two objects built one after the other in the same storage share their address.
  alignas(TObject) unsigned char storage[sizeof(TObject)];
  // Placement new fixes the address, which makes the reuse certain instead of leaving it to the
  // allocator.
  auto* first = new (storage) TObject;
  // The value remembers the object's serial along with its address. The checks below depend on
  // that after the object is gone.
  const TVariant stale = TVariant::object(first);
  first->~TObject();
  auto* second = new (storage) TObject;
  // Both values hold the same address, so only the differing serials can tell them apart.
  EXPECT_FALSE(varEqual(stale, TVariant::object(second)));
  // A value built from a bare address has no serial to compare, so the address alone decides and
  // it equals the new object.
  EXPECT_TRUE(varEqual(TVariant::objectAddress(reinterpret_cast<quintptr>(second)), TVariant::object(second)));
  // The lookup needs a live object with both this address and this serial. The successor has only
  // the address, so the result is null.
  EXPECT_EQ(TObject::liveObject(stale.objectAddress(), stale.objectSerial()), nullptr);
  // An object made by placement new needs its destructor called by hand; the storage itself is a
  // local array and must not be deleted.
  second->~TObject();
}

TEST(VariantOpsTest, InSet)
{
  // A set is an array whose elements are single values or two-element arrays giving a lower and an
  // upper bound. This one holds 1 and the span from 3 to 5, so 4 and 3.5 are members and 2 is not.
  const TVariant set = Arr({I(1), Arr({I(3), I(5)})});
  EXPECT_TRUE(varInSet(I(4), set));
  EXPECT_TRUE(varInSet(I(1), set));
  EXPECT_FALSE(varInSet(I(2), set));
  EXPECT_TRUE(varInSet(D(3.5), set));
  // Against numeric bounds a one-character text counts by its character code: "c" is 99 and lies
  // within 97 to 102, while "g" is 103 and falls outside.
  EXPECT_TRUE(varInSet(S("c"), Arr({Arr({I(97), I(102)})})));
  EXPECT_FALSE(varInSet(S("g"), Arr({Arr({I(97), I(102)})})));
  EXPECT_TRUE(varInSet(S("c"), Arr({S("a"), S("c")})));
  // Null is a member when the set holds a Null, in line with Null comparing equal to Null.
  EXPECT_TRUE(varInSet(N, Arr({N})));
  EXPECT_FALSE(varInSet(I(1), Arr({})));
  // The message text is checked too, so the call is caught by hand, and ADD_FAILURE covers the
  // case where nothing is raised.
  try {
    varInSet(I(1), I(1));
    ADD_FAILURE();
  } catch (const EVariantNotAnArrayError& e) {
    EXPECT_EQ(e.message(), u"Variant is not an array"_s);
  }
}

TEST(VariantOpsTest, Conversions)
{
  TObject object;
  const quintptr address = reinterpret_cast<quintptr>(&object);
  // Worked values: 70000 - 65536 leaves Smallint 4464, and 3e9 - 4294967296 leaves Integer
  // -1294967296. Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Doubles print with
  // up to fifteen digits and switch to an exponent at 1E15. Day -693593 is 0001-01-01, and one day
  // earlier prints as a bare number. An array target converts element by element, turning the text
  // "2" into 2. Empty becomes 0, False or an empty text where Null raises.
  const struct {
    TVariant value;
    TVarType code;
    TOutcome expected;
  } cases[] = {
      // Texts to numbers: "." decimals, "$" hexadecimal, blanks around.
      {S("42"), varInteger, I(42)},
      {S("$FF"), varInteger, I(255)},
      {S(" 12 "), varInteger, I(12)},
      {S("1.5"), varInteger, I(2)},
      {S("2.5"), varInteger, I(2)},
      {S("1e3"), varInteger, I(1000)},
      {S("x"), varInteger, "Could not convert variant of type (UnicodeString) into type (Integer)"},
      {S("1,5"), varDouble, "Could not convert variant of type (UnicodeString) into type (Double)"},
      {S("inf"), varDouble, "Could not convert variant of type (UnicodeString) into type (Double)"},
      {S("12345678901234567890"), varDouble, D(12345678901234567890.0)},
      {S("12345678901234567890"), varUInt64, U64(12345678901234567890ull)},
      {S("18446744073709551615"), varUInt64, U64(18446744073709551615ull)},
      {S("18446744073709551616"), varUInt64, "Could not convert variant of type (UnicodeString) into type (UInt64)"},
      {S("NAN"), varUString, S("NAN")},
      {S("-INF"), varDouble, D(-std::numeric_limits<double>::infinity())},
      {Dt(-693594.0), varUString, S("-693594")},
      {Dt(-693593.0), varUString, S("0001-01-01")},
      {As("7"), varByte, By(7)},
      // Narrowing wraps; reals beyond 64 bits do not convert.
      {I(70000), varSmallint, Sm(4464)},
      {D(3e9), varInteger, I(-1294967296)},
      {D(1e20), varInteger, "Could not convert variant of type (Double) into type (Integer)"},
      {D(1e20), varInt64, "Could not convert variant of type (Double) into type (Int64)"},
      {U64(18446744073709551615ull), varInt64, I64(-1)},
      {U64(18446744073709551615ull), varDouble, D(18446744073709551615.0)},
      {C(15000), varInteger, I(2)},
      {C(25000), varInteger, I(2)},
      // Booleans.
      {T, varInteger, I(-1)},
      {T, varUString, S("True")},
      {F, varUString, S("False")},
      {T, varDouble, D(-1.0)},
      {I(0), varBoolean, F},
      {S("FaLsE"), varBoolean, F},
      {S("0.0"), varBoolean, F},
      {S("1"), varBoolean, T},
      {S("yes"), varBoolean, "Could not convert variant of type (UnicodeString) into type (Boolean)"},
      // Null and Empty.
      {N, varInteger, "Could not convert variant of type (Null) into type (Integer)"},
      {N, varUString, "Could not convert variant of type (Null) into type (UnicodeString)"},
      {N, varNull, N},
      {N, varVariant, N},
      {E, varInteger, I(0)},
      {E, varUString, S("")},
      {E, varBoolean, F},
      // Text forms of numbers.
      {D(1.1), varUString, S("1.1")},
      {D(1e20), varUString, S("1E20")},
      {D(1.5e-5), varUString, S("1.5E-5")},
      {D(0.0001), varUString, S("0.0001")},
      {D(123456789012345.0), varUString, S("123456789012345")},
      {D(1e15), varUString, S("1E15")},
      {D(-2.5), varUString, S("-2.5")},
      {D(1.0 / 3.0), varUString, S("0.333333333333333")},
      {D(100.0), varUString, S("100")},
      {Sg(1.1f), varUString, S("1.1")},
      {D(std::nan("")), varUString, S("NAN")},
      {C(123456789), varUString, S("12345.6789")},
      {C(15000), varUString, S("1.5")},
      {C(-1), varUString, S("-0.0001")},
      {U64(18446744073709551615ull), varUString, S("18446744073709551615")},
      {Dt(0.0), varUString, S("1899-12-30")},
      {Dt(2.5), varUString, S("1900-01-01 12:00:00")},
      {Dt(45000.25), varUString, S("2023-03-15 06:00:00")},
      {S("2023-03-15 06:00"), varDate, Dt(45000.25)},
      {S("2023-03-15"), varDate, Dt(45000.0)},
      {S("12:00"), varDate, Dt(0.5)},
      {S("2023-02-30"), varDate, "Could not convert variant of type (UnicodeString) into type (Date)"},
      {As("\xc3\xa9"), varUString, TVariant(u"\u00e9"_s)},
      {S("x"), varOleStr, Os("x")},
      // Objects convert to and from their address only.
      {TVariant::object(&object), varInt64, I64(qint64(address))},
      {TVariant::object(&object), varUString, "Could not convert variant of type (Object) into type (UnicodeString)"},
      {I64(qint64(address)), varObject, TVariant::objectAddress(address)},
      {I(0), varObject, TVariant::objectAddress(0)},
      {S("x"), varObject, "Could not convert variant of type (UnicodeString) into type (Object)"},
      {R, varInt64, I64(0x0000000100000003LL)},
      {R, varUString, "Could not convert variant of type (Range) into type (UnicodeString)"},
      // Arrays.
      {Arr({I(1), S("2")}), varArray | varInteger, TVariant::array(varInteger, {I(1), I(2)})},
      {Arr({I(1)}), varInteger, "Could not convert variant of type (Array Variant) into type (Integer)"},
      {I(1), varArray | varVariant, "Invalid variant type conversion"},
      {I(1), varDispatch, "Invalid variant type conversion"},
      {I(1), varRange, "Could not convert variant of type (Integer) into type (Range)"},
  };
  // The target is printed as its numeric type code, with the array flag already combined into it.
  for (const auto& c : cases)
    expectOutcome(outcomeOf([&] { return varAsType(c.value, c.code); }),
                  c.expected,
                  testing::PrintToString(c.value) + " as " + std::to_string(c.code));
}

TEST(VariantOpsTest, TextFormsOfNullAndEmpty)
{
  // varToStr turns Null into an empty text, while varToString below raises for the same value.
  // Callers have to choose between them by whether Null is acceptable.
  EXPECT_EQ(varToStr(N), QString());
  EXPECT_EQ(varToStr(E), QString());
  EXPECT_THROW(varToString(N), EVariantTypeCastError);
  // Leniency stops at Null and Empty: an array raises even when it has no elements.
  EXPECT_THROW(varToStr(Arr({})), EVariantTypeCastError);
}

// Unlike varAsType, this reader never raises in these rows; unreadable input gives 0.0, so a
// caller cannot tell it from a real zero.
TEST(VariantOpsTest, LenientNumberReading)
{
  // A comma works as the decimal sign and leading blanks are skipped, but a trailing blank spoils
  // the number. Bad input is not read up to the fault: "12.3.4" gives 0.0 and not 12.3. A plus
  // sign may lead the number but not the exponent, and 1e16 is read while 1e17 gives 0.0.
  const std::pair<const char*, double> cases[] = {
      {"  12.5", 12.5},
      {"1,5", 1.5},
      {"-3", -3.0},
      {"+2e2", 200.0},
      {"1e17", 0.0},
      {"1e16", 1e16},
      {"abc", 0.0},
      {"12 ", 0.0},
      {"", 0.0},
      {".5", 0.5},
      {"e5", 0.0},
      {"1e-20", 1e-20},
      {"0.1", 0.1},
      {"1e+5", 0.0},
      {"-", 0.0},
      {"12.3.4", 0.0},
  };
  // The comparison is exact, so "0.1" and "1e-20" must produce the very same doubles as the
  // literals.
  for (const auto& [text, value] : cases)
    EXPECT_EQ(lenientStrToFloat(QString::fromUtf8(text)), value) << text;
}

} // namespace
