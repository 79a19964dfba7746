// Objects inside values: the three readers, liveness checks and the live-object table.
#include "core/ObjectValue.h"
#include "core/Exception.h"
#include "core/Object.h"
#include "core/ScriptException.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// "ok:<index>" with the index of the object read in `objects` (or "ok:nil"), else the text
// of the error.
template <typename F> QString readWith(F&& reader, const TVariant& value, const std::vector<TObject*>& objects)
{
  // A thrown error becomes text just like a result, so one string comparison covers nil, a known
  // object and a refusal.
  try {
    TObject* object = reader(value);
    if (!object)
      return u"ok:nil"_s;
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i] == object)
        return u"ok:"_s + QString::number(i);
    // A non-null object that is not in `objects` gives a text no row expects, so a reader
    // returning a stray pointer fails its row.
    return u"ok:?"_s;
  } catch (const EHtScriptException& e) {
    return e.message();
  }
}

TEST(ObjectValueTest, Readers)
{
  auto live = std::make_unique<TObject>();
  auto freed = std::make_unique<TObject>();
  // Both values are taken while the object still lives. After the reset below, one is an object
  // value and the other a plain integer, and both lead to an object that is gone.
  const TVariant freedValue = VarFromObject(freed.get());
  const TVariant freedAddress = TVariant(qint64(reinterpret_cast<quintptr>(freed.get())));
  freed.reset();
  const std::vector<TObject*> objects = {live.get()};
  // The bare address as an integer: VarToObject and VarAsObject accept it because it belongs to a
  // live object, while VarObjectAssigned refuses any integer, this one included.
  const qint64 liveAddress = qint64(reinterpret_cast<quintptr>(live.get()));

  // The rows keep three questions apart. VarToObject lets empty, null and integer 0 through as
  // nil; VarAsObject raises for them, with one text for "no object at all" and another for a nil
  // one. VarObjectAssigned asks only whether an object value is non-nil, so a freed object still
  // counts as assigned although both readers refuse it.
  const struct {
    const char* name;
    TVariant value;
    const char* lenient;  // VarToObject
    const char* strict;   // VarAsObject
    const char* assigned; // VarObjectAssigned: "true", "false" or the error
  } cases[] = {
      {"empty", TVariant(), "ok:nil", "Object instance expected", "false"},
      {"null", TVariant::null(), "ok:nil", "Object instance expected", "Variant is not of object type"},
      {"nil object", VarFromObject(nullptr), "ok:nil", "Object is nul", "false"},
      {"integer 0", TVariant(0), "ok:nil", "Object is nul", "Variant is not of object type"},
      {"int64 0", TVariant(qint64(0)), "ok:nil", "Object is nul", "Variant is not of object type"},
      {"live object", VarFromObject(live.get()), "ok:0", "ok:0", "true"},
      {"live address as int64", TVariant(liveAddress), "ok:0", "ok:0", "Variant is not of object type"},
      {"freed object", freedValue, "Object instance expected", "Object instance expected", "true"},
      {"freed address",
       freedAddress,
       "Object instance expected",
       "Object instance expected",
       "Variant is not of object type"},
      {"made-up integer",
       TVariant(12345),
       "Object instance expected",
       "Object instance expected",
       "Variant is not of object type"},
      {"string",
       TVariant("x"),
       "Object instance expected",
       "Object instance expected",
       "Variant is not of object type"},
      {"byte 0",
       TVariant::byte(0),
       "Object instance expected",
       "Object instance expected",
       "Variant is not of object type"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readWith(VarToObject, c.value, objects), QString::fromUtf8(c.lenient)) << c.name;
    EXPECT_EQ(readWith(VarAsObject, c.value, objects), QString::fromUtf8(c.strict)) << c.name;
    QString assigned;
    // VarObjectAssigned returns a bool and cannot go through readWith, so its answer or its error
    // is turned into text here in the same way.
    try {
      assigned = VarObjectAssigned(c.value) ? u"true"_s : u"false"_s;
    } catch (const EHtScriptException& e) {
      assigned = e.message();
    }
    EXPECT_EQ(assigned, QString::fromUtf8(c.assigned)) << c.name;
  }
}

TEST(ObjectValueTest, ScriptExceptionsAreObjectsScriptsCanHold)
{
  // Counts are compared with a starting value, since objects made elsewhere in the process may be
  // alive already.
  const qsizetype before = TObject::liveObjectCount();
  try {
    VarAsObject(TVariant("x"));
  } catch (const EHtScriptException& e) {
    // The exception being handled is itself the extra entry. It has to be caught by reference: a
    // copy would be one more object and the count would be two higher.
    EXPECT_EQ(TObject::liveObjectCount(), before + 1);
    EXPECT_EQ(VarToObject(VarFromObject(&e)), static_cast<const TObject*>(&e));
    EXPECT_EQ(e.Line, 0); // raised outside a statement: no position yet
  }
  // The exception is destroyed when its handler ends, which takes its entry out of the table
  // again.
  EXPECT_EQ(TObject::liveObjectCount(), before);
}

TEST(ObjectValueTest, TheTableIsSafeFromManyThreads)
{
  const qsizetype before = TObject::liveObjectCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        auto object = std::make_unique<TObject>();
        const TVariant value = VarFromObject(object.get());
        // A mismatch ends the whole process instead of being recorded. An object wrongly reported
        // as dead does the same, because VarAsObject then throws and an exception leaving a
        // thread's function calls std::terminate.
        if (VarAsObject(value) != object.get())
          std::abort();
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  // Read after the joins, when all 8000 objects are freed: a lost insertion or removal would leave
  // the count off.
  EXPECT_EQ(TObject::liveObjectCount(), before);
}

// Enough objects for the table to grow several times, freed out of order (every third,
// then the rest from the back): each survivor is still found with its serial, each freed one
// is gone, whatever runs of neighbours its removal moved.
TEST(ObjectValueTest, TheTableFindsSurvivorsAfterOutOfOrderFrees)
{
  constexpr size_t kObjects = 5000;
  const qsizetype before = TObject::liveObjectCount();
  std::vector<std::unique_ptr<TObject>> objects(kObjects);
  // Address and serial are stored apart from the objects, so that the table can still be asked
  // about those already freed.
  std::vector<quintptr> addresses(kObjects);
  std::vector<quint64> serials(kObjects);
  for (size_t i = 0; i < kObjects; ++i) {
    objects[i] = std::make_unique<TObject>();
    addresses[i] = reinterpret_cast<quintptr>(objects[i].get());
    serials[i] = objects[i]->objectSerial();
  }
  // Counts wrong answers over all the objects instead of checking each one, so a broken table
  // gives one failure and not thousands. Asking with the serial keeps a freed entry from matching
  // a newer object at the same address.
  const auto expectRegistered = [&] {
    size_t mismatches = 0;
    for (size_t i = 0; i < kObjects; ++i) {
      const TObject* expected = objects[i] ? objects[i].get() : nullptr;
      mismatches += TObject::liveObject(addresses[i], serials[i]) != expected;
    }
    return mismatches;
  };
  for (size_t i = 0; i < kObjects; i += 3)
    objects[i].reset();
  EXPECT_EQ(expectRegistered(), 0u);
  // Indices 0, 3, ... 4998 are gone: (5000 + 2) / 3 = 1667 freed, 3333 left.
  EXPECT_EQ(TObject::liveObjectCount(), before + qsizetype(kObjects - (kObjects + 2) / 3));
  // The decrement inside the condition lets the unsigned index run from 4999 down to 0 without
  // wrapping. Even multiples of three are already null, and resetting them again does nothing. The
  // 1667 odd indices not divisible by three survive until the clear below.
  for (size_t i = kObjects; i-- > 0;)
    if (i % 2 == 0)
      objects[i].reset();
  EXPECT_EQ(expectRegistered(), 0u);
  objects.clear();
  EXPECT_EQ(TObject::liveObjectCount(), before);
}

TEST(ObjectValueTest, CopiesHaveTheirOwnIdentity)
{
  const Exception original(u"boom"_s);
  const Exception copy(original);
  EXPECT_NE(original.objectSerial(), copy.objectSerial());
  // The address is that of the TObject part, hence the cast before the conversion to an integer.
  // Without a serial the address alone finds the copy; with the original's serial the same address
  // gives null, as both must match.
  EXPECT_EQ(TObject::liveObject(reinterpret_cast<quintptr>(static_cast<const TObject*>(&copy))),
            static_cast<const TObject*>(&copy));
  EXPECT_EQ(
      TObject::liveObject(reinterpret_cast<quintptr>(static_cast<const TObject*>(&copy)), original.objectSerial()),
      nullptr);
}

// An object no script value can hold: it has a serial of its own but no entry in the table.
class TUnlistedObject : public TObject {
public:
  // The tag picks the base constructor that gives the object a serial but no entry in the table.
  TUnlistedObject() : TObject(TUnlisted{}) {}
};

TEST(ObjectValueTest, UnlistedObjectsStayOutOfTheTable)
{
  const qsizetype before = TObject::liveObjectCount();
  const quint64 freedBefore = TObject::freedObjectCount();
  {
    const TUnlistedObject unlisted;
    // Copying must keep the object unlisted; a copy that registered itself would raise the count
    // below to two.
    const TUnlistedObject copy(unlisted);
    const TObject listed;
    const auto address = [](const TObject& object) { return reinterpret_cast<quintptr>(&object); };
    EXPECT_EQ(TObject::liveObjectCount(), before + 1); // the listed one alone
    EXPECT_EQ(TObject::liveObject(address(unlisted)), nullptr);
    EXPECT_EQ(TObject::liveObject(address(copy), copy.objectSerial()), nullptr);
    EXPECT_EQ(TObject::liveObject(address(listed), listed.objectSerial()), &listed);
    EXPECT_NE(unlisted.objectSerial(), 0u);
    EXPECT_NE(unlisted.objectSerial(), copy.objectSerial());
    EXPECT_NE(unlisted.objectSerial(), listed.objectSerial());
  }
  EXPECT_EQ(TObject::liveObjectCount(), before);
  // Three objects were destroyed, but only the listed one counts as freed.
  EXPECT_EQ(TObject::freedObjectCount(), freedBefore + 1);
}

} // namespace
