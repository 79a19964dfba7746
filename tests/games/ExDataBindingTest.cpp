// Game data bound to the parameters of a real game room configuration (over a recording room
// host): binding of items to their public and private parameters, the synchronisation modes
// they get, the status and private parameter of the data, arming, clearing and destruction.
#include "config/ConfigManager.h"
#include "core/Exception.h"
#include "games/CustomGameEngine.h"
#include "tests/TestRowName.h"
#include "tests/games/ExDataTestClasses.h"
#include "tests/games/GameRoomFixture.h"

#include <gtest/gtest.h>

namespace exdata_test {
namespace {

using game_room_test::TGameRoom;
using game_room_test::TGameSetup;
using T = TConfigParamType;

class ExDataBinding : public game_room_test::TGameRoomFixture {
protected:
  void SetUp() override
  {
    game_room_test::TGameRoomFixture::SetUp();
    room = std::make_unique<TGameRoom>(setup());
    data = std::make_unique<TTestData>(nullptr, u" Deck "_s);
  }
  void TearDown() override
  {
    data.reset();
    room.reset();
    game_room_test::TGameRoomFixture::TearDown();
  }
  virtual TGameSetup setup() const { return {}; }

  // A cpExData parameter of the section "tst" bound to the data (aPrivate: the item asks for private data).
  TConfigParam* addItem(const QString& aName, bool aPrivate = false)
  {
    return room->config->get(u"tst"_s)->addGlobalParam(aName, T::cpExData, static_cast<TObject*>(data.get()), aPrivate);
  }
  TCustomExDataItem* itemOf(TConfigParam* aParam) const { return dynamic_cast<TCustomExDataItem*>(aParam->Obj()); }
  TConfigParam* addArray(const QString& aName, T aType = T::cpDynArr)
  {
    return room->config->get(u"s__"_s)->addGlobalParam(aName, aType, TVariantDynArray(), false);
  }
  // The change query of aParam asked as the room asks it; whether it allowed the change.
  bool asks(TConfigParam* aParam)
  {
    TCustomRoomChanger changer(room->config.get(), aParam);
    aParam->OnChangeQuery()(&changer);
    return changer.Allow();
  }

  std::unique_ptr<TGameRoom> room;
  std::unique_ptr<TTestData> data;
};

TEST_F(ExDataBinding, TheNameIsTrimmedAndLowerCasedAndAnItemWithoutParameterHasNone)
{
  EXPECT_EQ(data->Name(), u"deck"_s);
  const TCustomExDataItem loose;
  EXPECT_EQ(loose.name(), QString());
  EXPECT_EQ(loose.Owner(), nullptr);
}

// When halfsynch or stepsynch is called: before the items exist, or between the first item
// and the second; the modes each item's public and private parameter get.
struct SynchRow {
  const char* name;
  bool half;
  bool step;
  bool beforeItems;
};
void PrintTo(const SynchRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.half, row.step, row.beforeItems);
}

class ExDataSynch : public ExDataBinding, public testing::WithParamInterface<SynchRow> {};

TEST_P(ExDataSynch, ItemsBoundAfterTheCallFollowIt)
{
  const SynchRow& row = GetParam();
  const auto mark = [&] {
    if (row.half)
      data->halfSynch();
    if (row.step)
      data->stepSynch();
  };
  if (row.beforeItems)
    mark();
  TConfigParam* first = addItem(u"first"_s);
  itemOf(first)->Setprivate(addArray(u"first"_s));
  if (!row.beforeItems)
    mark();
  TConfigParam* second = addItem(u"second"_s);
  TConfigParam* secondPrivate = addArray(u"second"_s);
  itemOf(second)->Setprivate(secondPrivate);

  const TParamSynchModes marked = row.half ? hsUnserialize : kBothWays;
  EXPECT_EQ(first->paramSynchModes(), row.beforeItems ? marked : kBothWays);
  EXPECT_EQ(first->isStepSynch(), row.beforeItems && row.step);
  EXPECT_EQ(itemOf(first)->PrivateParam()->paramSynchModes(), row.beforeItems ? marked : kBothWays);
  EXPECT_EQ(second->paramSynchModes(), marked);
  EXPECT_EQ(second->isStepSynch(), row.step);
  EXPECT_EQ(secondPrivate->paramSynchModes(), marked);
  EXPECT_EQ(secondPrivate->isStepSynch(), row.step);
}

const SynchRow kSynchRows[] = {
    {"HalfBeforeItems", true, false, true},
    {"HalfAfterTheFirstItem", true, false, false},
    {"StepBeforeItems", false, true, true},
    {"StepAfterTheFirstItem", false, true, false},
    {"BothBeforeItems", true, true, true},
};
INSTANTIATE_TEST_SUITE_P(When, ExDataSynch, testing::ValuesIn(kSynchRows), test_rows::TNameFrom<&SynchRow::name>());

// On the instance that manages a development room the half-synchronised parameters are the
// developer's.
class ExDataDevSynch : public ExDataBinding {
protected:
  TGameSetup setup() const override
  {
    TGameSetup made;
    made.Mode = TControlRequestMode::crmDevel;
    made.DevLoader = true;
    return made;
  }
};

TEST_F(ExDataDevSynch, HalfSynchronisedParametersGetDeveloperSynchronisation)
{
  data->halfSynch();
  TConfigParam* param = addItem(u"hand"_s);
  TConfigParam* priv = addArray(u"hand"_s);
  itemOf(param)->Setprivate(priv);
  EXPECT_EQ(param->paramSynchModes(), hsDeveloper);
  EXPECT_EQ(priv->paramSynchModes(), hsDeveloper);
}

TEST_F(ExDataBinding, APrivateParameterIsBoundOnceAndMustBeADynamicArray)
{
  TCustomExDataItem* item = itemOf(addItem(u"hand"_s, true));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->PrivateDataState(), TCustomExDataItem::kOwnPrivateData);
  try {
    item->Setprivate(addArray(u"wrong"_s, T::cpInt));
    FAIL() << "an integer parameter was bound";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TCustomExDataItem.private: Invalid type param!"_s);
  }
  // Binding the bound parameter again changes nothing about it.
  TConfigParam* priv = addArray(u"hand"_s);
  item->Setprivate(priv);
  bool heard = false;
  priv->OnChanged = TConfigNotifyEvent([&](TObject*) { heard = true; });
  priv->setParamSynchModes(hsDeveloper);
  item->Setprivate(priv);
  EXPECT_EQ(priv->paramSynchModes(), hsDeveloper);
  priv->SetValue(TVariant::array(varVariant, {TVariant(qint64(1))}));
  EXPECT_TRUE(heard);
}

TEST_F(ExDataBinding, InitConfigMakesTheStatusHalfSynchronisedImmediateAndOpenToAll)
{
  TConfigParam* status = room->config->get(u"c__"_s)->addGlobalParam(u"e__deck"_s, T::cpUInt64, quint64(0), false);
  TConfigParam* priv = addArray(u"e__deck"_s);
  data->InitConfig(priv, status);
  EXPECT_EQ(data->StatusParam(), status);
  EXPECT_EQ(data->PrivateParam(), priv);
  EXPECT_EQ(status->paramSynchModes(), hsUnserialize);
  EXPECT_TRUE(status->changeImmediately());
  EXPECT_TRUE(asks(status));
  EXPECT_TRUE(asks(priv));
}

TEST_F(ExDataBinding, StatusIsNoneWithoutAParameterAndEachChangeRunsStatusChanged)
{
  EXPECT_EQ(data->Status(), kExDataStatusNone);
  TConfigParam* status = room->config->get(u"c__"_s)->addGlobalParam(u"e__deck"_s, T::cpUInt64, quint64(0), false);
  data->InitConfig(nullptr, status);
  room->set(u"c__.e__deck"_s, TVariant(quint64(4)));
  EXPECT_EQ(data->Status(), 4u);
  EXPECT_TRUE(data->StatusChanged());
  // A status written while the room is locked applies at once.
  room->config->SetLocked(true);
  room->set(u"c__.e__deck"_s, TVariant(quint64(8)));
  EXPECT_EQ(status->realValue(), TVariant(quint64(8)));
  room->config->SetLocked(false);
}

// --- Life cycle ---

TEST_F(ExDataBinding, DoneArmsOnceAndAgainOnlyAfterClear)
{
  data->registerParams();
  TConfigParam* param = addItem(u"hand"_s);
  // Before Done nothing judges the parameter and nothing marks the data.
  EXPECT_FALSE(bool(param->OnChangeQuery()));
  data->Clear();
  EXPECT_FALSE(data->GetInitialized());

  data->Done();
  EXPECT_TRUE(data->GetInitialized());
  EXPECT_TRUE(itemOf(param)->isDone());
  EXPECT_FALSE(param->availableChangeQueryEvent());
  EXPECT_TRUE(asks(param));
  data->UpdateData();
  EXPECT_FALSE(data->Changed());

  // A second Done leaves the armed state as it is.
  param->setChanged(true);
  data->Done();
  EXPECT_TRUE(param->Changed());
  EXPECT_FALSE(data->Changed());

  // A change of the parameter marks the data changed.
  room->set(u"tst.hand"_s, TVariant::array(varVariant, {TVariant(qint64(3))}));
  EXPECT_TRUE(data->Changed());

  data->Clear();
  EXPECT_FALSE(itemOf(param)->isDone());
  EXPECT_EQ(param->GetValue(), param->defaultValue());
  param->setChanged(true);
  data->Done();
  EXPECT_FALSE(param->Changed());
}

// A counting engine on the engines' base, which the item reaches through IExDataEngine.
class TTestEngine : public TCustomGameEngine {
public:
  explicit TTestEngine(TCustomExDataItem* owner) : TCustomGameEngine(owner) {}
  void Update() override { ++Updates; }
  void Over() override { ++Overs; }
  int Updates = 0;
  int Overs = 0;
};

TEST_F(ExDataBinding, ClearFreesAnOwnedEngineAndOnlyDropsASharedOne)
{
  TCustomExDataItem* owner = itemOf(addItem(u"a"_s));
  TCustomExDataItem* sharer = itemOf(addItem(u"b"_s));
  auto made = std::make_unique<TTestEngine>(owner);
  TTestEngine* engine = made.get();
  const TLiveRef<TObject> alive(engine);
  owner->SetEngine(std::move(made));
  data->copyEngine(engine, owner);
  EXPECT_TRUE(sharer->EngineShared());
  EXPECT_EQ(sharer->Engine(), engine);

  data->registerParams();
  data->Done();
  data->Over();
  EXPECT_EQ(engine->Overs, 2);
  sharer->Clear();
  EXPECT_EQ(sharer->Engine(), nullptr);
  EXPECT_FALSE(sharer->EngineShared());
  ASSERT_NE(alive.object(), nullptr);
  owner->Clear();
  EXPECT_EQ(alive.object(), nullptr);
}

TEST_F(ExDataBinding, DestroyingTheDataFreesItsItemsAndLetsTheirParametersGo)
{
  TConfigParam* first = addItem(u"first"_s);
  TConfigParam* second = addItem(u"second"_s);
  data->registerParams();
  data->Done();
  const qsizetype before = TObject::liveObjectCount();
  EXPECT_EQ(liveItems(), 2);
  data.reset();
  EXPECT_EQ(liveItems(), 0);
  EXPECT_EQ(first->Obj(), nullptr);
  EXPECT_FALSE(bool(second->OnChangeQuery()));
  EXPECT_FALSE(bool(first->OnChanged));
  // The data and its two items went; the parameters stay with the room.
  EXPECT_EQ(TObject::liveObjectCount(), before - 3);
}

TEST_F(ExDataBinding, AParameterGoingTakesItsItemOutUnlessItWasDetached)
{
  TConfigParam* kept = addItem(u"kept"_s);
  addItem(u"gone"_s);
  ASSERT_EQ(data->Count(), 2);
  kept->eraseObject();
  ASSERT_TRUE(room->config->deleteSection(u"tst"_s));
  // The detached parameter no longer reaches its item, which stays.
  ASSERT_EQ(data->Count(), 1);
  EXPECT_EQ(data->Items()[0]->Param(), nullptr);
  EXPECT_EQ(liveItems(), 1);
}

} // namespace
} // namespace exdata_test
