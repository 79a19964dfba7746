// TNameValueList: lines "name=value" with case-insensitive lookup of the first matching name.
#pragma once

#include "config/NameIndex.h"

#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

// Keeps its lines in order; a name may occur more than once and a lookup finds the first.
// Names compare without regard to case (they are indexed lower-cased).
class TNameValueList {
public:
  TNameValueList() = default;
  // One line per text line ("\n", "\r\n" or "\r" ends a line); a line without "=" has an empty
  // value and the line as its name. A leading byte order mark is dropped.
  static TNameValueList fromText(const QString& text);
  // Each line's name and value trimmed, the name lower-cased; lines with an empty name or value
  // are dropped.
  void normalize();
  // fromText(text) then normalize(), in one pass: each line is trimmed as it is read and the
  // lines are indexed once (a language's texts are read so at every start).
  static TNameValueList normalizedFromText(const QString& text);

  qsizetype size() const noexcept { return qsizetype(fLines.size()); }
  bool isEmpty() const noexcept { return fLines.empty(); }
  const QString& nameAt(qsizetype i) const { return fLines[size_t(i)].name; }
  const QString& valueAt(qsizetype i) const { return fLines[size_t(i)].value; }
  bool contains(const QString& name) const;
  // The value of the first line of that name; empty when there is none.
  QString value(const QString& name) const;
  // The same for a name given as lowerCase gives it, found without a copy of the name
  // (value(name) is valueOfLowered(lowerCase(name))).
  QString valueOfLowered(QStringView loweredName) const;
  // Sets the first line of that name, or appends one; an empty value removes every line of it.
  void setValue(const QString& name, const QString& value);
  // The lines "name=value" joined by CR LF, each line ended.
  QString text() const;

private:
  struct TLine {
    QString name;
    QString value;
  };
  void reindex();
  // The line trimmed, its name lower-cased, appended unless its name or value is empty: the
  // rule of normalize() and normalizedFromText.
  static void appendNormalized(std::vector<TLine>& lines, QStringView name, QStringView value);
  std::vector<TLine> fLines;
  std::unordered_map<QString, qsizetype, TStringViewHash, TStringViewEqual> fIndex; // lower-cased name -> first line
};
