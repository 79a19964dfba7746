// The spoken names of chess pieces in the player's language: "white knight", "белая пешка",
// the piece first in a right-to-left language, optionally formatted into a language text.
//
// Main thread only (language lookups).
#pragma once

#include <QString>

class TCustomLang;

namespace ChessPieceCaptions {

// The language key of a piece type's word ("pawn" ... "king"); empty outside 1..8.
QString PieceWord(int type);

// The caption of a square value code (1-8 White, 9-16 Black pieces of type code - 8): the
// colour word in the piece word's grammatical gender (the gender prefix of the word's raw text;
// without one, 1 for "pawn" and "rook" and 0 for the others) and the piece word, joined by one
// blank, the colour first unless the language is written right to left. With a key, the key's
// text in the piece's gender formatted with the caption (its "%s"). Codes outside 1..16 give
// the empty text. Without a language the keys themselves stand for the words.
QString Caption(TCustomLang* lang, int code, const QString& key = QString());

} // namespace ChessPieceCaptions
