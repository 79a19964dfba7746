// Parameters: the change flow (equality, read-only refusals, parking, the change query,
// events), Inc and Dec, the change-query window, set names, synchronisation setters and
// the plain display text.
#include "config/ConfigError.h"
#include "config/ConfigManager.h"
#include "core/VariantConvert.h"
#include "tests/config/ConfigFakes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using enum TConfigParamType;

// The initialisers run in declaration order, so the set must stand above the section that is taken
// from it. The events list gathers the names of changed parameters in the order in which their
// handlers ran.
struct TParamFixture : testing::Test {
  TFakeRoomConfig set{u"Room"_s};
  TConfigSection* section = set.get(u"i__");
  QStringList events;

  // The handler relies on the parameter passing itself as the sender, which makes the downcast
  // valid. A parameter that does not go through here leaves no trace in the events list, so tests
  // that count events must wrap each one they care about.
  TConfigParam* watched(TConfigParam* param)
  {
    param->OnChanged =
        TConfigNotifyEvent([this](TObject* sender) { events.append(static_cast<TConfigParam*>(sender)->Name()); });
    return param;
  }
};

} // namespace

TEST_F(TParamFixture, EqualValuesChangeNothingEvenWhenReadOnly)
{
  TConfigParam* p = watched(section->addGlobalParam(u"n"_s, cpInt, 5, false));
  // The parameter is read-only before any value is offered, so both calls below can only pass if
  // equality is tested ahead of the read-only check. With the order reversed they would raise
  // EConfigError.
  p->SetReadonly();
  p->SetValue(TVariant(u"5"_s)); // the text 5 equals the number 5
  p->SetValue(TVariant(5.0));
  EXPECT_TRUE(events.isEmpty());
  EXPECT_FALSE(p->Changed());
  EXPECT_FALSE(section->Changed());
}

TEST_F(TParamFixture, AppliedChangeKeepsOldValueAndRaisesFlags)
{
  TConfigParam* p = watched(section->addGlobalParam(u"n"_s, cpInt, 5, false));
  p->SetValue(TVariant(7));
  EXPECT_EQ(p->realValue(), TVariant(7));
  // The old value is the one held just before the change, here the default 5.
  EXPECT_EQ(p->oldValue(), TVariant(5));
  EXPECT_TRUE(p->Changed());
  EXPECT_TRUE(section->Changed());
  EXPECT_EQ(events, QStringList{u"n"_s});
}

TEST_F(TParamFixture, ReadOnlyRefusalsCarryTheExactText)
{
  struct TCase {
    bool sectionReadOnly;
    TConfigParamType type;
    TVariant start;
    TVariant offered;
    QString expected;
  };
  // The quotes inside the old text appear as the entity &#34; in the message, and an empty text or
  // an empty array appears as one NUL character. The _s literal takes its length from the array,
  // so the embedded NUL takes part in the comparison and does not cut the expected text short.
  const TCase cases[] = {
      {false,
       cpStr,
       TVariant(u"say \"hi\""_s),
       TVariant(u""_s),
       u"Can't change parameter, read-only: Room.i__.p (old value: say &#34;hi&#34;, new value: \u0000)."_s},
      {true,
       cpBool,
       TVariant(false),
       TVariant(true),
       u"Can't change parameter, read-only: Room.i__.p (old value: false, new value: true)."_s},
      {false,
       cpDynArr,
       TVariant::array(varVariant, {TVariant(1), TVariant(u"a"_s)}),
       TVariant::array(varVariant),
       u"Can't change parameter, read-only: Room.i__.p (old value: 1|a, new value: \u0000)."_s},
  };
  for (const TCase& c : cases) {
    // Each row needs a fresh parameter: adding the name p again without clearing would hand back
    // the first one with its first kind. The read-only state of the section outlives Clear, so the
    // second row's lock has to be lifted separately before the third row can store its start
    // value.
    section->Clear();
    section->UnsetReadonly();
    TConfigParam* p = watched(section->addGlobalParam(u"p"_s, c.type, TVariantDynArray(), false));
    // The start value goes in while writing is still allowed, and its own event is then dropped,
    // so the list shows only what the refused change might add.
    p->SetValue(c.start);
    events.clear();
    if (c.sectionReadOnly)
      section->SetReadonly();
    else
      p->SetReadonly();
    try {
      p->SetValue(c.offered);
      // This line is reached only when SetValue returns normally, so a silently accepted value
      // fails the test as well.
      ADD_FAILURE() << "no refusal";
    } catch (const EConfigError& error) {
      EXPECT_EQ(error.message(), c.expected);
    }
    // A refusal must leave the stored value as it was and raise no event.
    EXPECT_EQ(p->realValue(), c.start);
    EXPECT_TRUE(events.isEmpty());
  }
}

TEST_F(TParamFixture, LockedSetParksGlobalChangesButNotLocalOnes)
{
  TConfigParam* global = watched(section->addGlobalParam(u"g"_s, cpInt, 1, false));
  TConfigParam* local = watched(section->addLocalParam(u"l"_s, cpInt, 1, false));
  TConfigParam* immediate = watched(section->addGlobalParam(u"i"_s, cpInt, 1, false));
  // This mark exempts a global parameter from parking, so it behaves like the local one while the
  // set is locked.
  immediate->setChangeImmediately(true);
  set.SetLocked(true);
  global->SetValue(TVariant(2));
  local->SetValue(TVariant(2));
  immediate->SetValue(TVariant(2));
  // While parked, the two getters differ: realValue still gives the applied 1, whereas GetValue
  // already gives the waiting 2.
  EXPECT_EQ(global->realValue(), TVariant(1));
  EXPECT_EQ(global->GetValue(), TVariant(2));
  EXPECT_TRUE(global->changeEventLater());
  EXPECT_EQ(local->realValue(), TVariant(2));
  EXPECT_EQ(immediate->realValue(), TVariant(2));
  EXPECT_EQ(events, (QStringList{u"l"_s, u"i"_s}));
  // Unlocking applies the parked value and raises its event only now, which is why g comes last
  // although it was set first.
  set.SetLocked(false);
  EXPECT_EQ(global->realValue(), TVariant(2));
  EXPECT_EQ(events, (QStringList{u"l"_s, u"i"_s, u"g"_s}));
}

TEST_F(TParamFixture, ChangeQueryDecidesForBothWaysGlobalParameters)
{
  TConfigParam* both = watched(section->addGlobalParam(u"both"_s, cpInt, 0, false));
  TConfigParam* half = watched(section->addGlobalParam(u"half"_s, cpInt, 0, false));
  TConfigParam* local = watched(section->addLocalParam(u"local"_s, cpInt, 0, false));
  // Half synchronisation takes this parameter out of the both-ways mode, so its changes are
  // applied without asking the handler.
  half->halfSynch();
  bool accept = false;
  QList<TConfigParam*> asked;
  // The handler captures accept by reference, so flipping that variable later changes the answer
  // without installing a new handler. Because allow enters as false, a handler that does nothing
  // refuses the change.
  set.fOnChangeQuery = [&](TConfigParam* param, bool& allow) {
    EXPECT_FALSE(allow); // enters as false
    asked.append(param);
    allow = accept;
  };
  both->SetValue(TVariant(1));
  half->SetValue(TVariant(1));
  local->SetValue(TVariant(1));
  EXPECT_EQ(both->realValue(), TVariant(0));
  EXPECT_EQ(both->newValue(), TVariant(1)); // the offered value stays readable
  EXPECT_EQ(half->realValue(), TVariant(1));
  EXPECT_EQ(local->realValue(), TVariant(1));
  EXPECT_EQ(asked, QList<TConfigParam*>{both});
  accept = true;
  // The same value is offered again and is not taken for an unchanged one, since the comparison is
  // with the real value, still 0, and not with the refused offer.
  both->SetValue(TVariant(1));
  EXPECT_EQ(both->realValue(), TVariant(1));
  // The refused first attempt left no event, so both appears once, after the two parameters that
  // were applied without a query.
  EXPECT_EQ(events, (QStringList{u"half"_s, u"local"_s, u"both"_s}));
}

TEST_F(TParamFixture, DisabledEventsStillApplyValues)
{
  TFakeControl control(true);
  TConfigParam* p = watched(section->addGlobalParam(u"p"_s, cpInt, 0, false));
  p->setControl(&control);
  // Switching events off silences both the change handler and the control's update, but the value
  // itself is still applied.
  set.setEventsEnabled(false);
  p->SetValue(TVariant(1));
  EXPECT_EQ(p->realValue(), TVariant(1));
  EXPECT_TRUE(events.isEmpty());
  EXPECT_EQ(control.updates, 0);
  set.setEventsEnabled(true);
  p->SetValue(TVariant(2));
  // The count is 1 and not 2: the update suppressed for the first change is not made up when
  // events are switched on again.
  EXPECT_EQ(control.updates, 1);
}

TEST_F(TParamFixture, IncAndDec)
{
  struct TCase {
    TConfigParamType type;
    TVariant start;
    bool inc;
    qint32 by;
    TVariant expected;
  };
  const qint32 kMax = std::numeric_limits<qint32>::max();
  // Enumerations wrap modulo the number of names, here 3. Inc by 7 from 1 gives 8, and 8 mod 3 is
  // 2. Dec by the maximum gives -2147483646, a multiple of 3, hence 0. The Inc row with the
  // maximum reaches 2^31, one more than a qint32 holds, so the sum needs a wider type. A Boolean
  // flips once per step: two steps from false end at false, three at true.
  const TCase cases[] = {
      {cpEnum, TVariant(2), true, 1, TVariant(0)},     // past the last name: wraps
      {cpEnum, TVariant(0), false, 1, TVariant(2)},    // below the first: wraps
      {cpEnum, TVariant(0), true, -1, TVariant(-1)},   // Inc never wraps downwards
      {cpEnum, TVariant(2), false, -1, TVariant(3)},   // Dec never wraps upwards
      {cpEnum, TVariant(1), true, 7, TVariant(2)},     // several rounds at once
      {cpEnum, TVariant(1), true, kMax, TVariant(2)},  // 1 + (2^31 - 1) = 2^31, mod 3 = 2
      {cpEnum, TVariant(1), false, kMax, TVariant(0)}, // 1 - (2^31 - 1) wraps to 0
      {cpBool, TVariant(false), true, 2, TVariant(false)},
      {cpBool, TVariant(false), true, 3, TVariant(true)},
      {cpBool, TVariant(true), false, -1, TVariant(false)},
      {cpInt, TVariant(5), true, 3, TVariant(8)},
      {cpFloat, TVariant(1.5), false, 1, TVariant(0.5)},
      {cpStr, TVariant(u"x"_s), true, 1, TVariant(u"x"_s)}, // other kinds stay
  };
  for (const TCase& c : cases) {
    section->Clear();
    TConfigParam* p = section->addGlobalParam(u"p"_s, c.type, TVariantDynArray(), false);
    // The names are added for every kind, but the results of the number, Boolean and text rows do
    // not depend on them.
    p->addEnums({TVariant(u"a"_s), TVariant(u"b"_s), TVariant(u"c"_s)});
    p->SetValue(c.start);
    // Switching step synchronisation on puts the counter at 1, and one Inc or Dec call takes it to
    // 2. The size of the step does not matter, and the text row counts too although its value
    // stays.
    p->stepSynch();
    const TVariant result = c.inc ? p->Inc(c.by) : p->Dec(c.by);
    EXPECT_TRUE(p->sameValue(result, c.expected)) << int(c.type) << ' ' << c.by << ' ' << c.inc;
    EXPECT_EQ(p->stepCounter(), 2u);
  }
  // An enumeration without names keeps its value.
  TConfigParam* bare = section->addGlobalParam(u"bare"_s, cpEnum, 4, false);
  EXPECT_EQ(bare->Inc(1), TVariant(4));
  EXPECT_EQ(bare->Dec(9), TVariant(4));
}

TEST_F(TParamFixture, ChangeQueryHandlerWindowClosesAtDone)
{
  TConfigParam* p = section->addGlobalParam(u"p"_s, cpInt, 0, false);
  int marker = 0;
  // Every lambda expression has its own type, so the address of marker is what lets two separately
  // built handlers count as the same code.
  const TConfigNotifyEvent handler([](TObject*) {}, &marker);
  p->SetOnChangeQuery(handler);
  // Done closes the window for setting the handler. Afterwards only a handler with the same
  // identity is accepted, and the one built without marker is refused.
  set.Done();
  EXPECT_NO_THROW(p->SetOnChangeQuery(TConfigNotifyEvent([](TObject*) {}, &marker))); // the same code
  try {
    p->SetOnChangeQuery(TConfigNotifyEvent([](TObject*) {}));
    ADD_FAILURE() << "no refusal";
  } catch (const EConfigError& error) {
    EXPECT_EQ(error.message(), u"TConfigParam.OnChangeQuery: Property is read only!"_s);
  }
}

TEST_F(TParamFixture, DisplayTextOfEnumerationsSetsAndValues)
{
  TConfigParam* e = section->addGlobalParam(u"e"_s, cpEnum, 1, false);
  // Names are trimmed and put in lower case when added, so value 1, the second name, is shown as
  // green.
  e->addEnums({TVariant(u" Red "_s), TVariant(u"GREEN"_s)});
  // A set value is a bit mask over the names: 5 is binary 101, so bits 0 and 2 select a and c.
  TConfigParam* s = section->addGlobalParam(u"s"_s, cpSet, 5, false);
  s->addEnums({TVariant(u"a"_s), TVariant(u"b"_s), TVariant(u"c"_s)});
  TConfigParam* f = section->addGlobalParam(u"f"_s, cpFloat, 2.5, false);
  EXPECT_EQ(e->formattedValue(), u"green"_s);
  EXPECT_EQ(e->formattedValue(0), u""_s); // a mode without a formatter gives nothing
  e->SetValue(TVariant(2));
  EXPECT_EQ(e->formattedValue(), u""_s); // past the last name
  EXPECT_EQ(s->formattedValue(), u"{a,c}"_s);
  EXPECT_EQ(s->setToNames(TVariant(0)), u"{}"_s);
  EXPECT_EQ(f->formattedValue(), u"2.5"_s);
}

// A source of names runs on the first read or change of the names, once, and before names
// added later; clearing the names drops a source that has not run.
TEST_F(TParamFixture, AnEnumSourceFillsTheNamesOnTheirFirstUse)
{
  int runs = 0;
  // All three parameters below share this source and its one counter, so runs is a running total
  // over the whole test. Names added as reported keep their capitals, unlike those given to
  // addEnum.
  auto source = [&runs](TConfigParam& p) {
    ++runs;
    p.addEnumAsReported(u"Default"_s);
    p.addEnumAsReported(u"Speakers"_s);
  };
  TConfigParam* read = section->addGlobalParam(u"read"_s, cpEnum, 1, false);
  read->setEnumSource(source);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(read->formattedValue(), u"Speakers"_s);
  EXPECT_EQ(read->Enums(), (QStringList{u"Default"_s, u"Speakers"_s}));
  EXPECT_EQ(runs, 1);
  // The source gave two names, so stepping from 1 gives 2, which wraps to 0.
  read->Inc(1);
  EXPECT_EQ(varToInteger(read->GetValue()), 0) << "Inc wraps over the source's names";

  TConfigParam* added = section->addGlobalParam(u"added"_s, cpEnum, 0, false);
  added->setEnumSource(source);
  // Adding a name counts as a use, so the source runs first and its names take positions 0 and 1;
  // the added one lands behind them.
  added->addEnum(u"Later"_s);
  EXPECT_EQ(added->Enums(), (QStringList{u"Default"_s, u"Speakers"_s, u"later"_s}));
  EXPECT_EQ(runs, 2);

  TConfigParam* cleared = section->addGlobalParam(u"cleared"_s, cpEnum, 0, false);
  cleared->setEnumSource(source);
  cleared->clearEnums();
  EXPECT_TRUE(cleared->Enums().isEmpty());
  EXPECT_EQ(runs, 2);
}

TEST_F(TParamFixture, HalfAndStepSynchFollowTheRoomAndTheDataItem)
{
  TFakeExData dice("dice");
  TConfigParam* plain = section->addGlobalParam(u"plain"_s, cpInt, 0, false);
  TConfigParam* item = section->addGlobalParam(u"item"_s, cpExData, &dice, false);
  // The call returns the parameter itself, which allows the chained form used below.
  EXPECT_EQ(plain->halfSynch(), plain);
  EXPECT_EQ(plain->paramSynchModes(), hsUnserialize);
  set.fDevelopmentServer = true;
  // The mode is chosen when halfSynch is called: the development flag is set by now, so this
  // parameter gets hsDeveloper where the earlier one got hsUnserialize. Both marks are also passed
  // on to the item that the data object holds for it.
  item->halfSynch()->stepSynch();
  EXPECT_EQ(item->paramSynchModes(), hsDeveloper);
  EXPECT_TRUE(dice.item(0)->half);
  EXPECT_TRUE(dice.item(0)->step);
  EXPECT_EQ(item->stepCounter(), 1u);
  item->stepSynchIncrement();
  // A reset goes back to 1, the value of a counter that is switched on, because 0 means off.
  item->stepSynchReset();
  EXPECT_EQ(item->stepCounter(), 1u);
  plain->stepSynchReset();
  EXPECT_EQ(plain->stepCounter(), 0u); // off stays off
}

TEST_F(TParamFixture, PlayersEventsWaitForTheRealStart)
{
  TObject player;
  TConfigSection* p1 = set.get(u"p__1");
  p1->setPlayer(&player);
  TConfigParam* name = watched(p1->addGlobalParam(u"name"_s, cpStr, u""_s, false));
  TConfigParam* score = watched(p1->addGlobalParam(u"score"_s, cpInt, 0, false));
  // Both values are parked by the lock before the real start. Unlocking reports name, while score
  // stays queued as the one changed parameter until the start flag is set and the queue is
  // processed.
  set.fRealStart = false;
  set.SetLocked(true);
  name->SetValue(TVariant(u"ann"_s));
  score->SetValue(TVariant(3));
  set.SetLocked(false);
  EXPECT_EQ(events, QStringList{u"name"_s});
  EXPECT_EQ(set.changedParamCount(), 1);
  set.fRealStart = true;
  set.processChangedEvents();
  EXPECT_EQ(events, (QStringList{u"name"_s, u"score"_s}));
  EXPECT_EQ(set.changedParamCount(), 0);
}

TEST_F(TParamFixture, ControlIsReleasedWhenTheParameterGoes)
{
  TFakeControl control(false);
  TConfigParam* p = section->addGlobalParam(u"p"_s, cpInt, 0, false);
  p->setControl(&control);
  p->SetValue(TVariant(1));
  EXPECT_EQ(control.updates, 0); // a settings editor is not repainted
  // Clearing the section frees the parameter, which must let go of its control exactly once.
  section->Clear();
  EXPECT_EQ(control.released, 1);
}

TEST_F(TParamFixture, ArraysAreEqualWhenTheirListTextsAre)
{
  const auto arr = [](TVariantDynArray items) { return TVariant::array(varVariant, std::move(items)); };
  struct TCase {
    TVariant a;
    TVariant b;
    bool same;
  };
  // The list text joins the items with a bar, so 1 and x give 1|x whether the 1 is a number or a
  // text. Two empty items give a lone bar, which differs from no items. A bar inside an item must
  // not pass for a separator, so the single item a|b differs from the pair a and b.
  const TCase cases[] = {
      {arr({TVariant(1), TVariant(u"x"_s)}), arr({TVariant(u"1"_s), TVariant(u"x"_s)}), true},
      {arr({TVariant(true)}), arr({TVariant(u"True"_s)}), true},
      {arr({TVariant(u""_s)}), arr({}), true}, // one empty item writes '' like none
      {arr({TVariant::null()}), TVariant(), true},
      {arr({TVariant(u""_s), TVariant(u""_s)}), arr({}), false},
      {arr({TVariant(u"a|b"_s)}), arr({TVariant(u"a"_s), TVariant(u"b"_s)}), false},
      {arr({TVariant(1), TVariant(2)}), arr({TVariant(1)}), false},
      {arr({TVariant(u"x"_s)}), TVariant(u"x"_s), true}, // a single value counts as one item
      // Items without a list text are equal only when the whole values are identical.
      {arr({arr({}), TVariant(1)}), arr({arr({}), TVariant(u"1"_s)}), false},
      {arr({arr({})}), arr({arr({})}), true},
  };
  // The parameter only lends its comparison for arrays; its own value plays no part.
  TConfigParam* p = section->addGlobalParam(u"p"_s, cpDynArr, TVariantDynArray(), false);
  for (const TCase& c : cases) {
    EXPECT_EQ(p->sameValue(c.a, c.b), c.same) << testing::PrintToString(c.a) << " / " << testing::PrintToString(c.b);
    // Each pair is also compared the other way round, since equality must not depend on which side
    // is offered.
    EXPECT_EQ(p->sameValue(c.b, c.a), c.same) << testing::PrintToString(c.a) << " / " << testing::PrintToString(c.b);
  }
}
