// The card word: the layout of one 64-bit element of a card item's parameters, and the card
// code it carries. Every shift and mask of a card word is here, so that the card, the card
// data, the item, the mover and the update pass read and write words one way.
//
// Word fields from bit 0 upward (nIdx, nVal, nSuit: the data's widths):
//   0 .. nIdx-1                     global index of the card in the card list
//   nIdx                            defined: the face is shown to the readers of this array
//   nIdx+1 .. nIdx+nVal             value (a TCardValue)
//   .. +nSuit                       suit (a TCardSuit)
//   nIdx+nVal+nSuit+1 .. 62         data, free for the game script
//   63                              always 0
// The card code is the word without index and defined bit: value | suit << nVal | data <<
// (nVal + nSuit). An index-only word (all bits above the index 0) hides the face.
//
// All positions are 64-bit, so that a data value of 2^19 or more with the default widths is
// kept whole; each field is still cut to its mask, which is at most 32 bits wide.
//
// Any thread (plain values).
#pragma once

#include <QtGlobal>

// The face values and suits; the value names become script constants.
// ORDER MATTERS: card words and scripts hold the numbers.
enum class TCardValue : quint8 {
  cvAce,
  cvTwo,
  cvThree,
  cvFour,
  cvFive,
  cvSix,
  cvSeven,
  cvEight,
  cvNine,
  cvTen,
  cvJack,
  cvQueen,
  cvKing,
  cvJoker
};
enum class TCardSuit : quint8 { csSpade, csClub, csDiamond, csHeart };

class TCardWordLayout {
public:
  // The widths a card data starts with when a script gives none.
  static constexpr quint8 kDefaultIndexBits = 6;
  static constexpr quint8 kDefaultValueBits = 4;
  static constexpr quint8 kDefaultSuitBits = 2;
  // Bits 0..62 carry fields; bit 63 stays 0 so that a word is never negative.
  static constexpr quint8 kFieldBits = 62;
  // No card code: the face is not known here.
  static constexpr qint64 kNoCode = -1;

  // 2^aBits - 1 in 32-bit arithmetic: 32 bits or more give all 32 bits set.
  static constexpr quint32 bitMask(quint32 aBits) noexcept
  {
    return aBits >= 32 ? 0xFFFFFFFFu : (quint32(1) << aBits) - 1u;
  }

  // The default widths 6, 4, 2.
  TCardWordLayout() noexcept { setWidths(kDefaultIndexBits, kDefaultValueBits, kDefaultSuitBits); }
  // Raises "An invalid number of total bits was requested: <sum>" when the widths add up to more
  // than kFieldBits.
  TCardWordLayout(quint8 aIndexBits, quint8 aValueBits, quint8 aSuitBits);

  // Changes the widths and the masks; on a sum above kFieldBits raises the same exception and
  // keeps the widths and masks as they were.
  void SetWidths(quint8 aIndexBits, quint8 aValueBits, quint8 aSuitBits);

  quint8 IndexBits() const noexcept { return fIdx; }
  quint8 ValueBits() const noexcept { return fVal; }
  quint8 SuitBits() const noexcept { return fSuit; }
  quint8 DataBits() const noexcept { return fData; }
  quint32 IndexMask() const noexcept { return fIdxMask; }
  quint32 ValueMask() const noexcept { return fValMask; }
  quint32 SuitMask() const noexcept { return fSuitMask; }
  quint32 DataMask() const noexcept { return fDataMask; }

  // --- Composing ---
  // A card code of the three fields, each cut to its mask.
  qint64 Code(qint64 aValue, qint64 aSuit, qint64 aData) const noexcept;
  // The word of a card (cardWord): the index part alone when aDefined is false; otherwise with
  // the defined bit and value, suit and data, each cut to its mask (a field of width 0 is left
  // out).
  qint64 Word(qint32 aGlobalIndex, bool aDefined, qint64 aValue, qint64 aSuit, qint64 aData) const noexcept;
  // The word of a card from its code: ((code << 1) | defined) << nIdx with bit 63 and the
  // index bits cleared, plus the global index (the word every move writes).
  qint64 WordOfCode(qint32 aGlobalIndex, qint64 aCode, bool aDefined) const noexcept;
  // The shown word of a code (publish): code << (nIdx + 1) + 1 << nIdx + the global index.
  qint64 FullWord(qint32 aGlobalIndex, qint64 aCode) const noexcept;

  // --- Reading a word ---
  qint32 IndexOf(qint64 aWord) const noexcept { return qint32(quint64(aWord) & fIdxMask); }
  // The word reduced to its index bits (the index-only word).
  qint64 IndexOnly(qint64 aWord) const noexcept { return qint64(quint64(aWord) & fIdxMask); }
  bool DefinedOf(qint64 aWord) const noexcept { return fIdx < 63 && ((quint64(aWord) >> fIdx) & 1u) != 0; }
  // The card code of a word: the word shifted right by nIdx + 1.
  qint64 CodeOf(qint64 aWord) const noexcept { return qint64(quint64(aWord) >> (fIdx + 1)); }
  // The word with the defined bit set (the rest kept).
  qint64 WithDefined(qint64 aWord) const noexcept { return qint64(quint64(aWord) | (quint64(1) << fIdx)); }

  // --- Reading a code ---
  qint32 ValueOfCode(qint64 aCode) const noexcept { return qint32(quint64(aCode) & fValMask); }
  qint32 SuitOfCode(qint64 aCode) const noexcept { return qint32((quint64(aCode) >> fVal) & fSuitMask); }
  qint64 DataOfCode(qint64 aCode) const noexcept { return qint64((quint64(aCode) >> (fVal + fSuit)) & fDataMask); }
  // The data field of a word (as the move query reads it).
  qint64 DataOfWord(qint64 aWord) const noexcept { return DataOfCode(CodeOf(aWord)); }

private:
  void setWidths(quint8 aIndexBits, quint8 aValueBits, quint8 aSuitBits) noexcept;

  quint8 fIdx = 0;
  quint8 fVal = 0;
  quint8 fSuit = 0;
  quint8 fData = 0;
  quint32 fIdxMask = 0;
  quint32 fValMask = 0;
  quint32 fSuitMask = 0;
  quint32 fDataMask = 0;
};
