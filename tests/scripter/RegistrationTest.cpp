// Registration of described classes: constructor overloads, ancestors, name clashes,
// enumerations, declaration texts that do not parse.
#include "core/ScriptException.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "tests/scripter/TestWidget.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// TSubWidget is registered alone here, and its ancestors have to appear by themselves: TWidget as
// its parent and TObject above that. An ancestor that comes along this way is found by name and by
// native class, but it has no constructors until it is registered in its own right.
TEST(RegistrationTest, ConstructorsAddUpAndAncestorsComeAlong)
{
  THtScriptParser engine;
  TScriptClass* sub = engine.RegisterClass(TSubWidget::ScriptClassInfo());
  ASSERT_NE(sub->Parent, nullptr);
  EXPECT_EQ(sub->Parent->Declaration, u"TWidget"_s);
  EXPECT_EQ(sub->Parent->FindMethod(u"create"_s, true, false), nullptr); // registered without constructors
  EXPECT_EQ(sub->Parent->Parent, engine.FindClass(u"TObject"_s));
  EXPECT_EQ(engine.FindClassByNativeClass(&TWidget::ScriptClassInfo()), sub->Parent);

  // Registering TWidget directly now completes the class that came along as an ancestor. The same
  // object must come back, because the subclass already points to it as its parent, and the three
  // constructors are added to it.
  TScriptClass* again = engine.RegisterClass(TWidget::ScriptClassInfo());
  EXPECT_EQ(again, sub->Parent);
  // Overloads share one bucket under the lower-case name and keep their order, so index 2 is the
  // third constructor.
  const QList<TScriptFunc*>* creates = again->Methods().Bucket(u"create"_s);
  ASSERT_NE(creates, nullptr);
  ASSERT_EQ(creates->size(), 3);
  EXPECT_EQ(creates->at(2)->Declaration, u"constructor Create(ACaption: string; ACount: integer)"_s);
  // The described enumeration's names are constants.
  TVariant value;
  // The lookup ignores case, and the value is the ordinal of the name in its enumeration: 1 is the
  // second name.
  ASSERT_TRUE(engine.FindConst(u"WKFANCY"_s, value));
  EXPECT_EQ(value, TVariant(qint32(1)));
}

TEST(RegistrationTest, AClashMovesTheEarlierClassAside)
{
  // The script text is handed over before either class exists, and it runs only after both are
  // registered. TClash in it therefore means the class that holds the plain name at Run, which is
  // the second one.
  THtScriptParser engine(u"var a, b: variant; begin a := TClash.Create.Which; end"_s);
  TScriptClass* first = engine.RegisterClass(TClashA::ScriptClassInfo());
  TScriptClass* second = engine.RegisterClass(TClashB::ScriptClassInfo());
  // The earlier class is renamed to its unit and name in lower case, while the later one takes
  // over the plain name. The native class still leads to the earlier object, so code that holds it
  // is not cut off.
  EXPECT_EQ(first->Name, u"unita.tclash"_s);
  EXPECT_EQ(engine.FindClass(u"TClash"_s), second);
  EXPECT_EQ(engine.FindClassByNativeClass(&TClashA::ScriptClassInfo()), first);
  engine.Run();
  EXPECT_EQ(engine.GetVar(u"a"_s), TVariant(qint32(2)));
}

TEST(RegistrationTest, ADescribedMethodComesBeforeOneRegisteredLater)
{
  THtScriptParser engine(u"var w: TWidget; begin w := TWidget.Create; r := w.Add(1); end"_s);
  TScriptClass* cls = engine.RegisterClass(TWidget::ScriptClassInfo());
  // This overload accepts the same single integer as the described Add but would give 99. The
  // result 2 shows that the described method is chosen when both fit the call.
  cls->RegisterMethod(u"Add(a: integer): integer"_s,
                      [](TObject*, TVariant*, TVariant& res, const TScriptFunc&) { res = TVariant(qint32(99)); });
  engine.Run();
  EXPECT_EQ(engine.GetVar(u"r"_s), TVariant(qint32(2)));
}

TEST(RegistrationTest, AClassKnownByNameOnlyTakesItsDescription)
{
  THtScriptParser engine;
  TScriptClass* named = engine.RegisterClass(u"TGadget"_s);
  // The description fills in the object made by name alone instead of replacing it, so pointers
  // taken earlier stay valid and gain the described properties.
  EXPECT_EQ(engine.RegisterClass(TGadget::ScriptClassInfo()), named);
  EXPECT_NE(named->FindProperty(u"caption"_s), nullptr);
  EXPECT_EQ(engine.FindClassByNativeClass(&TGadget::ScriptClassInfo()), named);
}

TEST(RegistrationTest, APropertyOfAClassRegisteredLaterIgnoresAnObjectOfAnotherClass)
{
  // The second assignment to Partner offers a TGadget where a TWidget belongs. It must neither
  // raise nor store anything: a gadget has a Caption too, so a stored one would be read without
  // error, and only the value 'w' shows that the widget stayed.
  THtScriptParser engine(u"var g: TGadget; w: TWidget; begin g := TGadget.Create; w := TWidget.Create('w'); "
                         u"g.Partner := w; g.Partner := TGadget.Create; r := g.Partner.Caption; end"_s);
  // The order matters: while TGadget is being registered, the class of its Partner property is not
  // known to the engine yet.
  engine.RegisterClass(TGadget::ScriptClassInfo());
  engine.RegisterClass(TWidget::ScriptClassInfo());
  engine.Run();
  EXPECT_EQ(engine.GetVar(u"r"_s), TVariant(u"w"_s));
}

TEST(RegistrationTest, AHelperOfATakenNameLeavesTheEarlierClassAlive)
{
  THtScriptParser engine(u"var w: TSubWidget; begin w := TSubWidget.Create; r := w.Add(1); end"_s);
  engine.RegisterClass(TSubWidget::ScriptClassInfo());
  // The helper takes the name TWidget away from the class that TSubWidget descends from. That
  // class has to live on under its subclass, or the run below would work with a parent that is
  // gone.
  engine.RegisterHelperClass(u"TWidget"_s, nullptr);
  engine.Run();
  EXPECT_EQ(engine.GetVar(u"r"_s), TVariant(qint32(2)));
}

TEST(RegistrationTest, AClassBesideAHelperOfItsNameKeepsEveryConstructor)
{
  THtScriptParser engine;
  // With the helper registered first, the described class cannot have the plain name. It gets its
  // unit's name in front, is still found by its native class, and has the same three constructors
  // as in a registration without a clash.
  engine.RegisterHelperClass(u"TWidget"_s, nullptr);
  TScriptClass* widget = engine.RegisterClass(TWidget::ScriptClassInfo());
  EXPECT_EQ(widget->Name, u"scripter.twidget"_s);
  EXPECT_EQ(engine.FindClassByNativeClass(&TWidget::ScriptClassInfo()), widget);
  ASSERT_NE(widget->Methods().Bucket(u"create"_s), nullptr);
  EXPECT_EQ(widget->Methods().Bucket(u"create"_s)->size(), 3);
}

TEST(RegistrationTest, ABadConstructorTextLeavesTheClassRegistered)
{
  THtScriptParser engine;
  try {
    // The text lacks its closing parenthesis, so registration fails while parsing it. The thunk is
    // borrowed from TWidget merely to fill the argument; no script runs here that could call it.
    engine.RegisterClass(
        u"Create(a: integer"_s, TWidget::ScriptClassInfo().Constructors[0].Thunk, TGadget::ScriptClassInfo());
    FAIL() << "no error";
  } catch (const EHtScriptException& e) {
    // Only the start is compared, because the parser's own reason follows the declaration text.
    EXPECT_TRUE(e.message().startsWith(u"Error registering function Create(a: integer: "_s))
        << e.message().toStdString();
  }
  EXPECT_NE(engine.FindClass(u"TGadget"_s), nullptr);
}

TEST(RegistrationTest, EnumerationsShareNamesOnlyAtOneOrdinal)
{
  THtScriptParser engine;
  // A name's ordinal is its place in the list: regX is 0 and regY is 1. TB gives regX the ordinal
  // 0 again, which agrees and is accepted. TC would put regY at 0 against the known 1, so it is
  // refused.
  engine.RegisterEnum({u"TA"_s, {u"regX"_s, u"regY"_s}});
  engine.RegisterEnum({u"TB"_s, {u"regX"_s}});
  EXPECT_THROW(engine.RegisterEnum({u"TC"_s, {u"regY"_s, u"regZ"_s}}), Exception);
  TVariant value;
  // The refused enumeration leaves nothing behind, not even its name that clashed with no other.
  EXPECT_FALSE(engine.FindConst(u"regZ"_s, value));
}

TEST(RegistrationTest, PropertiesRegisterTheirAccessorsOnce)
{
  THtScriptParser engine;
  TScriptClass* cls = engine.RegisterClass(TGadget::ScriptClassInfo());
  // One thunk serves as getter and setter, since the test looks at what is registered and runs no
  // script.
  TNativeThunk thunk = [](TObject*, TVariant*, TVariant& res, const TScriptFunc&) { res = TVariant(qint32(1)); };
  THtClassProperty* first = cls->RegisterProperty(u"Size"_s, u"integer"_s, thunk, thunk, u"integer"_s, true);
  // The name differs only in case, so this finds the existing property and returns it. The new
  // type string is not taken over.
  THtClassProperty* second = cls->RegisterProperty(u"size"_s, u"string"_s, thunk, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->ResultType, varInteger); // the first type stays
  // The default property is looked up by the type of the index: an int64 index fits the declared
  // integer, a string index fits nothing.
  EXPECT_EQ(cls->FindDefaultProperty(varInt64), first);
  EXPECT_EQ(cls->FindDefaultProperty(varUString), nullptr);
  // The setter is registered as a method named after the property, with the index as its first
  // parameter and the value as its last. One entry for it must exist even though the property was
  // registered twice.
  ASSERT_NE(cls->Methods().Bucket(u"size__set"_s), nullptr);
  EXPECT_EQ(cls->Methods().Bucket(u"size__set"_s)->front()->Declaration,
            u"procedure Size__set(index: integer; v: integer)"_s);
}

} // namespace
