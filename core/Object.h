// TObject, the root of every object a script can hold, and the process-wide table of live
// objects that lets a script value be checked before its object is touched.
#pragma once

#include <QtGlobal>

// The root of every object a script can hold. While it lives, its address is registered
// in the live-object table together with a serial number that no other object of this run
// gets; values that carry the serial stay distinguishable from a later object that happens
// to reuse the address.
//
// A copy is a new object with an identity of its own (exceptions are copied when thrown);
// assignment keeps the identity of the object assigned to.
//
// Objects that no script value can ever hold (the parsed expressions and statements of a
// program, thousands per script) are made unlisted: they take a serial like any other but
// stay out of the table, so making and freeing them costs no lock, and liveObject never
// gives them.
class TObject {
public:
  TObject();
  TObject(const TObject& other);
  TObject& operator=(const TObject&) noexcept { return *this; }
  virtual ~TObject();

  // The serial number of this object (never 0).
  quint64 objectSerial() const noexcept { return fObjectSerial; }

  // The object at address when it is alive and, when serial is not 0, carries that serial;
  // nullptr otherwise. Safe from any thread.
  static TObject* liveObject(quintptr address, quint64 serial = 0) noexcept;

  // How many objects are alive (leak checks of the tests).
  static qsizetype liveObjectCount() noexcept;
  // How many objects were freed so far in this run: holders of object references re-check
  // them only when it moved.
  static quint64 freedObjectCount() noexcept;

protected:
  struct TUnlisted {};
  // An unlisted object (see above); its copies are unlisted too.
  explicit TObject(TUnlisted) noexcept;

private:
  // The top bit of the serial marks an unlisted object; serials never reach it.
  static constexpr quint64 kUnlistedBit = quint64(1) << 63;

  quint64 fObjectSerial;
};
