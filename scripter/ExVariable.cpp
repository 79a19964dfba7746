// One script value cell: see ExVariable.h.
#include "scripter/ExVariable.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "scripter/HtRecordWrapper.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptMetaClass.h"
#include "scripter/StrCrc32.h"
#include "scripter/TypeCodes.h"

#include <typeinfo>

using namespace Qt::StringLiterals;

TVariant coerceToDeclaredType(const TVariant& value, qint32 dataType)
{
  switch (dataType) {
  case varSmallint: return TVariant::smallint(qint16(varToInteger(value)));
  case varInteger: return TVariant(varToInteger(value));
  case varSingle: return TVariant(double(float(varToDouble(value))));
  case varDouble: return TVariant(varToDouble(value));
  case varCurrency: return TVariant::currencyScaled(varToCurrency(value));
  case varDate: return TVariant::date(varToDate(value));
  case varOleStr: return TVariant::oleStr(varToStr(value));
  case varBoolean: return TVariant(varToBoolean(value));
  case varShortInt: return TVariant::shortInt(qint8(varToInteger(value)));
  case varByte: return TVariant::byte(quint8(varToInteger(value)));
  case varWord: return TVariant::word(quint16(varToInteger(value)));
  case varLongWord: return TVariant(quint32(varToInteger(value)));
  case varInt64: return TVariant(varToInt64(value));
  case varUInt64: return TVariant(varToUInt64(value));
  case varString: return TVariant::ansiString(value.isNull() ? QByteArray() : varToAnsiString(value));
  case varUString: return TVariant(varToStr(value));
  default: // untyped, extended, variant, object, range, arrays and unknown codes
    return value;
  }
}

// No script value ever holds a cell (a variable's value is what scripts see): cells stay out of
// the live-object table, so that making and freeing the locals of every parsed routine, the
// frames of every new call depth and the evaluator's temporaries costs no lock.
TExVariable::TExVariable(const QString& name, qint32 dataType, bool isTemp)
    : TObject(TUnlisted{}), NameHash(CalcStrCrc32(foldCase(name))), Name(name), fIsTemp(isTemp), fDataType(dataType)
{}

TExVariable::~TExVariable()
{
  ReleaseRecord();
}

TObject* TExVariable::GetAsObject()
{
  runGetVar();
  const TVariant& v = FValue;
  bool empty = v.isEmpty() || v.isNull();
  if (v.isObject())
    empty = v.objectAddress() == 0;
  else if (v.isInteger())
    empty = v.rawInt() == 0;
  else if (v.isString())
    empty = varToString(v).isEmpty();
  if (empty)
    throw EHtScriptException(u"Object %1 is null"_s.arg(Name));
  return liveObjectOf(v); // "Object instance expected" for other kinds and dead objects
}

void TExVariable::SetAsObject(TObject* object)
{
  // A record wrapper the cell already owns is not freed when it is stored again.
  const bool keepsOwnRecord = IsRecord && object && FValue.isObject() && FValue.objectAddress() == quintptr(object);
  if (keepsOwnRecord)
    IsRecord = false;
  SetValue(VarFromObject(object));
  IsRecord = object && typeid(*object) == typeid(THtRecordWrapper);
}

QString TExVariable::DataTypeAsString() const
{
  if (fDataType == varObject && fDataClass)
    return fDataClass->Declaration;
  return VarTypeName(fDataType);
}

void TExVariable::SetNull() noexcept
{
  FValue = TVariant::null();
}

void TExVariable::NotifySet()
{
  runSetVar();
}

void TExVariable::releaseRecordSlow() noexcept
{
  FMetaObject.reset();
  if (!IsRecord)
    return;
  IsRecord = false;
  if (FValue.isObject() && FValue.objectAddress() != 0) {
    // The wrapper was stored by this cell and has lived in no other owner since.
    if (TObject* record = TObject::liveObject(FValue.objectAddress(), FValue.objectSerial()))
      delete record;
    FValue = TVariant();
  }
}
