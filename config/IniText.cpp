// TIniText: reading, changing and writing an INI text in memory.
#include "config/IniText.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Holds an INI text as a vector of sections, each with a vector of entries, so that order survives
// reading and writing. The constructor parses the text once; lookups and changes then scan the
// vectors, matching names through sameName, and toUtf8 builds the text anew from what they hold.
bool sameName(QStringView a, QStringView b)
{
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniText::TIniText(const QByteArray& utf8)
{
  QByteArrayView bytes(utf8);
  if (bytes.startsWith("\xEF\xBB\xBF"))
    bytes = bytes.sliced(3);
  const QString text = QString::fromUtf8(bytes);
  // Case-folded names seen so far, so that a text of many sections or keys reads in linear time.
  QHash<QString, size_t> sectionIndex;
  // Runs parallel to fSections: element i holds the folded keys of section i, so both must grow
  // together.
  std::vector<QSet<QString>> keysSeen;
  size_t current = 0;
  bool inSection = false;
  for (QStringView line : QStringView(text).tokenize(u'\n')) {
    // Also removes the CR that a CR LF line end leaves after the split at LF.
    line = line.trimmed();
    if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
      continue;
    if (line.front() == u'[' && line.back() == u']') {
      const QStringView name = line.mid(1, line.size() - 2).trimmed();
      const QString folded = name.toString().toCaseFolded();
      const auto at = sectionIndex.constFind(folded);
      if (at == sectionIndex.cend()) {
        current = fSections.size();
        sectionIndex.insert(folded, current);
        fSections.push_back(TSection{name.toString(), {}});
        keysSeen.emplace_back();
      } else {
        // A repeated header reopens its first section: with [a], [b], [A] the keys under [A] join
        // those of [a].
        current = at.value();
      }
      inSection = true;
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    // A line without "=" is dropped too, so it is not written back.
    if (!inSection || eq < 0)
      continue;
    const QStringView key = line.left(eq).trimmed();
    if (key.isEmpty())
      continue;
    // The first line of a key wins, as a lookup would find it.
    const QString foldedKey = key.toString().toCaseFolded();
    if (!keysSeen[current].contains(foldedKey)) {
      keysSeen[current].insert(foldedKey);
      // Blanks after the "=" stay in the value: "a = b" gives the key "a" and the value " b".
      fSections[current].entries.push_back({key.toString(), line.mid(eq + 1).toString()});
    }
  }
}

const TIniText::TSection* TIniText::findSection(QStringView name) const
{
  for (const TSection& section : fSections) {
    if (sameName(section.name, name))
      return &section;
  }
  return nullptr;
}

TIniText::TSection* TIniText::findSection(QStringView name)
{
  return const_cast<TSection*>(std::as_const(*this).findSection(name));
}

QString TIniText::value(QStringView section, QStringView key, bool* found) const
{
  if (const TSection* s = findSection(section)) {
    for (const TEntry& entry : s->entries) {
      if (sameName(entry.key, key)) {
        if (found)
          *found = true;
        return entry.value;
      }
    }
  }
  if (found)
    *found = false;
  return QString();
}

bool TIniText::hasKey(QStringView section, QStringView key) const
{
  // The flag is needed because a key with an empty value returns the same text as an absent key.
  bool found = false;
  value(section, key, &found);
  return found;
}

void TIniText::setValue(QStringView section, QStringView key, const QString& value)
{
  TSection* s = findSection(section);
  // The pointer leads into fSections and holds only until that vector changes, so it is taken
  // after the new section is added.
  if (!s)
    s = &fSections.emplace_back(TSection{section.toString(), {}});
  for (TEntry& entry : s->entries) {
    if (sameName(entry.key, key)) {
      entry.value = value;
      return;
    }
  }
  s->entries.push_back({key.toString(), value});
}

void TIniText::deleteKey(QStringView section, QStringView key)
{
  // A section that loses its last key stays and is written as a bare header until
  // eraseEmptySections or eraseSection removes it.
  if (TSection* s = findSection(section))
    std::erase_if(s->entries, [&](const TEntry& e) { return sameName(e.key, key); });
}

QStringList TIniText::sectionNames() const
{
  QStringList names;
  for (const TSection& s : fSections)
    names.append(s.name);
  return names;
}

void TIniText::eraseSection(QStringView section)
{
  std::erase_if(fSections, [&](const TSection& s) { return sameName(s.name, section); });
}

bool TIniText::eraseEmptySections()
{
  std::erase_if(fSections, [](const TSection& s) { return s.entries.empty(); });
  return !fSections.empty();
}

QByteArray TIniText::toUtf8() const
{
  QString text;
  for (const TSection& section : fSections) {
    text += u'[' + section.name + u"]\r\n";
    for (const TEntry& entry : section.entries)
      text += entry.key + u'=' + entry.value + u"\r\n";
    text += u"\r\n";
  }
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
