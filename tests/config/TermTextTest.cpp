// Term texts of parameter sets: golden texts of every kind round-trip byte for byte, and the
// reader's rules (steps, quotes and entities, Booleans, blanks, skipped names, refusals,
// synchronisation modes, handlers that free what is being read) hold.
#include "config/TermText.h"
#include "config/ConfigError.h"
#include "config/ConfigManager.h"
#include "core/VariantConvert.h"
#include "tests/config/ConfigFakes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out)
{
  *out << '\'' << text.toStdString() << '\'';
}

namespace {

using enum TConfigParamType;

// A room state with every kind of parameter, public and private sections and game data.
struct TRoomState {
  // The three data objects are declared before set because parameters are registered with their
  // addresses (&cards, &board, &dice). Members are destroyed in reverse order, so set goes first
  // and no parameter outlives the object it was given.
  TFakeExData cards{"cards"};
  TFakeExData dice{"dice"};
  TFakeExData board{"board"};
  TFakeRoomConfig set{u"room"_s};

  // Registers the parameters; with values, gives them the golden values too.
  explicit TRoomState(bool withValues)
  {
    // get() returns a usable section for a name the set has not met yet, so these calls create the
    // six sections. The golden texts list the sections in this same order.
    TConfigSection* info = set.get(u"i__");
    TConfigSection* player = set.get(u"p__1");
    TConfigSection* user = set.get(u"u__5");
    TConfigSection* secret = set.get(u"r__5");
    TConfigSection* server = set.get(u"s__");
    TConfigSection* team = set.get(u"t__1");
    struct TValue {
      TConfigParam* param;
      TVariant value;
    };
    // e and step are registered ahead of the array because e still needs its enum texts and step
    // is used again at the end. That puts them at the front of i__, which is why kInfoTerm starts
    // with {e,2},{step,3/9} although their values come later in the array.
    TConfigParam* e = info->addGlobalParam(u"e"_s, cpEnum, 0, false);
    e->addEnums({TVariant(u"a"_s), TVariant(u"b"_s), TVariant(u"c"_s)});
    TConfigParam* step = info->addGlobalParam(u"step"_s, cpInt, 0, false)->stepSynch();
    // Registration is a side effect of building this array. A braced list is evaluated from left
    // to right, so the parameters are added in row order whatever withValues says, and moving a
    // row moves its term in the golden texts.
    const TValue values[] = {
        {info->addGlobalParam(u"b"_s, cpBool, false, false), TVariant(true)},
        {info->addGlobalParam(u"n"_s, cpInt, 0, false), TVariant(-7)},
        {info->addGlobalParam(u"u"_s, cpUint, quint32(0), false), TVariant(quint32(4000000000u))},
        {info->addGlobalParam(u"i64"_s, cpInt64, qint64(0), false), TVariant(qint64(-9000000000))},
        {info->addGlobalParam(u"u64"_s, cpUInt64, quint64(0), false), TVariant(quint64(18000000000000000000u))},
        {info->addGlobalParam(u"f"_s, cpFloat, 0.0, false), TVariant(0.1)},
        {info->addGlobalParam(u"s"_s, cpStr, u""_s, false), TVariant(u"say \"hi\", {x}"_s)},
        {info->addGlobalParam(u"us"_s, cpUStr, u""_s, false), TVariant(u"ünï|'"_s)},
        {info->addGlobalParam(u"arr"_s, cpDynArr, TVariantDynArray(), false),
         TVariant::array(varVariant, {TVariant(1), TVariant(u"a|b"_s), TVariant(true)})},
        {e, TVariant(2)},
        {info->addGlobalParam(u"set"_s, cpSet, 0, false), TVariant(5)},
        {info->addLocalParam(u"loc"_s, cpInt, 0, false), TVariant(1)},
        {step, TVariant(9)},
        {player->addGlobalParam(u"pl"_s, cpPlayer, quint32(0), false), TVariant(quint32(2))},
        {player->addGlobalParam(u"card"_s, cpCard, &cards, false), TVariant(quint32(3))},
        {player->addGlobalParam(u"sq"_s, cpSquare, &board, false), TVariant(quint32(1))},
        {player->addGlobalParam(u"die"_s, cpDice, &dice, false), TVariant(quint32(2))},
        {player->addGlobalParam(u"hand"_s, cpExData, &cards, true),
         TVariant::array(varVariant, {TVariant(10), TVariant(20), TVariant(30)})},
        {user->addGlobalParam(u"nick"_s, cpStr, u""_s, false), TVariant(u"bob"_s)},
        {secret->addGlobalParam(u"secret"_s, cpStr, u""_s, false), TVariant(u"x'y"_s)},
        {server->addGlobalParam(u"srv"_s, cpInt, 0, false), TVariant(1)},
        {team->addGlobalParam(u"team"_s, cpStr, u""_s, false), TVariant(u"a|b"_s)},
    };
    // Only the values are left out here. A state that is to read a text needs its parameters
    // registered, because an unknown name is skipped and makes Unserialize return false.
    if (!withValues)
      return;
    for (const TValue& v : values)
      v.param->SetValue(v.value);
    // The counter starts at 1 and setting the value does not move it, so two increments bring it
    // to 3. The term then reads 3/9: step, slash, value.
    step->stepSynchIncrement();
    step->stepSynchIncrement();
  }
};

// There is no term for loc, since local parameters are not written. The enum e travels as its
// index 2, not as its text c. In s the quotes become &#34; while the comma and braces stay plain,
// because the reader does not count them inside quotes; us and arr travel in an encoded form
// instead.
const QString kInfoTerm = u"{i__,[{e,2},{step,3/9},{b,true},{n,-7},{u,4000000000},{i64,-9000000000},"
                          u"{u64,18000000000000000000},{f,0.1},{s,\"say &#34;hi&#34;, {x}\"},{us,\"w7xuw698Jw==\"},"
                          u"{arr,\"MXxhJiMxMjQ7YnxUcnVl\"},{set,5}]}"_s;
const QString kPlayerTerm = u"{p__1,[{pl,2},{card,3},{sq,1},{die,2},{hand,\"MTB8MjB8MzA=\"}]}"_s;
// The user section stands alone because it is not public, yet stays when only r__, s__ and t__ are
// left out, so the three golden cases need it apart from both groups.
const QString kUserTerm = u"{u__5,[{nick,\"bob\"}]}"_s;
// One constant holds all three sections, as omitRTS drops them together. The apostrophe is written
// as &#39; and the bar as &#124;.
const QString kClosedTerms = u"{r__5,[{secret,\"x&#39;y\"}]},{s__,[{srv,1}]},{t__1,[{team,\"a&#124;b\"}]}"_s;

// Terms are joined with a bare comma, since a blank before it would end the reading early. The
// full stop is part of the format: a text without it is refused and changes nothing.
QString setText(const QStringList& terms)
{
  return u"{room,[" % terms.join(u',') % u"]}."_s;
}

} // namespace

// Each case is written from a filled state, read into a state holding only defaults, and written
// again. The second text can match only if reading restored each value the text carries, the step
// counter included.
TEST(TermText, GoldenTextsRoundTripByteForByte)
{
  struct TCase {
    const char* what;
    bool all;
    bool omitRTS;
    QString expected;
  };
  const TCase cases[] = {
      {"every section", true, false, setText({kInfoTerm, kPlayerTerm, kUserTerm, kClosedTerms})},
      {"public sections", false, false, setText({kInfoTerm, kPlayerTerm})},
      {"without r__, s__, t__", true, true, setText({kInfoTerm, kPlayerTerm, kUserTerm})},
  };
  for (const TCase& c : cases) {
    TRoomState written(true);
    // The tests below show what the arguments do, in order: write changes only, add the sections
    // that are not public, clear the change flags, leave out r__, s__ and t__, and ignore the
    // synchronisation modes.
    const QString text = written.set.Serialize(false, c.all, true, c.omitRTS, false);
    EXPECT_EQ(text, c.expected) << c.what;
    TRoomState read(false);
    EXPECT_TRUE(read.set.Unserialize(text, false)) << c.what;
    EXPECT_EQ(read.set.Serialize(false, c.all, true, c.omitRTS, false), c.expected) << c.what;
    read.set.CheckInvariants();
  }
}

TEST(TermText, ChangesOnlyCarriesNewerChangesOnce)
{
  TRoomState state(true);
  // Giving the golden values marked the global parameters as changed, so the first changes-only
  // text equals the full one.
  EXPECT_EQ(state.set.Serialize(true, true, true, false, false),
            setText({kInfoTerm, kPlayerTerm, kUserTerm, kClosedTerms}));
  EXPECT_EQ(state.set.Serialize(true, true, true, false, false), u""_s); // flags were cleared
  state.set.get(u"i__")->Get(u"n")->SetValue(TVariant(8));
  state.set.get(u"i__")->Get(u"loc")->SetValue(TVariant(8)); // local: never written
  state.set.get(u"p__1")->Get(u"hand")->SetValue(TVariant::array(varVariant, {TVariant(u"x"_s), TVariant(u"y"_s)}));
  // With the third argument false the flags survive, so the next call gives the same text again.
  // That call passes true and clears them, which the empty section text after it confirms.
  EXPECT_EQ(state.set.Serialize(true, true, false, false, false),
            u"{room,[{i__,[{n,8}]},{p__1,[{hand,\"eHx5\"}]}]}."_s);
  EXPECT_EQ(state.set.Serialize(true, true, true, false, false), u"{room,[{i__,[{n,8}]},{p__1,[{hand,\"eHx5\"}]}]}."_s);
  EXPECT_EQ(state.set.get(u"i__")->SerializeErlang(true, true, false), u""_s);
}

TEST(TermText, DoublesComeBackExactly)
{
  // The values cover fractions with no exact binary form (0.1, 1/3), the smallest positive double
  // (5e-324), the largest one and a number with many digits on both sides of the point. The
  // comparison is exact, so a text with too few digits fails.
  const double values[] = {0.1, 1.0 / 3, -2.5e-8, 1e300, 5e-324, std::numeric_limits<double>::max(), 123456789.125};
  for (double value : values) {
    TConfigManager set(u"s"_s);
    TConfigParam* f = set.get(u"x")->addGlobalParam(u"f"_s, cpFloat, value, false);
    const QString text = set.Serialize(false, true, false, false, false);
    // The parameter is set to zero first, so that the value compared below can only have come from
    // the text.
    f->SetValue(TVariant(0.0));
    ASSERT_TRUE(set.Unserialize(text, false)) << text.toStdString();
    EXPECT_EQ(f->realValue(), TVariant(value)) << text.toStdString();
  }
}

TEST(TermText, SectionsWithoutTermsGiveNoText)
{
  // Section x holds nothing but a local parameter and y holds nothing at all. Neither yields a
  // term, and the set then gives an empty string, not {s,[]}., although the reader accepts that
  // form.
  TConfigManager set(u"s"_s);
  set.get(u"x")->addLocalParam(u"a"_s, cpInt, 1, false);
  set.get(u"y");
  EXPECT_EQ(set.Serialize(false, true, false, false, false), u""_s);
  EXPECT_EQ(set.get(u"x")->SerializeErlang(false, false, false), u""_s);
}

TEST(TermText, ReaderRules)
{
  // The result and the handler count are separate outcomes. A skipped name gives false but the
  // handler still runs, while a refused or malformed text gives false and no handler call.
  struct TCase {
    const char* what;
    QString text;
    bool result;
    QString a; // x.a (cpStr) afterwards
    QString n; // x.n (cpInt) afterwards
    bool b;    // y.b (cpBool) afterwards
    // Calls of the set's own handler. It runs once per completed reading, not once per value: the
    // empty section list counts 1, and so does a text that changes two parameters.
    int handler;
  };
  // Values read before a malformed term stay: n is 3 although the reading failed and the handler
  // was not called. A missing comma or a blank before one is milder: the rest of that list is
  // dropped and the result is still true. In the last row x has no brackets around its list and n
  // has some around its value; both are accepted and n becomes 4.
  const TCase cases[] = {
      {"empty section list", u"{s,[]}."_s, true, u""_s, u"0"_s, false, 1},
      {"quote, braces and comma in a text", u"{s,[{x,[{a,\"&#34;{,}\"}]}]}."_s, true, u"\"{,}"_s, u"0"_s, false, 1},
      {"entities anywhere", u"{s,[{x,[{a,\"&#124;&#39;&#34;\"}]}]}."_s, true, u"|'\""_s, u"0"_s, false, 1},
      {"only true is true", u"{s,[{y,[{b,True}]}]}."_s, true, u""_s, u"0"_s, false, 1},
      {"true", u"{s,[{y,[{b,true}]}]}."_s, true, u""_s, u"0"_s, true, 1},
      {"the digit 1 is false", u"{s,[{y,[{b,1}]}]}."_s, true, u""_s, u"0"_s, false, 1},
      {"blanks around braces, names and values (not before a comma between terms)",
       u" { s , [ { X , [ { A , \" v \" }, { n , 5 } ] } ] } . "_s,
       true,
       u" v "_s,
       u"5"_s,
       false,
       1},
      {"unknown section and parameter skipped",
       u"{s,[{q,[{a,1}]},{x,[{zz,1},{n,3}]},{y,[{b,true}]}]}."_s,
       false,
       u""_s,
       u"3"_s,
       true,
       1},
      {"another set", u"{S,[{x,[{n,3}]}]}."_s, false, u""_s, u"0"_s, false, 0},
      {"no full stop", u"{s,[{x,[{n,3}]}]}"_s, false, u""_s, u"0"_s, false, 0},
      {"malformed term ends the reading",
       u"{s,[{x,[{n,3}]},{,[{a,1}]},{y,[{b,true}]}]}."_s,
       false,
       u""_s,
       u"3"_s,
       false,
       0},
      {"blank before comma ends the reading", u"{s,[{x,[{n,3} ,{a,\"q\"}]}]}."_s, true, u""_s, u"3"_s, false, 1},
      {"short tail dropped", u"{s,[{x,[{n,3}{a,1}]}]}."_s, true, u""_s, u"3"_s, false, 1},
      {"brackets around a value", u"{s,[{x,{n,[4]}}]}."_s, true, u""_s, u"4"_s, false, 1},
  };
  for (const TCase& c : cases) {
    TConfigManager set(u"s"_s);
    TConfigParam* a = set.get(u"x")->addGlobalParam(u"a"_s, cpStr, u""_s, false);
    TConfigParam* n = set.get(u"x")->addGlobalParam(u"n"_s, cpInt, 0, false);
    TConfigParam* b = set.get(u"y")->addGlobalParam(u"b"_s, cpBool, false, false);
    int handler = 0;
    set.fOnChanged = TConfigNotifyEvent([&](TObject*) { ++handler; });
    EXPECT_EQ(set.Unserialize(c.text, false), c.result) << c.what;
    EXPECT_EQ(varToStr(a->realValue()), c.a) << c.what;
    EXPECT_EQ(varToStr(n->realValue()), c.n) << c.what;
    EXPECT_EQ(varToBoolean(b->realValue()), c.b) << c.what;
    EXPECT_EQ(handler, c.handler) << c.what;
  }
}

TEST(TermText, StepPrefixesDropStaleValues)
{
  struct TCase {
    QString text;
    QString value;
    quint32 step;
  };
  const TCase cases[] = {
      {u"5"_s, u"5"_s, 3},   // no prefix: applied, counter stays
      {u"2/5"_s, u"1"_s, 3}, // older step: dropped
      {u"3/5"_s, u"5"_s, 3},
      {u"4/5"_s, u"5"_s, 4},
  };
  // Two increments take the counter from 1 to 3, so prefix 2 is stale, 3 is current and 4 is
  // newer. A newer prefix also becomes the counter. UnserializeErlang returns true even for the
  // stale text, so its result does not tell whether the value was applied.
  for (const TCase& c : cases) {
    TConfigManager set(u"s"_s);
    TConfigParam* p = set.get(u"x")->addGlobalParam(u"p"_s, cpInt, 1, false)->stepSynch();
    p->stepSynchIncrement();
    p->stepSynchIncrement();
    EXPECT_TRUE(p->UnserializeErlang(c.text, false));
    EXPECT_EQ(varToStr(p->realValue()), c.value) << c.text.toStdString();
    EXPECT_EQ(p->stepCounter(), c.step) << c.text.toStdString();
  }
  // A stale text value keeps the own value, whatever it holds.
  TConfigManager set(u"s"_s);
  // One increment puts the counter at 2, so the text's step 1 is stale. In a quoted value the
  // prefix stands inside the quotes. Besides keeping the value, the dropped text must not mark the
  // parameter as changed, or it would be sent out again.
  TConfigParam* s = set.get(u"x")->addGlobalParam(u"s"_s, cpStr, u"a \"q\""_s, false)->stepSynch();
  s->stepSynchIncrement();
  EXPECT_TRUE(set.Unserialize(u"{s,[{x,[{s,\"1/zzz\"}]}]}."_s, false));
  EXPECT_EQ(s->realValue(), TVariant(u"a \"q\""_s));
  EXPECT_FALSE(s->Changed());
  // The highest step a text can carry stays the step: counting on never turns the counter off.
  TConfigParam* top = set.get(u"x")->addGlobalParam(u"top"_s, cpInt, 0, false)->stepSynch();
  // 4294967295 is the largest quint32, and one more would wrap to 0. Inc() takes the value from 5
  // to 6 while the step stays at its limit, hence 4294967295/6.
  EXPECT_TRUE(top->UnserializeErlang(u"4294967295/5", false));
  top->Inc(1);
  EXPECT_TRUE(top->isStepSynch());
  EXPECT_EQ(top->termValue(), u"4294967295/6"_s);
}

TEST(TermText, SectionTextsMustNameTheSectionExactly)
{
  TConfigManager set(u"s"_s);
  TConfigSection* x = set.get(u"x");
  TConfigParam* n = x->addGlobalParam(u"n"_s, cpInt, 0, false);
  // A section text may hold several terms for the same section. They are applied in turn, so the
  // last one wins and n ends at 2.
  EXPECT_TRUE(x->UnserializeErlang(u"{x,[{n,1}]},{x,[{n,2}]}"_s, false));
  EXPECT_EQ(n->realValue(), TVariant(2));
  // Case matters here, unlike in a whole set's text, where a section written as X is matched to x
  // (see ReaderRules).
  EXPECT_FALSE(x->UnserializeErlang(u"{X,[{n,3}]}"_s, false));
  EXPECT_EQ(n->realValue(), TVariant(2));
}

TEST(TermText, SynchronisationModesChooseWhatTravels)
{
  TFakeRoomConfig set(u"s"_s);
  TConfigSection* x = set.get(u"x");
  TConfigParam* both = x->addGlobalParam(u"both"_s, cpInt, 1, false);
  // Both half and dev call halfSynch(); what differs is fDevelopmentServer at the time of the
  // call. The flag must therefore be set between these two registrations, and swapping the lines
  // would make both parameters behave alike.
  TConfigParam* half = x->addGlobalParam(u"half"_s, cpInt, 1, false)->halfSynch();
  set.fDevelopmentServer = true;
  TConfigParam* dev = x->addGlobalParam(u"dev"_s, cpInt, 1, false)->halfSynch();
  EXPECT_EQ(set.Serialize(false, true, false, false, false), u"{s,[{x,[{both,1}]}]}."_s);
  // The apply mode lets dev into the text but not half. Only the last argument of Serialize, which
  // ignores the modes, brings half in as well.
  set.fApplyMode = 2;
  EXPECT_EQ(set.Serialize(false, true, false, false, false), u"{s,[{x,[{both,1},{dev,1}]}]}."_s);
  EXPECT_EQ(set.Serialize(false, true, false, false, true), u"{s,[{x,[{both,1},{half,1},{dev,1}]}]}."_s);
  // Reading: the developer-synchronised value is not accepted unless modes are ignored.
  EXPECT_TRUE(set.Unserialize(u"{s,[{x,[{both,2},{half,2},{dev,2}]}]}."_s, false));
  EXPECT_EQ(both->realValue(), TVariant(2));
  EXPECT_EQ(half->realValue(), TVariant(2));
  EXPECT_EQ(dev->realValue(), TVariant(1));
  EXPECT_TRUE(set.Unserialize(u"{s,[{x,[{dev,3}]}]}."_s, true));
  EXPECT_EQ(dev->realValue(), TVariant(3));
}

// Terms are applied one by one with no rollback. In {a,2},{ro,2},{c,2} a is already 2 when ro
// throws, and c keeps its 1 because the reading stops there. The exception is logged once and
// still reaches the caller.
TEST(TermText, ErrorsWhileApplyingKeepWhatWasAppliedAndAreLogged)
{
  struct TCase {
    const char* what;
    QString text;
    QString logged;
  };
  const TCase cases[] = {
      {"read-only",
       u"{s,[{x,[{a,2},{ro,2},{c,2}]}]}."_s,
       u"Exception unserialize ro\rCan't change parameter, read-only: s.x.ro (old value: 1, new value: 2)."_s},
      {"not a number",
       u"{s,[{x,[{a,2},{ro,zz},{c,2}]}]}."_s,
       u"Exception unserialize ro\r'zz' is not a valid integer value"_s},
  };
  for (const TCase& c : cases) {
    TFakeRoomConfig set(u"s"_s);
    TConfigSection* x = set.get(u"x");
    TConfigParam* a = x->addGlobalParam(u"a"_s, cpInt, 1, false);
    x->addGlobalParam(u"ro"_s, cpInt, 1, false)->SetReadonly();
    TConfigParam* after = x->addGlobalParam(u"c"_s, cpInt, 1, false);
    int handler = 0;
    set.fOnChanged = TConfigNotifyEvent([&](TObject*) { ++handler; });
    EXPECT_THROW(set.Unserialize(c.text, false), Exception) << c.what;
    EXPECT_EQ(a->realValue(), TVariant(2)) << c.what;
    EXPECT_EQ(after->realValue(), TVariant(1)) << c.what;
    EXPECT_EQ(set.logged, QStringList{c.logged}) << c.what;
    EXPECT_EQ(handler, 1) << c.what; // the handler still learns of what was applied
  }
}

TEST(TermText, LockedSetParksWhatItReads)
{
  TConfigManager set(u"s"_s);
  TConfigParam* n = set.get(u"x")->addGlobalParam(u"n"_s, cpInt, 0, false);
  int handler = 0;
  set.fOnChanged = TConfigNotifyEvent([&](TObject*) { ++handler; });
  // While the set is locked, values read are parked: realValue() keeps the old 0, but Serialize
  // already writes 4. Unlocking applies the parked value and makes the single handler call that
  // was held back.
  set.SetLocked(true);
  EXPECT_TRUE(set.Unserialize(u"{s,[{x,[{n,4}]}]}."_s, false));
  EXPECT_EQ(handler, 0);
  EXPECT_EQ(n->realValue(), TVariant(0));
  EXPECT_EQ(set.Serialize(false, true, false, false, false), u"{s,[{x,[{n,4}]}]}."_s); // the parked value
  set.SetLocked(false);
  EXPECT_EQ(n->realValue(), TVariant(4));
  EXPECT_EQ(handler, 1);
}

TEST(TermText, HandlersMayFreeWhatIsBeingRead)
{
  struct TCase {
    const char* what;
    std::function<void(std::unique_ptr<TConfigManager>&)> free;
    bool result;
  };
  // Clear is passed a, the parameter being read, and the case expects the later b to be gone. Each
  // row returns false because at least one term of the text no longer finds its target.
  const TCase cases[] = {
      {"a later parameter", [](auto& set) { set->get(u"x")->Clear({TVariant(u"a"_s)}); }, false},
      {"a later section", [](auto& set) { set->deleteSection(u"y"); }, false},
      {"its own section", [](auto& set) { set->deleteSection(u"x"); }, false},
      {"the set", [](auto& set) { set.reset(); }, false},
  };
  for (const TCase& c : cases) {
    auto set = std::make_unique<TConfigManager>(u"s"_s);
    TConfigParam* a = set->get(u"x")->addGlobalParam(u"a"_s, cpInt, 0, false);
    set->get(u"x")->addGlobalParam(u"b"_s, cpInt, 0, false);
    set->get(u"y")->addGlobalParam(u"c"_s, cpInt, 0, false);
    // The handler fires inside Unserialize, as soon as a changes from 0 to 1, so the objects are
    // freed while the reader is still working through them.
    a->OnChanged = TConfigNotifyEvent([&](TObject*) { c.free(set); });
    TConfigManager* raw = set.get();
    EXPECT_EQ(raw->Unserialize(u"{s,[{x,[{a,1},{b,1}]},{y,[{c,1}]}]}."_s, false), c.result) << c.what;
    // The last case has destroyed the set, which leaves nothing to inspect.
    if (!set)
      continue;
    // What is gone is skipped: the sections that remain still take their values.
    if (set->sectionExists(u"y")) {
      EXPECT_EQ(set->get(u"y")->Get(u"c")->realValue(), TVariant(1)) << c.what;
    }
    set->CheckInvariants();
  }
  // The section's own reader: terms after the one whose handler freed the section are skipped.
  TConfigManager set(u"s"_s);
  // x dangles once its handler has deleted the section, so after the call only the set is asked
  // about it.
  TConfigSection* x = set.get(u"x");
  x->addGlobalParam(u"a"_s, cpInt, 0, false)->OnChanged =
      TConfigNotifyEvent([&](TObject*) { set.deleteSection(u"x"); });
  EXPECT_FALSE(x->UnserializeErlang(u"{x,[{a,1}]},{x,[{a,2}]}"_s, false));
  EXPECT_FALSE(set.sectionExists(u"x"));
}

TEST(TermTextQuirks, EachKeptRuleByName)
{
  struct TCase {
    TTermTextQuirk quirk;
    QString text;
    QStringList terms;
  };
  const TCase cases[] = {
      {TTermTextQuirk::ShortTermEndsReading, u"{a,1},{b}  ,{c,3}"_s, {u"{a,1}"_s}},
      {TTermTextQuirk::BlankBeforeCommaEndsReading, u"{a,1} ,{b,2}"_s, {u"{a,1}"_s}},
      {TTermTextQuirk::ShortTailIsDropped, u"{a,1}{b,2}"_s, {u"{a,1}"_s}},
      {TTermTextQuirk::UnclosedTermEndsReading, u"{a,1},{b,\"2}"_s, {u"{a,1}"_s}},
  };
  for (const TCase& c : cases) {
    // nextTerm returns the next term and moves rest past it; an empty term ends the loop. Both are
    // views into c.text, so each term is copied with toString() before it is kept. In the last row
    // the open quote hides the closing brace, so the second term never ends.
    QStringView rest = c.text;
    QStringList terms;
    for (QStringView term = nextTerm(rest); !term.isEmpty(); term = nextTerm(rest))
      terms.append(term.toString());
    EXPECT_EQ(terms, c.terms) << int(c.quirk);
  }
  QStringView name;
  QStringView body;
  ASSERT_TRUE(splitTerm(u"{n,[5]}", name, body));
  EXPECT_EQ(body, u"5") << int(TTermTextQuirk::BracketsAroundValueAreDropped);
  // A text holding a reference reads back as the character it stands for.
  TConfigManager set(u"s"_s);
  // The text holds the references themselves, 16 characters, and comes back as the 3 characters
  // they stand for. Such texts are the exception to a lossless round trip.
  TConfigParam* a = set.get(u"x")->addGlobalParam(u"a"_s, cpStr, u"&#124;&#39;&#34;"_s, false);
  const QString text = set.Serialize(false, true, false, false, false);
  a->SetValue(TVariant(u""_s));
  set.Unserialize(text, false);
  EXPECT_EQ(a->realValue(), TVariant(u"|'\""_s)) << int(TTermTextQuirk::EntityInTextReadsAsCharacter);
}
