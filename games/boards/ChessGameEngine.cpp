// The chess engine on a board: creation and set-up, the position mirrored to squares and
// status word, Update, pictures, captions and the pieces menu. The script questions are in
// ChessEngineMembers.cpp, the script surface in ChessEngineScripts.cpp.
#include "games/boards/ChessGameEngine.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "core/NamedColors.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "games/ExDataWords.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomInterf.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/ChessBoardMirror.h"
#include "games/boards/ChessPieceCaptions.h"
#include "games/boards/ChessRandomLine.h"
#include "games/boards/ChessStatusWord.h"
#include "games/boards/Square.h"
#include "games/chess/ChessGameEngineThread.h"
#include "games/chess/ChessMoves.h"
#include "media/ImageManager.h"
#include "rooms/RoomInterf.h"
#include "screens/gui/GuiInterf.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kTenFiles = 10;
constexpr int kEightFiles = 8;

// The back ranks of the fixed kinds, White's letters from file a.
constexpr std::string_view kTraditionalLine = "RNBQKBNR";
// The string index is the file, so the length must match the ten-file board. Index 5 puts the king
// on file f here, with the chancellor (C) on e and the archbishop (A) on g.
constexpr std::string_view kGothicLine = "RNBQCKABNR";
constexpr std::string_view kCapablancaLine = "RNABQKBCNR";

TConfigParam* pieceSetting()
{
  // Conf or its section may be absent. The nullptr that follows makes readPieceSet keep the set in
  // use and PieceSetNames offer the default alone.
  TConfigSection* games = Conf ? Conf->findSection(u"games") : nullptr;
  return games ? games->find(TChessGameEngine::kSetSetting) : nullptr;
}

} // namespace

// --- Creation and destruction ---

TChessGameEngine::TChessGameEngine() : TCustomGameEngine(nullptr), fMoves(std::make_unique<TStringList>())
{
  fPieceSet = kDefaultSet.toString();
  clearBoard(fPosition);
}

// aBoard must not be nullptr, because its size is set without a test; it may, however, belong to
// no data. The order of the steps counts: setUp reads the column count, so the board is sized
// first, and the menu checks the item of the set in use, so readPieceSet comes before
// buildPieceMenu.
TChessGameEngine::TChessGameEngine(TBoardExDataItem* aBoard, qint32 aKind, TConfigParam* aHistory)
    : TCustomGameEngine(aBoard), fMoves(std::make_unique<TStringList>()), fHistory(aHistory)
{
  clearBoard(fPosition);
  fPieceSet = kDefaultSet.toString();
  TBoardExData* owner = data();
  // 2. The data's status word belongs to the engine; the piece field; the move query.
  if (owner) {
    owner->SetStatusAutoReset(false);
    // The field is added once. A later engine on the same data finds it and leaves it alone, so
    // square words already written keep their meaning. Five bits hold the codes 0 to 31.
    if (!owner->Fields().Find(kValueField.toString()))
      owner->addData(kValueField.toString(), kValueBits);
    owner->onMoveQuery.Clear();
    // The data may outlive the engine, so the query holds a live reference instead of a bare
    // pointer and does nothing once the engine is gone.
    owner->onMoveQuery.Program = [engine = TLiveRef<TChessGameEngine>(this)](TObject* mover) {
      if (TChessGameEngine* live = engine.get())
        live->moveQuery(mover);
    };
  }
  // 3.
  const bool tenFiles =
      aKind >= qint32(TChessKind::chess_kind_gothic) && aKind <= qint32(TChessKind::chess_kind_capablanca_random);
  // Kinds 2, 3 and 4 get ten files, the others eight. A number outside the enumeration such as 7
  // gives eight files here and the traditional line in setUp, so the two still fit together.
  fPosition.extendedPieces = tenFiles;
  aBoard->setSize(tenFiles ? kTenFiles : kEightFiles, kChessRanks);
  // 4. Only the serving instance sets up, and only before the game has really started.
  const auto* room = owner ? owner->RoomScreen() : nullptr;
  const auto* game = room ? dynamic_cast<const TGameRoomConfig*>(room->Room()) : nullptr;
  // Outside a game room game is nullptr, which counts as not started. An instance that skips setUp
  // keeps fLoaded false, so its first Update takes the squares as they stand instead of looking
  // for a move that explains them.
  if (owner && owner->isServer() && (!game || !game->IsRealStart()))
    setUp(aKind);
  // 5.-6.
  colourSquares();
  readPieceSet();
  buildPieceMenu();
}

TChessGameEngine::~TChessGameEngine()
{
  deletePieceMenu();
  if (TBoardExData* owner = data())
    owner->onMoveQuery.Program = nullptr;
  // The search's own destructor asks it to stop and waits for its end; an end it posted
  // before is dropped.
  fSearch.reset();
  // This must come after the reset: a running search can still post its end until it is joined,
  // and an earlier removal would miss that call on a destroyed engine. The loop is nullptr off a
  // game room.
  if (fSearchLoop)
    fSearchLoop->removePosted(this);
}

TBoardExDataItem* TChessGameEngine::Board() const
{
  // The result is nullptr for an engine without a board, and data(), screen() and gameRoom() pass
  // that nullptr on, so their callers need one test each.
  return dynamic_cast<TBoardExDataItem*>(Owner());
}

TBoardExData* TChessGameEngine::data() const
{
  const TBoardExDataItem* board = Board();
  return board ? board->BoardOwner() : nullptr;
}

TCustomInterf* TChessGameEngine::screen() const
{
  const TBoardExData* owner = data();
  return owner ? owner->OwnerScreen() : nullptr;
}

TGameRoomInterf* TChessGameEngine::gameRoom() const
{
  return dynamic_cast<TGameRoomInterf*>(screen());
}

// --- Set-up ---

void TChessGameEngine::setUp(qint32 aKind)
{
  TBoardExDataItem* board = Board();
  // The constructor has already sized the board, so this is 8 or 10 and agrees with the length of
  // the line chosen below.
  const int files = board->numCols();
  // The back rank's piece types from file a.
  QList<int> line;
  const auto typesOf = [](std::string_view letters) {
    QList<int> types;
    for (const char c : letters)
      types << int(pieceType(c));
    return types;
  };
  switch (TChessKind(aKind)) {
  case TChessKind::chess_kind_fischer_random: line = ChessRandomLine::Draw(kEightFiles); break;
  case TChessKind::chess_kind_gothic: line = typesOf(kGothicLine); break;
  case TChessKind::chess_kind_capablanca: line = typesOf(kCapablancaLine); break;
  case TChessKind::chess_kind_capablanca_random: line = ChessRandomLine::Draw(kTenFiles); break;
  default: line = typesOf(kTraditionalLine); break;
  }
  // 1.-2. Pawns on rows 1 and numRows - 2, the back ranks on rows 0 (Black) and 7 (White).
  TChessPosition start;
  start.extendedPieces = fPosition.extendedPieces;
  clearBoard(start);
  for (int file = 0; file < files; ++file) {
    for (int rank = 0; rank < kChessRanks; ++rank)
      start.board[size_t(chessCell(file, rank))] = kChessEmpty;
    const int type = file < line.size() ? line[file] : 0;
    // Ranks count from White's side while board rows count from the top, so rank 0 is row 7. A
    // plain type is a White piece and type + kBlackOffset the Black one: on file e of the
    // traditional line the king, type 8, goes to rank 0 as 8 and to rank 7 as 8 + kBlackOffset.
    start.board[size_t(chessCell(file, 0))] = ChessBoardMirror::Letter(type);
    start.board[size_t(chessCell(file, 1))] = ChessBoardMirror::Letter(int(TChessPieceType::cptPawn));
    start.board[size_t(chessCell(file, kChessRanks - 2))] =
        ChessBoardMirror::Letter(int(TChessPieceType::cptPawn) + ChessBoardMirror::kBlackOffset);
    start.board[size_t(chessCell(file, kChessRanks - 1))] =
        ChessBoardMirror::Letter(type + ChessBoardMirror::kBlackOffset);
  }
  writeSquares(start);
  // 3. The position is the one just composed: inside a room the written squares may apply only
  // after the room's change machinery has run, so they are not read back here.
  fPosition.board = start.board;
  fPosition.color = false;
  // The castling text is read together with the position, so the board has to be in place by now.
  fPosition.castling = readCastling("KQkq", fPosition);
  fPosition.enpassant = TChessSquareText();
  fPosition.halfmove = 0;
  fPosition.fullmove = 1;
  fPosition.lastCapture = 0;
  fPosition.afterShortCastling = fPosition.afterLongCastling = false;
  fPosition.afterEnpassant = fPosition.afterTrans = fPosition.isCheck = false;
  // The status word is encoded from fPosition, so the fields above must be set first. Setting
  // fLoaded afterwards lets Update derive the first move from this position.
  storeStatus();
  fLoaded = true;
}

void TChessGameEngine::colourSquares()
{
  static const qint32 gray = ColorFromName(u"gray"_s);
  static const qint32 ivory = ColorFromName(u"ivory"_s);
  TBoardExDataItem* board = Board();
  for (int y = 0; y < kChessRanks; ++y)
    for (int x = 0; x < board->numCols(); ++x) {
      const int rank = board->numRows() - 1 - y;
      board->get(x, y)->SetbackgroundColor((x + rank) % 2 != 0 ? gray : ivory);
    }
}

// --- Squares and status word ---

void TChessGameEngine::readSquares(TChessPosition& aPosition) const
{
  const TBoardExDataItem* board = Board();
  const TBoardExData* owner = data();
  // Without a data or without the field, the values stay 0 and the board loads with no pieces on
  // it.
  const auto field = owner ? owner->Fields().Find(kValueField.toString()) : std::nullopt;
  const qint32 count = board->numCols() * board->numRows();
  QList<int> values(count, 0);
  if (field) {
    // The public array is read once; a board whose words live elsewhere reads them square by square.
    const bool publicOnly = !owner->HasPrivateWords() && !board->holdsPrivate();
    const QList<qint64> words = publicOnly ? board->PublicWords() : QList<qint64>();
    for (qint32 i = 0; i < count; ++i) {
      // A board's public words count from 0, but readWord takes an index into the whole data: with
      // an OwnerStart of 64, square 3 is read at 67. A public array shorter than the board counts
      // as 0, no piece, for the squares it lacks.
      const qint64 word = publicOnly ? (i < words.size() ? words[i] : 0) : board->readWord(board->OwnerStart() + i);
      values[i] = int(TBoardFields::Read(word, *field));
    }
  }
  ChessBoardMirror::LoadBoard(values, board->numCols(), aPosition);
}

void TChessGameEngine::writeSquares(const TChessPosition& aPosition)
{
  TBoardExDataItem* board = Board();
  TBoardExData* owner = data();
  const auto field = owner ? owner->Fields().Find(kValueField.toString()) : std::nullopt;
  if (!field)
    return;
  const QList<int> values = ChessBoardMirror::StoreBoard(aPosition, board->numCols());
  const qint32 start = board->OwnerStart();
  // Works on a copy of the array and hands each old word to Write along with the new value,
  // because a word can carry other fields besides the piece. The offset is the board's start for
  // the data's shared array and 0 for the board's own arrays; with a start of 64, value 3 lands in
  // word 67. Values that fall outside the array are dropped.
  const auto compose = [&](QList<qint64> words, qint32 offset) {
    for (qint32 i = 0; i < values.size(); ++i)
      if (i + offset >= 0 && i + offset < words.size())
        words[i + offset] = TBoardFields::Write(words[i + offset], *field, values[i]);
    return words;
  };
  // Each array that holds the squares is composed whole and written once (one change a move).
  if (TConfigParam* shared = owner->PrivateParam())
    ExDataWords::Write(*shared, compose(ExDataWords::Read(shared), start), false);
  if (board->holdsPrivate())
    board->WritePrivate(compose(board->PrivateWords(), 0), true);
  if (board->Param()) {
    QList<qint64> words = board->PublicWords();
    // A public array may still be shorter than the board. It is grown with zeros first, since
    // compose would otherwise drop the pieces beyond its end.
    if (words.size() < values.size())
      words.resize(values.size(), 0);
    board->WritePublic(compose(words, 0), true);
  }
}

void TChessGameEngine::loadBoard()
{
  if (Board())
    readSquares(fPosition);
}

void TChessGameEngine::storeBoard()
{
  if (Board())
    writeSquares(fPosition);
}

quint64 TChessGameEngine::StatusWord() const
{
  const TBoardExData* owner = data();
  // Reading falls back to the engine's own copy just where the data has no status parameter, which
  // is why writeStatus keeps that copy up to date in both cases.
  return owner && owner->StatusParam() ? owner->Status() : fOwnStatus;
}

void TChessGameEngine::writeStatus(quint64 aWord)
{
  fOwnStatus = aWord;
  TBoardExData* owner = data();
  // The parameter is written only when the word differs, so storing an unchanged status causes no
  // further parameter change.
  if (TConfigParam* status = owner ? owner->StatusParam() : nullptr; status && owner->Status() != aWord)
    status->SetValue(TVariant(aWord));
}

void TChessGameEngine::storeStatus()
{
  if (Board())
    writeStatus(ChessStatusWord::encode(fPosition, StatusWord()));
}

void TChessGameEngine::loadStatus()
{
  readPieceSet();
  if (Board())
    ChessStatusWord::decode(StatusWord(), fPosition);
}

void TChessGameEngine::refreshMoves()
{
  // Clearing comes before the board test, so an engine without a board ends with an empty list.
  // The moves are generated from fPosition, so its cells and status must be current before this is
  // called.
  fMoves->Clear();
  if (!Board())
    return;
  TChessMoveList list;
  legalMoves(fPosition, list);
  for (const TChessMove move : list)
    fMoves->Add(QString::fromStdString(moveText(move)));
}

void TChessGameEngine::Update()
{
  TBoardExDataItem* board = Board();
  if (!board)
    return;
  // The squares are read into a copy, so fPosition still holds the position before the move when
  // FindMove compares the two.
  TChessPosition squares = fPosition;
  readSquares(squares);
  const TBoardExData* owner = data();
  const bool differs = squares.board != fPosition.board;
  // Before the first load there is no earlier position to derive a move from. Other instances skip
  // this branch too and take the squares and the status word as they arrive.
  if (fLoaded && differs && owner && owner->isServer()) {
    // The serving instance derives the status of a move made in another window.
    if (const std::optional<TChessMove> move = ChessBoardMirror::FindMove(fPosition, squares.board)) {
      // The status word still describes the position before the move, so this path returns without
      // loadStatus, which would put the old side to move back. If the pawn on e2 now stands on e4
      // in the start position, the move found is e2e4, makeMove passes the turn to Black, and
      // storeStatus writes that result.
      makeMove(fPosition, *move);
      storeStatus();
      readPieceSet();
      refreshMoves();
      return;
    }
    writeLog(u"TChessGameEngine.Update: squares no legal move produces, loaded as they stand"_s);
  }
  fPosition.board = squares.board;
  fLoaded = true;
  // The status supplies the side to move and the castling rights, so it is decoded before the
  // legal moves are listed.
  loadStatus();
  refreshMoves();
}

QString TChessGameEngine::Hash() const
{
  const TBoardExDataItem* board = Board();
  return board ? ChessBoardMirror::Hash(fPosition, board->numCols()) : QString();
}

// --- Pictures and captions ---

QString TChessGameEngine::PictureName(const QString& aSet, qint32 aCode)
{
  // Archbishops are drawn as bishops and chancellors as queens.
  static constexpr char16_t kFiles[] = u"?PNBRBQQK";
  // Code 0 is an empty square. It and codes out of range give an empty name, which squareImage
  // turns into no picture.
  if (aCode < 1 || aCode > ChessBoardMirror::kMaxCode)
    return QString();
  const bool black = aCode > ChessBoardMirror::kBlackOffset;
  // Taking the offset off a Black code gives the same type as for White, so one letter table
  // serves both colours: code 8 reads K and gives "wK.png", and 8 + kBlackOffset gives "bK.png".
  const int type = black ? aCode - ChessBoardMirror::kBlackOffset : aCode;
  return u"chess/"_s + aSet + u'/' + (black ? u'b' : u'w') + QChar(kFiles[type]) + u".png"_s;
}

TBitMapImage* TChessGameEngine::squareImage(TSquare& aSquare)
{
  auto* gui = dynamic_cast<TGuiInterf*>(screen());
  // A square of another board is refused, because its word need not hold this engine's piece
  // codes.
  if (!gui || !data() || aSquare.Board() != Board())
    return nullptr;
  const QString name = PictureName(fPieceSet, varToInteger(aSquare.getDataValue(kValueField.toString())));
  return name.isEmpty() ? nullptr : gui->Image().Find(name);
}

TBitMapImage* TChessGameEngine::elementImage(TObject* aElement)
{
  auto* square = dynamic_cast<TSquare*>(aElement);
  return square ? squareImage(*square) : nullptr;
}

QString TChessGameEngine::pieceCaption(qint32 aCode, const QString& aKey) const
{
  const TCustomInterf* owner = screen();
  // Without a screen there is no language to pass, so Caption must accept a nullptr for it.
  return ChessPieceCaptions::Caption(owner ? owner->Lang() : nullptr, aCode, aKey);
}

QString TChessGameEngine::squareCaption(TSquare& aSquare)
{
  if (!data() || aSquare.Board() != Board())
    return QString();
  return pieceCaption(varToInteger(aSquare.getDataValue(kValueField.toString())));
}

// --- Piece sets and their menu ---

QStringList TChessGameEngine::PieceSetNames()
{
  const TConfigParam* setting = pieceSetting();
  // The list has at least one name: a missing setting or one without names yields the default set,
  // so the menu is not built empty.
  return setting && !setting->Enums().isEmpty() ? setting->Enums() : QStringList{kDefaultSet.toString()};
}

void TChessGameEngine::readPieceSet()
{
  const TConfigParam* setting = pieceSetting();
  if (!setting)
    return;
  const QStringList names = PieceSetNames();
  const qint32 chosen = varToInteger(setting->GetValue());
  // The setting holds an index into the names, not a name. With three names, 0 to 2 choose a set,
  // while -1 or 3 leave the present one in use.
  if (chosen >= 0 && chosen < names.size())
    fPieceSet = names[chosen];
}

TMenuItemList* TChessGameEngine::PiecesMenu() const
{
  // The reference is live, so this gives nullptr once the menu has been freed elsewhere, for
  // example along with its screen.
  return dynamic_cast<TMenuItemList*>(fPiecesMenu.object());
}

void TChessGameEngine::buildPieceMenu()
{
  auto* gui = dynamic_cast<TGuiInterf*>(screen());
  auto* top = gui ? dynamic_cast<TMenuItemList*>(gui->Menu()) : nullptr;
  if (!top)
    return;
  TMenuItemList* list = top->addList(kMenuName.toString());
  fPiecesMenu.reset(list);
  for (const QString& name : PieceSetNames()) {
    TMenuItem* item = list->addItem(name, QString(), false, false);
    if (name == fPieceSet)
      item->SetChecked(true);
    // The click runs later on the main loop: an engine gone by then does nothing.
    item->ProgramClick = TConfigNotifyEvent([engine = TLiveRef<TChessGameEngine>(this)](TObject* sender) {
      const auto* clicked = dynamic_cast<const TMenuItem*>(sender);
      if (TChessGameEngine* live = engine.get(); live && clicked) {
        // setPieceSet raises on a name that is no longer in the setting's list; the check marks
        // then stay as they were, matching the set still in use.
        live->setPieceSet(clicked->Name());
        live->checkPieceSet();
      }
    });
  }
}

void TChessGameEngine::checkPieceSet()
{
  // The items stay (the clicked one is running its handler); only their checks follow the set.
  TMenuItemList* list = PiecesMenu();
  // Without a menu the null list ends the loop at once. Entries that are not plain items are
  // passed over.
  for (int i = 0; list && i < list->Count(); ++i)
    if (auto* item = dynamic_cast<TMenuItem*>(list->Item(i)))
      item->SetChecked(item->Name() == fPieceSet);
}

void TChessGameEngine::deletePieceMenu()
{
  // The menu may already be gone, in which case there is nothing to delete. Resetting the
  // reference makes a second call harmless.
  if (TMenuItemList* list = PiecesMenu())
    static_cast<TCustomMenuItem*>(list)->Delete();
  fPiecesMenu.reset(nullptr);
}

void TChessGameEngine::setPieceSet(const QString& aName)
{
  if (aName == fPieceSet)
    return;
  // The name is tested before anything changes, so a refused one leaves the old set in use.
  if (!PieceSetNames().contains(aName))
    throw Exception(u"TBoardGameEngine.setOfChessPieces: Invalid value \"%1\"!"_s.arg(aName));
  fPieceSet = aName;
  TBoardExDataItem* board = Board();
  if (!board)
    return;
  // The square values do not depend on the set. squareImage builds the picture name from fPieceSet
  // at the time it is asked, so a repaint is enough and no square is written.
  for (qint32 i = 0; i < board->numCols() * board->numRows(); ++i)
    board->get(i, 0)->update();
}
