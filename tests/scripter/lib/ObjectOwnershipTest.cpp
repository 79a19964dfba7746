// Objects scripts make are freed exactly once whoever frees them first: the engine, an owning
// list, a component's owner or a collection. Each script runs in its own engine; afterwards
// no object of the run may be left alive (the sanitizer builds catch a second free).
#include "core/Exception.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TOwnershipCase {
  const char16_t* Name;
  const char16_t* Script;
};

const TOwnershipCase kCases[] = {
    {u"owning list freed by the script", u"l := TObjectList.Create(); l.Add(TStringList.Create()); l.free;"},
    {u"owning list freed with the engine", u"l := TObjectList.Create(); o := TObject.Create(); l.Add(o);"},
    {u"item freed before its list", u"l := TObjectList.Create(); o := TObject.Create(); l.Add(o); o.free;"},
    {u"lists owning each other", u"a := TObjectList.Create(); b := TObjectList.Create(); a.Add(b); b.Add(a);"},
    {u"list owning itself", u"a := TObjectList.Create(); a.Add(a); a.free;"},
    {u"string list owning its objects",
     u"s := TStringList.Create(); s.OwnsObjects := true; s.AddObject('x', TObject.Create()); s.Delete(0);"},
    {u"stack and queue",
     u"s := TObjectStack.Create(); s.Push(TBits.Create()); q := TObjectQueue.Create(); "
     u"q.Enqueue(s); q.Enqueue(TList.Create()); q.Dequeue;"},
    {u"components with owners",
     u"o := TComponent.Create(nil); c := TComponent.Create(o); "
     u"d := TComponent.Create(c); c.free;"},
    {u"collection items", u"c := TCollection.Create(TCollectionItem); c.Add; i := TCollectionItem.Create(c);"},
    {u"engine made by a script", u"e := THtScriptParser.Create('l := TObjectList.Create(); l.Add(TList.Create());');"},
    {u"published objects stay", u"l := TObjectList.Create(); l.Add(console); l.Add(scripter); l.free;"},
};

void PrintTo(const TOwnershipCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.Script);
}

class ObjectOwnershipTest : public testing::TestWithParam<TOwnershipCase> {};

TEST_P(ObjectOwnershipTest, EveryObjectIsFreedOnce)
{
  // The global engine's objects live for the whole run, its classes' members too, which are
  // made on their first use: all of them are made before the count.
  for (const TScriptClass* cls : GetScriptGlobal()->OwnClasses())
    (void)cls->Methods();
  const qsizetype before = TObject::liveObjectCount();
  runOnLargeStack([&] {
    THtScriptParser engine(QString::fromUtf16(GetParam().Script));
    engine.Run();
  });
  EXPECT_EQ(TObject::liveObjectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         ObjectOwnershipTest,
                         testing::ValuesIn(kCases),
                         test_rows::TNameFrom<&TOwnershipCase::Name>());

} // namespace
