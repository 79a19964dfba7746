// Registration of described classes and member dispatch, through the test classes of
// TestWidget.h: constructors and overloads, the by-name handler first, the cached binding
// across classes, writes in their order, members of simple values, Free, events.
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/scripter/TestWidget.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An engine with the test classes and the simple values' helpers registered on it.
std::unique_ptr<THtScriptParser> engineWith(const QString& text)
{
  auto engine = std::make_unique<THtScriptParser>(text);
  // The returned class is kept because the two calls below add to what ScriptClassInfo already
  // described.
  TScriptClass* widget = engine->RegisterClass(TWidget::ScriptClassInfo());
  // TKeyEvent is not in this list, and the UnsupportedEventType case depends on that.
  widget->DeclareEventTypes({u"TPingEvent"_s});
  // Count is read and written through the two accessor thunks, and a write leaves "Count__set" in
  // the widget's log. Its declared type makes writes convert: '7' is stored as 7, and adding 1.0
  // then gives the integer 8.
  widget->RegisterProperty(u"Count"_s,
                           u"integer"_s,
                           &classbuilder::methodThunk<&TWidget::CountGet>,
                           &classbuilder::methodThunk<&TWidget::CountSet>);
  engine->RegisterClass(TSubWidget::ScriptClassInfo());
  engine->RegisterClass(TGadget::ScriptClassInfo());
  // These are the simple types whose members the scripts use, as in i.tostring. Boolean is not
  // among them, and the MemberOfABoolean case expects an error for a member of True.
  for (const QString& helper : {u"string"_s, u"integer"_s, u"double"_s, u"single"_s})
    engine->RegisterHelperClass(helper, nullptr);
  return engine;
}

// Returns the engine after the run so that its variables can still be read. If Run throws, the
// exception passes through to the caller and the engine is destroyed on the way, which is what
// errorOf builds on.
std::unique_ptr<THtScriptParser> ran(const QString& text)
{
  auto engine = engineWith(text);
  engine->Run();
  return engine;
}

// The script error's message up to " at line".
std::string errorOf(const QString& text)
{
  try {
    ran(text);
  } catch (const Exception& e) {
    // Cutting the position off keeps the expected texts independent of where in the script the
    // error arose. A message without " at line" comes back whole, because section returns the
    // entire string when the separator does not occur.
    return e.message().section(u" at line"_s, 0, 0).toStdString();
  }
  // No expected message equals this text, so a script that unexpectedly runs to its end shows up
  // as a mismatch.
  return "<no error>";
}

// One row of the value table. The name becomes part of the test's name, so it must be unique in
// its table and consist of letters, digits or underscores, as GoogleTest requires.
struct TValueCase {
  const char* name;
  const char16_t* script; // sets r
  TVariant expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the row type. Without it a failure would print the row as raw bytes.
void PrintTo(const TValueCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.script, row.expected);
}

class Values : public testing::TestWithParam<TValueCase> {};

TEST_P(Values, GiveR)
{
  const auto engine = ran(QString::fromUtf16(GetParam().script));
  // The script is added to the failure output because the compared expressions alone do not show
  // which text was run.
  EXPECT_EQ(engine->GetVar(u"r"_s), GetParam().expected) << QString::fromUtf16(GetParam().script).toStdString();
}

// Many rows pack several results into one value. Swap turns 1 and 2 into 2 * 10 + 1 = 21; the set
// [0, 2] is 1 + 4 = 5; two Bump calls give 4 each, so 4 * 10 + 4 = 44 shows that the temporary
// starts afresh. The substring row joins 'ell', 'lo' and 'Hello': positions count from 0, a
// negative start is taken as 0 and an excessive length is cut. In StringCharsUpperAndLength, a[2]
// is 'c' but s[2] is 'b', since arrays count from 0 and string indexes from 1.
INSTANTIATE_TEST_SUITE_P(
    Dispatch,
    Values,
    testing::Values(
        // Constructor overloads by count; methods by count and type; defaults.
        TValueCase{"ConstructorWithTwoArguments",
                   u"var w: TWidget; begin w := TWidget.Create('a', 4); r := w.Caption + w.Count.tostring; end",
                   u"a4"},
        TValueCase{
            "ConstructorWithOneArgument", u"var w: TWidget; begin w := TWidget.Create('b'); r := w.Caption; end", u"b"},
        TValueCase{"AddOverloadForAnInteger",
                   u"var w: TWidget; begin w := TWidget.Create; r := w.Add(1); end",
                   TVariant(qint32(2))},
        TValueCase{"AddOverloadForAString", u"var w: TWidget; begin w := TWidget.Create; r := w.Add('x'); end", u"x!"},
        TValueCase{"SumOfTwoArguments",
                   u"var w: TWidget; begin w := TWidget.Create; r := w.Sum(1, 2); end",
                   TVariant(qint32(127))},
        TValueCase{"SumOfThreeArguments",
                   u"var w: TWidget; begin w := TWidget.Create; r := w.Sum(1, 2, 3); end",
                   TVariant(qint32(123))},
        // No overload declares the arguments' kinds: the one taking that many is called with
        // the values converted.
        TValueCase{"UndeclaredKindConvertsForTheOverloadOfThatCount",
                   u"var w: TWidget; begin w := TWidget.Create; r := w.Scale(5); end",
                   TVariant(10.0)},
        // A property typed by an enumeration takes an ordinal or one of its values, whether
        // the enumeration came after the property (TWidgetKind) or never (TColor).
        TValueCase{"AnUnregisteredEnumerationTakesAnOrdinal",
                   u"var w: TWidget; begin w := TWidget.Create; w.Shade := 3; r := w.Shade; end",
                   TVariant(qint32(3))},
        TValueCase{"ALaterEnumerationTakesItsValue",
                   u"var w: TWidget; begin w := TWidget.Create; w.Kind := wkFancy; r := w.Kind; end",
                   TVariant(qint32(1))},
        TValueCase{"PropertyWritesConvert",
                   u"var w: TWidget; begin w := TWidget.Create; w.Count := '7'; w.Count += 1.0; r := w.Count; end",
                   TVariant(qint32(8))},
        // Var parameters write back; one left out works on a temporary of its default.
        TValueCase{"VarParametersWriteBack",
                   u"var w: TWidget; a, b: integer; begin w := TWidget.Create; a := 1; b := 2; w.Swap(a, b); r := a * "
                   u"10 + b; end",
                   TVariant(qint32(21))},
        TValueCase{"LeftOutVarParameterWorksOnATemporary",
                   u"var w: TWidget; begin w := TWidget.Create; r := w.Bump() * 10 + w.Bump(); end",
                   TVariant(qint32(44))},
        // Objects in and out; a set passed as an array gives its mask.
        TValueCase{"ObjectsInAndOut",
                   u"var w, v: TWidget; begin w := TWidget.Create('a'); v := TWidget.Create('b'); r := w.Join(v) + "
                   u"w.Join(0); end",
                   u"a+ba+nil"},
        TValueCase{"ObjectResultsChain",
                   u"var w: TWidget; begin w := TWidget.Create('s'); r := w.Self.Self.Caption; end",
                   u"s"},
        TValueCase{"SetArgumentGivesItsMask",
                   u"var w: TWidget; begin w := TWidget.Create; r := w.Mask([0, 2]); end",
                   TVariant(qint32(5))},
        TValueCase{"SetPropertyGivesItsMask",
                   u"var w: TWidget; begin w := TWidget.Create; w.Flags := [0, 2]; r := w.Flags; end",
                   TVariant(qint32(5))},
        // A variant property or field keeps an array as it is.
        TValueCase{"VariantMembersKeepArrays",
                   u"var w: TWidget; a, b: variant; begin w := TWidget.Create; w.Data := [1, 2]; w.Note := [3]; "
                   u"a := w.Data; b := w.Note; r := a[1] * 10 + b[0]; end",
                   TVariant(qint32(23))},
        // A class-typed property ignores an object of another class.
        TValueCase{"ClassPropertyIgnoresAnotherClass",
                   u"var w, v: TWidget; begin w := TWidget.Create; v := TWidget.Create('v'); w.Buddy := v; "
                   u"w.Buddy := TGadget.Create; r := w.Buddy.Caption; end",
                   u"v"},
        // A record result: its fields by name; an unknown name leaves the record; copies stay.
        TValueCase{"RecordResultFieldsByNameAndCopies",
                   u"var w: TWidget; p, q: variant; begin w := TWidget.Create('n'); p := w.Bounds; q := p; p := 0; "
                   u"r := q.X * 10 + q.Nope.Y; end",
                   TVariant(qint32(12))},
        TValueCase{
            "RecordResultField", u"var w: TWidget; begin w := TWidget.Create('n'); r := w.Bounds.Name; end", u"n"},
        // A record leaves a script function as its result.
        TValueCase{"RecordLeavesAScriptFunction",
                   u"var w: TWidget; q: variant; function F: variant; begin Result := w.Bounds; end; "
                   u"begin w := TWidget.Create('n'); q := F(); r := q.Name + F().Name; end",
                   u"nn"},
        // The subclass hides the parent's Sum overloads; it uses the parent's handler.
        TValueCase{"SubclassHidesTheParentsOverloads",
                   u"var w: TSubWidget; begin w := TSubWidget.Create; r := w.Sum(4); end",
                   TVariant(qint32(-4))},
        TValueCase{"SubclassUsesTheParentsHandler",
                   u"var w: TSubWidget; begin w := TSubWidget.Create; r := w.Shout('hi') + w.Add('y'); end",
                   u"HIy!"},
        // Handler first, any case; names it does not know fall through; class-level use.
        TValueCase{"HandlerFirstInAnyCase",
                   u"var w: TWidget; begin w := TWidget.Create; w.TITLE := 'x'; r := w.title + w.Caption; end",
                   u"x"},
        TValueCase{"HandlerAtClassLevel", u"r := TWidget.Version;", TVariant(qint32(7))},
        // Default indexed property, published and field members, compound writes.
        TValueCase{"DefaultIndexedProperty",
                   u"var w: TWidget; begin w := TWidget.Create; w[1] := 'uno'; r := w[1] + w.Items(2); end",
                   u"unotwo"},
        TValueCase{"CompoundWritesOfFieldAndProperty",
                   u"var w: TWidget; begin w := TWidget.Create; w.Tag := 5; w.Tag += 2; w.Count += 3; r := w.Tag * 10 "
                   u"+ w.Count; end",
                   TVariant(qint32(73))},
        // Members of simple values.
        TValueCase{
            "IntegerMembers", u"var i: integer; begin i := 5; r := i.tostring + i.unknownmember.tostring; end", u"55"},
        TValueCase{
            "StringSubstring",
            u"var s: string; begin s := 'Hello'; r := s.substring(1, 3) + s.substring(3) + s.substring(-2, 99); end",
            u"elllo"
            u"Hello"},
        TValueCase{"StringSubstringOutOfRangeAndUnknownMember",
                   u"var s: string; begin s := 'Hello'; r := s.substring(9, 2) + s.substring(1, -1) + s.unknown; end",
                   u"Hello"},
        TValueCase{"StringCharsUpperAndLength",
                   u"var s: string; a: variant; begin s := 'abc'; a := s.tochararray; r := a[2] + s[2] + s.toupper + "
                   u"s.length.tostring; end",
                   u"cbABC3"},
        TValueCase{
            "DoubleToIntegerTruncates", u"var d: double; begin d := -3.7; r := d.tointeger; end", TVariant(qint64(-3))},
        TValueCase{"StringTrim", u"var s: string; begin s := ' a '; r := s.trim; end", u"a"},
        // Free sets the variable to Null; free on nothing does nothing.
        TValueCase{"FreeSetsNull",
                   u"var w: TWidget; o: TObject; begin w := TWidget.Create; w.Free; o := 0; o.Free; r := w; end",
                   TVariant::null()},
        TValueCase{"FreeAndNilTwice",
                   u"var w: TWidget; begin w := TWidget.Create; FreeAndNil(w); FreeAndNil(w); r := w; end",
                   TVariant::null()},
        // The engine as scripts see it.
        TValueCase{"ThePublishedEngine",
                   u"scripter.SetVar('q', 3); r := scripter.GetVar('q') + scripter.Evaluate('q * 2');",
                   TVariant(qint32(9))},
        // "is" follows the described ancestry.
        TValueCase{"IsFollowsTheAncestry",
                   u"var w: TWidget; begin w := TSubWidget.Create; r := (w is TWidget) and (w is TSubWidget) and not "
                   u"(w is TGadget); end",
                   true}),
    test_rows::TNameFrom<&TValueCase::name>());

// The log on the widget tells which route a write took: Title goes to the by-name handler, Count
// to its setter, Caption to the published property and w[0] to the indexed property.
TEST(MemberDispatchTest, WritesTakeTheirOrder)
{
  const auto engine = ran(u"var w: TWidget;"
                          u"begin w := TWidget.Create; "
                          u"w.Title := 'a'; w.Count := 1; w.Caption := 'b'; w[0] := 'c'; w.Tag := 2; end"_s);
  // The cast gives null when w holds no TWidget, and the assertion then ends the test before the
  // pointer is used.
  auto* widget = dynamic_cast<TWidget*>(engine->GetObj(u"w"_s));
  ASSERT_NE(widget, nullptr);
  // The script makes five writes but the log has four entries, because the write to the field Tag
  // adds none. A new log entry in TWidget for any of these members would change this list.
  EXPECT_EQ(widget->fLog, QStringList({u"handler"_s, u"Count__set"_s, u"published"_s, u"indexed"_s}));
  // The log shows only the route, so the stored values are checked as well.
  EXPECT_EQ(widget->fTitle, u"a"_s);
  EXPECT_EQ(widget->fItems[0], u"c"_s);
  EXPECT_EQ(widget->Tag, 2);
}

// One expression, the Caption read inside the loop, meets a widget, a gadget and a widget again. A
// binding remembered from the first pass must not be applied to the gadget, nor the gadget's to
// the last widget.
TEST(MemberDispatchTest, TheHandlerIsAskedOnEveryRunAndBindingsFollowTheClass)
{
  // The counter is static and goes on counting across tests in the same process, so only the
  // difference from this starting value means anything.
  const qint32 before = TWidget::HandlerCalls;
  const auto engine = ran(u"var o: array of variant; i: integer; s: string;"
                          u"begin o := [TWidget.Create('w'), TGadget.Create, TWidget.Create('v')]; s := ''; "
                          u"for i := 0 to 2 do s := s + TObject(o[i]).Caption + ','; end"_s);
  // Each pass appends a comma, hence the one at the end. The texts also show the order in which
  // the objects were visited.
  EXPECT_EQ(engine->GetVar(u"s"_s), TVariant(u"w,gadget,v,"_s));
  // Twice for the constructors through the class name, twice for the widgets' captions: the
  // gadget's class has no handler.
  EXPECT_EQ(TWidget::HandlerCalls - before, 4);
}

// One row of the error table. The message is the complete expected text up to the position, not
// just a beginning, so rewording an engine message means changing the row too.
struct TErrorCase {
  const char* name;
  const char16_t* script;
  const char* message;
};

void PrintTo(const TErrorCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.script, row.message);
}

class Errors : public testing::TestWithParam<TErrorCase> {};

TEST_P(Errors, Raise)
{
  // errorOf returns a std::string, so this compares the characters and not the pointers.
  EXPECT_EQ(errorOf(QString::fromUtf16(GetParam().script)), GetParam().message);
}

// The rows keep similar failures apart. Sum(1, 2) on a TSubWidget is reported as not found
// although the parent has such an overload, while Items(1, 2) finds its member and fails on the
// count. The index rows sit just past the end: s[4] for a text of three characters counted from 1,
// a[1] for an array of one element counted from 0. The value 1e200 is far above the Int64 limit of
// about 9.2e18, so the conversion must raise and not wrap. In FreeOfARoutine the final call of P
// is not reached.
INSTANTIATE_TEST_SUITE_P(
    Dispatch,
    Errors,
    testing::Values(
        TErrorCase{"UnknownMethod",
                   u"var w: TWidget; begin w := TWidget.Create; w.Nothing; end",
                   "Method Nothing not found in class TWidget"},
        TErrorCase{"ParentOverloadHiddenBySubclass",
                   u"var w: TSubWidget; begin w := TSubWidget.Create; w.Sum(1, 2); end",
                   "Method Sum not found in class TSubWidget"},
        TErrorCase{"DestroyOnTheClass", u"TWidget.Destroy;", "Method Destroy not found in class TWidget"},
        TErrorCase{"UnknownProperty",
                   u"var w: TWidget; begin w := TWidget.Create; w.Nothing := 1; end",
                   "Property 'Nothing' not found or is read-only"},
        TErrorCase{"MemberOfABoolean",
                   u"var a: variant; begin a := True; a.Caption; end",
                   "Object instance expected. Method: Caption"},
        TErrorCase{"ObjectOfAnotherClass",
                   u"var w: TWidget; g: TGadget; begin w := TWidget.Create; g := TGadget.Create; w.Join(g); end",
                   "Cannot cast TGadget to TWidget when calling function Join(other: TWidget): string"},
        TErrorCase{"FreeOfAnObjectThatCannotBeFreed",
                   u"var g: TGadget; begin g := TGadget.Create; g.Free; end",
                   "Object TGadget cannot be freed"},
        TErrorCase{"FreeAndNilOfAnObjectThatCannotBeFreed",
                   u"var g: TGadget; begin g := TGadget.Create; FreeAndNil(g); end",
                   "Object TGadget cannot be freed"},
        TErrorCase{"IndexedPropertyArgumentCount",
                   u"var w: TWidget; begin w := TWidget.Create; w.Items(1, 2); end",
                   "Parameter count mismatch for function Items"},
        TErrorCase{"EventSetToAText",
                   u"var w: TWidget; begin w := TWidget.Create; w.OnClick := 'x'; end",
                   "Object instance expected"},
        TErrorCase{"FreeAndNilOfTheEngine", u"FreeAndNil(scripter);", "Object THtScriptParser cannot be freed"},
        // Routines belong to their engine: a script holding one may not free it.
        TErrorCase{"FreeOfARoutine",
                   u"procedure P; begin end; var x: variant; begin x := @P; x.Free; P; end",
                   "Object TScriptFunc cannot be freed"},
        TErrorCase{"FreeAndNilOfARoutineReadFromAnEvent",
                   u"procedure P; begin end; var w: TWidget; x: variant; begin w := TWidget.Create; w.OnClick := @P; "
                   u"x := w.OnClick; FreeAndNil(x); end",
                   "Object TScriptFunc cannot be freed"},
        TErrorCase{"EngineMethodNotPublished",
                   u"scripter.AddClass('x');",
                   "Method AddClass not found in class THtScriptParser"},
        // A class-typed property still takes only objects.
        TErrorCase{"AnOrdinalIntoAClassTypedProperty",
                   u"var w: TWidget; begin w := TWidget.Create; w.Buddy := 3; end",
                   "Object instance expected"},
        // A type neither the engine nor the class declared.
        TErrorCase{"UnsupportedEventType",
                   u"procedure P; begin end; var w: TWidget; begin w := TWidget.Create; w.OnKey := @P; end",
                   "Event type TKeyEvent is not supported"},
        TErrorCase{
            "StringIndexOutOfRange", u"var s: string; begin s := 'abc'; s := s[4]; end", "String index out of range"},
        TErrorCase{"ArrayIndexOutOfRange",
                   u"var a: array of integer; begin a := [1]; r := a[1]; end",
                   "Array index out of range"},
        TErrorCase{"StringToIntegerFails",
                   u"var s: string; begin s := 'x'; s.tointeger; end",
                   "Could not convert variant of type (UnicodeString) into type (Integer)"},
        TErrorCase{"HugeDoubleToIntegerFails",
                   u"var d: double; begin d := 1e200; r := d.tointeger; end",
                   "Could not convert variant of type (Double) into type (Int64)"},
        TErrorCase{"UnknownSetProperty",
                   u"var w: TWidget; begin w := TWidget.Create; w.Flags2 := [0, 2]; end",
                   "Property 'Flags2' not found or is read-only"}),
    test_rows::TNameFrom<&TErrorCase::name>());

TEST(MemberDispatchTest, ThePublishedEngineAndNilObjects)
{
  // The table covers FreeAndNil for the engine; this is the same refusal through the Free member.
  EXPECT_EQ(errorOf(u"scripter.Free;"_s), "Object THtScriptParser cannot be freed");
  auto engine = engineWith(u"w.Caption;"_s);
  // The script does not declare w, so the variable has to be set before Run. It holds an object
  // value without an object, and reading a member of it must raise a script error.
  engine->SetVar(u"w"_s, VarFromObject(nullptr));
  // EXPECT_THROW checks only the type of the exception. The inner handler looks at the message and
  // throws again, since the macro would otherwise see no exception and fail.
  EXPECT_THROW(
      try { engine->Run(); } catch (const EHtScriptException& e) {
        // Unlike errorOf, this comparison includes the line number, so the position is part of
        // what is checked.
        EXPECT_TRUE(e.message().startsWith(u"Object is nul at line 1"_s)) << e.message().toStdString();
        throw;
      },
      EHtScriptException);
}

// A script's raise must arrive in C++ as the registered exception class, so that a host can catch
// it by type and not just as a general script error.
TEST(MemberDispatchTest, ARaisedExceptionKeepsItsClass)
{
  auto engine = engineWith(u"raise ETestError.Create('bad');"_s);
  // engineWith does not register this class, so the test does it before the run that raises it.
  engine->RegisterClass(ETestError::ScriptClassInfo());
  try {
    engine->Run();
    FAIL() << "no error";
  } catch (const ETestError& e) {
    // The message is compared whole: no position has been appended to the text the script gave.
    EXPECT_EQ(e.message(), u"bad"_s);
  }
}

TEST(MemberDispatchTest, EventsBindClearAndDieWithTheirEngine)
{
  // The widget is declared outside the inner block so that it outlives the engine, and its events
  // can still be examined and called after the engine is gone.
  TWidget widget(u"host"_s);
  bool canClose = true;
  {
    // The main block only sets clicks to 0. Binding and unbinding sit in procedures of their own,
    // so the test can run them one at a time with RunFunction and call the events from C++ in
    // between.
    auto engine = engineWith(u"var clicks: integer;"
                             u"procedure Click(Sender: TObject); begin clicks := clicks + 1; end; "
                             u"procedure Ask(Sender: TObject; var CanClose: boolean); begin CanClose := false; end; "
                             u"procedure Down(Sender: TObject; Button, Shift, X, Y: integer); "
                             u"begin clicks := clicks + Button * 1000 + Shift * 100 + X * 10 + Y; end; "
                             u"procedure Bare; begin clicks := clicks + 1; end; "
                             u"procedure BindMouse; begin w.OnMouseDown := @Down; w.OnClick := @Bare; end; "
                             u"procedure Bind; begin w.OnClick := @Click; w.OnCloseQuery := @Ask; end; "
                             u"procedure Unbind; begin w.OnClick := 0; end; "
                             u"procedure UnbindUnknown; begin w.OnClick := @NoSuchRoutine; end; "
                             u"begin clicks := 0; end"_s);
    // The script uses w without declaring it, so the widget has to be supplied under that name
    // before any of the procedures touches it.
    engine->SetObj(u"w"_s, &widget, u"TWidget"_s);
    // This run gives clicks its starting value of 0, from which the sums below are counted.
    engine->Run();
    engine->RunFunction(u"Bind"_s, {});
    widget.OnClick(&widget);
    widget.OnClick(&widget);
    // CanClose is a var parameter, so the false that Ask assigns has to travel back into this C++
    // variable.
    widget.OnCloseQuery(&widget, canClose);
    EXPECT_EQ(engine->GetVar(u"clicks"_s), TVariant(qint32(2)));
    EXPECT_FALSE(canClose);
    // A right press with ctrl held; a handler without parameters still runs.
    engine->RunFunction(u"BindMouse"_s, {});
    // Down adds Button * 1000 + Shift * 100 + X * 10 + Y. The right button arrives as 1 and ctrl
    // as 4, so the call adds 1000 + 400 + 30 + 4 = 1434.
    widget.OnMouseDown(&widget, TMouseButton::mbRight, ssCtrl, 3, 4);
    // Binding Bare replaced Click on this event, so the call adds 1 and not 2. Together with the
    // two earlier clicks the total is 2 + 1434 + 1 = 1437.
    widget.OnClick(&widget);
    EXPECT_EQ(engine->GetVar(u"clicks"_s), TVariant(qint32(2 + 1000 + 400 + 34 + 1)));
    engine->RunFunction(u"Unbind"_s, {});
    EXPECT_FALSE(widget.OnClick.Assigned());
    // Clearing one event must leave the widget's other events bound.
    EXPECT_TRUE(widget.OnCloseQuery.Assigned());
    // The address of a name the program never declared is an unassigned value: it holds no
    // routine and clears the event as nil does.
    engine->RunFunction(u"Bind"_s, {});
    engine->RunFunction(u"UnbindUnknown"_s, {});
    EXPECT_FALSE(widget.OnClick.Assigned());
  }
  // The engine was destroyed at the end of the block while this event was still bound to Ask. The
  // event must notice that and not keep a pointer to a routine that no longer exists.
  EXPECT_FALSE(widget.OnCloseQuery.Assigned());
  // Ask left the variable false, so it is set to true again; otherwise the last check could not
  // tell whether a routine ran.
  canClose = true;
  widget.OnCloseQuery(&widget, canClose); // nothing runs
  EXPECT_TRUE(canClose);
}

// An event type its class declared binds like the engine's own; the class runs the routine.
TEST(MemberDispatchTest, AnEventTypeTheClassDeclaredBinds)
{
  TWidget widget;
  // The script binds the event and reads it back in one run, so both directions are covered.
  auto engine = engineWith(u"procedure Ping(n: integer); begin end; begin w.OnPing := @Ping; r := w.OnPing; end"_s);
  engine->SetObj(u"w"_s, &widget, u"TWidget"_s);
  engine->Run();
  // The assertion comes first because the comparisons below would also hold if both sides were
  // null.
  ASSERT_NE(widget.OnPing.Func(), nullptr);
  // The event refers to the very routine object the engine holds, not to a copy of it.
  EXPECT_EQ(widget.OnPing.Func(), engine->FindProc(u"Ping"_s));
  // Reading the event in a script gives that same routine as an object value.
  EXPECT_EQ(VarToObject(engine->GetVar(u"r"_s)), widget.OnPing.Func());
}

TEST(MemberDispatchTest, AnEventWhoseRoutineIsGoneReadsAsNull)
{
  TWidget widget;
  auto routine = std::make_unique<TScriptFunc>(true);
  // Bind receives a plain pointer and the unique_ptr keeps ownership, so the routine can be
  // destroyed while the event is still bound to it.
  widget.OnClick.Bind(routine.get());
  // From here on the bound routine is gone. The script's read below must give Null and not an
  // object value for the destroyed routine.
  routine.reset();
  auto engine = engineWith(u"r := w.OnClick;"_s);
  engine->SetObj(u"w"_s, &widget, u"TWidget"_s);
  engine->Run();
  EXPECT_EQ(engine->GetVar(u"r"_s), TVariant::null());
}

TEST(MemberDispatchTest, NullPassedToAStringPairRoutineBecomesEmpty)
{
  // The one effect a value parameter keeps: the caller's Null turns into ''.
  auto engine = std::make_unique<THtScriptParser>(u"a := 'X'; r := CompareText(a, b);"_s);
  // The variable must hold Null before the run; the check of b at the end is about how the call
  // changes it.
  engine->SetVar(u"b"_s, TVariant::null());
  // The declaration yields only the routine's name, parameters and result type, so the code to run
  // is attached next.
  std::unique_ptr<TScriptFunc> compare = engine->ParseNativeDeclaration(u"CompareText(s1, s2: string): integer"_s);
  compare->NativeThunk = [](TObject*, TVariant* args, TVariant& res, const TScriptFunc&) {
    // The result is 1 only when the first text is greater, and 0 for equal or smaller, so it does
    // not have the three outcomes of an ordinary comparison.
    res = TVariant(qint32(varToStr(args[0]).compare(varToStr(args[1]), Qt::CaseInsensitive) > 0 ? 1 : 0));
  };
  compare->Owner = engine.get();
  // The list takes the routine over and compare is empty afterwards, so the thunk and the owner
  // have to be set before this line.
  engine->ProcList.Add(std::move(compare));
  engine->Run();
  // The declaration has no var, yet the caller's own variable has changed from Null to an empty
  // string.
  EXPECT_EQ(engine->GetVar(u"b"_s), TVariant(QString()));
  // 'X' is greater than the empty text that b became, which gives 1.
  EXPECT_EQ(engine->GetVar(u"r"_s), TVariant(qint32(1)));
}

} // namespace
