// Sections: names, the add operations and their reuse rules, game data bindings, removal,
// lookups of unknown names, editability and parked values.
#include "config/ConfigError.h"
#include "config/ConfigManager.h"
#include "tests/QStringPrinter.h"
#include "tests/TestRowName.h"
#include "tests/config/ConfigFakes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using enum TConfigParamType;

struct TSectionFixture : testing::Test {
  TFakeRoomConfig set{u"Room"_s};
  TConfigSection* section = set.get(u"init"_s);
};

// The names come back in stored order, so one comparison checks both which parameters remain and
// how they are arranged.
QStringList names(const TConfigSection& section)
{
  QStringList result;
  for (qsizetype i = 0; i < section.Count(); ++i)
    result.append(section.paramAt(i)->Name());
  return result;
}

} // namespace

TEST_F(TSectionFixture, NamesAreTrimmedAndLowerCasedEverywhere)
{
  // The same pointer must come back: a differently spelt name may not create a second section
  // beside the first.
  EXPECT_EQ(set.get(u" Init "_s), section);
  TConfigParam* mode = section->addGlobalParam(u" Mode "_s, cpInt, 1, false);
  EXPECT_EQ(mode->Name(), u"mode"_s);
  EXPECT_EQ(section->find(u"mode"), mode);
  EXPECT_EQ(section->Get(u"MODE "), mode);
  EXPECT_TRUE(section->paramExists(u"\tmode"));
  section->pSetParamValue(u" MoDe", TVariant(3));
  EXPECT_EQ(section->pGetParamValue(u"mode"), TVariant(3));
}

TEST_F(TSectionFixture, AddingAnExistingNameKeepsTheFirstDefinition)
{
  TConfigParam* local = section->addLocalParam(u"l"_s, cpInt, 1, false);
  local->SetValue(TVariant(5));
  // The second call differs in kind, default and visibility, and all three are ignored: the caller
  // gets the existing parameter with its value 5.
  EXPECT_EQ(section->addLocalParam(u"L"_s, cpStr, u"x"_s, true), local);
  EXPECT_EQ(local->ParamType(), cpInt);
  EXPECT_EQ(local->realValue(), TVariant(5)); // addLocalParam changes nothing
  EXPECT_FALSE(local->Visible());

  TConfigParam* global = section->addGlobalParam(u"g"_s, cpInt, 1, false);
  global->SetValue(TVariant(5));
  // Unlike the local form, adding a global name again resets its value. The reset uses the default
  // of the first registration, and it also sets the old value and clears the change flag, so it
  // does not look like a change from 5 to 1.
  EXPECT_EQ(section->addGlobalParam(u"g"_s, cpInt, 9, false), global);
  EXPECT_EQ(global->realValue(), TVariant(1)); // back to its own default, not 9
  EXPECT_EQ(global->oldValue(), TVariant(1));
  EXPECT_FALSE(global->Changed());
}

TEST_F(TSectionFixture, ReAddingAnEnumerationClearsItsNamesUnlessTheDefaultIsAnArray)
{
  TConfigParam* e = section->addGlobalParam(u"e"_s, cpEnum, 0, false);
  e->addEnums({TVariant(u"a"_s), TVariant(u"b"_s)});
  // An empty array as the default leaves the existing names in place, while the plain number in
  // the next call wipes them.
  section->addGlobalParam(u"e"_s, cpEnum, TVariantDynArray(), false);
  EXPECT_EQ(e->Enums().size(), 2);
  section->addGlobalParam(u"e"_s, cpEnum, 0, false);
  EXPECT_TRUE(e->Enums().isEmpty());
}

TEST_F(TSectionFixture, DefaultsTakeTheKindOfTheOverload)
{
  struct TCase {
    TConfigParam* param;
    TVarType type;
  };
  // The C++ type of the default argument picks the overload and with it the variant type. The
  // casts matter: a bare 1 would be an int in every row and could not reach the 64-bit or unsigned
  // overloads.
  const TCase cases[] = {
      {section->addGlobalParam(u"s"_s, cpStr, "x", false), varUString},
      {section->addGlobalParam(u"i"_s, cpInt, qint32(1), false), varInteger},
      {section->addGlobalParam(u"i64"_s, cpInt64, qint64(1), false), varInt64},
      {section->addGlobalParam(u"u64"_s, cpUInt64, quint64(1), false), varUInt64},
      {section->addGlobalParam(u"b"_s, cpBool, true, false), varBoolean},
      {section->addGlobalParam(u"f"_s, cpFloat, 1.5, false), varDouble},
      {section->addGlobalParam(u"u"_s, cpUint, quint32(1), false), varLongWord},
      {section->addGlobalParam(u"a"_s, cpDynArr, TVariantDynArray{TVariant(1)}, false), varArray | varVariant},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.param->defaultValue().type(), c.type) << c.param->Name().toStdString();
}

TEST_F(TSectionFixture, GameDataBindings)
{
  TFakeExData cards("cards");
  TFakeExData board("board");
  // This is a plain object without game data, used to tell the kinds that require such data from
  // those that take any object.
  TObject notData;
  // A card parameter needs game data, and raises before anything is created.
  EXPECT_THROW(section->addGlobalParam(u"card"_s, cpCard, &notData, false), EConfigError);
  EXPECT_FALSE(section->paramExists(u"card"));
  // A player parameter takes any object and starts at 0.
  TConfigParam* player = section->addLocalParam(u"player"_s, cpPlayer, &notData, true);
  EXPECT_EQ(player->realValue(), TVariant::byte(0));
  EXPECT_TRUE(player->Visible());
  TConfigParam* card = section->addGlobalParam(u"card"_s, cpCard, &cards, false);
  EXPECT_EQ(card->Obj(), &cards);

  // An item parameter is never a visible setting and gets one item per data object.
  TConfigParam* hand = section->addGlobalParam(u"hand"_s, cpExData, &cards, true);
  EXPECT_FALSE(hand->Visible());
  // An item parameter starts with an empty array as its value, not with the data object it was
  // given.
  EXPECT_EQ(hand->realValue(), TVariant::array(varVariant));
  // The assertion stops the test here if no item was made, because the next lines read item 0.
  ASSERT_EQ(cards.itemCount(), 1);
  EXPECT_TRUE(cards.item(0)->privateData);
  EXPECT_EQ(hand->Obj(), cards.item(0));
  section->addGlobalParam(u"hand"_s, cpExData, &cards, false); // same data: the item stays
  EXPECT_EQ(cards.itemCount(), 1);
  EXPECT_EQ(hand->Obj(), cards.item(0));
  section->addGlobalParam(u"hand"_s, cpExData, &board, false); // other data: moves over
  EXPECT_EQ(cards.itemCount(), 0);
  ASSERT_EQ(board.itemCount(), 1);
  EXPECT_EQ(hand->Obj(), board.item(0));
  // The link runs both ways: the parameter points to its new item and the item names the parameter
  // as its owner.
  EXPECT_EQ(board.item(0)->ownParam(), hand);

  // A name registered before under another kind gets no item.
  section->addGlobalParam(u"score"_s, cpInt, 0, false);
  // The name keeps its first kind, cpInt, so the board still has just the one item that belongs to
  // hand.
  section->addGlobalParam(u"score"_s, cpExData, &board, false);
  EXPECT_EQ(board.itemCount(), 1);

  // Registering it again with no game data (under a kind that needs none) leaves its item and
  // binding alone.
  section->addGlobalParam(u"hand"_s, cpPlayer, &notData, false);
  section->addGlobalParam(u"hand"_s, cpPlayer, static_cast<TObject*>(nullptr), false);
  section->addGlobalParam(u"card"_s, cpPlayer, &notData, false);
  ASSERT_EQ(board.itemCount(), 1);
  EXPECT_EQ(hand->Obj(), board.item(0));
  EXPECT_EQ(card->Obj(), &cards);

  // Freeing the parameter frees its item.
  section->Clear();
  EXPECT_EQ(board.itemCount(), 0);
}

TEST_F(TSectionFixture, DataFreedBeforeItsParameterIsNotTouched)
{
  auto dice = std::make_unique<TFakeExData>("dice");
  TConfigParam* roll = section->addGlobalParam(u"roll"_s, cpExData, dice.get(), false);
  // The data object goes first while the parameter is still registered, so its end has to clear
  // the binding; Obj must then give null instead of a dangling pointer.
  dice.reset();
  EXPECT_EQ(roll->Obj(), nullptr);
  // For an item parameter this call is normally passed on to the item, so it would reach freed
  // memory if the binding were stale.
  roll->halfSynch();
  section->Clear(); // no call into the freed data
  EXPECT_EQ(section->Count(), 0);
}

TEST_F(TSectionFixture, ClearKeepsTheExcludedNames)
{
  // The name to keep stands between others, so entries vanish both before and after it and its
  // position moves from 1 to 0.
  for (const char* name : {"a", "id", "b", "c"})
    section->addGlobalParam(QString::fromLatin1(name), cpInt, 0, false);
  // Excluded names go through the same trimming and lower-casing as any other name, so this
  // spelling protects id.
  section->Clear({TVariant(u" ID "_s)});
  EXPECT_EQ(names(*section), QStringList{u"id"_s});
  // The look-up by name must agree with the list after the removal, not only the list itself.
  EXPECT_FALSE(section->paramExists(u"a"));
  section->addGlobalParam(u"z"_s, cpInt, 0, false);
  // The reset removes nothing: both parameters are still there, in the same order, whether they
  // are excluded or not.
  section->ResetToDefaultValues({TVariant(u"z"_s)});
  EXPECT_EQ(names(*section), (QStringList{u"id"_s, u"z"_s}));
  section->CheckInvariants();
}

TEST_F(TSectionFixture, UnknownNamesAreReportedWithTheSectionTerm)
{
  section->addGlobalParam(u"a"_s, cpInt, 1, false);
  section->addLocalParam(u"hidden"_s, cpInt, 1, false);
  // The message shows the asked name in its stored form, trimmed and in lower case, followed by
  // the section written as a term. The term holds only the global parameter; the local one is left
  // out.
  const QString expected = u"nope: parameter don't registered! Data=\"{init,[{a,1}]}\""_s;
  try {
    section->Get(u" Nope");
    ADD_FAILURE() << "no error";
  } catch (const EConfigError& error) {
    EXPECT_EQ(error.message(), expected);
  }
  EXPECT_EQ(set.logged, QStringList{expected});
  // Reading or writing an unknown name by value raises the same error type as Get, but adds
  // nothing to the log.
  EXPECT_THROW(section->pGetParamValue(u"nope"), EConfigError);
  EXPECT_THROW(section->pSetParamValue(u"nope", TVariant(1)), EConfigError);
  EXPECT_EQ(set.logged.size(), 1); // only Get logs
  try {
    // The look-up of names reports the shorter text, without the section term.
    section->pGetEnums(u"nope");
    ADD_FAILURE() << "no error";
  } catch (const EConfigError& error) {
    EXPECT_EQ(error.message(), u"nope: parameter don't registered!"_s);
  }
  EXPECT_FALSE(section->paramExists(u"nope"));
}

TEST_F(TSectionFixture, Editability)
{
  TFakeUser me(true);
  TFakeUser other(false);
  TConfigSection* mine = set.get(u"r__1");
  TConfigSection* theirs = set.get(u"r__2");
  mine->setUser(&me);
  theirs->setUser(&other);
  // The flag lives in the section i__ of the same set, and it decides whether a section without a
  // user may still be edited.
  TConfigParam* done = set.get(u"i__")->addGlobalParam(u"done"_s, cpBool, false, false);
  struct TCase {
    bool done;
    TConfigSection* section;
    bool editable;
  };
  // A section without a user is editable until done is set. A section of the own user stays
  // editable either way, and one of another user never is, so the flag matters only in the first
  // two rows.
  const TCase cases[] = {
      {false, section, true},
      {true, section, false},
      {false, mine, true},
      {true, mine, true},
      {false, theirs, false},
      {true, theirs, false},
  };
  for (const TCase& c : cases) {
    done->SetValue(TVariant(c.done));
    EXPECT_EQ(c.section->isEditable(), c.editable) << c.section->Name().toStdString() << ' ' << c.done;
  }
  // Prepare parks nothing in a section of another user.
  TConfigParam* visible = theirs->addGlobalParam(u"v"_s, cpInt, 0, true);
  set.Prepare();
  EXPECT_FALSE(visible->changeEventLater());
}

TEST_F(TSectionFixture, ResetChangeFlagWhileLockedDropsParkedValues)
{
  TConfigParam* p = section->addGlobalParam(u"p"_s, cpInt, 0, false);
  set.SetLocked(true);
  p->SetValue(TVariant(4));
  // Under the lock the 4 is only parked. Dropping it here leaves unlocking with nothing to apply,
  // so the parameter keeps its default 0.
  section->resetChangeFlag();
  set.SetLocked(false);
  EXPECT_EQ(p->realValue(), TVariant(0));
}

namespace {

// A look-up by an asked name: the parameter of "init" and the section of the set it finds
// ("" for none). "init" holds "mode", "über" and a name longer than a short stack copy; the
// section "höhe" stands beside it.
struct TLookupRow {
  const char* Name;
  QString Asked;
  QString Param;
  QString Section;
};

// GoogleTest finds this function by argument-dependent look-up and uses it to show a row in its
// messages, so it must stay in the namespace of the row type.
void PrintTo(const TLookupRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name, row.Asked, row.Param, row.Section);
}

class TNameLookup : public testing::TestWithParam<TLookupRow> {};

// The name has 68 characters, all in lower case and without blanks, so it is already in its stored
// form.
const QString kLongName = u"a_parameter_whose_name_is_longer_than_sixty_four_characters_of_text_"_s;

TEST_P(TNameLookup, ParameterAndSectionAreFoundByTheStoredFormOfTheAskedName)
{
  TFakeRoomConfig set{u"Room"_s};
  TConfigSection* section = set.get(u"init"_s);
  // One name is given with a capital letter outside ASCII, so storing it has to lower-case more
  // than the Latin alphabet.
  for (const QString& name : {u"mode"_s, u"Über"_s, kLongName})
    section->addGlobalParam(name, cpInt, 1, false);
  set.get(u"Höhe"_s);
  const TConfigParam* param = section->find(GetParam().Asked);
  // A missing parameter becomes a null QString, which compares equal to the empty text that the
  // rows use for none.
  EXPECT_EQ(param ? param->Name() : QString(), GetParam().Param);
  // Unlike get, findSection does not create what it cannot find, so the rows for parameter names
  // expect no section.
  const TConfigSection* found = set.findSection(GetParam().Asked);
  EXPECT_EQ(found ? found->Name() : QString(), GetParam().Section);
}

// Each asked name is tried on parameters and sections alike, so a hit in one must not leak into
// the other. The long absent name equals the stored one except for one extra letter at its end,
// which catches a comparison that stops early. Empty and blank names find nothing.
INSTANTIATE_TEST_SUITE_P(Names,
                         TNameLookup,
                         testing::Values(TLookupRow{"stored", u"mode"_s, u"mode"_s, u""_s},
                                         TLookupRow{"capitals", u"MoDe"_s, u"mode"_s, u""_s},
                                         TLookupRow{"padded", u"\tMode "_s, u"mode"_s, u""_s},
                                         TLookupRow{"absent_stored", u"modes"_s, u""_s, u""_s},
                                         TLookupRow{"absent_capitals", u"Modes"_s, u""_s, u""_s},
                                         TLookupRow{"empty", u""_s, u""_s, u""_s},
                                         TLookupRow{"blank", u"  "_s, u""_s, u""_s},
                                         TLookupRow{"long_capitals", kLongName.toUpper(), kLongName, u""_s},
                                         TLookupRow{"long_absent", kLongName.toUpper() + u'X', u""_s, u""_s},
                                         TLookupRow{"non_ascii_capitals", u"ÜBER"_s, u"über"_s, u""_s},
                                         TLookupRow{"non_ascii_stored", u"über"_s, u"über"_s, u""_s},
                                         TLookupRow{"section_stored", u"init"_s, u""_s, u"init"_s},
                                         TLookupRow{"section_capitals", u" INIT"_s, u""_s, u"init"_s},
                                         TLookupRow{"section_non_ascii", u"HÖHE"_s, u""_s, u"höhe"_s}),
                         test_rows::TNameFrom<&TLookupRow::Name>());

} // namespace
