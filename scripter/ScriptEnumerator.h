// THtScriptEnumerator, what `for ... in` and `in` walk an object with, and TIndexEnumerator,
// the enumerator of every list that reads its items by index.
#pragma once

#include "core/Object.h"
#include "core/ScriptException.h"
#include "core/Variant.h"

#include <QString>

// One walk over an object's items: Next advances (false once there is no further item),
// GetCurrent reads the item Next moved to. A class names its enumerator in its description
// (TClassBuilder::Enumerator); the engine makes one per walk and frees it after.
class THtScriptEnumerator : public TObject {
public:
  THtScriptEnumerator() = default;
  THtScriptEnumerator(const THtScriptEnumerator&) = delete;
  THtScriptEnumerator& operator=(const THtScriptEnumerator&) = delete;
  virtual bool Next() = 0;
  virtual void GetCurrent(TVariant& Value) = 0;
};

// The walk over a list C that answers Count() and an item by index (ItemAt(list, index)).
// The index starts at -1; Next advances it, then compares it with the count, so items added
// during the walk are met and removed ones end it early. A list freed during the walk raises
// "Object instance expected" instead of being read.
template <typename C, TVariant (*ItemAt)(C&, qint32)> class TIndexEnumerator : public THtScriptEnumerator {
public:
  // Instance must be a C (or derive from it): otherwise "Invalid class typecast".
  explicit TIndexEnumerator(TObject* Instance) : fList(dynamic_cast<C*>(Instance))
  {
    if (!fList)
      throw EHtScriptException(QStringLiteral("Invalid class typecast"));
    fSerial = fList->objectSerial();
  }
  bool Next() override
  {
    ++fIndex;
    return fIndex < list().Count();
  }
  void GetCurrent(TVariant& Value) override { Value = ItemAt(list(), fIndex); }

private:
  C& list() const
  {
    if (!TObject::liveObject(quintptr(static_cast<TObject*>(fList)), fSerial))
      throw EHtScriptException(QStringLiteral("Object instance expected"));
    return *fList;
  }

  C* fList;
  quint64 fSerial = 0;
  qint32 fIndex = -1;
};
