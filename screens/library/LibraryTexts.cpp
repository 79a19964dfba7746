// The standard library's text routines: splitting and joining, language forms, codecs and
// hashes, comparison, substrings, case and replacement.
//
// Kept quirks, each with its test:
// - LowerCase and UpperCase give wide (OLE) strings, which findInterface takes as numbers.
// - md5 reads its last argument (it is registered for two).
// - equals compares type codes strictly: the integer 1 and the real 1.0 differ.
// - replace matches without regard to case, always.
#include "appcore/MainThreadCall.h"
#include "appcore/SharedObjects.h"
#include "core/Codecs.h"
#include "core/Exception.h"
#include "core/Hashes.h"
#include "core/Log.h"
#include "core/StrUtils.h"
#include "core/ValueSize.h"
#include "core/VariantConvert.h"
#include "core/VariantErrors.h"
#include "core/VariantOps.h"
#include "lang/CustomLang.h"
#include "lang/TextProcessor.h"
#include "screens/library/StandardLibrary_p.h"
#include "scripter/MagicArgs.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Explode and Explodev take the separator and the text, and optionally the limit.
constexpr qint32 kExplodeArgs = 2;
constexpr qint32 kExplodeLimitArgs = 3;
// Copy: the text and the start, and optionally the length.
constexpr qint32 kCopyTailArgs = 2;
constexpr qint32 kCopyRangeArgs = 3;
// replace: the text, what to replace and its replacement, and optionally whether all go.
constexpr qint32 kReplaceArgs = 3;
constexpr qint32 kReplaceAllArgs = 4;

QString textArg(const TMagicArgs& args, qint32 k)
{
  return varToStr(args.Value(k));
}

// The occurrences of what in text that replacing all would replace: from the left, none
// overlapping another; what is not empty.
qsizetype occurrences(const QString& text, const QString& what, Qt::CaseSensitivity cs)
{
  qsizetype count = 0;
  for (qsizetype at = text.indexOf(what, 0, cs); at >= 0; at = text.indexOf(what, at + what.size(), cs))
    ++count;
  return count;
}

// The parts of explode for both forms; "Parameter count mismatch" for any other count. How
// many parts there are is counted first, so that too many for an array are refused before one
// is made.
QStringList explodeArgs(const TMagicArgs& args, QStringView name)
{
  if (args.Count() != kExplodeArgs && args.Count() != kExplodeLimitArgs)
    failLibraryCount(args, name);
  const qint32 limit = args.Count() == kExplodeLimitArgs ? varToInteger(args.Value(2)) : 0;
  const QString separator = textArg(args, 0);
  const QString text = textArg(args, 1);
  if (!separator.isEmpty()) {
    const qsizetype parts = occurrences(text, separator, Qt::CaseSensitive) + 1;
    requireArrayLength(limit >= 1 ? std::min<qsizetype>(parts, limit) : parts);
  }
  return explode(separator, text, limit);
}

QList<TVariant> piecesOf(const TVariant& pieces)
{
  if (!pieces.isArray())
    throw EVariantNotAnArrayError(u"Variant is not an array"_s);
  return pieces.items();
}

qsizetype textLength(const TVariant& piece)
{
  return piece.isString() && piece.type() != varString ? piece.rawStr().size() : varToStr(piece).size();
}

// The pieces' texts joined by glue, for Implode and Implodev alike. The result's length is
// added up first, so that a text past the cap on a value's size is refused before it is made.
QString joinPieces(const QString& glue, const QList<TVariant>& pieces)
{
  qsizetype total = pieces.isEmpty() ? 0 : glue.size() * (pieces.size() - 1);
  for (const TVariant& piece : pieces)
    total += textLength(piece); // each below the cap, as many as an array holds: no overflow
  requireTextLength(total);
  QString joined;
  joined.reserve(total);
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (i > 0)
      joined += glue;
    joined += varToStr(pieces[i]);
  }
  return joined;
}

// Whether equals takes a and b for the same value (step 3).
bool sameForEquals(const TVariant& a, const TVariant& b)
{
  if (a.type() != b.type())
    return false;
  if (a.isInteger())
    return a.rawInt() == b.rawInt();
  if (a.isObject())
    return a.objectAddress() == b.objectAddress();
  if (a.isEmpty() || a.isNull())
    return true;
  return varEqual(a, b);
}

} // namespace

void magicExplode(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  QList<TVariant> items;
  for (const QString& part : explodeArgs(args, u"Explode"))
    items.append(TVariant::oleStr(part));
  res = TVariant::array(varOleStr, std::move(items));
}

void magicExplodeV(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  QList<TVariant> items;
  for (const QString& part : explodeArgs(args, u"Explodev"))
    items.append(TVariant(part));
  res = TVariant::array(varVariant, std::move(items));
}

void magicImplode(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"Implode");
  res = TVariant(joinPieces(textArg(args, 0), piecesOf(args.Value(1))));
}

void magicImplodeV(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"Implodev");
  res = TVariant(joinPieces(textArg(args, 0), piecesOf(args.Value(1))));
}

void magicUserName(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant& res)
{
  callOnMainThread(engine, [&] { res = TVariant(LastAuth); });
}

void magicCheckNickname(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"checknickname");
  res = TVariant(checkNickname(textArg(args, 0)));
}

void magicExtractFileName(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"extractfilename");
  res = TVariant(extractFileName(textArg(args, 0)));
}

void magicGenderStr(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"genderStr");
  const QString text = textArg(args, 0);
  const auto gender = qint8(varToInteger(args.Value(1)));
  callOnMainThread(engine, [&] { res = TVariant(genderStr(text, gender, GlobalLang)); });
}

void magicGenderNum(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 3, u"genderNum");
  const QString text = textArg(args, 0);
  const auto gender = qint8(varToInteger(args.Value(1)));
  const qint32 number = varToInteger(args.Value(2));
  callOnMainThread(engine, [&] { res = TVariant(genderNum(text, gender, number, GlobalLang)); });
}

void magicWriteLog(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"writelog");
  writeLog(textArg(args, 0));
}

void magicDeBase64(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"debase64");
  res = TVariant(deBase64(textArg(args, 0)));
}

void magicEnBase64(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"enbase64");
  res = TVariant(enBase64(textArg(args, 0)));
}

// equals: fewer than two arguments give false; otherwise each argument before the last is
// compared with the last, nearest first. A comparison that raises is logged and gives false.
void magicEquals(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  res = TVariant(false);
  if (args.Count() < 2)
    return;
  try {
    const TVariant last = args.Value(args.Count() - 1);
    for (qint32 k = args.Count() - 2; k >= 0; --k)
      if (!sameForEquals(args.Value(k), last))
        return;
  } catch (const Exception& e) {
    writeLog(e.message());
    return;
  }
  res = TVariant(true);
}

void magicBoolToByte(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"booltobyte");
  res = TVariant::byte(BoolToByte(varToBoolean(args.Value(0))));
}

void magicVarToStr(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"vartostr");
  res = TVariant(textArg(args, 0));
}

void magicMd5(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"md5");
  res = TVariant(md5(textArg(args, args.Count() - 1)));
}

void magicPos(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"pos");
  const QString sub = textArg(args, 0);
  res = TVariant(sub.isEmpty() ? qint32(0) : qint32(textArg(args, 1).indexOf(sub) + 1));
}

// PosEx: 0 for an empty Substr and for an Offset outside 1 .. length of Str.
void magicPosEx(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 3, u"posex");
  const QString sub = textArg(args, 0);
  const QString str = textArg(args, 1);
  const qint64 offset = varToInt64(args.Value(2));
  if (sub.isEmpty() || offset < 1 || offset > str.size()) {
    res = TVariant(qint32(0));
    return;
  }
  res = TVariant(qint32(str.indexOf(sub, offset - 1) + 1));
}

void magicEncryptString(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"encryptstring");
  res = TVariant(encryptString(textArg(args, 0), textArg(args, 1)));
}

void magicDecryptString(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"decryptstring");
  res = TVariant(decryptString(textArg(args, 0), textArg(args, 1)));
}

// Copy(Str, Offset): the rest of Str from Offset, a negative Offset counting from the end and
// a position outside the text meaning 1. Copy(Str, Offset, len): the usual substring. Any
// other count sets no result.
void magicCopy(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  if (args.Count() == kCopyTailArgs) {
    const QString str = textArg(args, 0);
    const qint64 offset = varToInt64(args.Value(1));
    qint64 position = offset < 0 ? str.size() + offset + 1 : offset;
    if (position < 1 || position > str.size())
      position = 1;
    res = TVariant(str.mid(position - 1));
  } else if (args.Count() == kCopyRangeArgs) {
    const QString str = textArg(args, 0);
    const qint64 offset = qMax<qint64>(1, varToInt64(args.Value(1)));
    const qint64 length = varToInt64(args.Value(2));
    res = TVariant(offset > str.size() || length < 1 ? QString() : str.mid(offset - 1, length));
  }
}

void magicLowerCase(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"lowercase");
  res = TVariant::oleStr(textArg(args, 0).toLower());
}

void magicUpperCase(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"uppercase");
  res = TVariant::oleStr(textArg(args, 0).toUpper());
}

// replace(subStr, repStr, origStr[, replaceAll]): in the text of subStr, the occurrences of
// repStr become origStr, matched without regard to case; all of them unless replaceAll is
// false. Fewer than three arguments set no result; an empty repStr replaces nothing. The
// result's length is known from the occurrences: past the cap on a value's size, it is refused
// before it is made.
void magicReplace(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  if (args.Count() < kReplaceArgs)
    return;
  QString text = textArg(args, 0);
  const QString from = textArg(args, 1);
  const QString to = textArg(args, 2);
  const bool all = args.Count() < kReplaceAllArgs || varToBoolean(args.Value(3));
  if (!from.isEmpty()) {
    if (all) {
      if (to.size() > from.size())
        requireTextLength(text.size() + occurrences(text, from, Qt::CaseInsensitive) * (to.size() - from.size()));
      text.replace(from, to, Qt::CaseInsensitive);
    } else if (const qsizetype at = text.indexOf(from, 0, Qt::CaseInsensitive); at >= 0) {
      requireTextLength(text.size() - from.size() + to.size());
      text.replace(at, from.size(), to);
    }
  }
  res = TVariant(text);
}

void magicTrimCoinLeft(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"trimcoinleft");
  res = TVariant(trimCoinLeft(textArg(args, 0), textArg(args, 1)));
}

void magicLeaveOnlyNumbers(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"leaveonlynumbers");
  res = TVariant(LeaveOnlyNumbers(textArg(args, 0)));
}
