// TChessGameEngine, the chess game on a board of a board data: it sizes the board for one of
// five chess kinds and (on the serving instance, before the game has really started) sets up
// the start position; keeps the position of the rules (games/chess) in step with the squares'
// "val" field and the data's status word (ChessStatusWord.h), which travel with the room's
// parameters; records the moves in a history parameter; answers the scripts' questions through
// its member handler (ChessEngineScripts.cpp); names and draws the pieces; offers the "pieces"
// menu of picture sets; and runs the move search for computer players on its own thread.
//
// Decisions where the plain rule was faulty or open:
// - The status parameter is half-synchronised (only the serving instance's value travels), so
//   the serving instance derives the status of a move made elsewhere: when its Update loads
//   squares that differ from its position, the legal move of its position that produces them
//   (the plain pawn step onto the last rank excluded) is played on it and the status word is
//   written again. Squares that no legal move produces are loaded as they stand with the status
//   word as it is, and logged.
// - Square names come from the squares' coordinates (file letter from X, rank numRows − Y),
//   the same with or without a panel and its borders.
// - "domove": a text that is no move on the board changes nothing and answers false; a pawn
//   step onto the last rank without a piece promotes to a queen; the squares are composed and
//   written once (one change per move), then the history entry, then the status word.
// - "bestmove" with no legal move answers false and starts no search.
// - "bestmove" never waits for the search. An answer false that leaves a search running (the
//   bot's step then does nothing, and its reply stops the room's bot timer) is followed, when
//   the search ends, by the game room screen's RequestBotStep, through the main loop: the bot
//   step runs again at once and plays the move.
// - The search is wave 1's TChessGameEngineThread in a field of this engine (the base's thread
//   field is for threads that are never waited for): freeing the engine stops and joins it.
// - A board data without a status parameter keeps the status word in the engine.
// - An engine made by a script's "Create()" has no board: it answers nil, false, 0 or "".
//
// Main thread only; the search runs on its own thread over copies.
#pragma once

#include "config/LiveRef.h"
#include "games/CustomGameEngine.h"
#include "games/boards/BoardLinks.h"
#include "games/chess/ChessPosition.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class MainLoop;
class TBoardExData;
class TBoardExDataItem;
class TChessGameEngineThread;
class TConfigParam;
class TCustomInterf;
class TGameRoomInterf;
class TMenuItemList;
class TStringList;
struct TClassInfo;

// The kinds of chess, as scripts number them. ORDER MATTERS: scripts hold the numbers.
enum class TChessKind : quint8 {
  chess_kind_traditional,
  chess_kind_fischer_random,
  chess_kind_gothic,
  chess_kind_capablanca,
  chess_kind_capablanca_random,
};

class TChessGameEngine : public TCustomGameEngine, public IBoardEngine {
public:
  // The square word's field of the piece code, and its width.
  static constexpr QStringView kValueField = u"val";
  static constexpr quint8 kValueBits = 5;
  static constexpr QStringView kMenuName = u"pieces";
  // The setting that names the picture set (section "games" of the general settings), and the
  // set used without it.
  static constexpr QStringView kSetSetting = u"set_of_chess_pieces";
  static constexpr QStringView kDefaultSet = u"tournament_metal";
  // From this many half-moves without a pawn move or capture the game is drawn.
  static constexpr int kDrawHalfmoves = 50;

  // Creation on aBoard (steps in ChessGameEngine.cpp); aHistory may be nullptr.
  TChessGameEngine(TBoardExDataItem* aBoard, qint32 aKind, TConfigParam* aHistory);
  // What a script's "Create()" makes: no board.
  TChessGameEngine();
  // Removes the pieces menu, stops and joins a running search.
  ~TChessGameEngine() override;

  static const TClassInfo& ScriptClassInfo();

  TBoardExDataItem* Board() const;
  const TChessPosition& Position() const { return fPosition; }
  // The legal moves of the side to move as move texts, in generation order (published).
  TStringList* Moves() const { return fMoves.get(); }
  QString Hash() const;
  // The status word as the engine reads it: the data's status parameter, else its own copy.
  quint64 StatusWord() const;

  // --- The position on the board ---
  void loadBoard();
  void storeBoard();
  void loadStatus();
  void storeStatus();
  void refreshMoves();

  // --- What scripts ask (ChessEngineScripts.cpp maps the members to these) ---
  bool isWhite() const;
  // The move text of a square pair ("e2e4", "e7e8q"); "*" for a promotion code other than 0
  // and 2..7; the empty text without a board or for a square of another board.
  QString encodeMove(TObject* aFrom, TObject* aTo, qint32 aPromotion) const;
  // Whether the text is among Moves, without regard to case.
  bool checkMove(const QString& aText) const;
  // The squares and promotion of a move text; false (nothing set) for a text shorter than 4
  // characters or a square off the board.
  bool decodeMove(const QString& aText, TObject*& aFrom, TObject*& aTo, qint32& aPromotion) const;
  // The polling protocol of the computer's move: true with the move once a search has ended;
  // false while one runs, after starting one, and when the side to move has no legal move. A
  // false answer that leaves a search running asks the game room for a bot step when it ends.
  bool bestMove(TObject*& aFrom, TObject*& aTo, qint32& aPromotion);
  // Plays a move text (see the decisions above); true when it played.
  bool doMove(const QString& aText);
  bool isMat() const;
  bool isCheck() const;
  bool isStealmate() const;
  bool isLongCastling() const;
  bool isShortCastling() const;
  bool isEnpassant() const;
  bool isChanged() const;
  bool isCaptured() const;
  QString captionOfLastCapture(const QString& aKey) const;

  // --- Pictures, captions, the pieces menu ---
  // The piece caption of a square value code, formatted into the language text aKey when
  // given (ChessPieceCaptions.h), in the owning screen's language.
  QString pieceCaption(qint32 aCode, const QString& aKey = QString()) const;
  const QString& PieceSet() const { return fPieceSet; }
  // The allowed set names (the setting's list; the default set alone without settings).
  static QStringList PieceSetNames();
  // The picture name of a square value in a set ("chess/<set>/wK.png"); empty for no piece.
  static QString PictureName(const QString& aSet, qint32 aCode);
  // Chooses a set for this engine only (the setting is not written): every square repaints.
  // The current name does nothing; an unknown one raises
  // "TBoardGameEngine.setOfChessPieces: Invalid value "<name>"!".
  void setPieceSet(const QString& aName);
  // The menu while it exists.
  TMenuItemList* PiecesMenu() const;
  // The mover of a board change is allowed when its changer's player is the active one; else
  // its error becomes "not_your_turn".
  void moveQuery(TObject* aMover);
  bool SearchRunning() const { return fSearch != nullptr; }
  // A search has been started and has ended: the next "bestmove" answers with its move.
  bool SearchDone() const;

  // --- TCustomGameEngine ---
  // loadBoard (deriving the status on the serving instance, above), loadStatus, refreshMoves.
  void Update() override;
  TBitMapImage* elementImage(TObject* aElement) override;

  // --- IBoardEngine ---
  QString squareCaption(TSquare& aSquare) override;
  TBitMapImage* squareImage(TSquare& aSquare) override;

private:
  TBoardExData* data() const;
  TCustomInterf* screen() const;
  // The game room screen the board belongs to, or nullptr.
  TGameRoomInterf* gameRoom() const;
  // Starts a search of the position; on a game room its end is posted to the room's main loop.
  void startSearch();
  // Main thread, posted by the search's end: a false "bestmove" that waited for it asks the
  // game room for the bot's step.
  void searchEnded();
  // The position's cells from the squares.
  void readSquares(TChessPosition& aPosition) const;
  // Writes the square values of aPosition in one write of each array.
  void writeSquares(const TChessPosition& aPosition);
  void writeStatus(quint64 aWord);
  void setUp(qint32 aKind);
  void colourSquares();
  void readPieceSet();
  void buildPieceMenu();
  // Checks the item of the set in use and clears the others.
  void checkPieceSet();
  void deletePieceMenu();
  // The square (file, rank) of the board; nullptr off it.
  TObject* squareOf(int aFile, int aRank) const;
  // The square name of a board square from its coordinates; empty for none.
  QString squareName(TObject* aSquare) const;
  std::vector<std::string> historyTexts() const;
  void appendHistory(const QString& aText);
  bool hasLegalMove() const;

  TChessPosition fPosition;
  std::unique_ptr<TStringList> fMoves;
  TLiveRef<TObject> fHistory;
  QString fPieceSet;
  TLiveRef<TObject> fPiecesMenu;
  // The status word where the data has no status parameter.
  quint64 fOwnStatus = 0;
  // The position has been read from the board once (the serving instance derives from then on).
  bool fLoaded = false;
  // A "bestmove" answered false while the search ran: its end asks for a bot step.
  bool fBotWaiting = false;
  // The main loop the search's end is posted to; nullptr off a game room.
  MainLoop* fSearchLoop = nullptr;
  std::unique_ptr<TChessGameEngineThread> fSearch;
};

// The chess engine's script classes and enumerations on aGlobal (ChessEngineScripts.cpp), and,
// at start-up on the main thread, its maker behind the boards' chessGameEngine.
class THtScriptParser;
void RegisterChessEngineScripts(THtScriptParser* aGlobal);
void RegisterChessEngineMaker();
