// TScriptRandom, the one random generator behind the scripts' Random and Randomize. It is
// process-wide and locked, so that engines on several threads share it safely; tests seed it
// to replay the same draws.
#pragma once

#include <QtGlobal>

class TScriptRandom {
public:
  TScriptRandom() = delete;
  // Restarts the sequence from seed.
  static void Seed(quint32 seed);
  // Restarts the sequence from a seed taken from the system's entropy source.
  static void Randomize();
  // A draw as the run-time library's Random(range) gives it: 0 .. range - 1 for a positive
  // range, range + 1 .. 0 for a negative one, 0 for 0.
  static qint32 Next(qint32 range);
};
