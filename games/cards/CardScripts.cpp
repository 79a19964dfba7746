// The card classes as scripts see them for now: their names, bases and the `for card in item`
// walk over a card item (their members come with the card engine), and the maker of the card
// data that a screen's addCardsExData runs.
#include "core/ObjectValue.h"
#include "games/cards/Card.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

// --- Registration tables ---

const TClassInfo& TCard::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TCard>(u"TCard"_s, u"games"_s, &TObjectClassInfo()).Build());
  return filed.Info;
}

const TClassInfo& TCardsExDataItem::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TCardsExDataItem>(u"TCardsExDataItem"_s, u"games"_s, &TCustomExDataItem::ScriptClassInfo())
          .Enumerator<TCardsExDataItemEnumerator>()
          .Build());
  return filed.Info;
}

const TClassInfo& TCardsExData::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TCardsExData>(u"TCardsExData"_s, u"games"_s, &TCustomExData::ScriptClassInfo()).Build());
  return filed.Info;
}

void RegisterCardsExDataScripts(THtScriptParser* aGlobal)
{
  aGlobal->RegisterClass(TCard::ScriptClassInfo());
  aGlobal->RegisterClass(TCardsExDataItem::ScriptClassInfo());
  aGlobal->RegisterClass(TCardsExData::ScriptClassInfo());
}

void RegisterCardsExDataMaker()
{
  ExDataClasses::Register(QString::fromUtf16(kCardsExDataClass),
                          [](TCustomInterf& aOwner, const QString& aName, const TCardsBits& aBits) {
                            return std::make_unique<TCardsExData>(&aOwner, aName, aBits);
                          });
}
