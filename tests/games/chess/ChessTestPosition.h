// The positions of the chess tests, written as FEN texts.
#pragma once

#include "games/chess/testkit/ChessFen.h"

#include <gtest/gtest.h>

#include <string>

// The position of a FEN text; a malformed text fails the test (and gives an empty record).
inline TChessPosition fen(const std::string& text)
{
  std::string error;
  std::optional<TChessPosition> p = readFen(text, &error);
  EXPECT_TRUE(p) << text << ": " << error;
  return p.value_or(TChessPosition{});
}
