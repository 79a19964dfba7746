// TNameValueList: name/value lines with an index of first matches.
#include "lang/NameValueList.h"

#include "core/StrUtils.h"

using namespace Qt::StringLiterals;

namespace {

// Each line of the text, a leading byte order mark dropped: "\n", "\r\n" or "\r" ends a line.
template <typename TOnLine> void forEachLine(const QString& text, TOnLine onLine)
{
  QStringView body(text);
  // Left in place, the mark would become part of the first line's name and that name would never
  // be found.
  if (body.startsWith(QChar(0xFEFF)))
    body = body.mid(1);
  qsizetype start = 0;
  while (start < body.size()) {
    qsizetype end = start;
    while (end < body.size() && body[end] != u'\n' && body[end] != u'\r')
      ++end;
    onLine(body.mid(start, end - start));
    // "\r\n" is stepped over as one ending: in "a\r\nb" the first line ends at 1 and the next
    // starts at 3. An ending at the very end of the text adds no empty line after it.
    start = end + (end + 1 < body.size() && body[end] == u'\r' && body[end + 1] == u'\n' ? 2 : 1);
  }
}

} // namespace

TNameValueList TNameValueList::fromText(const QString& text)
{
  TNameValueList list;
  forEachLine(text, [&list](QStringView line) {
    // Only the first "=" splits, so "a=b=c" is the name "a" with the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    list.fLines.push_back(eq < 0 ? TLine{line.toString(), QString()}
                                 : TLine{line.left(eq).toString(), line.mid(eq + 1).toString()});
  });
  list.reindex();
  return list;
}

TNameValueList TNameValueList::normalizedFromText(const QString& text)
{
  TNameValueList list;
  forEachLine(text, [&list](QStringView line) {
    // A line without "=" has no value, and is dropped as normalize() drops it.
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0)
      appendNormalized(list.fLines, line.left(eq), line.mid(eq + 1));
  });
  list.reindex();
  return list;
}

void TNameValueList::normalize()
{
  std::vector<TLine> lines;
  lines.reserve(fLines.size());
  for (const TLine& line : fLines)
    appendNormalized(lines, line.name, line.value);
  fLines = std::move(lines);
  // Dropped lines shift the positions of those after them, so the old index no longer fits.
  reindex();
}

void TNameValueList::appendNormalized(std::vector<TLine>& lines, QStringView name, QStringView value)
{
  const QStringView trimmedName = trimmedView(name);
  const QStringView trimmedValue = trimmedView(value);
  if (!trimmedName.isEmpty() && !trimmedValue.isEmpty())
    lines.push_back(TLine{lowerCase(trimmedName.toString()), trimmedValue.toString()});
}

bool TNameValueList::contains(const QString& name) const
{
  return fIndex.find(QStringView(lowerCase(name))) != fIndex.end();
}

QString TNameValueList::value(const QString& name) const
{
  return valueOfLowered(lowerCase(name));
}

QString TNameValueList::valueOfLowered(QStringView loweredName) const
{
  const auto it = fIndex.find(loweredName);
  // An absent name and a line with an empty value both give an empty text; contains() tells them
  // apart.
  return it == fIndex.end() ? QString() : fLines[size_t(it->second)].value;
}

void TNameValueList::setValue(const QString& name, const QString& value)
{
  const QString key = name.toLower();
  if (value.isEmpty()) {
    // Every duplicate goes, since a remaining one would become the first match and its old value
    // would show. Erasing moves later lines, hence the reindex.
    std::erase_if(fLines, [&](const TLine& line) { return line.name.toLower() == key; });
    reindex();
    return;
  }
  const auto it = fIndex.find(QStringView(key));
  if (it != fIndex.end()) {
    // The line keeps its place and the spelling of its name; later duplicates keep their own
    // values.
    fLines[size_t(it->second)].value = value;
    return;
  }
  // The size before the append is the position the new line will take, so the index entry has to
  // be made first.
  fIndex.emplace(key, qsizetype(fLines.size()));
  fLines.push_back({name, value});
}

QString TNameValueList::text() const
{
  QString out;
  // A line read without "=" is written back with one: "abc" becomes "abc=".
  for (const TLine& line : fLines)
    out += line.name + u'=' + line.value + u"\r\n";
  return out;
}

// Needed after any change that moves lines; setValue skips it when it replaces a value or appends,
// as no position changes then.
void TNameValueList::reindex()
{
  fIndex.clear();
  fIndex.reserve(fLines.size());
  // From the last line to the first, so that the first line of a name is indexed.
  for (qsizetype i = qsizetype(fLines.size()) - 1; i >= 0; --i)
    fIndex.insert_or_assign(fLines[size_t(i)].name.toLower(), i);
}
