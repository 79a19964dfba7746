// TCardsExDataMover: see CardsExDataMover.h.
#include "games/cards/CardsExDataMover.h"

#include "games/cards/Card.h"
#include "games/cards/CardsExDataItem.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

TCardsExDataMover::TCardsExDataMover(TCardsExDataItem* aOwner, TCustomRoomChanger* aChanger)
    : TCustomExDataMover(aOwner, aChanger)
{}

void TCardsExDataMover::Setup(TCard* aCard, TCardsExDataMoverMode aMode, qint64 aNewData)
{
  fCard.reset(aCard);
  fMode = aMode;
  fNewData = aMode == TCardsExDataMoverMode::cmData ? aNewData : kNoNewData;
  // An empty Error allows; the move starts refused all the same.
  SetError(QString());
  SetAllow(false);
}

TCard* TCardsExDataMover::Card() const
{
  return fCard.get();
}

// --- Registration table ---

namespace {

const TCardsExDataMover* asCardMover(TObject* self)
{
  return static_cast<const TCardsExDataMover*>(self);
}

TVariant readCard(TObject* self)
{
  return VarFromObject(asCardMover(self)->Card());
}

TVariant readIsGet(TObject* self)
{
  return TVariant(asCardMover(self)->isGet());
}

TVariant readIsPut(TObject* self)
{
  return TVariant(asCardMover(self)->isPut());
}

TVariant readIsData(TObject* self)
{
  return TVariant(asCardMover(self)->isData());
}

TVariant readNewData(TObject* self)
{
  return TVariant(asCardMover(self)->newData());
}

} // namespace

// The framework's members ("changer", "owner", "owneris", Allow, Error) come from the base.
const TClassInfo& TCardsExDataMover::ScriptClassInfo()
{
  using C = TCardsExDataMover;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TCardsExDataMover"_s, u"games"_s, &TCustomExDataMover::ScriptClassInfo())
          .Property(u"card"_s, u"TCard"_s, &readCard, nullptr)
          .Property(u"isget"_s, u"Boolean"_s, &readIsGet, nullptr)
          .Property(u"isput"_s, u"Boolean"_s, &readIsPut, nullptr)
          .Property(u"isdata"_s, u"Boolean"_s, &readIsData, nullptr)
          .Property(u"newData"_s, u"Integer"_s, &readNewData, nullptr)
          .Build());
  return filed.Info;
}

void RegisterCardsExDataMoverScripts(THtScriptParser* aGlobal)
{
  // ORDER MATTERS: TCardsExDataMoverMode's values.
  aGlobal->RegisterEnum({u"TCardsExDataMoverMode"_s, {u"cmGet"_s, u"cmPut"_s, u"cmData"_s}});
  aGlobal->RegisterClass(TCardsExDataMover::ScriptClassInfo());
}
