// Parameter values as scripts see them: see ParamValues.h.
#include "appcore/ParamValues.h"

#include "appcore/ConfigScripts.h"
#include "appcore/ParamLinks.h"
#include "appcore/ParamScriptData.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "lang/CustomLang.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The stored number of a player, card, die or square: its index + 1; 0 for nil.
TVariant storedIndexOf(const TConfigParam& param, const TVariant& res)
{
  const QString where = param.Name();
  if (param.ParamType() == TConfigParamType::cpPlayer) {
    const IParamPlayer* player = handedInAs<IParamPlayer>(VarToObject(res), u"TPlayer"_s, where);
    // Indexes are shifted by one to keep 0 free for nil: the player at realIndex 0 is stored as 1.
    return player ? TVariant(qint32(player->realIndex() + 1)) : TVariant::byte(0);
  }
  static const QString kClassOfKind[] = {u"TCard"_s, u"TSquare"_s, u"TDice"_s};
  // The numbers are positions in kClassOfKind, so both must keep the same order. Any type other
  // than card and square counts as dice; compressValue passes no others here.
  const qsizetype kind = param.ParamType() == TConfigParamType::cpCard     ? 0
                         : param.ParamType() == TConfigParamType::cpSquare ? 1
                                                                           : 2;
  const IParamGameObject* object = handedInAs<IParamGameObject>(VarToObject(res), kClassOfKind[kind], where);
  return TVariant(qint32(object ? object->globalIndex() + 1 : 0));
}

// The object a stored number names in the bound data or the game room's player list; nil
// (an empty object value) outside them.
TVariant objectOfStored(const TConfigParam& param, const TVariant& stored)
{
  // The reverse of storedIndexOf: a stored 3 names the object at index 2, and the valid numbers
  // run from 1 to the count.
  switch (param.ParamType()) {
  case TConfigParamType::cpPlayer: {
    const IParamRoom* room = paramRoom(param);
    if (!room || !room->isGameRoom())
      return stored; // outside game rooms the plain number
    // The number is read as 64 bits and range-checked before it is narrowed, so a huge value gives
    // nil instead of wrapping round to some player.
    const qint64 v = varToInt64(stored);
    return VarFromObject(v > 0 && v <= room->playerCount() ? room->playerAt(qint32(v - 1)) : nullptr);
  }
  case TConfigParamType::cpCard:
  case TConfigParamType::cpSquare:
  case TConfigParamType::cpDice: {
    const auto* data = dynamic_cast<const IParamGameData*>(param.Obj());
    const qint64 v = varToInt64(stored);
    return VarFromObject(data && v > 0 && v <= data->objectCount() ? data->objectAt(qint32(v - 1)) : nullptr);
  }
  default: return stored;
  }
}

} // namespace

IParamRoom* paramRoom(const TConfigParam& param)
{
  return dynamic_cast<IParamRoom*>(param.manager());
}

void compressValue(TConfigParam& param, const TVariant& res)
{
  // Each type is converted to the form the parameter stores. A conversion that raises leaves the
  // function before SetValue and before the step at the end.
  switch (param.ParamType()) {
  case TConfigParamType::cpBool: param.SetValue(TVariant(varToBoolean(res))); break;
  // Going through 64 bits lets the upper half of the unsigned range pass: 4294967295 is kept as it
  // is, and -1 wraps to that same number.
  case TConfigParamType::cpUint: param.SetValue(TVariant(quint32(varToInt64(res)))); break;
  case TConfigParamType::cpInt64: param.SetValue(TVariant(varToInt64(res))); break;
  case TConfigParamType::cpUInt64: param.SetValue(TVariant(varToUInt64(res))); break;
  case TConfigParamType::cpFloat: param.SetValue(TVariant(varToDouble(res))); break;
  case TConfigParamType::cpStr:
  case TConfigParamType::cpUStr: param.SetValue(TVariant(res.isNull() ? QString() : varToStr(res))); break;
  case TConfigParamType::cpDynArr: param.SetValue(res); break;
  case TConfigParamType::cpPlayer:
  case TConfigParamType::cpCard:
  case TConfigParamType::cpSquare:
  case TConfigParamType::cpDice: param.SetValue(storedIndexOf(param, res)); break;
  case TConfigParamType::cpExData: break; // the item keeps its state itself
  case TConfigParamType::cpInt:
  case TConfigParamType::cpEnum:
  case TConfigParamType::cpSet: param.SetValue(TVariant(varToInteger(res))); break;
  }
  // Reached for every type once its case is done, including cpExData, for which nothing was
  // stored.
  param.stepSynchIncrement();
}

TVariant extractedValue(const TConfigParam& param, const TScriptArgs& args)
{
  // Arguments matter only for cpExData; for other types they are ignored.
  if (param.ParamType() != TConfigParamType::cpExData)
    return objectOfStored(param, param.GetValue());
  TObject* bound = param.Obj();
  const auto* item = dynamic_cast<const IParamGameDataItem*>(bound);
  // One argument picks a card or die, two pick a square of a board.
  if (item && args.Count() == 1) {
    const auto kind = item->itemKind();
    if (kind == IParamGameDataItem::TKind::Dice || kind == IParamGameDataItem::TKind::Cards)
      return VarFromObject(item->itemAt(args.Integer(0)));
  }
  if (item && args.Count() == 2 && item->itemKind() == IParamGameDataItem::TKind::Board)
    return VarFromObject(item->squareAt(args.Integer(0), args.Integer(1)));
  // Any other number of arguments, or a kind that does not fit them, gives the bound object
  // itself, which may be nil.
  return VarFromObject(bound);
}

TVariant extractedValue(const TConfigParam& param)
{
  // An empty stack with a count of 0 stands for "no arguments", so a cpExData parameter yields its
  // bound object.
  static const TScriptStack kNoArguments;
  return extractedValue(param, TScriptArgs(kNoArguments, -1, 0));
}

TVariant extractedOldValue(const TConfigParam& param)
{
  // The old number is looked up in the players or data as they are now, not as they were when it
  // was set. For cpExData the raw value comes back, not the bound object.
  return objectOfStored(param, param.oldValue());
}

TVariant extractedRealValue(const TConfigParam& param)
{
  return objectOfStored(param, param.realValue());
}

bool formatRoomValue(const TConfigParam& param, const IParamRoom& room, TCustomLang* lang, QString& text)
{
  // The text lists the players whose team equals the parameter's real value. Two names give "A,
  // B." with a full stop, one gives "A" without it, and none gives an empty text that still counts
  // as formatted.
  if (room.isGameRoom() && param.Name() == u"team") {
    QStringList names;
    for (qint32 i = 0; i < room.playerCount(); ++i)
      if (param.sameValue(room.playerTeam(i), param.realValue()))
        names.append(room.playerDisplayName(i));
    text = names.join(u", "_s);
    if (names.size() >= 2)
      text += u'.';
    return true;
  }
  // Without a language object the card count cannot be worded, so the function returns false and
  // leaves the text untouched.
  if (param.ParamType() == TConfigParamType::cpExData && lang) {
    const auto* item = dynamic_cast<const IParamGameDataItem*>(param.Obj());
    if (item && item->itemKind() == IParamGameDataItem::TKind::Cards) {
      text = lang->getNum(u"num_of_cards"_s, 1, item->cardCount());
      return true;
    }
  }
  return false;
}

namespace {

// Runs the parameter's onFormatValue routine on the engine that bound it; std::nullopt when
// no live routine is bound (the engine is gone or never bound one). The routine runs as a
// handler: its error is the engine's script error, and the text is then empty.
std::optional<QString> runFormatter(const TConfigParam& param, qint16 aMode, bool aInit)
{
  const TParamScriptData* data = TParamScriptData::find(param);
  TScriptFunc* func = data ? data->formatter() : nullptr;
  // The routine must be alive in the script data and also be the one the parameter currently
  // names. The parameter's pointer is only compared, never called through, so a stale one does no
  // harm.
  if (!func || func != param.onFormatValue)
    return std::nullopt;
  QString text;
  RunScriptHandler(*func->Owner, [&] {
    const TVariant result =
        func->Owner->RunFunction(func, {VarFromObject(&param), TVariant::smallint(aMode), TVariant(aInit)});
    text = result.isNull() || result.isEmpty() ? QString() : varToStr(result);
  });
  // An empty text still means that a routine was run; only std::nullopt says that there was none.
  return text;
}

} // namespace

void installParamFormatter()
{
  // The hook is static, so one call serves all parameters, and the config code reaches the script
  // engine only through this function pointer.
  TConfigParam::setScriptFormatter(&runFormatter);
}
