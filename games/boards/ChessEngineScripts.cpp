// The chess engine's script surface: its by-name members (names without regard to case), the
// published Hash and Moves, the kinds and piece types, and the maker behind the boards'
// chessGameEngine. Ends with the registration table.
//
// | member                 | arguments                                   | result                  |
// | iswhite                | none                                        | White to move           |
// | checkmove              | from, to[, promotion] or a move text        | the move is legal       |
// | encodemove             | from, to[, promotion]                       | the move text           |
// | decodemove             | text, var from, var to, var promotion       | the text named squares  |
// | bestmove               | var from, var to, var promotion             | the computer's move     |
// | domove                 | from, to[, promotion] or a move text        | the move was played     |
// | ismat, ischeck, isstealmate, islongcastling, isshortcastling,        |                         |
// | isenpassant, ischanged, iscaptured | none                            | the state's flags       |
// | captionoflastcapture   | [language key]                              | the taken piece's name  |
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardLinks.h"
#include "games/boards/ChessGameEngine.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ExVariable.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

namespace {

TChessGameEngine* createChessGameEngine()
{
  return new TChessGameEngine();
}

// The move text of a member's square arguments (two or three), or its one text argument.
QString moveArgument(const TChessGameEngine& engine, const TMemberCall& call)
{
  if (call.Args.Count() == 1)
    return call.Args.Text(0);
  if (call.Args.Count() == 2) {
    const TScriptArgs args = call.Last(2);
    return engine.encodeMove(VarToObject(args.Value(0)), VarToObject(args.Value(1)), 0);
  }
  const TScriptArgs args = call.Last(3);
  return engine.encodeMove(VarToObject(args.Value(0)), VarToObject(args.Value(1)), args.Integer(2));
}

// The state members without arguments.
bool answerFlag(const TChessGameEngine& engine, const QString& name, TVariant& result)
{
  using TQuestion = bool (TChessGameEngine::*)() const;
  static const struct {
    QStringView Name;
    TQuestion Question;
  } kFlags[] = {
      {u"iswhite", &TChessGameEngine::isWhite},
      {u"ismat", &TChessGameEngine::isMat},
      {u"ischeck", &TChessGameEngine::isCheck},
      {u"isstealmate", &TChessGameEngine::isStealmate},
      {u"islongcastling", &TChessGameEngine::isLongCastling},
      {u"isshortcastling", &TChessGameEngine::isShortCastling},
      {u"isenpassant", &TChessGameEngine::isEnpassant},
      {u"ischanged", &TChessGameEngine::isChanged},
      {u"iscaptured", &TChessGameEngine::isCaptured},
  };
  for (const auto& flag : kFlags)
    if (name == flag.Name) {
      result = TVariant((engine.*flag.Question)());
      return true;
    }
  return false;
}

bool answerChessMember(TChessGameEngine& engine, TMemberCall& call)
{
  if (call.IsSetter)
    return false;
  const QString name = call.Name.toLower();
  if (answerFlag(engine, name, call.Result))
    return true;
  const qint32 count = call.Args.Count();
  if (name == u"checkmove") {
    call.RequireAtLeast(1);
    call.Result = TVariant(engine.checkMove(moveArgument(engine, call)));
    return true;
  }
  if (name == u"domove") {
    call.RequireAtLeast(1);
    call.Result = TVariant(engine.doMove(moveArgument(engine, call)));
    return true;
  }
  if (name == u"encodemove" && (count == 2 || count == 3)) {
    call.Result = TVariant(moveArgument(engine, call));
    return true;
  }
  if (name == u"decodemove" && count == 4) {
    TObject* from = nullptr;
    TObject* to = nullptr;
    qint32 promotion = 0;
    const bool decoded = engine.decodeMove(call.Args.Text(0), from, to, promotion);
    if (decoded) {
      call.Args.Cell(1)->SetValue(VarFromObject(from));
      call.Args.Cell(2)->SetValue(VarFromObject(to));
      call.Args.Cell(3)->SetValue(TVariant(promotion));
    }
    call.Result = TVariant(decoded);
    return true;
  }
  if (name == u"bestmove") {
    const TScriptArgs args = call.Last(3);
    TObject* from = nullptr;
    TObject* to = nullptr;
    qint32 promotion = 0;
    const bool found = engine.bestMove(from, to, promotion);
    if (found) {
      args.Cell(0)->SetValue(VarFromObject(from));
      args.Cell(1)->SetValue(VarFromObject(to));
      args.Cell(2)->SetValue(TVariant(promotion));
    }
    call.Result = TVariant(found);
    return true;
  }
  if (name == u"captionoflastcapture") {
    call.Result = TVariant(engine.captionOfLastCapture(count >= 1 ? call.Last(1).Text(0) : QString()));
    return true;
  }
  return false;
}

TVariant readHash(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant(static_cast<TChessGameEngine*>(self)->Hash()); });
  return value;
}

TVariant readMoves(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = VarFromObject(static_cast<TChessGameEngine*>(self)->Moves()); });
  return value;
}

} // namespace

// --- Registration table ---

const TClassInfo& TChessGameEngine::ScriptClassInfo()
{
  using C = TChessGameEngine;
  static const TFiledClass filed(TClassBuilder<C>(u"TChessGameEngine"_s, u"games"_s, &TObjectClassInfo())
                                     .Factory<onMainThread<&createChessGameEngine>>(u"Create()"_s)
                                     .Handler(&mainThreadHandler<C, &answerChessMember>)
                                     .Property(u"Hash"_s, u"String"_s, &readHash, nullptr)
                                     .Property(u"Moves"_s, u"TStrings"_s, &readMoves, nullptr)
                                     .Build());
  return filed.Info;
}

void RegisterChessEngineScripts(THtScriptParser* aGlobal)
{
  // ORDER MATTERS: the names follow the numbers of TChessPieceType and TChessKind.
  aGlobal->RegisterEnum({u"TChessPieceType"_s,
                         {u"cptNil"_s,
                          u"cptPawn"_s,
                          u"cptKnight"_s,
                          u"cptBishop"_s,
                          u"cptRook"_s,
                          u"cptArchbishop"_s,
                          u"cptChancelor"_s,
                          u"cptQueen"_s,
                          u"cptKing"_s}});
  aGlobal->RegisterEnum({u"TChessKind"_s,
                         {u"chess_kind_traditional"_s,
                          u"chess_kind_fischer_random"_s,
                          u"chess_kind_gothic"_s,
                          u"chess_kind_capablanca"_s,
                          u"chess_kind_capablanca_random"_s}});
  aGlobal->RegisterClass(TChessGameEngine::ScriptClassInfo());
}

void RegisterChessEngineMaker()
{
  ChessEngineClass::Register([](TBoardExDataItem& aBoard, qint32 aKind, TConfigParam* aHistory) {
    return std::unique_ptr<TObject>(std::make_unique<TChessGameEngine>(&aBoard, aKind, aHistory));
  });
}
