// The hot-key atom table: one identifier per name whatever its letter case, counted holders,
// identifiers not handed out again at once, and a full table.
#include "platform/HotKeyAtoms.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(HotKeyAtoms, SameNameInAnyCaseSharesOneCountedAtom)
{
  THotKeyAtoms atoms;
  const quint16 first = atoms.add(u"Save_Partitioning"_s);
  const quint16 again = atoms.add(u"save_partitioning"_s);
  const quint16 other = atoms.add(u"quit_partitioning"_s);
  EXPECT_GE(first, THotKeyAtoms::kFirst);
  EXPECT_EQ(again, first);
  EXPECT_NE(other, first);
  EXPECT_EQ(atoms.holders(first), 2);
  atoms.remove(first);
  EXPECT_EQ(atoms.holders(first), 1);
  EXPECT_EQ(atoms.name(first), u"save_partitioning"_s);
  atoms.remove(first);
  EXPECT_EQ(atoms.holders(first), 0);
  EXPECT_TRUE(atoms.name(first).isEmpty());
  // A freed identifier is not the next one given.
  EXPECT_NE(atoms.add(u"save_partitioning"_s), first);
}

TEST(HotKeyAtoms, EmptyNameAndUnknownAtomAreRefusedQuietly)
{
  THotKeyAtoms atoms;
  EXPECT_EQ(atoms.add(QString()), 0);
  atoms.remove(0x1234);
  EXPECT_EQ(atoms.count(), 0);
}

TEST(HotKeyAtoms, FullTableGivesNoAtomUntilOneIsFree)
{
  THotKeyAtoms atoms;
  const int capacity = THotKeyAtoms::kLast - THotKeyAtoms::kFirst + 1;
  for (int i = 0; i < capacity; ++i)
    ASSERT_NE(atoms.add(QString::number(i)), 0) << i;
  EXPECT_EQ(atoms.add(u"one more"_s), 0);
  const quint16 freed = atoms.add(u"17"_s);
  atoms.remove(freed);
  atoms.remove(freed);
  EXPECT_EQ(atoms.add(u"one more"_s), freed);
}
