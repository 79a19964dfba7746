// THtRecordWrapper, the object a script sees in place of a native record value.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <typeinfo>
#include <vector>

// The description of a native record: its fields by name, each read from the record.
struct TRecordInfo {
  struct TField {
    QString Name;
    TVariant (*Get)(const void* record) = nullptr;
  };
  QString Name;
  std::vector<TField> Fields;
};

// An owned copy of a native record with the name of its type. A variable that receives one
// owns it (TExVariable::IsRecord) and frees it when its value changes; an assignment to a
// variable stores a copy, so two variables never share one wrapper.
class THtRecordWrapper final : public TObject {
public:
  THtRecordWrapper(const QString& typeName, const QByteArray& data) : TypeName(typeName), Data(data) {}
  THtRecordWrapper(const TRecordInfo* info, std::shared_ptr<const void> value)
      : TypeName(info->Name), Info(info), Value(std::move(value))
  {}

  // The field of that name (case ignored) into res; false when the record has none.
  bool FieldValue(const QString& name, TVariant& res) const
  {
    if (!Info || !Value)
      return false;
    for (const TRecordInfo::TField& field : Info->Fields)
      if (field.Name.compare(name, Qt::CaseInsensitive) == 0) {
        res = field.Get(Value.get());
        return true;
      }
    return false;
  }

  QString TypeName;
  QByteArray Data;
  const TRecordInfo* Info = nullptr;
  std::shared_ptr<const void> Value; // the record copy; never changed, so copies share it
};

// The record wrapper object is, else nullptr (also for nullptr). The class is final, so an exact
// type test decides: the evaluator asks this of every object value it stores or returns, and a
// dynamic_cast across the deep hierarchies of host objects costs many times more.
inline THtRecordWrapper* asRecordWrapper(TObject* object) noexcept
{
  return object && typeid(*object) == typeid(THtRecordWrapper) ? static_cast<THtRecordWrapper*>(object) : nullptr;
}
