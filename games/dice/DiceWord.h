// The die word: one Int64 element of a row of dice's word arrays, carrying the whole state of a
// die so that the room's synchronisation takes it to every member.
//
//   bits 0-2  face: 0 none, 1-6 the face shown, 7 rolling (a roll was asked for, its result is
//             not known yet)
//   bit 3     roll parity: flips at every write of a face other than 7, so that a new roll
//             showing the same face still changes the word
//   bit 4     selected
//   bits 5-62 data: an unsigned number of the game script's own (kDataBits wide)
//   bit 63    always clear
//
// The data field is 58 bits wide: a face write clears bit 63, so a wider field would lose its
// top bit at the next roll. The writer keeps the low 58 bits and the reader masks 58 bits, so a
// value reads the same before and after any roll and words stay non-negative.
//
// Pure functions; any thread.
#pragma once

#include <QtGlobal>

namespace DiceWord {

// The face of a die whose roll was asked for and not yet drawn.
inline constexpr quint8 kRolling = 7;
// The faces a roll draws from (whatever number of faces a die was given).
inline constexpr quint8 kFirstFace = 1;
inline constexpr quint8 kLastFace = 6;
inline constexpr quint8 kDataShift = 5;
inline constexpr quint8 kDataBits = 58;

inline constexpr quint64 kFaceMask = 0x7;
inline constexpr quint64 kParityBit = quint64(1) << 3;
inline constexpr quint64 kFaceAndParityMask = kFaceMask | kParityBit;
inline constexpr quint64 kSelectedBit = quint64(1) << 4;
// Bits 0-4: face, parity and selection, which a data write keeps.
inline constexpr quint64 kStateMask = kFaceAndParityMask | kSelectedBit;
inline constexpr quint64 kDataMask = (quint64(1) << kDataBits) - 1;
inline constexpr quint64 kTopBit = quint64(1) << 63;

constexpr quint8 face(qint64 word)
{
  return quint8(quint64(word) & kFaceMask);
}

// A face shown by a settled die (1-6).
constexpr bool isRealFace(quint8 face)
{
  return face >= kFirstFace && face <= kLastFace;
}

// The word with face aFace (0-7, checked by the caller): the parity flips unless the face is
// kRolling, and bit 63 is cleared.
constexpr qint64 withFace(qint64 word, quint8 aFace)
{
  quint64 w = quint64(word);
  const quint64 parity = aFace == kRolling ? (w & kParityBit) : ((w & kParityBit) ^ kParityBit);
  w = (w & ~kFaceAndParityMask) | parity | (quint64(aFace) & kFaceMask);
  return qint64(w & ~kTopBit);
}

constexpr bool selected(qint64 word)
{
  return (quint64(word) & kSelectedBit) != 0;
}

constexpr qint64 withSelected(qint64 word, bool aSelected)
{
  const quint64 w = quint64(word);
  return qint64(aSelected ? (w | kSelectedBit) : (w & ~kSelectedBit));
}

constexpr quint64 data(qint64 word)
{
  return (quint64(word) >> kDataShift) & kDataMask;
}

// Bits 0-4 kept, the low kDataBits bits of aValue in bits 5-62, bit 63 clear.
constexpr qint64 withData(qint64 word, quint64 aValue)
{
  return qint64((quint64(word) & kStateMask) | ((aValue & kDataMask) << kDataShift));
}

// Whether two words differ in face or parity (a roll or a face write), and in the selection.
constexpr bool faceDiffers(qint64 a, qint64 b)
{
  return ((quint64(a) ^ quint64(b)) & kFaceAndParityMask) != 0;
}
constexpr bool selectionDiffers(qint64 a, qint64 b)
{
  return ((quint64(a) ^ quint64(b)) & kSelectedBit) != 0;
}

} // namespace DiceWord
