// IScriptOwned, what the engine asks of an object that another object may free in its place
// (a component made with an owner, scripter/lib/ScriptComponent.h): an object a constructor
// makes for a script belongs to the engine, which frees it with itself, unless its owner does.
// The engine finds the interface with a dynamic_cast on the object.
#pragma once

class TObject;

class IScriptOwned {
public:
  virtual ~IScriptOwned() = default;
  // The object that frees this one; nullptr when none does (the engine then owns it).
  virtual const TObject* ScriptOwner() const = 0;
};
