// The exception classes of the system: each carries the message text users or scripts see.
#pragma once

#include "core/Object.h"

#include <QByteArray>
#include <QString>

#include <exception>

// Base of every error the system raises. It is a TObject, so that scripts can hold the
// exception they handle.
class Exception : public TObject, public std::exception {
public:
  explicit Exception(const QString& message) : fMessage(message), fWhat(message.toUtf8()) {}
  const QString& message() const noexcept { return fMessage; }
  void setMessage(const QString& message)
  {
    fMessage = message;
    fWhat = message.toUtf8();
  }
  const char* what() const noexcept override { return fWhat.constData(); }

  // Set when a script's handler is given this object as the exception it handles: the C++
  // exception machinery threw it and frees it when the handling ends, so nothing else may
  // (a thrown copy of it is the machinery's as well).
  void markHandled() noexcept { fHandled = true; }
  bool handled() const noexcept { return fHandled; }

private:
  QString fMessage;
  QByteArray fWhat; // UTF-8 copy, so what() never allocates
  bool fHandled = false;
};

// A text is not a number of the asked kind ("'x' is not a valid integer value").
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A stream or buffer ended before the data it announced, or announced more than allowed.
class EReadError : public Exception {
public:
  using Exception::Exception;
};

// A stream refused bytes written to it (device closed, read-only or full).
class EWriteError : public Exception {
public:
  using Exception::Exception;
};

// Compressed data is damaged or inflates beyond its cap.
class EZDecompressionError : public Exception {
public:
  using Exception::Exception;
};

// A path given to a folder helper is empty or malformed.
class EPathError : public Exception {
public:
  using Exception::Exception;
};

// An index outside the range of a list ("Variable index out of bound").
class ERangeError : public Exception {
public:
  using Exception::Exception;
};

// The silent stop of an operation ("Operation aborted"): scripts' Abort raises it to leave
// the running code without an error report of its own.
class EAbort : public Exception {
public:
  using Exception::Exception;
};

// A floating-point operation without a result in its target ("Invalid floating point
// operation"), such as rounding a number beyond the 64-bit range.
class EInvalidOp : public Exception {
public:
  using Exception::Exception;
};
