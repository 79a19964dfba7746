// TObjectRef, how the list classes hold an object: by address and serial, so that an object
// freed elsewhere reads as gone (through the live-object table) instead of dangling, and an
// owning list never frees it a second time.
#pragma once

#include "core/Object.h"

struct TObjectRef {
  TObject* Object = nullptr;
  quint64 Serial = 0;

  TObjectRef() = default;
  explicit TObjectRef(TObject* object) : Object(object), Serial(object ? object->objectSerial() : 0) {}

  // The object while it lives; nullptr for nil or an object freed meanwhile.
  TObject* Live() const noexcept { return Object ? TObject::liveObject(quintptr(Object), Serial) : nullptr; }
};

// Frees the object an owning list held, when it still lives, scripts may free it
// (ScriptMayFreeObject) and no owning list is freeing it already (owner cycles).
// A script can chain owning lists as deep as it likes (a list owning a list owning ...), so
// freeing never recurses: an object that an object being freed here owned waits in a
// per-thread queue, and the outermost call frees the queue in the order recursion would have
// (an owner's objects right after it, in their order, before its next sibling); each one is
// looked up again when its turn comes, so one freed meanwhile is skipped.
void FreeOwnedObject(const TObjectRef& ref);

// Marks owner as being freed for its lifetime: FreeOwnedObject leaves it alone, so that a
// cycle of owning lists frees each list once.
class TFreeingOwner {
public:
  explicit TFreeingOwner(const TObject* owner);
  ~TFreeingOwner();
  TFreeingOwner(const TFreeingOwner&) = delete;
  TFreeingOwner& operator=(const TFreeingOwner&) = delete;

private:
  const TObject* fOwner;
};
