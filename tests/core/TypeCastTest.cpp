// cachedCast gives what dynamic_cast gives: across bases at other places in the object, for
// every object of a type, for types without the target, from the second base back to the
// first, and for a class being built or torn down (its own type then, not the whole object's).
#include "core/TypeCast.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

struct TRoot {
  virtual ~TRoot() = default;
  int RootField = 1;
};

struct TFace {
  virtual ~TFace() = default;
  int FaceField = 2;
};

// What the casts gave while a TBuilt was being built and torn down.
struct TPhaseCasts {
  bool FaceWhileBuilt = true;
  bool FaceWhileTornDown = true;
};
TPhaseCasts gPhases;

// The first base of TBoth: casts itself to TFace in its constructor and destructor, where the
// object is a TBuilt only, without a TFace.
struct TBuilt : TRoot {
  TBuilt() { gPhases.FaceWhileBuilt = cachedCast<TFace>(static_cast<TRoot*>(this)) != nullptr; }
  ~TBuilt() override { gPhases.FaceWhileTornDown = cachedCast<TFace>(static_cast<TRoot*>(this)) != nullptr; }
};

// TFace lies after TBuilt, away from the object's start.
struct TBoth : TBuilt, TFace {
  int BothField = 3;
};

struct TOnlyRoot : TRoot {};

struct TCastRow {
  const char* Name;
  void (*Check)();
};

void PrintTo(const TCastRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TCastRow kRows[] = {
    {"AcrossToTheSecondBase",
     [] {
       TBoth both;
       TRoot* root = &both;
       for (int i = 0; i < 2; ++i)
         EXPECT_EQ(cachedCast<TFace>(root), static_cast<TFace*>(&both));
     }},
    {"EveryObjectOfATypeItsOwn",
     [] {
       TBoth first;
       TBoth second;
       for (int i = 0; i < 2; ++i) {
         EXPECT_EQ(cachedCast<TFace>(static_cast<TRoot*>(&first)), static_cast<TFace*>(&first));
         EXPECT_EQ(cachedCast<TFace>(static_cast<TRoot*>(&second)), static_cast<TFace*>(&second));
       }
     }},
    {"TypeWithoutTheTarget",
     [] {
       TOnlyRoot only;
       TBoth both;
       for (int i = 0; i < 2; ++i) {
         EXPECT_EQ(cachedCast<TFace>(static_cast<TRoot*>(&only)), nullptr);
         EXPECT_EQ(cachedCast<TFace>(static_cast<TRoot*>(&both)), static_cast<TFace*>(&both));
       }
     }},
    {"BackFromTheSecondBase",
     [] {
       TBoth both;
       TFace* face = &both;
       for (int i = 0; i < 2; ++i) {
         EXPECT_EQ(cachedCast<TRoot>(face), static_cast<TRoot*>(&both));
         EXPECT_EQ(cachedCast<TBoth>(face), &both);
       }
     }},
    {"ConstObject",
     [] {
       const TBoth both;
       const TRoot* root = &both;
       for (int i = 0; i < 2; ++i)
         EXPECT_EQ(cachedCast<const TFace>(root), static_cast<const TFace*>(&both));
     }},
    {"Nothing", [] { EXPECT_EQ(cachedCast<TFace>(static_cast<TRoot*>(nullptr)), nullptr); }},
    // The whole object's type is known to the table before and between the phases.
    {"BaseBeingBuiltOrTornDown",
     [] {
       {
         TBoth known;
         EXPECT_NE(cachedCast<TFace>(static_cast<TRoot*>(&known)), nullptr);
       }
       gPhases = {};
       {
         TBoth both;
         EXPECT_FALSE(gPhases.FaceWhileBuilt);
         EXPECT_EQ(cachedCast<TFace>(static_cast<TRoot*>(&both)), static_cast<TFace*>(&both));
       }
       EXPECT_FALSE(gPhases.FaceWhileTornDown);
     }},
};

class TypeCast : public testing::TestWithParam<TCastRow> {};

TEST_P(TypeCast, SameAsDynamicCast)
{
  GetParam().Check();
}

INSTANTIATE_TEST_SUITE_P(Table, TypeCast, testing::ValuesIn(kRows), test_rows::TNameFrom<&TCastRow::Name>());

} // namespace
