// EConfigError, the error of the parameter model: unknown parameters, read-only refusals,
// refused synchronisations, bad game data bindings and values that do not convert.
#pragma once

#include "core/Exception.h"

class EConfigError : public Exception {
public:
  using Exception::Exception;
};
