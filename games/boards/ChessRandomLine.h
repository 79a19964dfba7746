// The back rank of the random chess kinds: Fischer random on 8 files and Capablanca random on
// 10, drawn with the scripts' random generator so that a seeded game replays the same line.
//
// The draw keeps the kinds' rules by construction: the two bishops on files of different
// colour, the archbishop on the other colour than the queen (10 files), and the king between
// the two rooks (they take the three files left, rook, king, rook from the left).
//
// Any thread (the generator is locked), but the engine calls it on the main thread.
#pragma once

#include <QList>

#include <functional>

namespace ChessRandomLine {

// Random(n): a uniform integer 0 .. n - 1.
using TDraw = std::function<int(int)>;

// The piece types (Part of the rules: 2 knight ... 8 king) of White's back rank from file a, for
// 8 files (Fischer random) or 10 (Capablanca random, with archbishop and chancellor); Black's
// line mirrors it. Without a draw function the scripts' generator (TScriptRandom) draws.
QList<int> Draw(int files, const TDraw& draw = {});

} // namespace ChessRandomLine
