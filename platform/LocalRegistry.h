// The read-only view of the machine-wide settings registry that REAPER's installers write
// (its uninstall entries). This platform has no such registry: every value reads empty.
#pragma once

#include <QString>

class ILocalRegistry {
public:
  virtual ~ILocalRegistry();
  // The value `name` of the machine-wide key `key` (a path such as "\SOFTWARE\..."); empty
  // when the key or the value is missing or cannot be read.
  virtual QString value(const QString& key, const QString& name) const = 0;
};

// The machine's registry: on Linux a registry that finds nothing. Lives for the whole run.
const ILocalRegistry& systemRegistry();
