// The board classes as scripts see them: TSquare, TBoardExDataItem (walked by `for ... in`
// over its squares) and TBoardExData, with their by-name member handlers and published members
// (the tables at the end), and the maker of the board data that a screen's addBoardExData
// runs. Scripts may run on workers: every native call that touches data, parameters or
// controls goes to the main thread.
//
// A square's named fields are its members: any name the square's handler does not leave to the
// registered members or take itself reads or writes the field of that name.
//
// Objects a script makes with "Create()" hold no data: their members answer nil, false, 0 or
// the empty text and change nothing; a named-field member of such a square raises the
// data-not-found text, since no field is declared. Squares and boards that the data made are
// the data's: scripts may not free them.
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "config/ConfigParam.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/GameScriptsHelpers_p.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardExDataMover.h"
#include "games/boards/Square.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptParser.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// --- TSquare ---

TSquare* createSquare()
{
  return new TSquare();
}

// Whether aName is aLowerName, without regard to case (no lower-cased copy: the square's
// handler runs on every field read of a script).
bool isMember(const QString& aName, QStringView aLowerName)
{
  return aName.size() == aLowerName.size() && aName.compare(aLowerName, Qt::CaseInsensitive) == 0;
}

// The members the square's handler leaves to the registered methods and properties.
bool registeredSquareMember(const QString& aName)
{
  static constexpr std::array<QStringView, 11> kRegistered = {u"index",
                                                              u"x",
                                                              u"y",
                                                              u"globalindex",
                                                              u"selected",
                                                              u"item",
                                                              u"posstr",
                                                              u"setfocus",
                                                              u"caption",
                                                              u"backgroundcolor",
                                                              u"description"};
  for (const QStringView member : kRegistered)
    if (isMember(aName, member))
      return true;
  return false;
}

bool answerSquareMember(TSquare& square, TMemberCall& call)
{
  if (registeredSquareMember(call.Name))
    return false;
  if (call.IsSetter) {
    square.setDataValue(call.Name, call.Result);
    return true;
  }
  if (isMember(call.Name, u"owner")) {
    call.Result = VarFromObject(square.Board());
    return true;
  }
  if (isMember(call.Name, u"swap")) {
    const TScriptArgs args = call.Last(1);
    call.Result = VarFromObject(square.swap(dynamic_cast<TSquare*>(VarToObject(args.Value(0)))));
    return true;
  }
  if (isMember(call.Name, u"update")) {
    square.update();
    return true;
  }
  call.Result = square.getDataValue(call.Name);
  return true;
}

TSquare* asSquare(TObject* self)
{
  return static_cast<TSquare*>(self);
}

QString squareCaption(TSquare* self, qint32 gender)
{
  return self->caption(gender);
}

QString squareDescription(TSquare* self, qint32 gender)
{
  return self->description(gender);
}

TObject* squareItem(TSquare* self)
{
  return self->item();
}

void squareSetFocus(TSquare* self)
{
  self->setFocus();
}

void writeSelected(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asSquare(self)->setSelected(varToBoolean(value)); });
}

void writeSquareColor(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asSquare(self)->SetbackgroundColor(varToInteger(value)); });
}

bool squareMayFree(const TObject* self)
{
  return !static_cast<const TSquare*>(self)->Owner();
}

// --- TBoardExDataItem ---

TBoardExDataItem* createBoard()
{
  return new TBoardExDataItem();
}

bool answerBoardMember(TBoardExDataItem& board, TMemberCall& call)
{
  const QString name = call.Name.toLower();
  if (!call.IsSetter) {
    if (name == u"get") {
      const TScriptArgs args = call.Last(2);
      call.Result = VarFromObject(board.get(args.Integer(0), args.Integer(1)));
      return true;
    }
    if (name == u"setsize") {
      const TScriptArgs args = call.Last(2);
      call.Result = VarFromObject(board.setSize(args.Integer(0), args.Integer(1)));
      return true;
    }
    if (name == u"chessgameengine") {
      call.RequireAtLeast(1);
      TObject* engine = nullptr;
      if (call.Args.Count() >= 2) {
        const TScriptArgs args = call.Last(2);
        engine = board.chessGameEngine(args.Integer(0), dynamic_cast<TConfigParam*>(VarToObject(args.Value(1))));
      } else {
        engine = board.chessGameEngine(call.Last(1).Integer(0), nullptr);
      }
      call.Result = VarFromObject(engine);
      return true;
    }
  }
  THtGenericMethodHandler framework = TCustomExDataItem::ScriptClassInfo().Handler;
  return framework && framework(call);
}

TBoardExDataItem* asBoard(TObject* self)
{
  return static_cast<TBoardExDataItem*>(self);
}

TObject* boardFirstSelected(TBoardExDataItem* self)
{
  return self->firstSelected();
}

TObject* boardFocused(TBoardExDataItem* self)
{
  return self->Focused();
}

void boardUnselectAll(TBoardExDataItem* self)
{
  self->unselectAll();
}

void boardUpdateSize(TBoardExDataItem* self)
{
  self->updateSize();
}

void writeRotation(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asBoard(self)->SetRotation(varToInteger(value)); });
}

bool boardMayFree(const TObject* self)
{
  return !static_cast<const TBoardExDataItem*>(self)->Owner();
}

// --- TBoardExData ---

TBoardExData* createBoardData()
{
  return new TBoardExData();
}

bool answerBoardDataMember(TBoardExData& data, TMemberCall& call)
{
  const QString name = call.Name.toLower();
  if (!call.IsSetter) {
    if (name == u"adddata") {
      const TScriptArgs args = call.Last(2);
      call.Result = VarFromObject(data.addData(args.Text(0), quint8(args.Integer(1))));
      return true;
    }
    if (name == u"get") {
      call.Result = VarFromObject(data.pGetSquare(call.Last(1).Integer(0)));
      return true;
    }
  }
  THtGenericMethodHandler framework = TCustomExData::ScriptClassInfo().Handler;
  return framework && framework(call);
}

TBoardExData* asBoardData(TObject* self)
{
  return static_cast<TBoardExData*>(self);
}

void boardDataSwap(TBoardExData* self, TSquare* first, TSquare* second)
{
  self->Swap(first, second);
}

void boardDataClearSquares(TBoardExData* self)
{
  self->clearSquares();
}

void boardDataClear(TBoardExData* self)
{
  self->Clear();
}

TVariant readInitialized(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant(asBoardData(self)->GetInitialized()); });
  return value;
}

} // namespace

// --- Registration tables ---

const TClassInfo& TSquare::ScriptClassInfo()
{
  using C = TSquare;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TSquare"_s, u"games"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createSquare>>(u"Create()"_s)
          .Handler(&mainThreadHandler<C, &answerSquareMember>)
          .Method<onMainThread<&squareCaption>>(u"caption(aGender: integer = 0): String"_s)
          .Method<onMainThread<&squareDescription>>(u"description(aGender: integer = 0): String"_s)
          .Method<onMainThread<&squareItem>>(u"item(): TBoardExItem"_s)
          .Method<onMainThread<&squareSetFocus>>(u"setFocus()"_s)
          .Property(u"selected"_s, u"boolean"_s, &readOnMainThread<C, &C::selected>, &writeSelected)
          .Property(u"Index"_s, u"Integer"_s, &readOnMainThread<C, &C::Index>, nullptr)
          .Property(u"globalIndex"_s, u"Integer"_s, &readOnMainThread<C, &C::globalIndex>, nullptr)
          .Property(u"X"_s, u"Integer"_s, &readOnMainThread<C, &C::X>, nullptr)
          .Property(u"Y"_s, u"Integer"_s, &readOnMainThread<C, &C::Y>, nullptr)
          .Property(u"posStr"_s, u"String"_s, &readOnMainThread<C, &C::posStr>, nullptr)
          .Property(u"backgroundColor"_s, u"TColor"_s, &readOnMainThread<C, &C::backgroundColor>, &writeSquareColor)
          .MayFree(&squareMayFree)
          .Build());
  return filed.Info;
}

const TClassInfo& TBoardExDataItem::ScriptClassInfo()
{
  using C = TBoardExDataItem;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TBoardExDataItem"_s, u"games"_s, &TCustomExDataItem::ScriptClassInfo())
          .Factory<onMainThread<&createBoard>>(u"Create()"_s)
          .Enumerator<TBoardExDataItemEnumerator>()
          .Handler(&mainThreadHandler<C, &answerBoardMember>)
          .Method<onMainThread<&boardFirstSelected>>(u"firstSelected(): TSquare"_s)
          .Method<onMainThread<&boardFocused>>(u"Focused(): TSquare"_s)
          .Method<onMainThread<&boardUnselectAll>>(u"unselectAll()"_s)
          .Method<onMainThread<&boardUpdateSize>>(u"updateSize()"_s)
          .Property(u"numCols"_s, u"Integer"_s, &readOnMainThread<C, &C::numCols>, nullptr)
          .Property(u"numRows"_s, u"Integer"_s, &readOnMainThread<C, &C::numRows>, nullptr)
          .Property(u"Rotation"_s, u"Integer"_s, &readOnMainThread<C, &C::Rotation>, &writeRotation)
          .Event<&C::onMoved>(u"onMoved"_s, u"TBoardMovedEvent"_s)
          .Event<&C::onChanged>(u"onChanged"_s, u"TBoardChangedEvent"_s)
          .MayFree(&boardMayFree)
          .Build());
  return filed.Info;
}

const TClassInfo& TBoardExData::ScriptClassInfo()
{
  using C = TBoardExData;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TBoardExData"_s, u"games"_s, &TCustomExData::ScriptClassInfo())
          .Factory<onMainThread<&createBoardData>>(u"Create()"_s)
          .Handler(&mainThreadHandler<C, &answerBoardDataMember>)
          .Method<onMainThread<&boardDataSwap>>(u"Swap(s1, s2: TSquare)"_s)
          .Method<onMainThread<&boardDataClearSquares>>(u"clearSquares()"_s)
          .Method<onMainThread<&boardDataClear>>(u"Clear()"_s)
          .Property(u"Count"_s, u"Integer"_s, &readOnMainThread<C, &C::SquareCount>, nullptr)
          .Property(u"Initialized"_s, u"Boolean"_s, &readInitialized, nullptr)
          .Event<&C::onGetSquareCaption>(u"onGetSquareCaption"_s, u"TGetSquareTextEvent"_s)
          .Event<&C::onGetSquareDescription>(u"onGetSquareDescription"_s, u"TGetSquareTextEvent"_s)
          .Event<&C::OnBorderItem>(u"OnBorderItem"_s, u"TBorderItemEvent"_s)
          .Build());
  return filed.Info;
}

// --- TBoardExDataMover (the move query's pairs) ---
//
// A move query's handler reads the pair (isSwap, isMove, isChange, srcSquare, dstSquare,
// square, and a prefix with a field name: srcOld, srcNew, dstOld, dstNew, old, new) and answers
// through Allow and Error. Kept quirk OneMoverPerRun (BoardMoveDetection.h): one mover serves
// every pair of a change and its Allow is not reset between pairs, so a pair the handler leaves
// alone passes once an earlier pair was allowed.

namespace {

TObject* createBoardMover()
{
  return new TBoardExDataMover();
}

// The prefixed members of a mover: a prefix, then a field name, read of one of the pair's
// words. ORDER MATTERS: the prefixes are tried in this order ("srcold" before "old").
struct TMoverFieldMember {
  QStringView Prefix;
  bool Source;
  bool Old;
};
constexpr TMoverFieldMember kMoverFieldMembers[] = {
    {u"srcold", true, true},
    {u"srcnew", true, false},
    {u"dstold", false, true},
    {u"dstnew", false, false},
    {u"old", false, true},
    {u"new", false, false},
};

bool answerBoardMoverMember(TBoardExDataMover& mover, TMemberCall& call)
{
  if (!call.IsSetter) {
    const QString name = call.Name.trimmed().toLower();
    // The exact names first.
    if (name == u"srcsquare") {
      call.Result = VarFromObject(mover.Src());
      return true;
    }
    if (name == u"dstsquare" || name == u"square") {
      call.Result = VarFromObject(mover.Dst());
      return true;
    }
    if (name == u"isswap") {
      call.Result = TVariant(mover.isSwap());
      return true;
    }
    if (name == u"ismove") {
      call.Result = TVariant(mover.isMove());
      return true;
    }
    if (name == u"ischange") {
      call.Result = TVariant(mover.isChange());
      return true;
    }
    // Then a field of one of the pair's words; the rest of the name is the field's.
    for (const TMoverFieldMember& member : kMoverFieldMembers) {
      if (!name.startsWith(member.Prefix))
        continue;
      TSquare* square = member.Source ? mover.Src() : mover.Dst();
      const qint64 word = member.Source ? (member.Old ? mover.SrcOld() : mover.SrcNew())
                                        : (member.Old ? mover.DstOld() : mover.DstNew());
      call.Result = mover.fieldValue(square, word, name.mid(member.Prefix.size()));
      return true;
    }
  }
  // "changer", "owner", "owneris": the framework's.
  return game_scripts::inheritedHandler(TBoardExDataMover::ScriptClassInfo(), call);
}

} // namespace

bool BoardExDataMoverHandler(TMemberCall& call)
{
  return mainThreadHandler<TBoardExDataMover, &answerBoardMoverMember>(call);
}

// Allow and Error come from the framework's mover.
const TClassInfo& TBoardExDataMover::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TBoardExDataMover>(u"TBoardExDataMover"_s, u"games"_s, &TCustomExDataMover::ScriptClassInfo())
          .Factory<onMainThread<&createBoardMover>>(u"Create()"_s)
          .Handler(&BoardExDataMoverHandler)
          .Build());
  return filed.Info;
}

void RegisterBoardMoverModeScripts(THtScriptParser* aGlobal)
{
  // ORDER MATTERS: TBoardExDataMoverMode's values.
  aGlobal->RegisterEnum({u"TBoardExDataMoverMode"_s, {u"bmChange"_s, u"bmSwap"_s, u"bmMove"_s}});
}

void RegisterBoardMoverScripts(THtScriptParser* aGlobal)
{
  aGlobal->RegisterClass(TBoardExDataMover::ScriptClassInfo());
}

void RegisterBoardExDataScripts(THtScriptParser* aGlobal)
{
  // ORDER MATTERS, as scripts were written against it: the move's modes, the square, the
  // board, the board data, the move.
  // 1. The move's modes (TBoardExDataMoverMode): the move detection's block, here.
  RegisterBoardMoverModeScripts(aGlobal);
  // 2.-4.
  //      The board runs its move events and the data its square texts and border labels.
  aGlobal->RegisterClass(TSquare::ScriptClassInfo());
  aGlobal->RegisterClass(TBoardExDataItem::ScriptClassInfo())
      ->DeclareEventTypes({u"TBoardMovedEvent"_s, u"TBoardChangedEvent"_s});
  aGlobal->RegisterClass(TBoardExData::ScriptClassInfo())
      ->DeclareEventTypes({u"TGetSquareTextEvent"_s, u"TBorderItemEvent"_s});
  // 5. The move (TBoardExDataMover with BoardExDataMoverHandler): the move detection's block,
  // here.
  RegisterBoardMoverScripts(aGlobal);
}

void RegisterBoardExDataMaker()
{
  ExDataClasses::Register(QString::fromUtf16(kBoardExDataClass),
                          [](TCustomInterf& aOwner, const QString& aName, const TCardsBits&) {
                            return std::make_unique<TBoardExData>(&aOwner, aName);
                          });
}
