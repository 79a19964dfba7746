// TVariant, the value every script value and every parameter value is: a 16-bit type code
// plus a payload. Copies are cheap: texts and arrays share their payload and copy on write.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QtGlobal>

#include <iosfwd>

class TObject;

// --- Type codes ----------------------------------------------------------------------------
// The codes of values and of declared types. Codes 10 (extended) and 13 (untyped) are only
// declared types: no value carries them. 22 and 23 are the interpreter's own.
using TVarType = quint16;

inline constexpr TVarType varEmpty = 0;
inline constexpr TVarType varNull = 1;
inline constexpr TVarType varSmallint = 2;  // 16-bit signed
inline constexpr TVarType varInteger = 3;   // 32-bit signed
inline constexpr TVarType varSingle = 4;    // single precision
inline constexpr TVarType varDouble = 5;    // double precision
inline constexpr TVarType varCurrency = 6;  // 64-bit fixed point, four decimals
inline constexpr TVarType varDate = 7;      // days since 1899-12-30, time of day as fraction
inline constexpr TVarType varOleStr = 8;    // wide string (QString)
inline constexpr TVarType varDispatch = 9;  // never made by this program
inline constexpr TVarType varExtended = 10; // declared type only
inline constexpr TVarType varBoolean = 11;
inline constexpr TVarType varVariant = 12;  // declared type only: any value
inline constexpr TVarType varUnknown = 13;  // declared type only: untyped
inline constexpr TVarType varShortInt = 16; // 8-bit signed
inline constexpr TVarType varByte = 17;
inline constexpr TVarType varWord = 18;     // 16-bit unsigned
inline constexpr TVarType varLongWord = 19; // 32-bit unsigned
inline constexpr TVarType varInt64 = 20;
inline constexpr TVarType varUInt64 = 21;
inline constexpr TVarType varObject = 22;    // object reference: address (and serial) of a TObject
inline constexpr TVarType varRange = 23;     // a..b: a in the high 32 bits, b in the low 32 bits
inline constexpr TVarType varString = 256;   // single-byte string (QByteArray, UTF-8)
inline constexpr TVarType varUString = 258;  // Unicode string (QString)
inline constexpr TVarType varArray = 0x2000; // flag: dynamic array of the code in the low bits
inline constexpr TVarType varTypeMask = 0x0FFF;

// Whether code is one of the integer kinds (2, 3, 16 to 21): the one list of them. It takes any
// int, so that a declared type code of the compiler (wider than TVarType) is never cut first.
constexpr bool isIntegerVarType(qint32 code) noexcept
{
  return code == varSmallint || code == varInteger || (code >= varShortInt && code <= varUInt64);
}

// Whether code is one of the text kinds (8, 256, 258).
constexpr bool isStringVarType(TVarType code) noexcept
{
  return code == varOleStr || code == varString || code == varUString;
}

class TVarArrayData;

// One value. The payload lies in a union chosen by the code:
// - integer kinds: the number, sign- or zero-extended to 64 bits (code 21 keeps its bits);
// - single, double, date: a double (a single holds a value rounded to single precision);
// - currency: the value times 10,000 as a 64-bit integer;
// - boolean; object: address and serial; range: the two bounds packed in 64 bits;
// - 8 and 258: a QString; 256: a QByteArray of UTF-8; arrays: a shared list of values.
class TVariant {
public:
  TVariant() noexcept : fType(varEmpty) { fData.i = 0; }
  TVariant(bool value) noexcept : fType(varBoolean) { fData.b = value; }
  TVariant(qint32 value) noexcept : fType(varInteger) { fData.i = value; }
  TVariant(quint32 value) noexcept : fType(varLongWord) { fData.i = value; }
  TVariant(qint64 value) noexcept : fType(varInt64) { fData.i = value; }
  TVariant(long value) noexcept : fType(varInt64) { fData.i = value; }
  TVariant(quint64 value) noexcept : fType(varUInt64) { fData.u = value; }
  TVariant(double value) noexcept : fType(varDouble) { fData.d = value; }
  TVariant(const QString& value);
  TVariant(QString&& value) noexcept;
  TVariant(const char16_t* value) : TVariant(QString::fromUtf16(value)) {}
  TVariant(const char* value) : TVariant(QString::fromUtf8(value)) {}
  TVariant(const void*) = delete; // no pointer turns into a boolean by accident

  // Values without a shared payload (numbers, booleans, objects) copy and move as plain
  // bytes, inline; texts and arrays take the out-of-line path.
  TVariant(const TVariant& other) : fType(other.fType)
  {
    if (isPlain(other.fType))
      fData.o = other.fData.o;
    else
      copyShared(other);
  }
  TVariant(TVariant&& other) noexcept : fType(other.fType)
  {
    if (isPlain(other.fType))
      fData.o = other.fData.o;
    else
      moveShared(other);
  }
  TVariant& operator=(const TVariant& other)
  {
    if (isPlain(fType) && isPlain(other.fType)) {
      fType = other.fType;
      fData.o = other.fData.o;
    } else {
      assignShared(other);
    }
    return *this;
  }
  TVariant& operator=(TVariant&& other) noexcept
  {
    if (isPlain(fType) && isPlain(other.fType)) {
      fType = other.fType;
      fData.o = other.fData.o;
    } else {
      moveAssignShared(other);
    }
    return *this;
  }
  ~TVariant()
  {
    if (!isPlain(fType))
      clearPayload();
  }

  // --- Values of the other codes ---
  static TVariant null() noexcept;
  static TVariant smallint(qint16 value) noexcept { return ofInteger(varSmallint, value); }
  static TVariant shortInt(qint8 value) noexcept { return ofInteger(varShortInt, value); }
  static TVariant byte(quint8 value) noexcept { return ofInteger(varByte, value); }
  static TVariant word(quint16 value) noexcept { return ofInteger(varWord, value); }
  static TVariant single(float value) noexcept;
  static TVariant date(double days) noexcept;
  // A currency value from its scaled form (value times 10,000).
  static TVariant currencyScaled(qint64 scaled) noexcept;
  static TVariant oleStr(const QString& value);
  static TVariant ansiString(const QByteArray& utf8);
  static TVariant object(const TObject* object) noexcept;
  // An object value from a bare address (no serial: any live object there is accepted).
  static TVariant objectAddress(quintptr address) noexcept;
  static TVariant range(qint32 low, qint32 high) noexcept;
  // An array of elementType (varVariant for an array of any values).
  static TVariant array(TVarType elementType, QList<TVariant> items = {});

  // --- Inspection ---
  TVarType type() const noexcept { return fType; }
  bool isEmpty() const noexcept { return fType == varEmpty; }
  bool isNull() const noexcept { return fType == varNull; }
  bool isArray() const noexcept { return (fType & varArray) != 0; }
  bool isObject() const noexcept { return fType == varObject; }
  bool isString() const noexcept { return isStringVarType(fType); }
  bool isInteger() const noexcept { return isIntegerVarType(fType); }

  // --- Payloads, read as stored; the caller has checked the code ---
  qint64 rawInt() const noexcept { return fData.i; }
  quint64 rawUInt() const noexcept { return fData.u; }
  double rawDouble() const noexcept { return fData.d; }
  bool rawBool() const noexcept { return fData.b; }
  qint64 rawCurrency() const noexcept { return fData.i; }
  const QString& rawStr() const noexcept { return fData.s; }
  const QByteArray& rawBytes() const noexcept { return fData.a; }
  quintptr objectAddress() const noexcept { return fData.o.address; }
  quint64 objectSerial() const noexcept { return fData.o.serial; }
  qint32 rangeLow() const noexcept { return qint32(quint64(fData.i) >> 32); }
  qint32 rangeHigh() const noexcept { return qint32(quint32(quint64(fData.i))); }

  // The text of a code 8 or 258 value, for appending in place (detaches when shared).
  QString& mutableStr() noexcept { return fData.s; }

  // --- Arrays (the caller has checked isArray) ---
  TVarType elementType() const noexcept { return TVarType(fType & ~varArray); }
  const QList<TVariant>& items() const;
  QList<TVariant>& mutableItems(); // detaches a shared array first

  // Whether the value holds no shared payload (no text or array).
  bool isPlainValue() const noexcept { return isPlain(fType); }

  // Makes the value Empty; inline for the plain codes (the evaluator clears a frame's cells
  // on every return).
  void clear() noexcept
  {
    if (isPlain(fType)) {
      fType = varEmpty;
      fData.i = 0;
    } else {
      clearPayload();
    }
  }

  // Replaces the integer payload, keeping the code (the evaluator reuses cells in place).
  void setRawInt(qint64 value) noexcept { fData.i = value; }

  // Same code and same payload (arrays: same element code and equal items, texts: equal
  // text). This is identity of representation, not the script language's "=".
  friend bool operator==(const TVariant& a, const TVariant& b);

private:
  enum class TStorage : quint8 { Plain, Text, Bytes, Array };
  static TStorage storageOf(TVarType code) noexcept
  {
    if (code & varArray)
      return TStorage::Array;
    if (code == varOleStr || code == varUString)
      return TStorage::Text;
    if (code == varString)
      return TStorage::Bytes;
    return TStorage::Plain;
  }
  static TVariant ofInteger(TVarType code, qint64 value) noexcept
  {
    TVariant v;
    v.fType = code;
    v.fData.i = value;
    return v;
  }
  // Whether copies may take the inline path. Conservative and short, since every copy and
  // move asks: the codes below varString other than varOleStr (every number, boolean,
  // object and range); the other plain codes take the out-of-line path, which handles them
  // too.
  static constexpr bool isPlain(TVarType code) noexcept
  {
    return code < varOleStr || (code > varOleStr && code < varString);
  }
  void clearPayload() noexcept;
  void copyPayloadFrom(const TVariant& other);
  void movePayloadFrom(TVariant& other) noexcept;
  void copyShared(const TVariant& other);
  void moveShared(TVariant& other) noexcept;
  void assignShared(const TVariant& other);
  void moveAssignShared(TVariant& other) noexcept;

  union TData {
    TData() noexcept : i(0) {}
    ~TData() {}
    qint64 i;
    quint64 u;
    double d;
    bool b;
    struct {
      quintptr address;
      quint64 serial;
    } o;
    QString s;
    QByteArray a;
    QSharedDataPointer<TVarArrayData> arr;
  } fData;
  TVarType fType;
};

// The shared payload of an array value.
class TVarArrayData : public QSharedData {
public:
  QList<TVariant> items;
};

// Array of variants: parameter defaults, script parameter lists, game data words.
using TVariantDynArray = QList<TVariant>;

// A readable form for test failure messages ("Integer 5", "UnicodeString 'a'").
void PrintTo(const TVariant& value, std::ostream* out);
