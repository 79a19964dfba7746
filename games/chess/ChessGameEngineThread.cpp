// The worker thread of a chess engine's move search.
#include "games/chess/ChessGameEngineThread.h"

#include "games/chess/ChessSearch.h"

TChessGameEngineThread::TChessGameEngineThread(const TChessPosition& position,
                                               std::vector<std::string> history,
                                               EndedCallback ended)
    : fPosition(position), fHistory(std::move(history)), fEnded(std::move(ended)),
      fThread([this](std::stop_token stop) { Execute(stop); })
{}

TChessGameEngineThread::~TChessGameEngineThread()
{
  // The stop request comes first, otherwise the join would sit through the whole search.
  Terminate();
  WaitFor();
}

void TChessGameEngineThread::WaitFor()
{
  // A joined thread is no longer joinable, so WaitFor() may be called again, as the destructor
  // does.
  if (fThread.joinable())
    fThread.join();
}

void TChessGameEngineThread::Execute(std::stop_token stop)
{
  fResult = searchMove(fPosition, fHistory, stop);
  // Release pairs with the acquire in Done(): whoever reads true also sees the finished fResult.
  fDone.store(true, std::memory_order_release);
  if (fEnded)
    fEnded();
}
