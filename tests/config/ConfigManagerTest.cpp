// Parameter sets: section order and removal, the lock and its batch, event order, the change
// handler, refusals at unlock, and handlers that free what is being walked.
#include "config/ConfigManager.h"
#include "config/ConfigError.h"
#include "tests/config/ConfigFakes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using enum TConfigParamType;

// Exercises parameter sets, above all the batch that a lock opens. While a set is locked, new
// values are parked. The unlock applies them from the last section and parameter to the first,
// asking the change query on the way, then fires the waiting events in the same order and finally
// calls the set's own handler once. The batch helper records events and handler calls so tests can
// compare them, and several tests free or change objects in the middle of these walks.
QStringList sectionNames(const TConfigManager& set)
{
  QStringList result;
  // sectionCount includes the private sections, which count() leaves out.
  for (qsizetype i = 0; i < set.sectionCount(); ++i)
    result.append(set.sectionAt(i)->Name());
  return result;
}

// A set with a change handler and parameters that record their events.
struct TBatch {
  // A plain struct rather than a fixture, so that table-driven tests can build a fresh one for
  // each row.
  TFakeRoomConfig set{u"Room"_s};
  QStringList events;
  int handlerCalls = 0;

  TBatch()
  {
    // The handlers capture this, so a batch must stay where it was built; a copy would still
    // report to the original.
    set.fOnChanged = TConfigNotifyEvent([this](TObject* sender) {
      EXPECT_EQ(sender, &set);
      ++handlerCalls;
    });
  }
  TConfigParam* add(const char* section, const char* name)
  {
    // Parameters start at 0, so setting 1 is a real change.
    TConfigParam* param =
        set.get(QString::fromLatin1(section))->addGlobalParam(QString::fromLatin1(name), cpInt, 0, false);
    param->OnChanged = TConfigNotifyEvent([this](TObject* sender) {
      auto* p = static_cast<TConfigParam*>(sender);
      // Events are logged as section.parameter, for example s2.c.
      events.append(p->Owner()->Name() % u'.' % p->Name());
    });
    return param;
  }
};

struct TBatchFixture : testing::Test, TBatch {};

} // namespace

TEST(ConfigManager, PrivateSectionsFollowThePublicOnes)
{
  TConfigManager set(u" Mixed Case "_s);
  // The set keeps its name exactly as given, while section names are trimmed and lowered: U__7
  // becomes u__7, and " T__1" finds t__1.
  EXPECT_EQ(set.Name(), u" Mixed Case "_s);
  set.get(u"a");
  set.get(u"U__7");
  set.get(u"b");
  set.get(u"c");
  set.get(u"t__1");
  // u__7 was added before b and c but is listed after them.
  EXPECT_EQ(sectionNames(set), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"u__7"_s, u"t__1"_s}));
  EXPECT_EQ(set.count(), 3);
  EXPECT_TRUE(set.deleteSection(u" T__1"));
  // Removing a private section does not change count(), which covers only a, b and c here.
  EXPECT_EQ(set.count(), 3);
  EXPECT_TRUE(set.deleteSection(u"b"));
  EXPECT_EQ(set.count(), 2);
  EXPECT_FALSE(set.deleteSection(u"b"));
  set.get(u"d");
  // The new d goes after c but ahead of the remaining private section.
  EXPECT_EQ(sectionNames(set), (QStringList{u"a"_s, u"c"_s, u"d"_s, u"u__7"_s}));
  EXPECT_FALSE(set.sectionExists(u"zz"));
  EXPECT_TRUE(TConfigManager::isOpenSectionName(u"u__1"));
  EXPECT_FALSE(TConfigManager::isOpenSectionName(u" S__"));
  set.CheckInvariants();
}

TEST(ConfigManager, ClearEmptiesSectionsButKeepsThem)
{
  TConfigManager set(u"s"_s);
  set.get(u"init")->addLocalParam(u"x"_s, cpInt, 0, false);
  set.get(u"other")->addLocalParam(u"y"_s, cpInt, 0, false);
  // The argument names the sections to spare, in any letter case, so init keeps its parameter and
  // other is emptied.
  set.Clear({TVariant(u"INIT"_s)});
  EXPECT_EQ(set.get(u"init")->Count(), 1);
  EXPECT_EQ(set.get(u"other")->Count(), 0);
  EXPECT_EQ(set.count(), 2);
}

TEST_F(TBatchFixture, UnlockFiresEventsLastSectionAndParameterFirst)
{
  TConfigParam* a = add("s1", "a");
  TConfigParam* b = add("s1", "b");
  TConfigParam* c = add("s2", "c");
  set.SetLocked(true);
  set.SetLocked(true); // no change of state: nothing happens
  a->SetValue(TVariant(1));
  b->SetValue(TVariant(1));
  c->SetValue(TVariant(1));
  EXPECT_TRUE(events.isEmpty());
  set.SetLocked(false);
  // The reverse of the order in which the values were set.
  EXPECT_EQ(events, (QStringList{u"s2.c"_s, u"s1.b"_s, u"s1.a"_s}));
  EXPECT_EQ(handlerCalls, 1);
  // The set is already unlocked, so the handler is not called again.
  set.SetLocked(false);
  EXPECT_EQ(handlerCalls, 1);
  // An unlock without parked values still calls the handler once.
  set.SetLocked(true);
  set.SetLocked(false);
  EXPECT_EQ(handlerCalls, 2);
  set.CheckInvariants();
}

TEST_F(TBatchFixture, ProcessingEventsIsNotReentrant)
{
  TConfigParam* a = add("s", "a");
  TConfigParam* b = add("s", "b");
  // Replaces the recording handler, which is why this event is logged as a and not s.a.
  a->OnChanged = TConfigNotifyEvent([this](TObject*) {
    events.append(u"a"_s);
    set.processChangedEvents(); // returns at once: b fires once, from the outer walk
  });
  set.SetLocked(true);
  a->SetValue(TVariant(1));
  b->SetValue(TVariant(1));
  set.SetLocked(false);
  // b comes last in the section and fires first; a's nested call then finds a walk running and
  // adds nothing.
  EXPECT_EQ(events, (QStringList{u"s.b"_s, u"a"_s}));
  EXPECT_EQ(set.changedParamCount(), 0);
}

TEST_F(TBatchFixture, ChangesAppliedByAHandlerFireInTheSameWalk)
{
  // b's handler runs a batch of its own that changes a and then b again: the inner unlock
  // cannot walk the events (one walk runs already), so the outer walk fires a's event; b,
  // changed again while its own event ran, fires no second time.
  TConfigParam* a = add("s", "a");
  TConfigParam* b = add("s", "b");
  // This captures the locals a and b by reference, which is fine as the handler runs only within
  // this test.
  b->OnChanged = TConfigNotifyEvent([&](TObject*) {
    events.append(u"b"_s);
    set.SetLocked(true);
    a->SetValue(TVariant(1));
    b->SetValue(TVariant(2));
    set.SetLocked(false);
  });
  set.SetLocked(true);
  b->SetValue(TVariant(1));
  set.SetLocked(false);
  EXPECT_EQ(events, (QStringList{u"b"_s, u"s.a"_s}));
  EXPECT_EQ(set.changedParamCount(), 0);
  // One call comes from the inner unlock and one from the outer.
  EXPECT_EQ(handlerCalls, 2);
}

TEST_F(TBatchFixture, DisabledEventsEmptyTheWaitingList)
{
  TConfigParam* a = add("s", "a");
  set.setEventsEnabled(false);
  set.SetLocked(true);
  a->SetValue(TVariant(1));
  set.SetLocked(false);
  // The value is applied all the same; only its event is dropped, not kept for later.
  EXPECT_EQ(a->realValue(), TVariant(1));
  EXPECT_TRUE(events.isEmpty());
  EXPECT_EQ(set.changedParamCount(), 0);
}

TEST_F(TBatchFixture, RefusalAtUnlockKeepsTheRestParked)
{
  TConfigParam* a = add("s1", "a");
  TConfigParam* b = add("s2", "b");
  TConfigParam* c = add("s2", "c");
  set.SetLocked(true);
  a->SetValue(TVariant(1));
  b->SetValue(TVariant(1));
  c->SetValue(TVariant(1));
  // The walk goes c, b, a: c is applied, b is refused, and a is not reached.
  set.fOnChangeQuery = [](TConfigParam* param, bool& allow) { allow = param->Name() != u"b"; };
  try {
    set.SetLocked(false);
    ADD_FAILURE() << "no refusal";
  } catch (const EConfigError& error) {
    // The text shows the current value: the refused one is still parked.
    EXPECT_EQ(error.message(), u"error_synchronize_data#s2.b=0"_s);
  }
  // The set counts as unlocked even though the batch did not finish.
  EXPECT_FALSE(set.Locked());
  EXPECT_EQ(c->realValue(), TVariant(1)); // visited before b
  EXPECT_EQ(b->realValue(), TVariant(0));
  EXPECT_EQ(a->realValue(), TVariant(0));
  EXPECT_TRUE(a->changeEventLater());
  // c already has its new value, but events start only after the whole batch is applied, so its
  // event waits too.
  EXPECT_TRUE(events.isEmpty());
  EXPECT_EQ(handlerCalls, 0);
  // The next unlock applies what stayed parked.
  set.fOnChangeQuery = [](TConfigParam*, bool& allow) { allow = true; };
  set.SetLocked(true);
  set.SetLocked(false);
  EXPECT_EQ(b->realValue(), TVariant(1));
  EXPECT_EQ(a->realValue(), TVariant(1));
  // c's waiting event fires with the other two, although its value was applied in the first
  // attempt.
  EXPECT_EQ(events, (QStringList{u"s2.c"_s, u"s2.b"_s, u"s1.a"_s}));
}

TEST_F(TBatchFixture, RaisingHandlerStaysInTheWaitingList)
{
  TConfigParam* a = add("s", "a");
  a->OnChanged = TConfigNotifyEvent([](TObject*) { throw EConfigError(u"boom"_s); });
  set.SetLocked(true);
  a->SetValue(TVariant(1));
  EXPECT_THROW(set.SetLocked(false), EConfigError);
  // The event stays listed because its handler did not finish.
  EXPECT_EQ(set.changedParamCount(), 1);
  a->OnChanged = TConfigNotifyEvent();
  // If the guard against nested walks had survived the exception, this call would return at once
  // and the count would stay 1.
  set.processChangedEvents(); // the guard was cleared
  EXPECT_EQ(set.changedParamCount(), 0);
}

TEST_F(TBatchFixture, HandlersMayFreeWhatIsBeingWalked)
{
  struct TCase {
    const char* what;
    std::function<void(TBatch&)> free;
  };
  // Clear on a section takes the names to keep, so the first row frees a and leaves b. In the last
  // row the handler frees the parameter whose event is running.
  const TCase cases[] = {
      {"a later parameter", [](TBatch& f) { f.set.get(u"s1")->Clear({TVariant(u"b"_s)}); }},
      {"a later section", [](TBatch& f) { f.set.deleteSection(u"s1"); }},
      {"its own section", [](TBatch& f) { f.set.deleteSection(u"s2"); }},
  };
  for (const TCase& c : cases) {
    TBatch f;
    TConfigParam* a = f.add("s1", "a");
    TConfigParam* b = f.add("s1", "b");
    TConfigParam* d = f.add("s2", "d");
    f.set.SetLocked(true);
    for (TConfigParam* p : {a, b, d})
      p->SetValue(TVariant(1));
    d->OnChanged = TConfigNotifyEvent([&f, &c](TObject*) {
      f.events.append(u"d"_s);
      c.free(f);
    });
    f.set.SetLocked(false);
    // Only the first event is compared, since what remains to fire after it depends on the row.
    EXPECT_EQ(f.events.first(), u"d"_s) << c.what;
    // Freed parameters must also leave the waiting list; a leftover entry would point to a dead
    // object.
    EXPECT_EQ(f.set.changedParamCount(), 0) << c.what;
    EXPECT_EQ(f.handlerCalls, 1) << c.what;
    f.set.CheckInvariants();
  }
}

TEST_F(TBatchFixture, ChangeQueriesAtUnlockMayFreeOrParkWhatIsNotWalkedYet)
{
  // The unlock walks s2.d first, then s2.c, s2.b and s1.a; d's change query acts on the rest.
  // s2.c has nothing parked at the start.
  struct TCase {
    const char* what;
    std::function<void(TBatch&, TConfigParam* idle)> act;
    QStringList asked; // the parameters whose change query ran, in order
    QStringList events;
  };
  // Clearing s2 except d removes b and c, so the walk goes on to a. Deleting s2 also removes d,
  // which was asked but fires no event. In the last row c is asked because it was parked in time,
  // yet no event is expected for it.
  const TCase cases[] = {
      {"frees the rest of its section",
       [](TBatch& f, TConfigParam*) { f.set.get(u"s2")->Clear({TVariant(u"d"_s)}); },
       {u"d"_s, u"a"_s},
       {u"s2.d"_s, u"s1.a"_s}},
      {"frees its own section",
       [](TBatch& f, TConfigParam*) { f.set.deleteSection(u"s2"); },
       {u"d"_s, u"a"_s},
       {u"s1.a"_s}},
      {"frees the later section",
       [](TBatch& f, TConfigParam*) { f.set.deleteSection(u"s1"); },
       {u"d"_s, u"b"_s},
       {u"s2.d"_s, u"s2.b"_s}},
      {"parks a change on a parameter without one",
       [](TBatch&, TConfigParam* idle) {
         idle->setVisible(true); // Prepare parks only what the settings panel shows
         idle->Prepare();
       },
       {u"d"_s, u"c"_s, u"b"_s, u"a"_s},
       {u"s2.d"_s, u"s2.b"_s, u"s1.a"_s}},
  };
  for (const TCase& c : cases) {
    TBatch f;
    TConfigParam* a = f.add("s1", "a");
    TConfigParam* b = f.add("s2", "b");
    TConfigParam* idle = f.add("s2", "c");
    TConfigParam* d = f.add("s2", "d");
    f.set.SetLocked(true);
    for (TConfigParam* p : {a, b, d})
      p->SetValue(TVariant(1));
    QStringList asked;
    f.set.fOnChangeQuery = [&](TConfigParam* param, bool& allow) {
      // The name is copied before the row acts, because the action may free this very parameter;
      // param must not be touched after that.
      asked.append(param->Name());
      if (param->Name() == u"d")
        c.act(f, idle);
      allow = true;
    };
    f.set.SetLocked(false);
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(f.events, c.events) << c.what;
    EXPECT_EQ(f.set.changedParamCount(), 0) << c.what;
    EXPECT_EQ(f.handlerCalls, 1) << c.what;
    f.set.CheckInvariants();
  }
}

TEST(ConfigManager, HandlerMayFreeTheWholeSet)
{
  // Held by a smart pointer so that a handler can destroy the set during its own unlock.
  auto set = std::make_unique<TConfigManager>(u"s"_s);
  TConfigParam* a = set->get(u"x")->addGlobalParam(u"a"_s, cpInt, 0, false);
  TConfigParam* b = set->get(u"x")->addGlobalParam(u"b"_s, cpInt, 0, false);
  int fired = 0;
  a->OnChanged = TConfigNotifyEvent([&](TObject*) { ++fired; });
  b->OnChanged = TConfigNotifyEvent([&](TObject*) {
    ++fired;
    // After this the unlock is still on the call stack, so it must return without touching the set
    // again.
    set.reset();
  });
  set->SetLocked(true);
  a->SetValue(TVariant(1));
  b->SetValue(TVariant(1));
  set->SetLocked(false);
  // b fires first as the last parameter, and a is gone before its turn.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(set, nullptr);
}

TEST(ConfigManager, SectionsAndParametersMadeOutsideTheListsOutliveTheirOwners)
{
  auto set = std::make_unique<TConfigManager>(u"s"_s);
  // Built directly rather than through get, so the set knows it as its owner's child without
  // listing it as a section.
  TConfigSection loose(set.get(), u"loose"_s);
  TConfigParam orphan(set->get(u"x"), u"p"_s, TConfigParamType::cpInt, TVariant(0));
  EXPECT_FALSE(set->sectionExists(u"loose"));
  set.reset();
  // The owner pointers are cleared when the owners die. For orphan that is section x, which goes
  // down together with the set.
  EXPECT_EQ(loose.Owner(), nullptr);
  EXPECT_EQ(orphan.Owner(), nullptr);
  // With no owner there is no lock to park the value, so it is applied at once.
  orphan.SetValue(TVariant(2)); // works on its own
  EXPECT_EQ(orphan.realValue(), TVariant(2));
}
