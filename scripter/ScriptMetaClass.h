// IScriptMetaClass, the meta object a host may attach to a declared class for compile-time
// method checks and editor completion, and TScriptMetaClass, the base that allows every call.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class THtScriptParser;

// No part of the program sets meta classes yet; variables hold the reference and release it
// on every write. Shared through std::shared_ptr (reference-counted).
class IScriptMetaClass {
public:
  virtual ~IScriptMetaClass() = default;

  // Whether the call of method with arguments of these type names on line (item: its index
  // in the expression) is allowed; resultType: the type name of its result, empty when
  // unknown.
  virtual bool CheckMethod(THtScriptParser* sender,
                           const QString& method,
                           const QStringList& params,
                           qint32 line,
                           qint32 item,
                           QString& resultType) = 0;
  // Appends the completion lines whose names start with filter; false when it offers none.
  virtual bool GetCompletionList(THtScriptParser* sender, QStringList& lines, const QString& filter) = 0;
};

// Accepts every method call (with an empty result type) and offers no completion; meta
// classes override what they know better.
class TScriptMetaClass : public IScriptMetaClass {
public:
  bool CheckMethod(THtScriptParser*, const QString&, const QStringList&, qint32, qint32, QString& resultType) override
  {
    resultType.clear();
    return true;
  }
  bool GetCompletionList(THtScriptParser*, QStringList&, const QString&) override { return false; }
};
