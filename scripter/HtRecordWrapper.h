// THtRecordWrapper, the object a script sees in place of a native record value.
#pragma once

#include "core/Object.h"

#include <QByteArray>
#include <QString>

// An owned copy of a native record's bytes with the name of its type. A variable that
// receives one owns it (TExVariable::IsRecord) and frees it when its value changes.
class THtRecordWrapper : public TObject {
public:
  THtRecordWrapper(const QString& typeName, const QByteArray& data) : TypeName(typeName), Data(data) {}

  QString TypeName;
  QByteArray Data;
};
