// TRating, a large whole number (a user's rating or points) held as groups of three decimal
// digits: its plain text form, its 16-byte stream form inside the user record, its short
// display with a unit word, and its script class. Main thread only.
#pragma once

#include "core/Object.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <array>

struct TClassInfo;
class TCustomLang;
class THtScriptParser;

class TRating : public TObject {
public:
  // Eleven groups of three digits: group i holds the digits of 1000^i, so 33 digits at most.
  static constexpr qint32 kGroupCount = 11;
  static constexpr qint32 kHighestGroup = kGroupCount - 1;
  // The stream form: four 32-bit words of three 10-bit groups each.
  static constexpr qint32 kStreamBytes = 16;

  TRating() { Clear(); }
  TRating(const TRating&) = delete;
  TRating& operator=(const TRating&) = delete;

  // All groups 0, the zero flag set, the negative flag cleared.
  void Clear();
  // The plain text form ("-" for a negative number, then decimal digits); digits beyond the
  // 33 lowest are ignored. A chunk that is not a number raises EConvertError.
  void fromString(const QString& aText);
  QString toString() const;
  // Clear, then group i := aValues[i] mod 1000 for i up to aHigh (at most the highest group).
  void SetRatingGroups(const QList<quint16>& aValues, qint32 aHigh);
  void Assign(const TRating& aOther);

  // The number at the scale of group aGroup (the highest non-zero one when negative; a group
  // above the highest counts as the highest), with up to two decimals of the group below.
  double approximatedValue(qint32 aGroup = -1) const;
  // The short display: the digits from group aGroup up, a decimal part from the group below
  // when short, and the unit word of aLang ("runits", or "rank<n>" around it); without a
  // language no unit word.
  QString formattedValue(TCustomLang* aLang, qint32 aGroup = -1) const;
  bool isAtLeast(quint16 aValue, quint8 aGroup) const { return approximatedValue(aGroup) >= aValue; }

  // The stream form; writing takes each group mod 1000, reading stores each 10-bit field as it
  // is (up to 1023) and keeps both flags. ReadFromStream raises EReadError when fewer than 16
  // bytes remain.
  void WriteToStream(QIODevice& s) const;
  void ReadFromStream(QIODevice& s);
  // The same over raw bytes (kStreamBytes of them); WriteToBytes(QByteArray&) appends.
  void WriteToBytes(char* out) const;
  void WriteToBytes(QByteArray& out) const;
  void ReadFromBytes(const char* data);

  quint16 Group(qint32 i) const { return fGroups[size_t(i)]; }
  bool Negative() const noexcept { return fNegative; }
  bool Zero() const noexcept { return fZero; }

  static const TClassInfo& ScriptClassInfo();

private:
  // The group a display starts from: aGroup clamped to the highest, or the highest non-zero
  // group when aGroup is negative.
  qint32 scaleGroup(qint32 aGroup) const;

  std::array<quint16, kGroupCount> fGroups{};
  bool fNegative = false;
  bool fZero = true;
};

void RegisterRatingScripts(THtScriptParser* global);
