// TIniFile, the ini file scripts read and write: sections of "name=value" lines in a UTF-8
// file inside the path gate. Every read looks at the file as it is now and every write goes
// straight to the file (replaced whole, atomically), so two objects over one file, or a
// script and the program, always agree.
#pragma once

#include "core/Exception.h"
#include "scripter/ScriptClassInfo.h"

#include <QString>

class TStrings;

// The file could not be read or written ("Unable to write to %s").
class EIniFileException : public Exception {
public:
  using Exception::Exception;
};

class TIniFile : public TObject {
public:
  // FileName passes the path gate here; the file need not exist yet.
  explicit TIniFile(const QString& FileName);
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const QString& FileName() const noexcept { return fFileName; }

  // Names compare without regard to case. A value is read trimmed, without one pair of
  // surrounding quotes; a missing name gives Default.
  QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
  // Adds the name at the end of its section (made at the end of the file when missing) or
  // replaces its value in place; the rest of the file stays as it was. A section, name or
  // value holding a line break, a name holding "=", or a section holding "]" would change
  // other entries and raises "Invalid ini entry: %s".
  void WriteString(const QString& Section, const QString& Ident, const QString& Value);
  // Decimal or hexadecimal ("$FF", "0xFF"); anything else gives Default.
  qint32 ReadInteger(const QString& Section, const QString& Ident, qint32 Default) const;
  void WriteInteger(const QString& Section, const QString& Ident, qint32 Value);
  qint64 ReadInt64(const QString& Section, const QString& Ident, qint64 Default) const;
  void WriteInt64(const QString& Section, const QString& Ident, qint64 Value);
  // A whole number, non-zero for true ("1" is written for true, "0" for false).
  bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
  void WriteBool(const QString& Section, const QString& Ident, bool Value);
  // "." as decimal separator, written with 15 significant digits.
  double ReadFloat(const QString& Section, const QString& Ident, double Default) const;
  void WriteFloat(const QString& Section, const QString& Ident, double Value);
  // "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss"; a value that is no date gives Default.
  TVariant ReadDate(const QString& Section, const QString& Ident, const TVariant& Default) const;
  TVariant ReadDateTime(const QString& Section, const QString& Ident, const TVariant& Default) const;
  void WriteDate(const QString& Section, const QString& Ident, const TVariant& Value);
  void WriteDateTime(const QString& Section, const QString& Ident, const TVariant& Value);

  // Strings is cleared, then gets the names of the section, the section names, or the
  // section's "name=value" lines, in file order.
  void ReadSection(const QString& Section, TStrings* Strings) const;
  void ReadSections(TStrings* Strings) const;
  void ReadSectionValues(const QString& Section, TStrings* Strings) const;
  bool SectionExists(const QString& Section) const;
  bool ValueExists(const QString& Section, const QString& Ident) const;
  // Removes the section with its lines, or one name; nothing when absent.
  void EraseSection(const QString& Section);
  void DeleteKey(const QString& Section, const QString& Ident);
  // Nothing to do: every write is already in the file.
  void UpdateFile() {}

  static const TClassInfo& ScriptClassInfo();

private:
  QString fFileName; // as the script gave it
  QString fPath;     // admitted by the path gate
};
