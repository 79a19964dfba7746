// TBoardFields, the named bit fields of a board's square words: their names (trimmed and
// lower-cased), widths, masks and shifts, declared in order from bit 0 upwards. Bit 63 of a
// square word is never part of a field, so the fields together have 63 bits; a declaration
// that would need more is refused whole.
//
// Main thread only (owned by the board data).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TBoardFields {
public:
  // Bits 0..62 carry fields; bit 63 stays 0 so that a word is never negative.
  static constexpr quint32 kFieldBits = 63;
  // Every write keeps only these bits of the word.
  static constexpr quint64 kWordMask = 0x7FFFFFFFFFFFFFFFull;

  // One declared field: its position in declaration order, width, shift and mask.
  struct TField {
    qint32 Position;
    quint8 NumBits;
    quint32 Shift;
    quint64 Mask;
  };

  // Appends a field. A total above kFieldBits raises "An invalid number of total bits was
  // requested: <total>" and declares nothing. A width of 0 is allowed (the field reads 0).
  void Add(const QString& aName, quint8 aNumBits);
  // The first field of that name (trimmed and lower-cased first); nullopt when none.
  std::optional<TField> Find(const QString& aName) const;
  // "TSquare.getDataValue: Name '<aName>' of data not found!", for reading and writing alike.
  [[noreturn]] static void RaiseNotFound(const QString& aName);

  qint32 Count() const noexcept { return qint32(fNumBits.size()); }
  const QString& Name(qint32 aPosition) const { return fNames.at(aPosition); }
  quint8 NumBits(qint32 aPosition) const { return fNumBits.at(size_t(aPosition)); }
  quint64 Mask(qint32 aPosition) const { return fMasks.at(size_t(aPosition)); }
  quint32 Shift(qint32 aPosition) const { return fShifts.at(size_t(aPosition)); }
  // The sum of all widths.
  quint32 TotalBits() const noexcept { return fTotal; }

  // The field's value in aWord.
  static quint64 Read(qint64 aWord, const TField& aField) noexcept
  {
    return (quint64(aWord) & aField.Mask) >> aField.Shift;
  }
  // aWord with the field set to aValue: the other fields keep their bits, bits of aValue beyond
  // the width are dropped, bit 63 becomes 0.
  static qint64 Write(qint64 aWord, const TField& aField, qint64 aValue) noexcept
  {
    const quint64 kept = quint64(aWord) & (aField.Mask ^ kWordMask);
    return qint64(kept | (aField.Mask & (quint64(aValue) << aField.Shift)));
  }

private:
  QStringList fNames;
  std::vector<quint8> fNumBits;
  std::vector<quint64> fMasks;
  std::vector<quint32> fShifts;
  quint32 fTotal = 0;
};
