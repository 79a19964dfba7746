// TScriptClass, the script view of a native class.
#pragma once

#include "core/Object.h"

#include <QString>

// A class scripts know by name. Scripts hold classes as object values (a class named in an
// expression is pushed as its TScriptClass).
class TScriptClass : public TObject {
public:
  explicit TScriptClass(const QString& name, const QString& declaration = {}) : Name(name), Declaration(declaration) {}

  QString Name;        // as registered, letter case included
  QString Declaration; // the constructor's declaration text
};
