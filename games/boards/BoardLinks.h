// What the board data needs of the libraries and issues that build on it: the control that
// shows a square, the board panel's border strips, the chess engine's captions and pictures of
// squares, and the maker of the chess engine that a board's chessGameEngine creates. The board
// panels and the chess engine implement these; until they do, a square without a control and a
// board without a panel simply skip those calls, and chessGameEngine raises "Game engine class
// TChessGameEngine is not registered".
//
// Main thread only.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class TBitMapImage;
class TBoardExDataItem;
class TConfigParam;
class TObject;
class TSquare;

// The control of a square (the board panels' square item). Its picture goes through the
// framework's IExDataImageElement on the same object. The control clears its square's link
// (TSquare::setItem(nullptr)) when it is destroyed, and the square tells its control when it
// is destroyed itself, so neither end keeps a link to the other once it is gone.
class ISquareControl {
public:
  virtual ~ISquareControl() = default;
  // The square's name on its panel (letter and number with chess borders, else empty).
  virtual QString positionText() const = 0;
  virtual void setFocus() = 0;
  // Caption and description again.
  virtual void Update() = 0;
  virtual void Repaint() = 0;
  virtual void SetBackgroundColor(qint32 aValue) = 0;
  // The square is being freed (the board data's Clear): the control drops it and shows
  // nothing of it any more.
  virtual void squareReleased() {}
};

// A board panel, found on a board's panel object.
class IBoardPanel {
public:
  virtual ~IBoardPanel() = default;
  // Turns the border strips from rotation aOld to aNew (each 0, 90, 180 or 270).
  virtual void rotateBorders(qint32 aOld, qint32 aNew) = 0;
};

// A board's engine that names and paints squares (the chess engine).
class IBoardEngine {
public:
  virtual ~IBoardEngine() = default;
  virtual QString squareCaption(TSquare& aSquare) = 0;
  // The picture for the square; nullptr: none. Owned by the engine or its store.
  virtual TBitMapImage* squareImage(TSquare& aSquare) = 0;
};

// The script class name the chess engine's maker stands for.
inline constexpr char16_t kChessGameEngineClass[] = u"TChessGameEngine";

// Makes a chess engine on aBoard of aKind with the history parameter aConfHist (nullptr: none).
using TChessEngineMaker =
    std::function<std::unique_ptr<TObject>(TBoardExDataItem& aBoard, qint32 aKind, TConfigParam* aConfHist)>;

namespace ChessEngineClass {

// Registers (or replaces) the maker; at start-up, on the main thread.
void Register(TChessEngineMaker aMaker);
void Unregister();
// The registered maker; nullptr when none.
const TChessEngineMaker* Find();

} // namespace ChessEngineClass

// Registers a maker for the lifetime of the scope and restores what was registered before
// (tests' stand-ins).
class TChessEngineClassScope {
public:
  explicit TChessEngineClassScope(TChessEngineMaker aMaker);
  ~TChessEngineClassScope();
  TChessEngineClassScope(const TChessEngineClassScope&) = delete;
  TChessEngineClassScope& operator=(const TChessEngineClassScope&) = delete;

private:
  std::unique_ptr<TChessEngineMaker> fPrevious;
};
