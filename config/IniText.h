// TIniText, an INI text held in memory: read whole, changed, written back whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Sections and keys keep their order and first spelling; names compare without regard to
// case. Reading accepts a UTF-8 signature and any line end; lines are trimmed, a key's name
// is the text before its first "=" (trimmed) and its value the rest. Lines outside a section,
// blank lines and comment lines (";" or "#") are dropped. Writing gives the UTF-8 signature,
// then per section "[name]", one "key=value" line per key and an empty line, all ended by CR LF.
class TIniText {
public:
  TIniText() = default;
  explicit TIniText(const QByteArray& utf8);

  // The value of a key; empty, and found false, when the section or key is absent.
  QString value(QStringView section, QStringView key, bool* found = nullptr) const;
  bool hasKey(QStringView section, QStringView key) const;
  // Sets a key, added at the end of its section (the section at the end of the text when new).
  void setValue(QStringView section, QStringView key, const QString& value);
  void deleteKey(QStringView section, QStringView key);
  // The sections' names in text order.
  QStringList sectionNames() const;
  // Removes a section with its keys; nothing when absent.
  void eraseSection(QStringView section);
  // Removes every section without keys; true when some section keeps keys.
  bool eraseEmptySections();
  QByteArray toUtf8() const;

private:
  struct TEntry {
    QString key;
    QString value;
  };
  struct TSection {
    QString name;
    std::vector<TEntry> entries;
  };
  const TSection* findSection(QStringView name) const;
  TSection* findSection(QStringView name);
  std::vector<TSection> fSections;
};
