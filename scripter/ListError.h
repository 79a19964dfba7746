// EListError, the error of the list classes scripts use (string lists, lists, object lists,
// collections, bit sets), with the run-time library's texts that scripts were written against.
#pragma once

#include "core/Exception.h"

class EListError : public Exception {
public:
  using Exception::Exception;

  // "List index out of bounds (%d)".
  [[noreturn]] static void IndexError(qint64 index)
  {
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  }
};

// A primitive that a base class leaves to its descendants was called on the base itself.
class EAbstractError : public Exception {
public:
  EAbstractError() : Exception(QStringLiteral("Abstract Error")) {}
};
