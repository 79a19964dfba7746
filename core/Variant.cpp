// TVariant storage: construction, copies and moves. See Variant.h.
#include "core/Variant.h"

#include "core/Object.h"
#include "core/VariantConvert.h"

#include <ostream>
#include <utility>

// Keeps the payload in TVariant's union alive and destroys it by hand: the type code decides which
// member exists, so texts, bytes and arrays are built with placement new and destroyed by
// clearPayload. The inline copies, moves and destructor of the header deal with plain codes and
// come here for the others, where copyPayloadFrom and movePayloadFrom do the work on an emptied
// target. The factories start from an Empty value, fill the payload and then set the code.
// Equality and PrintTo read the payload through the same code.
TVariant::TVariant(const QString& value) : fType(varUString)
{
  new (&fData.s) QString(value);
}

TVariant::TVariant(QString&& value) noexcept : fType(varUString)
{
  new (&fData.s) QString(std::move(value));
}

void TVariant::copyShared(const TVariant& other)
{
  // The calling constructor has already taken over other's code although no payload exists yet;
  // Empty is what copyPayloadFrom expects.
  fType = varEmpty;
  copyPayloadFrom(other);
}

void TVariant::moveShared(TVariant& other) noexcept
{
  fType = varEmpty;
  movePayloadFrom(other);
}

void TVariant::assignShared(const TVariant& other)
{
  if (this != &other) {
    // The copy comes before the clearing because other may be an item of this very array: clearing
    // first could destroy it before it is read.
    TVariant copy(other);
    clearPayload();
    movePayloadFrom(copy);
  }
}

void TVariant::moveAssignShared(TVariant& other) noexcept
{
  if (this != &other) {
    clearPayload();
    movePayloadFrom(other);
  }
}

void TVariant::clearPayload() noexcept
{
  switch (storageOf(fType)) {
  case TStorage::Plain: break;
  case TStorage::Text: fData.s.~QString(); break;
  case TStorage::Bytes: fData.a.~QByteArray(); break;
  case TStorage::Array: fData.arr.~QSharedDataPointer<TVarArrayData>(); break;
  }
  // With the code Empty, the destructor does not destroy the payload a second time.
  fType = varEmpty;
  fData.i = 0;
}

// Both helpers expect this value to hold no payload (code Empty).
void TVariant::copyPayloadFrom(const TVariant& other)
{
  switch (storageOf(other.fType)) {
  case TStorage::Plain:
    fData.o = other.fData.o; // the widest plain member
    break;
  case TStorage::Text: new (&fData.s) QString(other.fData.s); break;
  case TStorage::Bytes: new (&fData.a) QByteArray(other.fData.a); break;
  case TStorage::Array: new (&fData.arr) QSharedDataPointer<TVarArrayData>(other.fData.arr); break;
  }
  // The code is set last, so this value counts as Empty until its payload really exists.
  fType = other.fType;
}

void TVariant::movePayloadFrom(TVariant& other) noexcept
{
  switch (storageOf(other.fType)) {
  case TStorage::Plain: fData.o = other.fData.o; break;
  case TStorage::Text: new (&fData.s) QString(std::move(other.fData.s)); break;
  case TStorage::Bytes: new (&fData.a) QByteArray(std::move(other.fData.a)); break;
  case TStorage::Array: new (&fData.arr) QSharedDataPointer<TVarArrayData>(std::move(other.fData.arr)); break;
  }
  fType = other.fType;
  // A moved-from text or array is still a live object, so it is destroyed here and other becomes
  // Empty. The inline move of plain codes differs: it leaves its source unchanged.
  other.clearPayload();
}

TVariant TVariant::null() noexcept
{
  TVariant v;
  v.fType = varNull;
  return v;
}

TVariant TVariant::single(float value) noexcept
{
  TVariant v;
  v.fType = varSingle;
  v.fData.d = double(value);
  return v;
}

TVariant TVariant::date(double days) noexcept
{
  TVariant v(days);
  v.fType = varDate;
  return v;
}

TVariant TVariant::currencyScaled(qint64 scaled) noexcept
{
  return ofInteger(varCurrency, scaled);
}

TVariant TVariant::oleStr(const QString& value)
{
  TVariant v(value);
  // Changing the code in place is sound because both codes store a QString; a code of another
  // storage kind would make clearPayload run the wrong destructor.
  v.fType = varOleStr;
  return v;
}

TVariant TVariant::ansiString(const QByteArray& utf8)
{
  TVariant v;
  new (&v.fData.a) QByteArray(utf8);
  v.fType = varString;
  return v;
}

TVariant TVariant::object(const TObject* object) noexcept
{
  TVariant v;
  v.fType = varObject;
  v.fData.o.address = reinterpret_cast<quintptr>(object);
  // The serial is read from the object itself, which must be alive here; null gives address 0 and
  // serial 0.
  v.fData.o.serial = object ? object->objectSerial() : 0;
  return v;
}

TVariant TVariant::objectAddress(quintptr address) noexcept
{
  TVariant v;
  v.fType = varObject;
  v.fData.o.address = address;
  v.fData.o.serial = 0;
  return v;
}

TVariant TVariant::range(qint32 low, qint32 high) noexcept
{
  // The cast of high to quint32 stops its sign from spreading over low: 1..-1 packs to
  // 0x00000001FFFFFFFF, while a sign-extended -1 would set all 64 bits and turn low into -1.
  return ofInteger(varRange, qint64((quint64(quint32(low)) << 32) | quint32(high)));
}

TVariant TVariant::array(TVarType elementType, QList<TVariant> items)
{
  TVariant v;
  auto* data = new TVarArrayData;
  data->items = std::move(items);
  new (&v.fData.arr) QSharedDataPointer<TVarArrayData>(data);
  // The mask strips an array flag from elementType, so the code describes one level: varVariant
  // gives 0x200C.
  v.fType = TVarType(varArray | (elementType & varTypeMask));
  return v;
}

const QList<TVariant>& TVariant::items() const
{
  Q_ASSERT(isArray());
  // In a const method the pointer's const access is chosen, so reading does not detach the shared
  // payload.
  return fData.arr->items;
}

QList<TVariant>& TVariant::mutableItems()
{
  Q_ASSERT(isArray());
  return fData.arr->items; // non-const access detaches a shared payload
}

bool operator==(const TVariant& a, const TVariant& b)
{
  // Different codes are unequal whatever they hold: Integer 5 differs from Int64 5, and OleStr 'a'
  // from UnicodeString 'a'.
  if (a.fType != b.fType)
    return false;
  switch (TVariant::storageOf(a.fType)) {
  case TVariant::TStorage::Text: return a.fData.s == b.fData.s;
  case TVariant::TStorage::Bytes: return a.fData.a == b.fData.a;
  case TVariant::TStorage::Array: return a.items() == b.items();
  case TVariant::TStorage::Plain: break;
  }
  switch (a.fType) {
  case varEmpty:
  case varNull: return true;
  case varBoolean: return a.fData.b == b.fData.b;
  case varSingle:
  case varDouble:
  // The second half makes two NaNs equal; otherwise a value holding NaN would differ from its own
  // copy.
  case varDate: return a.fData.d == b.fData.d || (a.fData.d != a.fData.d && b.fData.d != b.fData.d);
  case varObject: return a.fData.o.address == b.fData.o.address && a.fData.o.serial == b.fData.o.serial;
  default: return a.fData.i == b.fData.i;
  }
}

void PrintTo(const TVariant& value, std::ostream* out)
{
  *out << varTypeAsText(value.type()).toStdString();
  // Conversions to text can throw; the catch keeps that inside, and the output so far ends in "
  // ?".
  try {
    if (value.isString())
      *out << " '" << varToStr(value).toStdString() << "'";
    else if (value.isArray()) {
      *out << " [";
      const char* separator = "";
      for (const TVariant& item : value.items()) {
        *out << separator;
        PrintTo(item, out);
        separator = ", ";
      }
      *out << "]";
    } else if (value.isObject())
      *out << " @" << value.objectAddress();
    else if (value.type() == varRange)
      *out << " " << value.rangeLow() << ".." << value.rangeHigh();
    else if (!value.isEmpty() && !value.isNull())
      *out << " " << varToStr(value).toStdString();
  } catch (...) {
    *out << " ?";
  }
}
