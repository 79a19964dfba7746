// The spoken names of chess pieces: see ChessPieceCaptions.h.
#include "games/boards/ChessPieceCaptions.h"

#include "core/FormatText.h"
#include "core/Variant.h"
#include "lang/CustomLang.h"
#include "lang/TextProcessor.h"

using namespace Qt::StringLiterals;

namespace ChessPieceCaptions {

namespace {

constexpr int kBlackOffset = 8;

// The gender a piece word has when its text carries no gender prefix.
qint8 defaultGender(int type)
{
  return type == 1 || type == 4 ? 1 : 0; // pawn, rook
}

} // namespace

QString PieceWord(int type)
{
  static const QString kWords[] = {
      u"pawn"_s, u"knight"_s, u"bishop"_s, u"rook"_s, u"archbishop"_s, u"chancelor"_s, u"queen"_s, u"king"_s};
  return type >= 1 && type <= 8 ? kWords[type - 1] : QString();
}

QString Caption(TCustomLang* lang, int code, const QString& key)
{
  if (code < 1 || code > 2 * kBlackOffset)
    return QString();
  const bool black = code > kBlackOffset;
  const int type = black ? code - kBlackOffset : code;
  const QString word = PieceWord(type);
  const QString colourKey = black ? u"black"_s : u"white"_s;
  const qint8 gender = lang ? checkgender(lang->getsrc(word), defaultGender(type)) : defaultGender(type);
  const QString colour = lang ? lang->get(colourKey, gender, false) : colourKey;
  QString piece = lang ? lang->get(word, 0, false) : word;
  // The word's own gender prefix ("^f") is not spoken.
  applyGenderPrefix(piece, 0);
  const QString caption = lang && lang->isRTL() ? piece + u' ' + colour : colour + u' ' + piece;
  if (key.isEmpty())
    return caption;
  return FormatText(lang ? lang->get(key, gender, false) : key, {TVariant(caption)});
}

} // namespace ChessPieceCaptions
