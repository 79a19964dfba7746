// TIniFile: see ScriptIniFile.h.
#include "scripter/io/ScriptIniFile.h"

#include "core/FileRead.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/FileAccess.h"
#include "scripter/PathGate.h"
#include "scripter/ScriptStrings.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The largest ini file read: settings of a script are a few kilobytes; a bigger file is not
// one of them and would only cost memory.
constexpr qint64 kMaxIniFileSize = 16 * 1024 * 1024;

// The file as lines, with what was learnt of its form.
struct TIniText {
  // The lines as they stand in the file, comments and blank lines included, without their breaks.
  // Edits work on this list, so what they don't touch is written back unchanged.
  QStringList Lines;
  QString LineBreak = u"\n"_s;

  static TIniText load(const QString& path)
  {
    TIniText text;
    QByteArray bytes;
    try {
      bytes = readCappedFile(path, kMaxIniFileSize);
    } catch (const EFileReadError& e) {
      // A missing file is an empty one; the other failures keep the texts scripts know.
      if (e.failure() == TFileReadFailure::Missing)
        return text;
      if (e.failure() == TFileReadFailure::TooLarge)
        throw EIniFileException(u"File too large: %1"_s.arg(path));
      throw EIniFileException(u"Unable to read %1"_s.arg(path));
    }
    // The mark is dropped for good: save writes UTF-8 without one, so a file that had it loses it
    // at the first write.
    if (bytes.startsWith("\xEF\xBB\xBF"))
      bytes.remove(0, 3);
    // One "\r\n" anywhere decides for the whole file: save then ends every line that way, so a
    // file of mixed breaks becomes uniform once written.
    if (bytes.contains("\r\n"))
      text.LineBreak = u"\r\n"_s;
    QString all = QString::fromUtf8(bytes);
    all.replace(u"\r\n"_s, u"\n"_s);
    text.Lines = all.split(u'\n');
    // The text after the final break is no line. As save puts a break after every line, dropping
    // it keeps a blank line from being added at each load and save.
    if (!text.Lines.isEmpty() && text.Lines.constLast().isEmpty())
      text.Lines.removeLast();
    return text;
  }

  void save(const QString& path) const
  {
    QString all;
    for (const QString& line : Lines)
      all += line + LineBreak;
    // A result that tests true means that the save failed.
    if (saveScriptFile(path, all.toUtf8()))
      throw EIniFileException(u"Unable to write to %1"_s.arg(path));
  }

  // The section name of a "[name]" line.
  static std::optional<QString> sectionOf(const QString& line)
  {
    const QString t = line.trimmed();
    // The line must end in "]" once trimmed, so "[a] x" is no header. "[ a ]" gives "a", and "[]"
    // is a section with an empty name.
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']'))
      return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
  }
  // The name of a "name=value" line (comments and other lines have none).
  static std::optional<QString> nameOf(const QString& line)
  {
    const QString t = line.trimmed();
    const qsizetype eq = t.indexOf(u'=');
    // The first "=" parts name and value, so "a=b=c" is the name "a". A line starting with "[" has
    // no name even when it holds "=" and is no proper header.
    if (eq < 0 || t.startsWith(u';') || t.startsWith(u'#') || t.startsWith(u'['))
      return std::nullopt;
    return t.left(eq).trimmed();
  }
  static QString valueOf(const QString& line)
  {
    // Callers ask nameOf first, so there is an "=" here. Trimming comes before the quotes are
    // taken off, so spaces inside them survive: a = " x " gives " x ".
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    // The size check keeps a lone quote from being taken for both ends of a pair. The two must be
    // the same character, and just one pair is removed.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
      value = value.mid(1, value.size() - 2);
    return value;
  }
  static bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

  // The lines of a section: from its header (excluded) to the next header; first is -1 when
  // the section is missing.
  struct TRange {
    // Indexes into Lines; End is one past the last line. A section without lines has First equal
    // to End, and a missing one keeps -1 in all three.
    qsizetype Header = -1, First = -1, End = -1;
  };
  TRange find(const QString& section) const
  {
    TRange range;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
      const auto name = sectionOf(Lines[i]);
      if (!name)
        continue;
      // Tested before the names are compared, so the next header ends the section whatever its
      // name, and the first of two sections with the same name is the one found. For "[a]", "x=1",
      // "[b]" the section "a" gives Header 0, First 1, End 2.
      if (range.First >= 0) {
        range.End = i;
        return range;
      }
      if (same(*name, section)) {
        range.Header = i;
        range.First = i + 1;
      }
    }
    // No header followed, so the section runs to the end of the file.
    if (range.First >= 0)
      range.End = Lines.size();
    return range;
  }
  qsizetype findName(const TRange& range, const QString& ident) const
  {
    // The range of a missing section can be passed as it is: First is -1 and the answer is -1. The
    // result is an index into Lines, not into the section, and the first of two equal names wins.
    for (qsizetype i = range.First; range.First >= 0 && i < range.End; ++i)
      if (const auto name = nameOf(Lines[i]); name && same(*name, ident))
        return i;
    return -1;
  }
  std::optional<QString> read(const QString& section, const QString& ident) const
  {
    const qsizetype at = findName(find(section), ident);
    return at < 0 ? std::nullopt : std::optional<QString>(valueOf(Lines[at]));
  }
};

// Line breaks are refused whatever the caller forbids: a value holding a break and then "[b]"
// would otherwise open a section of its own when the file is next read.
void checkEntry(const QString& text, const QString& forbidden)
{
  for (QChar c : text)
    if (c == u'\n' || c == u'\r' || forbidden.contains(c))
      throw EIniFileException(u"Invalid ini entry: %1"_s.arg(text));
}

// Strings cleared, then the names of the section's entries, or their "name=value" lines.
void listSection(const QString& path, const QString& section, TStrings* strings, bool withValues)
{
  if (!strings)
    return;
  // Loaded before the list is cleared, so when the file cannot be read the exception leaves the
  // script's list as it was.
  const TIniText text = TIniText::load(path);
  const auto range = text.find(section);
  strings->Clear();
  // Values pass through valueOf, so they look as ReadString gives them: the line a = "1" is added
  // as "a=1". Comments and blank lines have no name and are left out.
  for (qsizetype i = range.First; range.First >= 0 && i < range.End; ++i)
    if (const auto name = TIniText::nameOf(text.Lines[i]))
      strings->Add(withValues ? QString(*name + u'=' + TIniText::valueOf(text.Lines[i])) : *name);
}

} // namespace

// The gate is asked once, here; the reads and writes below use the admitted fPath, while fFileName
// is kept for showing to the script.
TIniFile::TIniFile(const QString& FileName) : fFileName(FileName), fPath(admitScriptPath(FileName)) {}

QString TIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
  // Default stands in for a missing name, not for an empty value: with the line "a=" the result is
  // an empty text.
  return TIniText::load(fPath).read(Section, Ident).value_or(Default);
}

void TIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
  // The checks come before the file is loaded, so a refused entry changes nothing on disk.
  checkEntry(Section, u"]"_s);
  checkEntry(Ident, u"="_s);
  checkEntry(Value, QString());
  TIniText text = TIniText::load(fPath);
  // The value is written as given, without quotes, and reading trims it. A caller that needs outer
  // spaces kept must put quotes around the value itself.
  const QString line = Ident.trimmed() + u'=' + Value;
  auto range = text.find(Section);
  if (range.First < 0) {
    text.Lines.append(u'[' + Section.trimmed() + u']');
    text.Lines.append(line);
  } else if (const qsizetype found = text.findName(range, Ident); found >= 0) {
    // The whole line is replaced, so the name takes on the spelling of Ident and any spaces around
    // the "=" go.
    text.Lines[found] = line;
  } else {
    // After the section's last entry, before the blank lines that part it from the next.
    qsizetype at = range.End;
    // With "[a]", "x=1", "" and "[b]", First is 1 and End is 3; the blank line moves the place to
    // 2, right after "x=1". Stopping at First keeps the entry below its header when the section
    // holds nothing but blank lines.
    while (at > range.First && text.Lines[at - 1].trimmed().isEmpty())
      --at;
    text.Lines.insert(at, line);
  }
  text.save(fPath);
}

qint32 TIniFile::ReadInteger(const QString& Section, const QString& Ident, qint32 Default) const
{
  const qint64 value = ReadInt64(Section, Ident, Default);
  // Read with 64 bits first, so a number too large for 32 is noticed and gives Default instead of
  // a wrapped value: 3000000000 gives Default.
  return value >= INT32_MIN && value <= INT32_MAX ? qint32(value) : Default;
}

void TIniFile::WriteInteger(const QString& Section, const QString& Ident, qint32 Value)
{
  WriteString(Section, Ident, QString::number(Value));
}

qint64 TIniFile::ReadInt64(const QString& Section, const QString& Ident, qint64 Default) const
{
  QString text = ReadString(Section, Ident, QString());
  // "0xFF" is turned into "$FF", so both hexadecimal spellings go through the same conversion.
  if (text.startsWith(u"0x"_s, Qt::CaseInsensitive))
    text = u'$' + text.mid(2);
  return tryStrToInt64(text).value_or(Default);
}

void TIniFile::WriteInt64(const QString& Section, const QString& Ident, qint64 Value)
{
  WriteString(Section, Ident, QString::number(Value));
}

bool TIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
  // Default travels as 1 or 0 through the number reader and comes back as the same truth value.
  // Any number but 0 is true, so 2 and -1 are too.
  return ReadInt64(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
  WriteString(Section, Ident, Value ? u"1"_s : u"0"_s);
}

double TIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) const
{
  const auto number = readTextNumber(ReadString(Section, Ident, QString()));
  return number ? number->asDouble() : Default;
}

void TIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
  WriteString(Section, Ident, floatToStr(Value));
}

TVariant TIniFile::ReadDate(const QString& Section, const QString& Ident, const TVariant& Default) const
{
  const auto days = readTextDate(ReadString(Section, Ident, QString()));
  // Default is converted just when it is needed, so its content does not matter while the entry
  // holds a date.
  return days ? TVariant::date(*days) : TVariant::date(varToDate(Default));
}

TVariant TIniFile::ReadDateTime(const QString& Section, const QString& Ident, const TVariant& Default) const
{
  // The same reading as ReadDate, so both give the same answer for one entry; the date and
  // date-time forms differ when written.
  return ReadDate(Section, Ident, Default);
}

void TIniFile::WriteDate(const QString& Section, const QString& Ident, const TVariant& Value)
{
  WriteString(Section, Ident, dateToStr(varToDate(Value)));
}

void TIniFile::WriteDateTime(const QString& Section, const QString& Ident, const TVariant& Value)
{
  WriteString(Section, Ident, dateTimeToStr(varToDate(Value)));
}

void TIniFile::ReadSection(const QString& Section, TStrings* Strings) const
{
  listSection(fPath, Section, Strings, false);
}

void TIniFile::ReadSections(TStrings* Strings) const
{
  if (!Strings)
    return;
  Strings->Clear();
  // The loop keeps the loaded TIniText alive because Lines is a member taken directly from the
  // temporary. Going through a function that returns a reference could leave the loop with a
  // destroyed list. A section name that appears twice is listed twice.
  for (const QString& line : TIniText::load(fPath).Lines)
    if (const auto name = TIniText::sectionOf(line))
      Strings->Add(*name);
}

void TIniFile::ReadSectionValues(const QString& Section, TStrings* Strings) const
{
  listSection(fPath, Section, Strings, true);
}

bool TIniFile::SectionExists(const QString& Section) const
{
  // The header alone is enough; a section without entries exists.
  return TIniText::load(fPath).find(Section).First >= 0;
}

bool TIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
  return TIniText::load(fPath).read(Section, Ident).has_value();
}

void TIniFile::EraseSection(const QString& Section)
{
  TIniText text = TIniText::load(fPath);
  const auto range = text.find(Section);
  if (range.First < 0)
    return;
  text.Lines.remove(range.Header, range.End - range.Header);
  text.save(fPath);
}

void TIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
  TIniText text = TIniText::load(fPath);
  // A missing section needs no test of its own, since findName answers -1 for it. In that case the
  // file is not written at all.
  const qsizetype at = text.findName(text.find(Section), Ident);
  if (at < 0)
    return;
  text.Lines.removeAt(at);
  text.save(fPath);
}

const TClassInfo& TIniFile::ScriptClassInfo()
{
  // The declaration texts follow the C++ parameters in order and type. FileName shows the name the
  // script gave, not the admitted path, and UpdateFile is offered so that scripts which call it
  // after writing still run.
  static const TFiledClass filed(
      TClassBuilder<TIniFile>(u"TIniFile"_s, u"IniFiles"_s, &TObjectClassInfo())
          .Constructor<QString>(u"Create(const FileName: string)"_s)
          .Property<&TIniFile::FileName>(u"FileName"_s, u"string"_s)
          .Method<&TIniFile::ReadString>(u"ReadString(const Section, Ident, Default: string): string"_s)
          .Method<&TIniFile::WriteString>(u"WriteString(const Section, Ident, Value: string)"_s)
          .Method<&TIniFile::ReadInteger>(u"ReadInteger(const Section, Ident: string; Default: Integer): Integer"_s)
          .Method<&TIniFile::WriteInteger>(u"WriteInteger(const Section, Ident: string; Value: Integer)"_s)
          .Method<&TIniFile::ReadInt64>(u"ReadInt64(const Section, Ident: string; Default: Int64): Int64"_s)
          .Method<&TIniFile::WriteInt64>(u"WriteInt64(const Section, Ident: string; Value: Int64)"_s)
          .Method<&TIniFile::ReadBool>(u"ReadBool(const Section, Ident: string; Default: Boolean): Boolean"_s)
          .Method<&TIniFile::WriteBool>(u"WriteBool(const Section, Ident: string; Value: Boolean)"_s)
          .Method<&TIniFile::ReadFloat>(u"ReadFloat(const Section, Ident: string; Default: Double): Double"_s)
          .Method<&TIniFile::WriteFloat>(u"WriteFloat(const Section, Ident: string; Value: Double)"_s)
          .Method<&TIniFile::ReadDate>(u"ReadDate(const Section, Ident: string; Default: TDateTime): TDateTime"_s)
          .Method<&TIniFile::ReadDateTime>(
              u"ReadDateTime(const Section, Ident: string; Default: TDateTime): TDateTime"_s)
          .Method<&TIniFile::WriteDate>(u"WriteDate(const Section, Ident: string; Value: TDateTime)"_s)
          .Method<&TIniFile::WriteDateTime>(u"WriteDateTime(const Section, Ident: string; Value: TDateTime)"_s)
          .Method<&TIniFile::ReadSection>(u"ReadSection(const Section: string; Strings: TStrings)"_s)
          .Method<&TIniFile::ReadSections>(u"ReadSections(Strings: TStrings)"_s)
          .Method<&TIniFile::ReadSectionValues>(u"ReadSectionValues(const Section: string; Strings: TStrings)"_s)
          .Method<&TIniFile::SectionExists>(u"SectionExists(const Section: string): Boolean"_s)
          .Method<&TIniFile::ValueExists>(u"ValueExists(const Section, Ident: string): Boolean"_s)
          .Method<&TIniFile::EraseSection>(u"EraseSection(const Section: string)"_s)
          .Method<&TIniFile::DeleteKey>(u"DeleteKey(const Section, Ident: string)"_s)
          .Method<&TIniFile::UpdateFile>(u"UpdateFile()"_s)
          .Build());
  return filed.Info;
}
