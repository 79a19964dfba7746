// IScriptMetaClass, the meta object a host may attach to a declared class.
#pragma once

// No part of the program sets meta classes yet; variables hold the reference and release it
// on every write.
class IScriptMetaClass {
public:
  virtual ~IScriptMetaClass() = default;
};
