// A test-only game data class derived as the card, board and dice data derive: its items hold
// one word per element in their public parameter and judge incoming changes through movers
// and the data's onMoveQuery (one mover per position whose word changed), refusing without a
// message with kRefusal. Registered for scripts with no members of its own, so that scripts
// reach the base routines through it. Counts its live items.
#pragma once

#include "config/ConfigParam.h"
#include "core/VariantConvert.h"
#include "games/CustomExData.h"
#include "games/CustomExDataMover.h"
#include "rooms/RoomChanger.h"
#include "scripter/ClassBuilder.h"

#include <memory>

namespace exdata_test {

using namespace Qt::StringLiterals;

// The refusal of a move whose mover gives no message.
inline constexpr QStringView kRefusal = u"test_move_refused";

// One changed position: where, and the words before and after.
class TTestMover : public TCustomExDataMover {
public:
  TTestMover(TCustomExDataItem* aOwner, TCustomRoomChanger* aChanger, qint32 aIndex, qint64 aFrom, qint64 aTo)
      : TCustomExDataMover(aOwner, aChanger), Index(aIndex), From(aFrom), To(aTo)
  {}
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TTestMover>(u"TTestMover"_s, u"tests"_s, &TCustomExDataMover::ScriptClassInfo())
            .Field<&TTestMover::Index>(u"Index"_s, u"Integer"_s)
            .Field<&TTestMover::From>(u"From"_s, u"Int64"_s)
            .Field<&TTestMover::To>(u"To"_s, u"Int64"_s)
            .Build());
    return filed.Info;
  }
  qint32 Index;
  qint64 From;
  qint64 To;
};

inline qint32& liveItems()
{
  static qint32 count = 0;
  return count;
}

class TTestItem : public TCustomExDataItem {
public:
  TTestItem(TCustomExData* aOwner, TConfigParam* aParam, bool aPrivateDataExists)
      : TCustomExDataItem(aOwner, aParam, aPrivateDataExists)
  {
    ++liveItems();
  }
  ~TTestItem() override { --liveItems(); }

  void changeQuery(TCustomRoomChanger* aChanger) override
  {
    if (!aChanger)
      return;
    judgeChange(
        *aChanger,
        [&] {
          TMoverList movers;
          const TVariant before = aChanger->GetoldVal();
          const TVariant after = aChanger->GetnewVal();
          const QList<TVariant> from = before.isArray() ? before.items() : QList<TVariant>();
          const QList<TVariant> to = after.isArray() ? after.items() : QList<TVariant>();
          for (qsizetype i = 0; i < qMax(from.size(), to.size()); ++i) {
            const qint64 a = i < from.size() ? varToInt64(from[i]) : -1;
            const qint64 b = i < to.size() ? varToInt64(to[i]) : -1;
            if (a != b)
              movers.push_back(std::make_unique<TTestMover>(this, aChanger, qint32(i), a, b));
          }
          return movers;
        },
        kRefusal.toString());
  }
};

class TTestData : public TCustomExData {
public:
  using TCustomExData::TCustomExData;
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TTestData>(u"TTestData"_s, u"tests"_s, &TCustomExData::ScriptClassInfo()).Build());
    return filed.Info;
  }
  TCustomExDataItem* Add(TConfigParam* aParam, bool aPrivateDataExists) override
  {
    fItems.push_back(std::make_unique<TTestItem>(this, aParam, aPrivateDataExists));
    return fItems.back().get();
  }
};

} // namespace exdata_test
