// The chess engine's answers to the game script: move texts of square pairs, the moves it
// checks and plays, the computer's move, the game's state after the last move, and the move
// query that keeps other players' hands off the board.
#include "config/ConfigParam.h"
#include "core/MainLoop.h"
#include "core/VariantConvert.h"
#include "games/CustomExDataMover.h"
#include "games/GameRoomChanger.h"
#include "games/GameRoomInterf.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/ChessGameEngine.h"
#include "games/boards/ChessStatusWord.h"
#include "games/boards/Square.h"
#include "games/chess/ChessGameEngineThread.h"
#include "games/chess/ChessMoves.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

namespace {

// Promotion letters by piece type 2..7.
constexpr char16_t kPromotionLetters[] = u"??nbracq";
constexpr int kFirstPromotion = 2;
constexpr int kLastPromotion = 7;
// A move text: two squares, an optional promotion letter.
constexpr qsizetype kMoveTextLength = 4;

} // namespace

// --- Square names ---

QString TChessGameEngine::squareName(TObject* aSquare) const
{
  const auto* square = dynamic_cast<const TSquare*>(aSquare);
  const TBoardExDataItem* board = Board();
  if (!square || !board || square->Board() != board)
    return QString();
  return QString(QChar(u'a' + square->X())) + QString::number(board->numRows() - square->Y());
}

TObject* TChessGameEngine::squareOf(int aFile, int aRank) const
{
  const TBoardExDataItem* board = Board();
  if (!board || aFile < 0 || aFile >= board->numCols() || aRank < 0 || aRank >= board->numRows())
    return nullptr;
  return board->get(aFile, board->numRows() - 1 - aRank);
}

QString TChessGameEngine::encodeMove(TObject* aFrom, TObject* aTo, qint32 aPromotion) const
{
  if (aPromotion != 0 && (aPromotion < kFirstPromotion || aPromotion > kLastPromotion))
    return u"*"_s;
  const QString from = squareName(aFrom);
  const QString to = squareName(aTo);
  if (from.isEmpty() || to.isEmpty())
    return QString();
  return from + to + (aPromotion != 0 ? QString(QChar(kPromotionLetters[aPromotion])) : QString());
}

bool TChessGameEngine::checkMove(const QString& aText) const
{
  for (qint32 i = 0; i < fMoves->Count(); ++i)
    if (fMoves->Get(i).compare(aText, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool TChessGameEngine::decodeMove(const QString& aText, TObject*& aFrom, TObject*& aTo, qint32& aPromotion) const
{
  if (aText.size() < kMoveTextLength || !Board())
    return false;
  const QString text = aText.toLower();
  const auto square = [&](qsizetype at) -> TObject* {
    const int file = text[at].unicode() - u'a';
    const int rank = text[at + 1].unicode() - u'1';
    return squareOf(file, rank);
  };
  TObject* from = square(0);
  TObject* to = square(2);
  if (!from || !to)
    return false;
  aFrom = from;
  aTo = to;
  aPromotion = text.size() > kMoveTextLength ? int(pieceType(char(text[kMoveTextLength].toLatin1()))) : 0;
  return true;
}

// --- History ---

std::vector<std::string> TChessGameEngine::historyTexts() const
{
  std::vector<std::string> texts;
  const auto* history = dynamic_cast<const TConfigParam*>(fHistory.object());
  if (history && history->GetValue().isArray())
    for (const TVariant& item : history->GetValue().items())
      texts.push_back(varToStr(item).toStdString());
  return texts;
}

void TChessGameEngine::appendHistory(const QString& aText)
{
  auto* history = dynamic_cast<TConfigParam*>(fHistory.object());
  if (!history)
    return;
  QList<TVariant> items = history->GetValue().isArray() ? history->GetValue().items() : QList<TVariant>();
  items << TVariant(aText);
  history->SetValue(TVariant::array(varVariant, items));
}

// --- Playing ---

bool TChessGameEngine::doMove(const QString& aText)
{
  TBoardExDataItem* board = Board();
  if (!board)
    return false;
  std::string text = aText.toLower().toStdString();
  // A pawn step onto the last rank without a piece becomes a queen.
  if (const std::optional<TChessMove> parsed = parseMoveText(text); parsed && text.size() == size_t(kMoveTextLength)) {
    const char piece = fPosition.board[size_t(moveFrom(*parsed))];
    const int lastRank = piece == 'P' ? kChessRanks - 1 : piece == 'p' ? 0 : -1;
    if (lastRank >= 0 && chessRank(moveTo(*parsed)) == lastRank)
      text += 'q';
  }
  TChessPosition after = fPosition;
  if (!applyTextMove(after, text))
    return false;
  // One change of the squares and one of the status word; the bracket's end updates the data
  // (and this engine) once.
  TBoardExData* owner = data();
  std::optional<TExDataUpdateScope> bracket;
  if (owner && !owner->Updating())
    bracket.emplace(*owner);
  writeSquares(after);
  fPosition = after;
  appendHistory(QString::fromStdString(text));
  storeStatus();
  return true;
}

bool TChessGameEngine::hasLegalMove() const
{
  if (!Board())
    return false;
  TChessMoveList list;
  legalMoves(fPosition, list, false);
  return list.count > 0;
}

bool TChessGameEngine::bestMove(TObject*& aFrom, TObject*& aTo, qint32& aPromotion)
{
  if (!Board())
    return false;
  // 1. A search that has ended: its move, or a new search when it left none.
  if (fSearch && fSearch->Done()) {
    const QStringList parts = QString::fromStdString(fSearch->Result()).split(u'/');
    fSearch.reset();
    if (parts.size() >= 5) {
      TObject* from = squareOf(parts[0].toInt(), parts[1].toInt());
      TObject* to = squareOf(parts[2].toInt(), parts[3].toInt());
      if (from && to) {
        aFrom = from;
        aTo = to;
        aPromotion = parts[4].size() >= 5 ? int(pieceType(char(parts[4][4].toLatin1()))) : 0;
        fBotWaiting = false;
        return true;
      }
    }
  }
  // 2. No search runs: start one, unless the game has no legal move left.
  if (!fSearch && hasLegalMove())
    startSearch();
  // 3. The caller goes on without the move (a bot's step does nothing); the search's end asks
  //    for the step again.
  fBotWaiting = fSearch != nullptr;
  return false;
}

void TChessGameEngine::startSearch()
{
  TChessGameEngineThread::EndedCallback ended;
  if (TGameRoomInterf* room = gameRoom()) {
    MainLoop& loop = room->Loop();
    fSearchLoop = &loop;
    ended = [&loop, this] { loop.post(this, [this] { searchEnded(); }); };
  }
  fSearch = std::make_unique<TChessGameEngineThread>(fPosition, historyTexts(), std::move(ended));
}

void TChessGameEngine::searchEnded()
{
  // A move taken meanwhile, or a search that is not the one that ended and still runs, needs
  // no step.
  if (!fBotWaiting || !SearchDone())
    return;
  fBotWaiting = false;
  if (TGameRoomInterf* room = gameRoom())
    room->RequestBotStep();
}

bool TChessGameEngine::SearchDone() const
{
  return fSearch && fSearch->Done();
}

// --- The state after the last move ---

bool TChessGameEngine::isWhite() const
{
  return Board() && !ChessStatusWord::flag(StatusWord(), ChessStatusWord::kBlackToMove);
}

bool TChessGameEngine::isCheck() const
{
  return Board() && ChessStatusWord::flag(StatusWord(), ChessStatusWord::kCheck);
}

bool TChessGameEngine::isMat() const
{
  return isCheck() && !hasLegalMove();
}

bool TChessGameEngine::isStealmate() const
{
  if (!Board() || isCheck())
    return false;
  const quint64 halfmoves =
      ChessStatusWord::field(StatusWord(), ChessStatusWord::kHalfmove, ChessStatusWord::kCounterBits);
  return !hasLegalMove() || halfmoves >= quint64(kDrawHalfmoves);
}

bool TChessGameEngine::isLongCastling() const
{
  return Board() && ChessStatusWord::flag(StatusWord(), ChessStatusWord::kLongCastling);
}

bool TChessGameEngine::isShortCastling() const
{
  return Board() && ChessStatusWord::flag(StatusWord(), ChessStatusWord::kShortCastling);
}

bool TChessGameEngine::isEnpassant() const
{
  return Board() && ChessStatusWord::flag(StatusWord(), ChessStatusWord::kEnPassantMade);
}

bool TChessGameEngine::isChanged() const
{
  return Board() && ChessStatusWord::flag(StatusWord(), ChessStatusWord::kPromotion);
}

bool TChessGameEngine::isCaptured() const
{
  return Board()
         && ChessStatusWord::field(StatusWord(), ChessStatusWord::kLastCapture, ChessStatusWord::kLastCaptureBits) != 0;
}

QString TChessGameEngine::captionOfLastCapture(const QString& aKey) const
{
  return Board() ? pieceCaption(fPosition.lastCapture, aKey) : QString();
}

// --- The move query ---

void TChessGameEngine::moveQuery(TObject* aMover)
{
  auto* mover = dynamic_cast<TCustomExDataMover*>(aMover);
  if (!mover)
    return;
  const auto* changer = dynamic_cast<const TGameRoomChanger*>(mover->Changer());
  if (changer && changer->isActive())
    mover->SetAllow(true);
  else
    mover->SetError(u"not_your_turn"_s);
}
