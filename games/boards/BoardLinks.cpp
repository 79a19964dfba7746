// The maker of the chess engine on a board (BoardLinks.h).
#include "games/boards/BoardLinks.h"

namespace {

// Filled at start-up before any script runs, like the script classes themselves.
std::unique_ptr<TChessEngineMaker>& registeredMaker()
{
  static std::unique_ptr<TChessEngineMaker> maker;
  return maker;
}

} // namespace

namespace ChessEngineClass {

void Register(TChessEngineMaker aMaker)
{
  registeredMaker() = std::make_unique<TChessEngineMaker>(std::move(aMaker));
}

void Unregister()
{
  registeredMaker().reset();
}

const TChessEngineMaker* Find()
{
  return registeredMaker().get();
}

} // namespace ChessEngineClass

TChessEngineClassScope::TChessEngineClassScope(TChessEngineMaker aMaker)
{
  if (const TChessEngineMaker* previous = ChessEngineClass::Find())
    fPrevious = std::make_unique<TChessEngineMaker>(*previous);
  ChessEngineClass::Register(std::move(aMaker));
}

TChessEngineClassScope::~TChessEngineClassScope()
{
  if (fPrevious)
    ChessEngineClass::Register(std::move(*fPrevious));
  else
    ChessEngineClass::Unregister();
}
