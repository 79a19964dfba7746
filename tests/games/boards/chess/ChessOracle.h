// An independent chess program (fairy-stockfish or stockfish) over a pipe, as the chess suites'
// oracle: UCI, its variant, optionally Chess960 notation (castling as king-takes-rook); the
// legal moves of a position, and its own move at a fixed depth.
#pragma once

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

#include <gtest/gtest.h>

namespace chess_oracle {

using namespace Qt::StringLiterals;

// How long one answer of the oracle may take at most.
inline constexpr int kAnswerDeadlineMs = 60000;

// The programs tools/deps.sh installs.
inline const QString kFairyStockfish = u"/usr/games/fairy-stockfish"_s;
inline const QString kStockfish = u"/usr/games/stockfish"_s;

inline bool installed(const QString& program)
{
  return QFileInfo::exists(program);
}

class TOracle {
public:
  TOracle(const QString& program, const QString& variant, bool chess960 = true)
  {
    fProcess.setProgram(program);
    fProcess.start();
    EXPECT_TRUE(fProcess.waitForStarted(kAnswerDeadlineMs)) << program.toStdString();
    send(u"uci"_s);
    readUntil(u"uciok"_s);
    if (!variant.isEmpty())
      send(u"setoption name UCI_Variant value "_s + variant);
    if (chess960)
      send(u"setoption name UCI_Chess960 value true"_s);
    send(u"isready"_s);
    readUntil(u"readyok"_s);
  }
  ~TOracle()
  {
    send(u"quit"_s);
    if (!fProcess.waitForFinished(kAnswerDeadlineMs))
      fProcess.kill();
  }
  TOracle(const TOracle&) = delete;
  TOracle& operator=(const TOracle&) = delete;

  // The legal moves of the position, sorted.
  QStringList legalMoves(const std::string& fen)
  {
    send(u"position fen "_s + QString::fromStdString(fen));
    send(u"go perft 1"_s);
    QStringList moves;
    for (const QString& line : readUntil(u"Nodes searched"_s))
      if (line.endsWith(u": 1"_s) && !line.startsWith(u"Nodes"_s))
        moves << line.section(u':', 0, 0);
    moves.sort();
    return moves;
  }

  // The program's own move for the position at the fixed depth ("e2e4", "e7e8q"); empty when
  // it has none.
  QString bestMove(const std::string& fen, int depth)
  {
    send(u"position fen "_s + QString::fromStdString(fen));
    send(u"go depth "_s + QString::number(depth));
    const QStringList lines = readUntil(u"bestmove"_s);
    const QString move = lines.isEmpty() ? QString() : lines.back().section(u' ', 1, 1);
    return move == u"(none)"_s ? QString() : move;
  }

private:
  void send(const QString& line) { fProcess.write((line + u'\n').toUtf8()); }
  // The lines read up to and with the first that starts with the prefix.
  QStringList readUntil(const QString& prefix)
  {
    QStringList lines;
    const QDeadlineTimer deadline(kAnswerDeadlineMs);
    while (!deadline.hasExpired()) {
      while (fProcess.canReadLine()) {
        lines << QString::fromUtf8(fProcess.readLine()).trimmed();
        if (lines.back().startsWith(prefix))
          return lines;
      }
      fProcess.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    ADD_FAILURE() << "no " << prefix.toStdString() << " from the oracle";
    return lines;
  }

  QProcess fProcess;
};

} // namespace chess_oracle
