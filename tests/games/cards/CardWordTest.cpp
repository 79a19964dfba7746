// The card word layout: composing and reading words with the default and odd widths.
#include "games/cards/CardWord.h"
#include "core/ScriptException.h"

#include <gtest/gtest.h>

TEST(CardWord, DefaultQueenOfHearts)
{
  const TCardWordLayout layout;
  EXPECT_EQ(layout.Word(5, true, 11, 3, 0), 7621);
}
