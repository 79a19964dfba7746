// The card word layout: widths, masks and composing words (CardWord.h).
#include "games/cards/CardWord.h"

#include "core/ScriptException.h"

namespace {

// The widths must leave bit 63 free and every field inside bits 0..62.
void checkWidths(quint32 aSum)
{
  if (aSum > TCardWordLayout::kFieldBits)
    throw EHtScriptException(QStringLiteral("An invalid number of total bits was requested: %1").arg(aSum));
}

} // namespace

TCardWordLayout::TCardWordLayout(quint8 aIndexBits, quint8 aValueBits, quint8 aSuitBits)
{
  SetWidths(aIndexBits, aValueBits, aSuitBits);
}

void TCardWordLayout::SetWidths(quint8 aIndexBits, quint8 aValueBits, quint8 aSuitBits)
{
  checkWidths(quint32(aIndexBits) + aValueBits + aSuitBits);
  setWidths(aIndexBits, aValueBits, aSuitBits);
}

void TCardWordLayout::setWidths(quint8 aIndexBits, quint8 aValueBits, quint8 aSuitBits) noexcept
{
  fIdx = aIndexBits;
  fVal = aValueBits;
  fSuit = aSuitBits;
  fData = quint8(kFieldBits - (fIdx + fVal + fSuit));
  fIdxMask = bitMask(fIdx);
  fValMask = bitMask(fVal);
  fSuitMask = bitMask(fSuit);
  fDataMask = bitMask(fData);
}

qint64 TCardWordLayout::Code(qint64 aValue, qint64 aSuit, qint64 aData) const noexcept
{
  return qint64((quint64(aValue) & fValMask) | ((quint64(aSuit) & fSuitMask) << fVal)
                | ((quint64(aData) & fDataMask) << (fVal + fSuit)));
}

qint64
TCardWordLayout::Word(qint32 aGlobalIndex, bool aDefined, qint64 aValue, qint64 aSuit, qint64 aData) const noexcept
{
  const quint64 index = quint64(quint32(aGlobalIndex)) & fIdxMask;
  if (!aDefined)
    return qint64(index);
  return qint64(index | (quint64(1) << fIdx) | (quint64(Code(aValue, aSuit, aData)) << (fIdx + 1)));
}

qint64 TCardWordLayout::WordOfCode(qint32 aGlobalIndex, qint64 aCode, bool aDefined) const noexcept
{
  // Bit 63 and the index bits are cleared before the index goes in, so a code too wide for
  // the word cannot make it negative nor touch the index.
  constexpr quint64 kNoSignBit = ~(quint64(1) << 63);
  const quint64 shifted = ((quint64(aCode) << 1) | (aDefined ? 1u : 0u)) << fIdx;
  return qint64((shifted & kNoSignBit & ~quint64(fIdxMask)) + (quint64(quint32(aGlobalIndex)) & fIdxMask));
}

qint64 TCardWordLayout::FullWord(qint32 aGlobalIndex, qint64 aCode) const noexcept
{
  return WordOfCode(aGlobalIndex, aCode, true);
}
