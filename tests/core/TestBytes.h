// Test data shared by the core tests.
#pragma once

#include <QByteArray>

#include <random>

// `size` pseudo-random bytes, the same for the same seed.
inline QByteArray randomBytes(qsizetype size, unsigned seed)
{
  std::mt19937 rng(seed);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& b : bytes)
    b = static_cast<char>(rng());
  return bytes;
}
