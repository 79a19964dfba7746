// Script value cells and variable lists: declared-type conversion, object reads, events,
// lookup and growth.
#include "core/Object.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantErrors.h"
#include "scripter/ExVariables.h"
#include "scripter/HtRecordWrapper.h"
#include "scripter/ScriptClass.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Exercises the script value cell and the list that holds such cells. The cell tests write through
// SetValue or SetAsObject and mostly inspect FValue directly, so that they see what was stored and
// no read hook can step in. Further tests follow an object through a cell's life: as a plain
// address, after its object is freed, and as a record wrapper that the cell owns. The list tests
// cover the cells a TExVariables hands out, which run the shared event handlers only when they are
// named, and then lookup, start values and growth.
struct TCoercionCase {
  const char* name;
  // A variant type code, or-ed with varArray for an array; 0 declares no type, and the value is
  // then stored as it comes.
  qint32 dataType;
  TVariant value;
  TVariant stored;
};

TEST(ExVariableTest, WritingConvertsToTheDeclaredType)
{
  // Integers keep their low bits: 70000 - 65536 = 4464, 300 - 256 = 44, 5000000000 - 4294967296 =
  // 705032704. Currency holds four decimals, so 1.23456 becomes the scaled number 12346. An
  // extended cell and an integer array convert nothing: the text and the variant array are stored
  // unchanged.
  const TCoercionCase cases[] = {
      {"70000 into smallint wraps", varSmallint, TVariant(70000), TVariant::smallint(4464)},
      {"-1 into byte wraps", varByte, TVariant(-1), TVariant::byte(255)},
      {"300 into shortint", varShortInt, TVariant(300), TVariant::shortInt(44)},
      {"-1 into word", varWord, TVariant(-1), TVariant::word(65535)},
      {"3000000000 into cardinal", varLongWord, TVariant(qint64(3000000000)), TVariant(quint32(3000000000u))},
      {"5e9 into integer keeps the low 32 bits", varInteger, TVariant(qint64(5000000000)), TVariant(705032704)},
      {"text into integer", varInteger, TVariant("42"), TVariant(42)},
      {"2.5 into integer rounds to even", varInteger, TVariant(2.5), TVariant(2)},
      {"1.1 into single", varSingle, TVariant(1.1), TVariant(1.10000002384185791015625)},
      {"integer into double", varDouble, TVariant(3), TVariant(3.0)},
      {"text into currency", varCurrency, TVariant("1.23456"), TVariant::currencyScaled(12346)},
      {"number into date", varDate, TVariant(2), TVariant::date(2.0)},
      {"Null into string", varUString, TVariant::null(), TVariant(QString())},
      {"Empty into string", varUString, TVariant(), TVariant(QString())},
      {"Null into widestring", varOleStr, TVariant::null(), TVariant::oleStr(QString())},
      {"Null into ansistring", varString, TVariant::null(), TVariant::ansiString(QByteArray())},
      {"number into string", varUString, TVariant(1.5), TVariant("1.5")},
      {"text into ansistring", varString, TVariant(u"\u00e9"_s), TVariant::ansiString("\xc3\xa9")},
      {"non-zero into boolean", varBoolean, TVariant(7), TVariant(true)},
      {"'false' into boolean", varBoolean, TVariant("FALSE"), TVariant(false)},
      {"uint64 into int64 keeps the bits", varInt64, TVariant(quint64(0xFFFFFFFFFFFFFFFFull)), TVariant(qint64(-1))},
      {"Null into untyped", 0, TVariant::null(), TVariant::null()},
      {"Null into variant", varVariant, TVariant::null(), TVariant::null()},
      {"text into extended", varExtended, TVariant("x"), TVariant("x")},
      {"object into untyped", 0, TVariant::objectAddress(0), TVariant::objectAddress(0)},
      {"array into integer array",
       varArray | varInteger,
       TVariant::array(varVariant, {TVariant(1)}),
       TVariant::array(varVariant, {TVariant(1)})},
  };
  for (const TCoercionCase& c : cases) {
    TExVariable variable(u"v"_s, c.dataType);
    variable.SetValue(c.value);
    EXPECT_EQ(variable.FValue, c.stored) << c.name;
  }
}

// The conversion has to finish before the cell is touched, so a write that raises leaves the
// earlier value readable.
TEST(ExVariableTest, AFailedConversionKeepsTheOldValue)
{
  const struct {
    qint32 dataType;
    TVariant value;
    const char* message;
  } cases[] = {
      {varInteger, TVariant("abc"), "Could not convert variant of type (UnicodeString) into type (Integer)"},
      {varInteger, TVariant::null(), "Could not convert variant of type (Null) into type (Integer)"},
      {varDouble, TVariant::array(varVariant), "Could not convert variant of type (Array Variant) into type (Double)"},
      {varBoolean, TVariant("yes"), "Could not convert variant of type (UnicodeString) into type (Boolean)"},
  };
  for (const auto& c : cases) {
    TExVariable variable(u"v"_s, c.dataType);
    variable.SetValue(TVariant(1));
    // Taken after the first write because 1 has already been converted by then, to 1.0 in the
    // double cell for instance; comparing with a literal 1 would test something else.
    const TVariant before = variable.FValue;
    try {
      variable.SetValue(c.value);
      // Reached only when no error was raised. It records the failure without leaving the test, so
      // the old value is still compared and the remaining rows run.
      ADD_FAILURE() << c.message;
    } catch (const EVariantTypeCastError& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(variable.FValue, before) << c.message;
  }
}

// A cell's object read tells three cases apart: nothing stored, a value that is no live object,
// and a live object. The name in the null message is that of the cell.
TEST(ExVariableTest, ObjectReads)
{
  // Held by a smart pointer so that the object can be destroyed halfway through, while the cell
  // still stores its address.
  auto object = std::make_unique<TScriptClass>(u"Probe"_s);
  TExVariable variable(u"Sender"_s);
  const auto messageOf = [&](const TVariant& value) -> QString {
    // Set directly to bypass SetValue, so the read meets exactly the kind of value given.
    variable.FValue = value;
    try {
      variable.GetAsObject();
      return u"ok"_s;
    } catch (const EHtScriptException& e) {
      return e.message();
    }
  };
  EXPECT_EQ(messageOf(TVariant()), u"Object Sender is null"_s);
  EXPECT_EQ(messageOf(TVariant::null()), u"Object Sender is null"_s);
  EXPECT_EQ(messageOf(TVariant(0)), u"Object Sender is null"_s);
  EXPECT_EQ(messageOf(TVariant::object(nullptr)), u"Object Sender is null"_s);
  EXPECT_EQ(messageOf(TVariant(QString())), u"Object Sender is null"_s);
  EXPECT_EQ(messageOf(TVariant("x")), u"Object instance expected"_s);
  EXPECT_EQ(messageOf(TVariant(1.5)), u"Object instance expected"_s);
  // A non-zero integer is treated as a possible address and refused here because no live object is
  // there; 0 counts as null instead.
  EXPECT_EQ(messageOf(TVariant(12345)), u"Object instance expected"_s);
  EXPECT_EQ(messageOf(VarFromObject(object.get())), u"ok"_s);
  // An address kept as a plain integer is accepted when a live object is there. The cast to
  // TObject comes first because the address of the base part is the one to look up.
  EXPECT_EQ(messageOf(TVariant(qint64(reinterpret_cast<quintptr>(static_cast<TObject*>(object.get()))))), u"ok"_s);

  variable.SetAsObject(object.get());
  EXPECT_TRUE(variable.IsObject());
  EXPECT_EQ(variable.GetAsObject(), object.get());
  object.reset();
  EXPECT_EQ(messageOf(variable.FValue), u"Object instance expected"_s); // freed meanwhile
}

// An object can be written to a cell declared as an object or as a 64-bit integer. The second
// keeps its integer type and stores the address, from which GetAsObject still finds the object.
TEST(ExVariableTest, ObjectIntoTypedCells)
{
  TScriptClass object(u"Probe"_s);
  TExVariable objectCell(u"o"_s, varObject);
  objectCell.SetAsObject(&object);
  EXPECT_TRUE(objectCell.IsObject());
  TExVariable pointerCell(u"p"_s, varInt64);
  pointerCell.SetAsObject(&object);
  EXPECT_EQ(pointerCell.FValue.type(), varInt64);
  EXPECT_EQ(pointerCell.GetAsObject(), &object);
}

TEST(ExVariableTest, RecordWrappersAreOwnedUntilTheNextWrite)
{
  // The count covers the live objects of the whole process, so the test compares against a
  // starting figure and not against zero.
  const qsizetype before = TObject::liveObjectCount();
  {
    TExVariable variable(u"r"_s);
    auto* record = new THtRecordWrapper(u"TPoint"_s, QByteArray(8, '\0'));
    variable.SetAsObject(record);
    EXPECT_TRUE(variable.IsRecord);
    // Freeing the old value before noticing that the new one is the same pointer would leave the
    // cell with a dangling wrapper.
    variable.SetAsObject(record); // stored again: still owned, not freed
    EXPECT_TRUE(variable.IsRecord);
    EXPECT_EQ(variable.GetAsObject(), record);
    variable.SetValue(TVariant(1)); // frees the wrapper
    EXPECT_FALSE(variable.IsRecord);
    EXPECT_EQ(TObject::liveObjectCount(), before); // the wrapper is gone (cells are never listed)
    variable.SetAsObject(new THtRecordWrapper(u"TPoint"_s, {}));
  } // destruction frees the second one
  EXPECT_EQ(TObject::liveObjectCount(), before);

  // Ownership is for record wrappers only. This object lives on the stack, so a cell that took it
  // over and deleted it would corrupt memory.
  TScriptClass plain(u"NotARecord"_s);
  TExVariable variable(u"v"_s);
  variable.SetAsObject(&plain);
  EXPECT_FALSE(variable.IsRecord);
}

TEST(ExVariableTest, EventsRunForNamedCellsOnly)
{
  TExVariableEvents events;
  TExVariables list(&events);
  TExVariable* named = list.AddVariable(u"x"_s);
  TExVariable* local = list.AddLocalVariable(u"y"_s, varInteger);
  // Built as a temporary by the third argument. Linking it to the same events must still not make
  // its reads and writes run them.
  TExVariable temp(u"t"_s, 0, true);
  temp.LinkEvents(&events);

  // Handlers installed after the cells were made still run for them.
  int gets = 0;
  int sets = 0;
  // The read handler runs before the value is returned, so what it puts in FValue is what GetValue
  // gives. It writes the field directly, as SetValue would run the write handler and upset the
  // count.
  events.OnGetVar = [&](TExVariable& v) {
    ++gets;
    v.FValue = TVariant(99);
  };
  events.OnSetVar = [&](TExVariable&) { ++sets; };

  EXPECT_EQ(named->GetValue(), TVariant(99));
  named->SetValue(TVariant(1));
  // Runs the write handler without storing a value, which makes the second of the two counted
  // writes.
  named->NotifySet();
  named->SetNull(); // no event
  EXPECT_TRUE(named->FValue.isNull());
  EXPECT_EQ(gets, 1);
  EXPECT_EQ(sets, 2);

  local->SetValue(TVariant(5));
  EXPECT_EQ(local->GetValue(), TVariant(5));
  temp.SetValue(TVariant(5));
  EXPECT_EQ(temp.GetValue(), TVariant(5));
  EXPECT_EQ(gets, 1);
  EXPECT_EQ(sets, 2);
}

// The type name comes from the declaration and not from a stored value. An object cell gives the
// name of its class once one is set, and an array puts "array of" before its element type.
TEST(ExVariableTest, DataTypeAsString)
{
  TScriptClass buttonClass(u"TButton"_s);
  TExVariable object(u"b"_s, varObject);
  EXPECT_EQ(object.DataTypeAsString(), u"Object"_s);
  object.SetDataClass(&buttonClass);
  EXPECT_EQ(object.DataTypeAsString(), u"TButton"_s);
  EXPECT_EQ(TExVariable(u"a"_s, varArray | varInteger).DataTypeAsString(), u"array of Integer"_s);
  EXPECT_EQ(TExVariable(u"s"_s, varShortInt).DataTypeAsString(), u"ShotInt"_s);
}

TEST(ExVariablesTest, LookupIgnoresCaseAndFindsTheFirst)
{
  TExVariables list;
  TExVariable* count = list.AddLocalVariable(u"count"_s, varInteger);
  // Adding a local does not look for an existing name, so two cells called count coexist and a
  // lookup gives the earlier one.
  TExVariable* twin = list.AddLocalVariable(u"count"_s, varInteger);
  EXPECT_NE(count, twin);
  EXPECT_EQ(list.GetVariable(u"Count"_s, false), count);
  // The second argument asks for the variable to be added when it is missing. Here it exists in
  // another letter case, so the count stays at 2.
  EXPECT_EQ(list.GetVariable(u"COUNT"_s, true), count);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetVariable(u"Straße"_s, false), nullptr);

  TExVariable* added = list.GetVariable(u"Straße"_s, true);
  EXPECT_EQ(added->Name, u"Straße"_s); // declared letter case kept
  EXPECT_TRUE(added->FValue.isEmpty());
  EXPECT_EQ(list.GetVariable(u"STRASSE"_s, false), nullptr); // case folding, not transliteration
  EXPECT_EQ(list.GetVariable(u"straße"_s, false), added);
  TExVariable* upper = list.GetVariable(u"ÄRGER"_s, true);
  EXPECT_EQ(list.GetVariable(u"ärger"_s, false), upper);
}

// Only the two string types varUString and varString start as text, each in its own kind. The
// others tried, varOleStr among them, start Empty.
TEST(ExVariablesTest, LocalsStartEmptyOrAsEmptyText)
{
  TExVariables list;
  EXPECT_EQ(list.AddLocalVariable(u"s"_s, varUString)->FValue, TVariant(QString()));
  EXPECT_EQ(list.AddLocalVariable(u"a"_s, varString)->FValue, TVariant::ansiString(QByteArray()));
  EXPECT_TRUE(list.AddLocalVariable(u"i"_s, varInteger)->FValue.isEmpty());
  EXPECT_TRUE(list.AddLocalVariable(u"w"_s, varOleStr)->FValue.isEmpty());
}

TEST(ExVariablesTest, GrowthAndBounds)
{
  TExVariables list;
  EXPECT_EQ(list.Capacity(), 0);
  // Capacity after each addition. It grows only when full, by 4 or by half of itself if that is
  // more: 0, 4, 8, 12, then 12 + 6 = 18 and 18 + 9 = 27. The steps therefore fall on variables 1,
  // 5, 9, 13 and 19.
  const qsizetype expected[] = {4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 18, 18, 18, 18, 18, 18, 27};
  for (qsizetype i = 0; i < qsizetype(std::size(expected)); ++i) {
    list.AddVariable(u"v"_s + QString::number(i));
    EXPECT_EQ(list.Capacity(), expected[i]) << "after variable " << i + 1;
  }
  EXPECT_EQ(list.GetVar(0)->Name, u"v0"_s);
  try {
    // Valid indexes run from 0 to Count() - 1, so the count itself is the first one refused.
    list.GetVar(list.Count());
    ADD_FAILURE();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.message(), u"Variable index out of bound"_s);
  }
  EXPECT_THROW(list.GetVar(-1), ERangeError);
}

} // namespace
