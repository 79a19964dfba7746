// A non-owning reference to a TObject that reads as null once the object is gone, so that a
// parameter or section never touches a user, player, control or game data freed before it.
#pragma once

#include "core/Object.h"

template <class T> class TLiveRef {
public:
  TLiveRef() = default;
  explicit TLiveRef(TObject* object) { reset(object); }

  void reset(TObject* object = nullptr) noexcept
  {
    fObject = object;
    fSerial = object ? object->objectSerial() : 0;
  }

  // The object while it lives; nullptr after it was freed.
  TObject* object() const noexcept
  {
    return fObject ? TObject::liveObject(reinterpret_cast<quintptr>(fObject), fSerial) : nullptr;
  }

  // The object as T (or U) while it lives and is one; nullptr otherwise.
  T* get() const { return dynamic_cast<T*>(object()); }
  template <class U> U* as() const { return dynamic_cast<U*>(object()); }

  bool isSet() const noexcept { return fObject != nullptr; }

private:
  TObject* fObject = nullptr;
  quint64 fSerial = 0;
};
