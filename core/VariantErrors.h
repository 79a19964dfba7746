// The errors of the value model, with the run-time library's texts that scripts were written
// against.
#pragma once

#include "core/Exception.h"

// Base of the value model's errors.
class EVariantError : public Exception {
public:
  using Exception::Exception;
};

// A value does not convert to the asked kind: "Could not convert variant of type (%s) into
// type (%s)", or "Invalid variant type conversion" when the asked kind is no conversion
// target at all.
class EVariantTypeCastError : public EVariantError {
public:
  using EVariantError::EVariantError;
};

// An operation does not apply to its operands: "Invalid variant operation".
class EVariantInvalidOpError : public EVariantError {
public:
  using EVariantError::EVariantError;
};

// "in" on a value that is no array: "Variant is not an array".
class EVariantNotAnArrayError : public EVariantError {
public:
  using EVariantError::EVariantError;
};

// Integer or real division, or a remainder, by zero: "Division by zero".
class EDivByZero : public Exception {
public:
  using Exception::Exception;
};
