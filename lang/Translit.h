// Transliteration tables: reading the "letter=replacement" text form and applying tables to texts.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One table: a source alphabet (one UTF-16 unit per letter, lower case) and one replacement
// per letter in the same order. Capitals are found through the upper-cased alphabet.
class TTranslitTable {
public:
  // A slot holds a letter's index + 1 in 16 bits; later rows are ignored (the shipped tables
  // have at most 43 letters).
  static constexpr qsizetype kMaxLetters = 32767;

  // Appends one letter; the first table entry of a letter wins, later ones are dead rows.
  // Beyond kMaxLetters nothing is added.
  void add(QChar letter, const QString& replacement);
  qsizetype count() const noexcept { return fFrom.size(); }
  const QString& alphabet() const noexcept { return fFrom; }
  const QStringList& replacements() const noexcept { return fTo; }
  // The text with every letter of the alphabet replaced; a capital's replacement gets its
  // first character upper-cased. Other characters are copied.
  QString apply(const QString& text) const;
  // Whether the table replaces the character (a letter of its alphabet or its capital).
  bool replaces(QChar ch) const noexcept { return slot(ch) != 0; }
  // The range of characters the table may replace; empty (first above last) for no letters.
  char16_t firstInRange() const noexcept { return fMin; }
  char16_t lastInRange() const noexcept { return fMax; }

private:
  QString fFrom;
  QString fUpper; // fFrom upper-cased letter by letter (a letter without a one-unit capital keeps itself)
  QStringList fTo;
  // The replacements again, end to end in one text, and where each lies in it.
  struct TSpan {
    qsizetype offset;
    qsizetype size;
  };
  QString fFlat;
  std::vector<TSpan> fSpans;
  // The letter of each character from fMin to fMax: index + 1, negated for a capital; 0 for
  // none. Characters outside the range (Latin text) cost one comparison.
  char16_t fMin = 0xFFFF;
  char16_t fMax = 0;
  std::vector<qint16> fSlots;
  qsizetype fLongest = 1; // the longest replacement (at least one character)
  // Up to this longest replacement the output buffer is sized without counting: at most this
  // many times the text, and the shipped tables replace a letter by at most three.
  static constexpr qsizetype kRawBufferFactor = 8;
  // The entry of a character; 0 for none. One unsigned comparison tests both ends of the
  // range (a character below fMin wraps above it; an empty table has no slots).
  qint16 slot(QChar ch) const noexcept
  {
    const size_t offset = size_t(ch.unicode()) - size_t(fMin);
    return offset < fSlots.size() ? fSlots[offset] : 0;
  }
};

// Reads a table text: one line per letter, the letter, "=", the replacement (trimmed). A line
// counts only when its first "=" follows exactly one character that is not a blank; other lines
// are ignored. A byte order mark is accepted.
TTranslitTable parseTranslitTable(const QString& text);

// The text after each table in order; each table works on the output of the one before.
QString translitAll(const QString& text, const std::vector<TTranslitTable>& tables);

// A list of tables applied in one pass. A table replaces each UTF-16 unit on its own, without
// regard to its neighbours, so the list does too: a character becomes the text the whole list
// makes of it alone, and a text the concatenation of those. The chain keeps that text for each
// character some table replaces (every other character passes all tables unchanged), each
// computed once by translitAll, so apply equals translitAll on every text.
class TTranslitChain {
public:
  TTranslitChain() = default;
  explicit TTranslitChain(const std::vector<TTranslitTable>& tables);

  QString apply(const QString& text) const;

private:
  struct TSpan {
    qsizetype offset;
    qsizetype size;
  };
  QString fFlat;             // the characters' texts end to end
  std::vector<TSpan> fSpans; // where each lies in fFlat
  char16_t fMin = 0xFFFF;    // the range of characters with a text of their own
  // From fMin: 0 for a character that stays; kOneUnit plus the unit for a text of one unit
  // (most letters, copied without a look at the spans); else the span's index + 1.
  std::vector<quint32> fSlots;
  static constexpr quint32 kOneUnit = 0x80000000u;
  qsizetype fLongest = 1; // the longest text (at least one character)
  // Up to this longest text the output is sized without counting, as in TTranslitTable.
  static constexpr qsizetype kRawBufferFactor = 8;
  quint32 slot(QChar ch) const noexcept
  {
    const size_t offset = size_t(ch.unicode()) - size_t(fMin);
    return offset < fSlots.size() ? fSlots[offset] : 0;
  }
};
