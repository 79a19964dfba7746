// TStrings, the base of every list of strings scripts see: the primitives a descendant
// stores its lines with, and everything built on them (names and values, the text forms,
// moving, searching, copying). TStringList (ScriptStringList.h) is the one that stores.
#pragma once

#include "core/Object.h"
#include "scripter/ScriptClassInfo.h"

#include <QString>

class TStrings : public TObject {
public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  // --- Primitives: a plain TStrings stores nothing and raises "Abstract Error" ---
  virtual qint32 Count() const;
  virtual QString Get(qint32 index) const;
  virtual void Put(qint32 index, const QString& s);
  virtual TObject* GetObject(qint32 index) const; // nil for an object freed meanwhile
  virtual void PutObject(qint32 index, TObject* object);
  virtual void Insert(qint32 index, const QString& s);
  virtual void InsertObject(qint32 index, const QString& s, TObject* object);
  virtual void Delete(qint32 index);
  virtual void Clear();
  virtual void Exchange(qint32 index1, qint32 index2);
  virtual qint32 Add(const QString& s);
  virtual qint32 IndexOf(const QString& s) const;
  // How this list compares lines and names (without regard to case unless a descendant says).
  virtual qint32 CompareStrings(const QString& a, const QString& b) const;

  // --- Built on the primitives ---
  qint32 AddObject(const QString& s, TObject* object);
  qint32 IndexOfName(const QString& name) const;
  qint32 IndexOfObject(TObject* object) const;
  virtual void Move(qint32 curIndex, qint32 newIndex);
  void AddStrings(TStrings* strings);
  void Assign(TStrings* source);
  bool Equals(TStrings* strings) const;
  void BeginUpdate() { ++fUpdateCount; }
  void EndUpdate()
  {
    if (fUpdateCount > 0)
      --fUpdateCount;
  }
  qint32 UpdateCount() const noexcept { return fUpdateCount; }

  // The part of line index before the name-value separator; empty without one.
  QString Name(qint32 index) const;
  QString Value(const QString& name) const;
  // An empty value removes the pair; another replaces it or adds "name=value".
  void SetValue(const QString& name, const QString& value);
  QString ValueFromIndex(qint32 index) const;
  void SetValueFromIndex(qint32 index, const QString& value);

  // Every line followed by LineBreak; setting splits at CR LF, LF or CR.
  QString Text() const;
  void SetText(const QString& text);
  // The lines joined by Delimiter, quoted with QuoteChar where they hold a blank, a control
  // character, the delimiter or the quote (any character but the delimiter when strict).
  QString DelimitedText() const;
  void SetDelimitedText(const QString& text);
  // The lines of a UTF-8 file (a byte order mark dropped) through the path gate, as SetText
  // splits them; saving writes Text as UTF-8 without a byte order mark.
  void LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName) const;
  // DelimitedText with "," and '"', whatever Delimiter and QuoteChar are.
  QString CommaText() const;
  void SetCommaText(const QString& text);

  QChar Delimiter = u',';
  QChar QuoteChar = u'"';
  QChar NameValueSeparator = u'=';
  bool StrictDelimiter = false;
  QString LineBreak = QStringLiteral("\r\n"); // the scripts' sLineBreak

  static const TClassInfo& ScriptClassInfo();

protected:
  // "List index out of bounds (%d)" unless 0 <= index < Count().
  void checkIndex(qint32 index) const;

private:
  QString delimitedText(QChar delimiter, QChar quote) const;
  void setDelimitedText(const QString& text, QChar delimiter, QChar quote);

  qint32 fUpdateCount = 0;
};
