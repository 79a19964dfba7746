// TStrings: the operations built on the primitives, and its description for scripts.
//
// Deviations, for soundness:
// - ValueFromIndex of a line without separator is empty (not the line from its second
//   character on).
// - An object freed elsewhere reads as nil from Objects[].
#include "scripter/ScriptStrings.h"

#include "core/ObjectValue.h"
#include "core/ValueSize.h"
#include "scripter/ClassBuilder.h"
#include "scripter/FileAccess.h"
#include "scripter/ListError.h"
#include "scripter/PathGate.h"

using namespace Qt::StringLiterals;

// --- Primitives of the base: nothing is stored ----------------------------------------------

qint32 TStrings::Count() const
{
  // Add, IndexOf and Text ask for the count first, so on a list that does not override Count they
  // raise here.
  throw EAbstractError();
}

QString TStrings::Get(qint32) const
{
  throw EAbstractError();
}

// The fallback replaces a line by deleting it and inserting the new one at the same index,
// carrying the old object over. For a moment the list is one line shorter, so replacing the last
// line means inserting at an index equal to Count.
void TStrings::Put(qint32 index, const QString& s)
{
  // Read before Delete, since the line's object can no longer be reached through index once the
  // line is gone.
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

// Nil rather than an error, so Put, Exchange, Move and AddStrings also work in a descendant that
// stores text only. PutObject matches it by dropping the object silently.
TObject* TStrings::GetObject(qint32) const
{
  return nullptr;
}

void TStrings::PutObject(qint32, TObject*) {}

void TStrings::Insert(qint32, const QString&)
{
  throw EAbstractError();
}

// The object is attached in a second step by the same index, so this relies on Insert placing the
// line at exactly that index.
void TStrings::InsertObject(qint32 index, const QString& s, TObject* object)
{
  Insert(index, s);
  PutObject(index, object);
}

void TStrings::Delete(qint32)
{
  throw EAbstractError();
}

void TStrings::Clear()
{
  throw EAbstractError();
}

void TStrings::Exchange(qint32 index1, qint32 index2)
{
  // Both indexes are checked before the first Put, so a bad second index leaves the list
  // unchanged.
  checkIndex(index1);
  checkIndex(index2);
  // The first line and its object are kept aside because the next two calls overwrite them. With
  // A/x and B/y, index1 becomes B/y, and index2 then gets the saved A/x. PutObject has to follow
  // each Put, as the Put above keeps the object already at that index.
  const QString s = Get(index1);
  TObject* object = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, s);
  PutObject(index2, object);
}

qint32 TStrings::Add(const QString& s)
{
  // Taken before the insertion, the count is the index the new line will have. AddObject relies on
  // the returned index, so an override that places lines elsewhere must return the real position.
  const qint32 index = Count();
  Insert(index, s);
  return index;
}

// A linear search for the first match, through the virtual CompareStrings, so a descendant that
// changes the comparison changes this search and IndexOfName with it.
qint32 TStrings::IndexOf(const QString& s) const
{
  const qint32 count = Count();
  for (qint32 i = 0; i < count; ++i)
    if (CompareStrings(Get(i), s) == 0)
      return i;
  return -1;
}

qint32 TStrings::CompareStrings(const QString& a, const QString& b) const
{
  return a.compare(b, Qt::CaseInsensitive);
}

void TStrings::checkIndex(qint32 index) const
{
  // A negative index is refused without calling Count.
  if (index < 0 || index >= Count())
    EListError::IndexError(index);
}

// --- Built on the primitives --------------------------------------------------------------------

qint32 TStrings::AddObject(const QString& s, TObject* object)
{
  const qint32 index = Add(s);
  PutObject(index, object);
  return index;
}

qint32 TStrings::IndexOfName(const QString& name) const
{
  const qint32 count = Count();
  for (qint32 i = 0; i < count; ++i) {
    const QString line = Get(i);
    const qsizetype separator = line.indexOf(NameValueSeparator);
    // Only the first separator counts, so "a=b=c" has the name "a". A line without a separator is
    // passed over even when its whole text equals name, while "=x" is found under the empty name.
    if (separator >= 0 && CompareStrings(line.left(separator), name) == 0)
      return i;
  }
  return -1;
}

// Compares pointers, not contents. Searching for nil finds the first line whose GetObject gives
// nil.
qint32 TStrings::IndexOfObject(TObject* object) const
{
  const qint32 count = Count();
  for (qint32 i = 0; i < count; ++i)
    if (GetObject(i) == object)
      return i;
  return -1;
}

// newIndex is the line's final position, counted after the removal. In A, B, C, D, Move(0, 2)
// first leaves B, C, D and then inserts at 2, giving B, C, A, D.
void TStrings::Move(qint32 curIndex, qint32 newIndex)
{
  if (curIndex == newIndex)
    return;
  checkIndex(curIndex);
  const QString s = Get(curIndex);
  TObject* object = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, object);
}

void TStrings::AddStrings(TStrings* strings)
{
  if (!strings)
    return;
  // A list added to itself adds its lines once.
  const qint32 count = strings->Count();
  // Lines enter through AddObject, and so through the virtual Add, which decides where each one
  // goes. The objects are passed on as pointers, so both lists then refer to the same ones.
  for (qint32 i = 0; i < count; ++i)
    AddObject(strings->Get(i), strings->GetObject(i));
}

void TStrings::Assign(TStrings* source)
{
  // Without this test, Clear would empty the source before it is copied.
  if (source == this)
    return;
  Clear();
  // A nil source leaves an empty list that keeps its own separators and settings.
  if (!source)
    return;
  Delimiter = source->Delimiter;
  QuoteChar = source->QuoteChar;
  NameValueSeparator = source->NameValueSeparator;
  StrictDelimiter = source->StrictDelimiter;
  LineBreak = source->LineBreak;
  AddStrings(source);
}

// Lines must match exactly, case included, although IndexOf goes through CompareStrings: "abc" and
// "ABC" differ here. Objects and separator settings play no part.
bool TStrings::Equals(TStrings* strings) const
{
  if (!strings)
    return false;
  const qint32 count = Count();
  if (count != strings->Count())
    return false;
  for (qint32 i = 0; i < count; ++i)
    if (Get(i) != strings->Get(i))
      return false;
  return true;
}

QString TStrings::Name(qint32 index) const
{
  const QString line = Get(index);
  const qsizetype separator = line.indexOf(NameValueSeparator);
  return separator >= 0 ? line.left(separator) : QString();
}

// A missing name and a name with nothing after its separator both give an empty text; IndexOfName
// tells them apart.
QString TStrings::Value(const QString& name) const
{
  const qint32 index = IndexOfName(name);
  return index >= 0 ? ValueFromIndex(index) : QString();
}

void TStrings::SetValue(const QString& name, const QString& value)
{
  const qint32 index = IndexOfName(name);
  if (value.isEmpty()) {
    if (index >= 0)
      Delete(index);
  } else if (index < 0) {
    Add(name + NameValueSeparator + value);
  } else {
    // The line is rebuilt with the name as passed, so setting "A" to 5 turns "a=1" into "A=5" when
    // case is ignored. Put is used rather than a delete and an add, so the line keeps its
    // position.
    Put(index, name + NameValueSeparator + value);
  }
}

QString TStrings::ValueFromIndex(qint32 index) const
{
  if (index < 0)
    return QString();
  const QString line = Get(index);
  const qsizetype separator = line.indexOf(NameValueSeparator);
  // Everything after the first separator belongs to the value: "a=b=c" gives "b=c".
  return separator >= 0 ? line.mid(separator + 1) : QString();
}

// A negative index, which is what IndexOfName returns for a missing name, adds a line with an
// empty name, or does nothing when the value is empty too. For other indexes an empty value
// deletes the line, so the lines after it move down by one.
void TStrings::SetValueFromIndex(qint32 index, const QString& value)
{
  if (index < 0) {
    if (!value.isEmpty())
      Add(NameValueSeparator + value);
    return;
  }
  if (value.isEmpty())
    Delete(index);
  else
    Put(index, Name(index) + NameValueSeparator + value);
}

QString TStrings::Text() const
{
  QString text;
  const qint32 count = Count();
  for (qint32 i = 0; i < count; ++i) {
    // Lines share their text: a list of one long line many times over is small, its text
    // would not be.
    const QString line = Get(i);
    requireTextLength(text.size() + line.size() + LineBreak.size());
    // The last line gets its break as well. That keeps an empty list (no text) apart from a list
    // of one empty line (a lone break), and SetText reads both back correctly with the default
    // LineBreak.
    text += line + LineBreak;
  }
  return text;
}

void TStrings::SetText(const QString& text)
{
  BeginUpdate();
  Clear();
  qsizetype start = 0;
  const qsizetype length = text.size();
  // Each pass takes one line and its break. "a", CR LF, LF, "b" gives "a", an empty line and "b".
  // A break at the very end adds no empty line, because start then equals length.
  while (start < length) {
    qsizetype end = start;
    while (end < length && text[end] != u'\r' && text[end] != u'\n')
      ++end;
    Add(text.mid(start, end - start));
    // The two tests run in this order so that CR LF is passed as one break. LF CR counts as two,
    // with an empty line between them. LineBreak is not consulted.
    if (end < length && text[end] == u'\r')
      ++end;
    if (end < length && text[end] == u'\n')
      ++end;
    start = end;
  }
  EndUpdate();
}

QString TStrings::delimitedText(QChar delimiter, QChar quote) const
{
  const qint32 count = Count();
  // A single empty line is written as a pair of quotes; otherwise it would give the same empty
  // text as an empty list.
  if (count == 1 && Get(0).isEmpty())
    return QString(quote) + quote;
  QString text;
  for (qint32 i = 0; i < count; ++i) {
    const QString line = Get(i);
    bool quoted = false;
    for (QChar c : line)
      quoted = quoted || c == delimiter || c == quote || (!StrictDelimiter && c <= u' ');
    // Quotes inside the line are doubled, so a"b becomes "a""b". The replacement works on a copy
    // because replace changes its string in place.
    const QString item = quoted ? quote + QString(line).replace(quote, QString(quote) + quote) + quote : line;
    // Items share their lines' text (see Text).
    requireTextLength(text.size() + (i > 0 ? 1 : 0) + item.size());
    if (i > 0)
      text += delimiter;
    text += item;
  }
  return text;
}

// Items are separated by the delimiter (and, unless strict, by blanks and control
// characters); a quoted item runs to its closing quote, a doubled quote standing for one; a
// delimiter at the very end adds an empty item.
void TStrings::setDelimitedText(const QString& text, QChar delimiter, QChar quote)
{
  BeginUpdate();
  Clear();
  const qsizetype length = text.size();
  // Tests the bound first, so it may be asked about a position at the end of the text.
  const auto blank = [&](qsizetype p) { return p < length && text[p] >= QChar(1) && text[p] <= u' '; };
  qsizetype p = 0;
  // Blanks before the first item are dropped in strict mode too.
  while (blank(p))
    ++p;
  while (p < length) {
    QString item;
    // A quote opens a quoted item only as its first character; in a"b it is ordinary text.
    if (text[p] == quote) {
      ++p;
      // Without a closing quote the item takes the rest of the text, and no error is raised.
      while (p < length) {
        if (text[p] == quote) {
          if (p + 1 < length && text[p + 1] == quote) {
            item += quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const qsizetype from = p;
      while (p < length && text[p] != delimiter && (StrictDelimiter || text[p] > u' '))
        ++p;
      item = text.mid(from, p - from);
    }
    Add(item);
    if (!StrictDelimiter)
      while (blank(p))
        ++p;
    // The delimiter is optional here: when blanks alone separate two items, the outer loop simply
    // reads the next one. So "a b" gives two items unless strict, and "a,,b" gives "a", an empty
    // item and "b".
    if (p < length && text[p] == delimiter) {
      // After a final delimiter the outer loop ends, so the empty item has to be added here. In
      // "a, " the delimiter is not the last character, and unless strict only "a" results.
      if (p + 1 == length)
        Add(QString());
      ++p;
      if (!StrictDelimiter)
        while (blank(p))
          ++p;
    }
  }
  EndUpdate();
}

QString TStrings::DelimitedText() const
{
  return delimitedText(Delimiter, QuoteChar);
}

void TStrings::SetDelimitedText(const QString& text)
{
  // Splits with the settings in force now, so Delimiter, QuoteChar and StrictDelimiter must be set
  // before the text is assigned.
  setDelimitedText(text, Delimiter, QuoteChar);
}

QString TStrings::CommaText() const
{
  // Only the delimiter and the quote are fixed; StrictDelimiter still decides whether blanks cause
  // quoting, and in SetCommaText whether they separate items.
  return delimitedText(u',', u'"');
}

void TStrings::SetCommaText(const QString& text)
{
  setDelimitedText(text, u',', u'"');
}

// --- Description ------------------------------------------------------------------------------

namespace {

TStrings* self(TObject* object)
{
  // The cast is unchecked: object must be a TStrings or a descendant.
  return static_cast<TStrings*>(object);
}

// A one-character property: a text of that character; the first character of the text
// assigned (an empty text keeps the character).
template <QChar TStrings::*M> TVariant getChar(TObject* object)
{
  return TVariant(QString(self(object)->*M));
}
template <QChar TStrings::*M> void setChar(TObject* object, const TVariant& value)
{
  const QString text = varToStr(value);
  if (!text.isEmpty())
    self(object)->*M = text[0];
}

TVariant stringAt(TStrings& list, qint32 index)
{
  return TVariant(list.Get(index));
}

// for s in list: the lines as texts. It walks every TStrings through its primitives.
using TStringListEnumerator = TIndexEnumerator<TStrings, &stringAt>;

} // namespace

void TStrings::LoadFromFile(const QString& fileName)
{
  // The file is read and decoded in full before SetText clears the list, so an exception from any
  // of those steps leaves the old lines in place.
  SetText(decodeScriptText(readScriptFile(admitScriptPath(fileName))));
}

void TStrings::SaveToFile(const QString& fileName) const
{
  // The whole text is built before the write begins, so an exception from Text leaves the file
  // unwritten.
  writeScriptFile(admitScriptPath(fileName), Text().toUtf8());
}

const TClassInfo& TStrings::ScriptClassInfo()
{
  // Built once, on the first call, and kept for the rest of the program. The accessors call the
  // virtual primitives, so descendants are served through their own storage.
  static const TFiledClass filed(
      TClassBuilder<TStrings>(u"TStrings"_s, u"scripter"_s, &TObjectClassInfo())
          .Constructor<>(u"Create()"_s)
          .Enumerator<TStringListEnumerator>()
          .Method<&TStrings::Add>(u"Add(S: string): integer"_s)
          .Method<&TStrings::AddObject>(u"AddObject(S: string; AObject: TObject): integer"_s)
          .Method<&TStrings::Insert>(u"Insert(Index: integer; S: string)"_s)
          .Method<&TStrings::InsertObject>(u"InsertObject(Index: integer; S: string; AObject: TObject)"_s)
          .Method<&TStrings::Delete>(u"Delete(Index: integer)"_s)
          .Method<&TStrings::Clear>(u"Clear()"_s)
          .Method<&TStrings::IndexOf>(u"IndexOf(S: string): integer"_s)
          .Method<&TStrings::IndexOfName>(u"IndexOfName(Name: string): integer"_s)
          .Method<&TStrings::IndexOfObject>(u"IndexOfObject(AObject: TObject): integer"_s)
          .Method<&TStrings::Exchange>(u"Exchange(Index1, Index2: integer)"_s)
          .Method<&TStrings::Move>(u"Move(CurIndex, NewIndex: integer)"_s)
          .Method<&TStrings::AddStrings>(u"AddStrings(Strings: TStrings)"_s)
          .Method<&TStrings::Assign>(u"Assign(Source: TStrings)"_s)
          .Method<&TStrings::Equals>(u"Equals(Strings: TStrings): boolean"_s)
          .Method<&TStrings::LoadFromFile>(u"LoadFromFile(const FileName: string)"_s)
          .Method<&TStrings::SaveToFile>(u"SaveToFile(const FileName: string)"_s)
          .Method<&TStrings::BeginUpdate>(u"BeginUpdate()"_s)
          .Method<&TStrings::EndUpdate>(u"EndUpdate()"_s)
          .Property<&TStrings::Count>(u"Count"_s, u"integer"_s)
          .Property<&TStrings::Text, &TStrings::SetText>(u"Text"_s, u"string"_s)
          .Property<&TStrings::CommaText, &TStrings::SetCommaText>(u"CommaText"_s, u"string"_s)
          .Property<&TStrings::DelimitedText, &TStrings::SetDelimitedText>(u"DelimitedText"_s, u"string"_s)
          .Property(u"Delimiter"_s, u"string"_s, &getChar<&TStrings::Delimiter>, &setChar<&TStrings::Delimiter>)
          .Property(u"QuoteChar"_s, u"string"_s, &getChar<&TStrings::QuoteChar>, &setChar<&TStrings::QuoteChar>)
          .Property(u"NameValueSeparator"_s,
                    u"string"_s,
                    &getChar<&TStrings::NameValueSeparator>,
                    &setChar<&TStrings::NameValueSeparator>)
          .Field<&TStrings::StrictDelimiter>(u"StrictDelimiter"_s, u"boolean"_s)
          .Field<&TStrings::LineBreak>(u"LineBreak"_s, u"string"_s)
          .Indexed(
              u"Strings"_s,
              u"string"_s,
              u"integer"_s,
              [](TObject* o, const TVariant& i) { return TVariant(self(o)->Get(varToInteger(i))); },
              [](TObject* o, const TVariant& i, const TVariant& v) { self(o)->Put(varToInteger(i), varToStr(v)); },
              true)
          .Indexed(
              u"Objects"_s,
              u"TObject"_s,
              u"integer"_s,
              [](TObject* o, const TVariant& i) { return VarFromObject(self(o)->GetObject(varToInteger(i))); },
              [](TObject* o, const TVariant& i, const TVariant& v) {
                self(o)->PutObject(varToInteger(i), VarToObject(v));
              },
              false)
          .Indexed(
              u"Names"_s,
              u"string"_s,
              u"integer"_s,
              [](TObject* o, const TVariant& i) { return TVariant(self(o)->Name(varToInteger(i))); },
              nullptr,
              false)
          .Indexed(
              u"Values"_s,
              u"string"_s,
              u"string"_s,
              [](TObject* o, const TVariant& i) { return TVariant(self(o)->Value(varToStr(i))); },
              [](TObject* o, const TVariant& i, const TVariant& v) { self(o)->SetValue(varToStr(i), varToStr(v)); },
              false)
          .Indexed(
              u"ValueFromIndex"_s,
              u"string"_s,
              u"integer"_s,
              [](TObject* o, const TVariant& i) { return TVariant(self(o)->ValueFromIndex(varToInteger(i))); },
              [](TObject* o, const TVariant& i, const TVariant& v) {
                self(o)->SetValueFromIndex(varToInteger(i), varToStr(v));
              },
              false)
          .Build());
  // The reference stays valid after the return because filed is static.
  return filed.Info;
}
